// A unit of time and its factor in nanoseconds.
#pragma once

#include <cstdint>
#include <string>

namespace API {

enum class TimeUnit : std::int32_t { Seconds = 0, Milliseconds = 1, Microseconds = 2, Nanoseconds = 3 };

// "s", "ms", "us", "ns"; another value throws InvalidEnumException<TimeUnit>.
std::string ConvertTimeUnitToString(TimeUnit unit);
// Exact and case-sensitive; another text throws ParseEnumException.
TimeUnit ParseTimeUnitFromString(const std::string& text);
// Nanoseconds per unit; another value throws InvalidEnumException<TimeUnit>.
std::int64_t ToNanoseconds(TimeUnit unit);

}  // namespace API
