/*
 * Turns interface-monitor counter ids into text through a name table expanded from the enum's own
 * counter list; the stream operator writes the same text.
 */
#include "flumen/communication/InterfaceMonitorTypes.h"

#include <ostream>

namespace Corvane::Communication::InterfaceMonitor {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_INTERFACE_MONITOR_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::string ConvertCounterId(const CounterId& id) { return Detail::CounterText(kNames, static_cast<std::int32_t>(id), "CounterId(", ")"); }

std::ostream& operator<<(std::ostream& os, CounterId id) { return os << ConvertCounterId(id); }

}  // namespace Corvane::Communication::InterfaceMonitor
