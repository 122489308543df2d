/*
 * Maps counter ids to names by a linear scan of a name table, the first matching entry winning.
 */
#include "flumen/communication/CounterNames.h"

namespace Corvane::Communication::Detail {

const char* FindCounterName(std::span<const CounterName> table, std::int32_t id) {
    for (const auto& entry : table)
        if (entry.id == id) return entry.name;
    return nullptr;
}

std::string CounterText(std::span<const CounterName> table, std::int32_t id, const char* prefix, const char* suffix) {
    if (const char* name = FindCounterName(table, id)) return name;
    // An unlisted id such as -3 gives prefix, "-3", then suffix.
    return prefix + std::to_string(id) + suffix;
}

}  // namespace Corvane::Communication::Detail
