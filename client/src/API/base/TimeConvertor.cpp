/*
 * Parses a duration text into a count of nanoseconds and converts it to milliseconds or back.
 * Parsing uses one regex for digits with a unit and another for bare digits. Conversions to
 * milliseconds throw instead of rounding or wrapping.
 */
#include "flumen/api/TimeConvertor.h"

#include <regex.h>

#include <boost/lexical_cast.hpp>
#include <limits>
#include <map>

#include "flumen/api/ExceptionTree.h"

namespace API {
namespace {

constexpr std::uint64_t kNanosecondsPerMillisecond = 1000000;
// The largest millisecond count whose nanoseconds fit a signed 64-bit count.
constexpr std::int64_t kMaxMilliseconds = std::numeric_limits<std::int64_t>::max() / 1000000;

// The table is case-sensitive and has no "h". A text the regex accepts, such as "10MS" (REG_ICASE)
// or "5h", finds no entry here and throws.
const std::map<std::string, std::uint64_t>& UnitTable() {
    static const std::map<std::string, std::uint64_t> units = {
        {"ns", 1ULL},
        {"us", 1000ULL},
        {"ms", 1000000ULL},
        {"s", 1000000000ULL},
        {"m", 60000000000ULL},
        {"d", 86400000000000ULL},
        {"y", 31536000000000000ULL},
    };
    return units;
}

}  // namespace

const RegexHelper TimeConvertor::sTimeRegex("^([0-9]+)(ns|ms|us|s|m|h|d|y)$", REG_EXTENDED | REG_ICASE);
const RegexHelper TimeConvertor::sTimeOnlyRegex("^([0-9]+)$", REG_EXTENDED | REG_ICASE);

TimeConvertor::TimeConvertor(const std::string& text) {
    const auto parts = sTimeRegex.getMatches(text, 16);
    // Anything other than the whole match, digits and unit means the text is not digits with a
    // unit, so it falls back to bare nanoseconds.
    if (parts.size() != 3) {
        if (!sTimeOnlyRegex.matches(text)) throw PrivateExceptions::InvalidArgumentException(text);
        nanoseconds_ = boost::lexical_cast<std::uint64_t>(text);
        return;
    }
    const auto unit = UnitTable().find(parts[2]);
    if (unit == UnitTable().end()) throw PrivateExceptions::InvalidArgumentException(text);
    const auto count = boost::lexical_cast<std::uint64_t>(parts[1]);
    // A product beyond 64 bits would wrap to a wrong, small duration.
    if (count > std::numeric_limits<std::uint64_t>::max() / unit->second)
        throw PrivateExceptions::InvalidArgumentException(text);
    nanoseconds_ = count * unit->second;
}

std::int64_t TimeConvertor::ToMillisecondsLong() const {
    // For example, "2s" is 2000000000 ns, which gives 2000 ms. "1500us" is 1500000 ns, which
    // leaves 500000 over and throws.
    if (nanoseconds_ % kNanosecondsPerMillisecond != 0)
        throw PrivateExceptions::InvalidConfig(static_cast<std::int64_t>(nanoseconds_));
    return static_cast<std::int64_t>(nanoseconds_ / kNanosecondsPerMillisecond);
}

std::uint32_t TimeConvertor::ToMillisecondsInt() const {
    const auto milliseconds = static_cast<std::uint64_t>(ToMillisecondsLong());
    if (milliseconds > std::numeric_limits<std::uint32_t>::max()) throw PrivateExceptions::OutOfRange(milliseconds);
    return static_cast<std::uint32_t>(milliseconds);
}

std::int64_t TimeConvertor::MillisecondsIntToNanoseconds(std::int32_t milliseconds) {
    // Needs no check, since 2147483647 ms times 1000000 fits comfortably in 64 bits.
    return static_cast<std::int64_t>(milliseconds) * 1000000;
}

std::int64_t TimeConvertor::MillisecondsLongToNanoseconds(std::int64_t milliseconds) {
    // The bound is symmetric, so both signs are limited to kMaxMilliseconds.
    if (milliseconds > kMaxMilliseconds || milliseconds < -kMaxMilliseconds)
        throw PrivateExceptions::InvalidArgumentException(milliseconds);
    return milliseconds * 1000000;
}

}  // namespace API
