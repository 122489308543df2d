/*
 * Renders a Duration as text in the largest unit its count reaches: seconds from 1e9 ns,
 * milliseconds from 1e6, nanoseconds below 1000, microseconds in between.
 */
#include "flumen/api/Duration.h"

#include <ostream>

#include "flumen/api/FixedPointText.h"

namespace API {

std::string Duration::toString() const {
    if (nanoseconds_ >= 1000000000) return Detail::TwoDecimals(SecondsGet()) + "s";
    if (nanoseconds_ >= 1000000) return Detail::TwoDecimals(MillisecondsGet()) + "ms";
    // Zero and negative counts land here too, so -5000 stays in ns.
    if (nanoseconds_ < 1000) return Detail::TwoDecimals(static_cast<double>(nanoseconds_)) + "ns";
    return Detail::TwoDecimals(MicrosecondsGet()) + "us";
}

std::ostream& operator<<(std::ostream& os, const Duration& duration) { return os << duration.toString(); }

}  // namespace API
