// The stand-in's one sampler and the frames' share of their stream: which
// windows a history answer holds, the settings it refuses, and per-frame
// counts checked against counting frame by frame.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/StreamTypes.h"
#include "SimSampler.h"
#include "SimTraffic.h"

namespace {

using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameCounts;
using Flumen::Sim::SimSampler;
using Flumen::Sim::SimTraffic;
using Map = Corvane::Communication::Stream::CounterMap;
using Id = Corvane::Communication::Stream::CounterId;

// Tests which windows SimSampler's history hands to its callback and which settings it refuses,
// then checks SimTraffic's per-frame counts. Windows records each window the callback receives, in
// order, and returns a map with only the timestamp set. ThreeFrames builds a run whose frames take
// their positions by index modulo three. Counted counts one position frame by frame, and the test
// requires sentOfFrame to match it and the three positions to add up to sent.
struct Taken {
    std::int64_t stamp, end;
    bool first;
};

// Each call is one history query at now; the first query on a fresh or restarted sampler starts
// sampling at that time.
std::vector<Taken> Windows(SimSampler& sampler, std::int64_t now) {
    std::vector<Taken> taken;
    sampler.history<Map>(now, [&](const SimSampler::Window& w) {
        taken.push_back({w.stamp, w.end, w.first});
        Map map;
        map[Id::Timestamp] = w.stamp;
        return std::make_pair(map, map);
    });
    return taken;
}

// Lets EXPECT_EQ compare vectors of Taken field by field.
bool operator==(const Taken& a, const Taken& b) { return a.stamp == b.stamp && a.end == b.end && a.first == b.first; }

TEST(SimSampler, AnAnswerIsTheWholeBufferEndingWithTheRunningSample) {
    SimSampler sampler;
    sampler.setIntervalDuration(10);
    sampler.setBufferLength(3);
    EXPECT_EQ(Windows(sampler, 100), (std::vector<Taken>{{100, 100, true}}));  // sampling starts here
    // With intervals of 10 from 100, time 125 gives two closed windows, each ending one before the
    // next starts, then the running window up to now. Only the window where sampling began is
    // marked first.
    EXPECT_EQ(Windows(sampler, 125), (std::vector<Taken>{{100, 109, true}, {110, 119, false}, {120, 125, false}}));
    // At 135 four windows exist but the buffer holds three, so the window from 100 drops out and
    // none is marked first.
    EXPECT_EQ(Windows(sampler, 135), (std::vector<Taken>{{110, 119, false}, {120, 129, false}, {130, 135, false}}));
    sampler.restart();
    // After restart the next query starts sampling again at 137, keeping nothing from before.
    EXPECT_EQ(Windows(sampler, 137), (std::vector<Taken>{{137, 137, true}}));
    sampler.setIntervalDuration(5);  // restarts too
    EXPECT_EQ(Windows(sampler, 150), (std::vector<Taken>{{150, 150, true}}));
}

TEST(SimSampler, SettingsOutsideTheirRangeAreRefusedAndChangeNothing) {
    SimSampler sampler;
    for (std::int64_t duration : {0LL, -1LL})
        EXPECT_THROW(sampler.setIntervalDuration(duration), Corvane::Communication::InvalidConfig);
    for (std::int64_t length : {0LL, -3LL, 10001LL})
        EXPECT_THROW(sampler.setBufferLength(length), Corvane::Communication::InvalidConfig);
    // After the refusals both settings still hold their defaults; 1 and the maximum of 10000 are
    // the edges that are accepted.
    EXPECT_EQ(sampler.intervalDuration(), SimSampler::kDefaultIntervalDuration);
    EXPECT_EQ(sampler.bufferLength(), SimSampler::kDefaultBufferLength);
    sampler.setIntervalDuration(1);
    sampler.setBufferLength(SimSampler::kMaximumBufferLength);
    EXPECT_EQ(sampler.bufferLength(), 10000);
}

// Stream 1: three frames (60 unicast, 100 broadcast, 200 unicast) in turn,
// one every 10 ns from 1000, the run picking up at frame `firstIndex`.
SimTraffic::Run ThreeFrames(std::int64_t firstIndex, std::int64_t endIndex, std::int64_t firstTime) {
    SimTraffic::Run run;
    run.stream = RemoteId(1);
    run.port = RemoteId(10);
    run.firstTime = firstTime;
    run.timing.gap = 10;
    run.firstIndex = firstIndex;
    run.endIndex = endIndex;
    // Positions 0, 1 and 2 are the 60-byte shape, the 100-byte broadcast and the 200-byte shape;
    // frameIds gives their ids in that order.
    run.frames = {{.sizes = Flumen::Sim::SimSizes::fixed(60)},
                  {.sizes = Flumen::Sim::SimSizes::fixed(100), .broadcast = true},
                  {.sizes = Flumen::Sim::SimSizes::fixed(200)}};
    run.frameIds = {RemoteId(101), RemoteId(102), RemoteId(103)};
    return run;
}

// The frame's counts in (after, upTo], frame by frame.
FrameCounts Counted(const SimTraffic::Run& run, std::size_t position, std::int64_t after, std::int64_t upTo) {
    // Walks every index and times it as firstTime plus its offset from firstIndex in gaps. It
    // keeps the frames inside (after, upTo] whose index modulo three is position. Because the
    // sizes are fixed, minimum is the size.
    FrameCounts counts;
    for (std::int64_t k = run.firstIndex; k < run.endIndex; ++k) {
        const std::int64_t time = run.firstTime + (k - run.firstIndex) * run.timing.gap;
        if (time <= after || time > upTo || k % 3 != static_cast<std::int64_t>(position)) continue;
        FrameCounts one;
        one.packets = 1;
        one.bytes = run.frames[position].sizes.minimum;
        one.broadcastPackets = run.frames[position].broadcast ? 1 : 0;
        one.broadcastBytes = one.broadcastPackets * one.bytes;
        one.first = one.last = time;
        one.minimumSize = one.maximumSize = run.frames[position].sizes.minimum;
        counts.add(one);
    }
    return counts;
}

TEST(SimTraffic, EachFrameCountsItsShareOfTheRoundRobin) {
    // A run that picks up mid-round: frames 4..10, the first at 1000.
    const SimTraffic::Run run = ThreeFrames(4, 11, 1000);
    SimTraffic traffic;
    traffic.send(run);
    const std::vector<std::pair<std::int64_t, std::int64_t>> windows = {
        {0, 5000}, {0, 999}, {999, 1000}, {1000, 1030}, {1005, 1041}, {1019, 1020}, {1061, 1100}};
    for (const auto& [after, upTo] : windows) {
        SCOPED_TRACE(testing::Message() << "(" << after << ", " << upTo << "]");
        std::int64_t packets = 0, bytes = 0;
        for (std::size_t position = 0; position < 3; ++position) {
            const FrameCounts expected = Counted(run, position, after, upTo);
            const FrameCounts counts = traffic.sentOfFrame(RemoteId(1), run.frameIds[position], after, upTo);
            EXPECT_EQ(counts.packets, expected.packets) << position;
            EXPECT_EQ(counts.bytes, expected.bytes) << position;
            EXPECT_EQ(counts.broadcastPackets, expected.broadcastPackets) << position;
            EXPECT_EQ(counts.first, expected.first) << position;
            EXPECT_EQ(counts.last, expected.last) << position;
            EXPECT_EQ(counts.minimumSize, expected.minimumSize) << position;
            packets += counts.packets;
            bytes += counts.bytes;
        }
        // The positions' shares must add up to the stream's count, so no frame is lost or counted
        // twice.
        const FrameCounts whole = traffic.sent(RemoteId(1), after, upTo);
        EXPECT_EQ(packets, whole.packets);
        EXPECT_EQ(bytes, whole.bytes);
    }
    EXPECT_EQ(traffic.sentOfFrame(RemoteId(1), RemoteId(999), 0, 5000).packets, 0);  // not a frame of the stream
}

}  // namespace
