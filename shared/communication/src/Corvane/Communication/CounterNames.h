// Counter identifier enumerations are written once as X-macro lists of
// (Name, Value); these helpers turn such a list into the enumerators, the
// name table and the count, and look names up with each family's fallback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#define FLUMEN_COUNTER_ENUMERATOR(Name, Value) Name = Value,
#define FLUMEN_COUNTER_NAME(Name, Value) {Value, #Name},
#define FLUMEN_COUNTER_COUNT(Name, Value) +1

namespace Corvane::Communication::Detail {

struct CounterName {
    std::int32_t id;
    const char* name;
};

// The name of `id`, or null when the table lacks it.
const char* FindCounterName(std::span<const CounterName> table, std::int32_t id);

// The name of `id`, or `prefix`, the id in signed decimal and `suffix`.
std::string CounterText(std::span<const CounterName> table, std::int32_t id, const char* prefix, const char* suffix);

}  // namespace Corvane::Communication::Detail
