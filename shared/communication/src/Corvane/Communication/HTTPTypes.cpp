/*
 * Prints an HTTP session counter id through a name table expanded from
 * FLUMEN_HTTP_SESSION_COUNTERS, the list that also defines the enum.
 */
#include "flumen/communication/HTTPTypes.h"

#include <ostream>

namespace Corvane::Communication::HTTP::SessionInfo {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_HTTP_SESSION_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::ostream& operator<<(std::ostream& os, CounterId id) {
    return os << Detail::CounterText(kNames, static_cast<std::int32_t>(id), "CounterId(", ")");
}

}  // namespace Corvane::Communication::HTTP::SessionInfo
