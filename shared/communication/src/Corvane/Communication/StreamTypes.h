// The transmit counters of a stream, their records, and a stream's run status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <tuple>

#include "flumen/communication/BasicFrameCounters.h"
#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/StaticMap.h"

#define FLUMEN_STREAM_COUNTERS(X) FLUMEN_BASIC_FRAME_COUNTERS(X) X(IntervalDuration, 170)

namespace Corvane::Communication::Stream {

enum class CounterId : std::int32_t { FLUMEN_STREAM_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_STREAM_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;

// The counter's name; "UNKNOWN" for any other value.
std::string ConvertCounterId(const CounterId& id);
std::ostream& operator<<(std::ostream& os, CounterId id);

using StreamResult = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

// Keys of the run-status map.
enum class RuntimeStatusId : std::int32_t {
    TransmitState = 1,  // 1 inactive, 2 active
    ErrorStatus = 100,  // a TransmitErrorStatus
    ErrorSource = 101,  // a TransmitErrorSource
};

enum class TransmitErrorStatus : std::int32_t { None = 0, OutOfResources = 1 };
enum class TransmitErrorSource : std::int32_t { None = 0, InterfaceHardware = 1, SchedulingConflict = 2, TxUser = 3 };

// A stream's run status: LIST [INT64 time stamp, LIST [INT32 keys, INT32 values]].
// A new record is "inactive, no error" stamped with the current time (ns since
// 1970); reading a reply into one keeps the preset keys the reply leaves out.
struct RuntimeStatusResult {
    static constexpr std::int32_t kInactive = 1;
    static constexpr std::int32_t kActive = 2;

    std::int64_t timestamp;
    std::map<RuntimeStatusId, std::int32_t> status;

    RuntimeStatusResult();

    void setActive(bool active);
    void setError(TransmitErrorStatus errorStatus, TransmitErrorSource errorSource);

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.status);
    }
    friend bool operator==(const RuntimeStatusResult&, const RuntimeStatusResult&) = default;
};

}  // namespace Corvane::Communication::Stream
