// Arithmetic on the counters a server sends. They may hold any value, so the
// figures computed from them (sums, differences, products) wrap in 64-bit
// two's complement instead of overflowing: INT64_MAX + 1 reads INT64_MIN.
#pragma once

#include <cstdint>

namespace API::Detail {

inline std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t WrappingSubtract(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t WrappingMultiply(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

}  // namespace API::Detail
