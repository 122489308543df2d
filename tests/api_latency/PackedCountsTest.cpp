// The packed bucket counts of a latency distribution's samples: every
// sequence comes back as it went in, and the comparison with a sequence sees
// every difference.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "flumen/api/PackedCounts.h"

namespace {

using Counts = std::vector<std::int64_t>;
using API::Detail::PackedCounts;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// 1000 buckets, empty but for one in the middle: a run longer than 127.
Counts OneInTheMiddle() {
    Counts counts(1000, 0);
    counts[500] = 200000;
    return counts;
}

}  // namespace

TEST(PackedCounts, EverySequenceComesBackAndIsHeld) {
    const std::vector<std::pair<const char*, Counts>> cases = {
        {"none", {}},
        {"only zeros", {0, 0, 0}},
        {"one count", {5}},
        {"runs of zeros around and between", {0, 0, 7, 0, 0, 0, -3, 0}},
        {"byte boundaries and extremes", {kMin, kMax, -1, 1, 63, 64, -64, -65, 127, 128, 16384}},
        {"a long run", OneInTheMiddle()},
    };
    for (const auto& [name, counts] : cases) {
        SCOPED_TRACE(name);
        const PackedCounts packed(counts);
        EXPECT_EQ(packed.Unpack(), counts);
        EXPECT_EQ(packed.Size(), counts.size());
        EXPECT_TRUE(packed.Holds(counts));

        Counts longer = counts;
        longer.push_back(0);
        EXPECT_FALSE(packed.Holds(longer));
        for (std::size_t i = 0; i < counts.size(); ++i) {
            Counts changed = counts;
            changed[i] = changed[i] == 0 ? 1 : 0;
            EXPECT_FALSE(packed.Holds(changed)) << "count " << i;
        }
    }
}
