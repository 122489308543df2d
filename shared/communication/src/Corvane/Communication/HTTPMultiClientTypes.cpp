/*
 * Prints a multi-client counter id by looking it up in a name table expanded from the same list
 * that defines the enum.
 */
#include "flumen/communication/HTTPMultiClientTypes.h"

#include <ostream>

namespace Corvane::Communication::HTTP::MultiClient {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_HTTP_MULTI_CLIENT_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::ostream& operator<<(std::ostream& os, CounterId id) {
    return os << Detail::CounterText(kNames, static_cast<std::int32_t>(id), "CounterId(", ")");
}

}  // namespace Corvane::Communication::HTTP::MultiClient
