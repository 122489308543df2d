/*
 * Prints TCP session counter ids using a name table expanded from the same X-list as CounterId, so
 * the names and the ids change together.
 */
#include "flumen/communication/TCPSessionInfoTypes.h"

#include <ostream>

namespace Corvane::Communication::TCP::SessionInfo {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_TCP_SESSION_INFO_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::ostream& operator<<(std::ostream& os, CounterId id) {
    return os << Detail::CounterText(kNames, static_cast<std::int32_t>(id), "CounterId(", ")");
}

}  // namespace Corvane::Communication::TCP::SessionInfo
