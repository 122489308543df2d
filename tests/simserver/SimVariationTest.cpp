// The stand-in's variations in closed form against copy-by-copy counting:
// sizes per copy (growing, random), their sums, extremes and counts per size
// over windows, and send times under bursts and normally spread gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "SimVariation.h"

namespace {

using Flumen::Sim::SimSizes;
using Flumen::Sim::SimTiming;

// Checks SimSizes and SimTiming against brute force. Over every copy range [from, to) in a small
// grid, sum and countPerSize must equal adding up sizeOf copy by copy. sentBy must equal counting
// the offsets at or before a time. Further tests pin down the growing sequence, show that random
// sizes cover every size once per round in a seed-dependent order, and fix the first burst
// offsets.
struct SizesCase {
    const char* name;
    SimSizes sizes;
};

TEST(SimVariation, SizeSumsExtremesAndCountsMatchCountingCopyByCopy) {
    // Fields in order are kind, lower size, upper size, step, copies per size and, for random
    // sizes, a seed. So the second growing case gives 60, 60, 63, 63, 66, 66, 69, 69, then 60
    // again.
    const std::vector<SizesCase> cases = {
        {"fixed", SimSizes::fixed(64)},
        {"growing by one", {SimSizes::Kind::Growing, 60, 64, 1, 1, 0}},
        {"growing by three, twice each", {SimSizes::Kind::Growing, 60, 70, 3, 2, 0}},
        {"random", {SimSizes::Kind::Random, 60, 66, 1, 1, 1234}},
    };
    for (const SizesCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int64_t from = 0; from < 12; ++from) {
            for (std::int64_t to = from + 1; to < 40; ++to) {
                // Summed in 128 bits; these ranges are small, so the casts to int64 below lose
                // nothing.
                __int128 bytes = 0;
                // Starts above any size here, so the first copy sets it.
                std::int64_t smallest = 1 << 30, largest = 0;
                std::map<std::int32_t, std::int64_t> expected;
                for (std::int64_t copy = from; copy < to; ++copy) {
                    const std::int64_t size = c.sizes.sizeOf(copy);
                    bytes += size;
                    smallest = std::min(smallest, size);
                    largest = std::max(largest, size);
                    ++expected[static_cast<std::int32_t>(size)];
                }
                const SimSizes::Sum sum = c.sizes.sum(from, to);
                ASSERT_EQ(static_cast<std::int64_t>(sum.bytes), static_cast<std::int64_t>(bytes)) << from << ".." << to;
                ASSERT_EQ(sum.smallest, smallest) << from << ".." << to;
                ASSERT_EQ(sum.largest, largest) << from << ".." << to;
                std::map<std::int32_t, std::int64_t> counted;
                c.sizes.countPerSize(from, to, counted);
                ASSERT_EQ(counted, expected) << from << ".." << to;
            }
        }
    }
}

TEST(SimVariation, GrowingSizesStepEveryIterationAndStartAgainPastTheMaximum) {
    const SimSizes sizes{SimSizes::Kind::Growing, 60, 65, 2, 2, 0};
    std::vector<std::int64_t> seen;
    for (std::int64_t copy = 0; copy < 8; ++copy) seen.push_back(sizes.sizeOf(copy));
    // Step 2 from 60 gives 60, 62 and 64, each twice; 66 would pass 65, so the sequence starts
    // again at 60.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{60, 60, 62, 62, 64, 64, 60, 60}));
}

TEST(SimVariation, RandomSizesTakeEverySizeOncePerRoundInASeededOrder) {
    const SimSizes a{SimSizes::Kind::Random, 60, 1514, 1, 1, 7};
    const SimSizes b{SimSizes::Kind::Random, 60, 1514, 1, 1, 8};
    std::set<std::int64_t> round;
    bool differ = false;
    // 60 to 1514 is 1455 sizes, so one round is 1455 copies. The next round repeats the same
    // order, and another seed orders it differently.
    for (std::int64_t copy = 0; copy < 1455; ++copy) {
        round.insert(a.sizeOf(copy));
        differ = differ || a.sizeOf(copy) != b.sizeOf(copy);
        EXPECT_EQ(a.sizeOf(copy), a.sizeOf(copy + 1455));
    }
    EXPECT_EQ(round.size(), 1455u);
    EXPECT_TRUE(differ);
}

struct TimingCase {
    const char* name;
    SimTiming timing;
};

TEST(SimVariation, FramesSentByATimeMatchTheirSendTimes) {
    SimTiming bursts;
    bursts.kind = SimTiming::Kind::Bursts;
    bursts.gap = 10;
    bursts.burstSize = 3;
    bursts.interBurstGap = 100;
    SimTiming normal;
    normal.kind = SimTiming::Kind::Normal;
    normal.gap = 50;
    normal.variance = 400;
    normal.seed = 99;
    SimTiming wide = normal;
    wide.variance = 1000000000;  // clipped within half a gap
    const std::vector<TimingCase> cases = {{"bursts", bursts}, {"normal", normal}, {"wide normal", wide}};
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t total = 40;
        // Offsets must rise strictly, since sentBy counts frames by their times.
        for (std::int64_t j = 1; j < total; ++j) ASSERT_LT(c.timing.offsetOf(j - 1), c.timing.offsetOf(j));
        // Runs from before the first offset to past the last, so the counts go from 0 up to the
        // full 40.
        for (std::int64_t t = -5; t < 2500; ++t) {
            std::int64_t expected = 0;
            for (std::int64_t j = 0; j < total; ++j) expected += c.timing.offsetOf(j) <= t ? 1 : 0;
            ASSERT_EQ(c.timing.sentBy(t, total), expected) << t;
        }
    }
    // Bursts: 0, 10, 20, then 120, 130, 140, ...
    EXPECT_EQ(static_cast<std::int64_t>(bursts.offsetOf(3)), 120);
    // The normal spread adds nothing to the first copy's offset.
    EXPECT_EQ(static_cast<std::int64_t>(normal.offsetOf(0)), 0);
}

}  // namespace
