// The latency of what reaches a port: the receiving port's delay and jitter
// alternate over the copies of each frame, dropped copies are not measured,
// and frames the reader cannot read are invalid, in closed form whatever the
// window and the counts.
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "flumen/communication/ServerErrors.h"
#include "SimTraffic.h"

namespace {

using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameShape;
using Flumen::Sim::SimDelay;
using Flumen::Sim::SimImpairment;
using Flumen::Sim::SimTraffic;

// Stream 1 on port 10: `count` time-stamped frames of 100 bytes, one a nanosecond from 0.
SimTraffic::Run StampedRun(std::int64_t count) {
    FrameShape shape;
    shape.sizes = Flumen::Sim::SimSizes::fixed(100);
    shape.timeStampTag = true;
    SimTraffic::Run run;
    run.stream = RemoteId(1);
    run.port = RemoteId(10);
    run.timing.gap = 1;
    run.endIndex = count;
    run.frames = {shape};
    return run;
}

bool Stamped(const FrameShape& frame) { return frame.timeStampTag; }

// Copy c, sent at c ns, counted in (after, upTo] unless dropped: even copies
// take 90 ns, odd ones 110 ns.
std::map<std::int64_t, std::int64_t> CountedOneByOne(std::int64_t after, std::int64_t upTo, std::int64_t dropEvery) {
    std::map<std::int64_t, std::int64_t> latencies;
    for (std::int64_t c = std::max<std::int64_t>(0, after + 1); c <= upTo; ++c)
        if (dropEvery == 0 || (c + 1) % dropEvery != 0) ++latencies[c % 2 == 0 ? 90 : 110];
    return latencies;
}

TEST(SimLatencyReception, EvenAndOddCopiesTakeTheirLatencyInEveryWindow) {
    SimTraffic traffic;
    traffic.send(StampedRun(40));
    traffic.delay(RemoteId(11), SimDelay{100, 10});
    for (std::int64_t dropEvery : {0, 1, 2, 3, 4, 7}) {
        if (dropEvery > 0) traffic.impair(RemoteId(11), SimImpairment{SimImpairment::Kind::Drop, dropEvery});
        for (std::int64_t after = -1; after < 40; after += 3)
            for (std::int64_t upTo = after; upTo < 40; upTo += 5) {
                SCOPED_TRACE(testing::Message() << "drop every " << dropEvery << ", (" << after << ", " << upTo << "]");
                EXPECT_EQ(traffic.arrivedLatency(RemoteId(11), after, upTo, {}, Stamped).latencies,
                          CountedOneByOne(after, upTo, dropEvery));
            }
    }
}

TEST(SimLatencyReception, UnreadableFramesAreInvalidAndHugeCountsCostNothing) {
    SimTraffic traffic;
    constexpr std::int64_t kFrames = 3000000000000LL;
    traffic.send(StampedRun(kFrames));
    const auto unread = traffic.arrivedLatency(RemoteId(11), -1, kFrames, {}, [](const FrameShape&) { return false; });
    EXPECT_TRUE(unread.latencies.empty());
    EXPECT_EQ(unread.invalid, kFrames);
    // Without a delay every frame takes 0 ns; the sender's own port receives nothing.
    EXPECT_EQ(traffic.arrivedLatency(RemoteId(11), -1, kFrames, {}, Stamped).latencies,
              (std::map<std::int64_t, std::int64_t>{{0, kFrames}}));
    EXPECT_TRUE(traffic.arrivedLatency(RemoteId(10), -1, kFrames, {}, Stamped).latencies.empty());

    for (SimDelay refused : {SimDelay{5, 6}, SimDelay{5, -1}, SimDelay{-2, 0},
                             SimDelay{std::numeric_limits<std::int64_t>::max(), 1}})
        EXPECT_THROW(traffic.delay(RemoteId(11), refused), Corvane::Communication::InvalidConfig);
    traffic.delay(RemoteId(11), SimDelay{500, 0});
    EXPECT_EQ(traffic.delayOf(RemoteId(11)).delay, 500);
}

}  // namespace
