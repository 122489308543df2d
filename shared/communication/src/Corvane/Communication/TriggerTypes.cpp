/*
 * Names trigger counter ids from a table expanded from the same X-list as the enum; unknown ids
 * print with a "Trigger::" qualifier, unlike the size-distribution form.
 */
#include "flumen/communication/TriggerTypes.h"

#include <ostream>

namespace Corvane::Communication::Trigger {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_TRIGGER_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::string ConvertTriggerCounterId(CounterId id) {
    return Detail::CounterText(kNames, static_cast<std::int32_t>(id), "Trigger::CounterId(", ")");
}

std::ostream& operator<<(std::ostream& os, CounterId id) { return os << ConvertTriggerCounterId(id); }

}  // namespace Corvane::Communication::Trigger
