/*
 * Turns an out-of-sequence counter id into its name, using a table expanded from the same counter
 * list as the enum.
 */
#include "flumen/communication/OutOfSequenceTypes.h"

#include <ostream>

namespace Corvane::Communication::OutOfSequence {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_OUT_OF_SEQUENCE_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::string ConvertCounterId(CounterId id) { return Detail::CounterText(kNames, static_cast<std::int32_t>(id), "CounterId(", ")"); }

std::ostream& operator<<(std::ostream& os, CounterId id) { return os << ConvertCounterId(id); }

}  // namespace Corvane::Communication::OutOfSequence
