/*
 * Names stream counter ids and builds a stream's run-status record: the constructor presets every
 * status key, and setActive and setError overwrite those entries in place.
 */
#include "flumen/communication/StreamTypes.h"

#include <chrono>
#include <ostream>

namespace Corvane::Communication::Stream {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_STREAM_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::string ConvertCounterId(const CounterId& id) {
    // A null from the lookup means the id is not in the list, and the fallback is a fixed word
    // rather than the number.
    const char* name = Detail::FindCounterName(kNames, static_cast<std::int32_t>(id));
    return name ? name : "UNKNOWN";
}

std::ostream& operator<<(std::ostream& os, CounterId id) { return os << ConvertCounterId(id); }

// Stamped from the wall clock as nanoseconds since the epoch, so two records made one after the
// other can compare unequal under the defaulted operator==.
RuntimeStatusResult::RuntimeStatusResult()
    : timestamp(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count()),
      status{{RuntimeStatusId::TransmitState, kInactive},
             {RuntimeStatusId::ErrorStatus, static_cast<std::int32_t>(TransmitErrorStatus::None)},
             {RuntimeStatusId::ErrorSource, static_cast<std::int32_t>(TransmitErrorSource::None)}} {}

void RuntimeStatusResult::setActive(bool active) { status[RuntimeStatusId::TransmitState] = active ? kActive : kInactive; }

void RuntimeStatusResult::setError(TransmitErrorStatus errorStatus, TransmitErrorSource errorSource) {
    status[RuntimeStatusId::ErrorStatus] = static_cast<std::int32_t>(errorStatus);
    status[RuntimeStatusId::ErrorSource] = static_cast<std::int32_t>(errorSource);
}

}  // namespace Corvane::Communication::Stream
