/*
 * Maps each TimeUnit to its text and nanosecond factor through one table. Each function does a
 * linear scan of that table, and an unknown value or text throws.
 */
#include "flumen/api/TimeUnit.h"

#include "flumen/api/EnumConversion.h"

namespace API {
namespace {

struct UnitEntry {
    TimeUnit unit;
    const char* text;
    std::int64_t nanoseconds;
};

constexpr UnitEntry kUnits[] = {
    {TimeUnit::Seconds, "s", 1000000000},
    {TimeUnit::Milliseconds, "ms", 1000000},
    {TimeUnit::Microseconds, "us", 1000},
    {TimeUnit::Nanoseconds, "ns", 1},
};

const UnitEntry& Find(TimeUnit unit) {
    for (const auto& entry : kUnits)
        if (entry.unit == unit) return entry;
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    throw InvalidEnumerator(unit);
}

}  // namespace

std::string ConvertTimeUnitToString(TimeUnit unit) { return Find(unit).text; }

TimeUnit ParseTimeUnitFromString(const std::string& text) {
    // Exact match, so "S" or " ms" throws.
    for (const auto& entry : kUnits)
        if (text == entry.text) return entry.unit;
    throw PrivateExceptions::ParseEnumException("Failed to parse TimeUnit: " + text +
                                                ". Valid units are: s, ms, us and ns.");
}

std::int64_t ToNanoseconds(TimeUnit unit) { return Find(unit).nanoseconds; }

}  // namespace API
