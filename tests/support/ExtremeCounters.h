// Pairs of counters at the ends of the 64-bit range, as a server may send
// them, with the sum and the difference that the figures computed from them
// read: both wrap in 64-bit two's complement.
#pragma once

#include <cstdint>
#include <limits>

namespace ExtremeCounters {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct Pair {
    const char* name;
    std::int64_t a;
    std::int64_t b;
    std::int64_t sum;         // a + b, wrapped
    std::int64_t difference;  // a - b, wrapped
};

inline constexpr Pair kPairs[] = {
    {"largest and one", kMax, 1, kMin, kMax - 1},
    {"largest and minus one", kMax, -1, kMax - 1, kMin},
    {"largest twice", kMax, kMax, -2, 0},
    {"largest and smallest", kMax, kMin, -1, -1},
    {"smallest and one", kMin, 1, kMin + 1, kMax},
    {"smallest and minus one", kMin, -1, kMax, kMin + 1},
    {"smallest twice", kMin, kMin, 0, 0},
    {"smallest and largest", kMin, kMax, -1, 1},
    {"minus one and smallest", -1, kMin, kMax, kMax},
    {"zero and smallest", 0, kMin, kMin, kMin},
    {"zero and largest", 0, kMax, kMax, kMin + 1},
    {"zeros", 0, 0, 0, 0},
};

}  // namespace ExtremeCounters
