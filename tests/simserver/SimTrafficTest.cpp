// The stand-in's traffic model: what a run sends in a window, in closed form,
// and what the other ports receive.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "SimTraffic.h"

namespace {

using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameCounts;
using Flumen::Sim::FrameShape;
using Flumen::Sim::SimTraffic;

// Stream 1 on port 10: frame k at 1000 + k * 10, shapes 60 (unicast), 100
// (broadcast), 200 (unicast) in turn, `count` frames.
SimTraffic::Run ThreeShapes(std::int64_t count, std::int64_t gap = 10) {
    // Tests SimTraffic's counts for a stream over windows (after, upTo], including a run of three
    // trillion frames. It also checks what a halt leaves sent, what other ports receive, and that
    // runs with no frames or no count are dropped. ThreeShapes builds the run, and Window holds
    // each window's expected counts.
    SimTraffic::Run run;
    run.stream = RemoteId(1);
    run.port = RemoteId(10);
    run.firstTime = 1000;
    run.timing.gap = gap;
    run.endIndex = count;
    run.frames = {{.sizes = Flumen::Sim::SimSizes::fixed(60)},
                  {.sizes = Flumen::Sim::SimSizes::fixed(100), .broadcast = true},
                  {.sizes = Flumen::Sim::SimSizes::fixed(200)}};
    return run;
}

struct Window {
    std::int64_t after, upTo;
    std::int64_t packets, bytes, broadcastPackets;
    std::int64_t first, last, minimumSize, maximumSize;
};

TEST(SimTraffic, AWindowCountsTheFramesSentInItWithTheirSizesAndTimes) {
    SimTraffic traffic;
    traffic.send(ThreeShapes(5));  // at 1000, 1010, 1020, 1030, 1040
    // For example, (999, 1010] holds the frames at 1000 and 1010: 60 bytes plus the 100-byte
    // broadcast, so 2 packets, 160 bytes and one broadcast. (1035, 5000] holds only the 100-byte
    // frame at 1040.
    const std::vector<Window> windows = {
        {0, 1000, 1, 60, 0, 1000, 1000, 60, 60},
        {999, 1010, 2, 160, 1, 1000, 1010, 60, 100},
        {1000, 1029, 2, 300, 1, 1010, 1020, 100, 200},
        {0, 5000, 5, 60 + 100 + 200 + 60 + 100, 2, 1000, 1040, 60, 200},
        {1035, 5000, 1, 100, 1, 1040, 1040, 100, 100},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << "(" << w.after << ", " << w.upTo << "]");
        const FrameCounts counts = traffic.sent(RemoteId(1), w.after, w.upTo);
        EXPECT_EQ(counts.packets, w.packets);
        EXPECT_EQ(counts.bytes, w.bytes);
        EXPECT_EQ(counts.broadcastPackets, w.broadcastPackets);
        EXPECT_EQ(counts.first, w.first);
        EXPECT_EQ(counts.last, w.last);
        EXPECT_EQ(counts.minimumSize, w.minimumSize);
        EXPECT_EQ(counts.maximumSize, w.maximumSize);
    }
    const FrameCounts none = traffic.sent(RemoteId(1), 0, 999);
    EXPECT_EQ(none.packets, 0);
    // An empty window leaves first and minimumSize at zero.
    EXPECT_FALSE(none.first || none.minimumSize);
}

TEST(SimTraffic, AHugeCountCostsWhatASmallOneDoes) {
    SimTraffic traffic;
    traffic.send(ThreeShapes(3000000000000LL, 1));
    // The last frame goes at 1000 + 2999999999999 with a gap of 1, so this window holds every
    // frame. That is 1e12 rounds of 60 + 100 + 200 = 360 bytes, 100 of them broadcast.
    const FrameCounts counts = traffic.sent(RemoteId(1), 0, 1000 + 2999999999999LL);
    EXPECT_EQ(counts.packets, 3000000000000LL);
    EXPECT_EQ(counts.bytes, 1000000000000LL * 360);
    EXPECT_EQ(counts.broadcastBytes, 1000000000000LL * 100);
}

TEST(SimTraffic, AHaltedRunSendsNothingLaterAndOtherPortsReceiveWhatWasSent) {
    SimTraffic traffic;
    traffic.send(ThreeShapes(100));
    // By 1015 the frames at 1000 and 1010 are out, so the next index is 2, due at 1020.
    EXPECT_EQ(traffic.openPosition(RemoteId(1), 1015)->nextIndex, 2);
    traffic.halt(RemoteId(1), 1020);
    EXPECT_FALSE(traffic.openPosition(RemoteId(1), 1020));
    // Halting at 1020 still counts the frame sent at 1020, giving three.
    EXPECT_EQ(traffic.sent(RemoteId(1), 0, 1000000).packets, 3);
    EXPECT_EQ(traffic.arrived(RemoteId(11), 0, 1000000).packets, 3);
    // 260 is the two unicast frames, 60 and 200 bytes; the 100-byte broadcast is left out.
    EXPECT_EQ(traffic.arrived(RemoteId(11), 0, 1000000).unicastBytes(), 260);
    // The sender's own port receives nothing of it.
    EXPECT_EQ(traffic.arrived(RemoteId(10), 0, 1000000).packets, 0);
}

TEST(SimTraffic, ARunWithoutFramesOrCountIsNotKept) {
    SimTraffic traffic;
    SimTraffic::Run empty = ThreeShapes(5);
    empty.frames.clear();
    traffic.send(empty);
    traffic.send(ThreeShapes(0));
    // Neither run is kept, so there is no position to report and nothing arrives.
    EXPECT_FALSE(traffic.openPosition(RemoteId(1), 0));
    EXPECT_EQ(traffic.arrived(RemoteId(11), 0, 1000000).packets, 0);
}

}  // namespace
