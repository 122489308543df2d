// A duration written as text: decimal digits and a unit ("10ms", "3s", "2m",
// "1d", "1y" of 365 days), or digits alone for nanoseconds. Units are exact and
// case-sensitive ("ns", "us", "ms", "s", "m", "d", "y"); "h" is not one.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/RegexHelper.h"

namespace API {

class TimeConvertor {
public:
    // A text that is neither, or whose value does not fit 64 bits once
    // multiplied by its unit, throws InvalidArgumentException with the text;
    // bare digits beyond 64 bits throw boost::bad_lexical_cast.
    explicit TimeConvertor(const std::string& text);

    std::uint64_t GetNanoseconds() const { return nanoseconds_; }
    // InvalidConfig (with the count) when not a whole number of milliseconds.
    std::int64_t ToMillisecondsLong() const;
    // As above; OutOfRange (with the milliseconds) beyond 4294967295 ms.
    std::uint32_t ToMillisecondsInt() const;

    static std::int64_t MillisecondsIntToNanoseconds(std::int32_t milliseconds);
    // InvalidArgumentException (with the milliseconds) when the nanoseconds do
    // not fit a signed 64-bit count.
    static std::int64_t MillisecondsLongToNanoseconds(std::int64_t milliseconds);

    static const RegexHelper sTimeRegex;
    static const RegexHelper sTimeOnlyRegex;

private:
    std::uint64_t nanoseconds_ = 0;
};

}  // namespace API
