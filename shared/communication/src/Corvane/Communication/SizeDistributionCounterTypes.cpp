/*
 * Names size-distribution counter ids from a table expanded from the same X-list as the enum, so a
 * counter added to that list gets its name here with no further edit.
 */
#include "flumen/communication/SizeDistributionCounterTypes.h"

#include <ostream>

namespace Corvane::Communication::SizeDistribution {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_SIZE_DISTRIBUTION_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::string ConvertCounterId(CounterId id) { return Detail::CounterText(kNames, static_cast<std::int32_t>(id), "CounterId(", ")"); }

std::ostream& operator<<(std::ostream& os, CounterId id) { return os << ConvertCounterId(id); }

}  // namespace Corvane::Communication::SizeDistribution
