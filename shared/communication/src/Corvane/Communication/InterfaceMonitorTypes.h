// The counters of a test interface's traffic monitor and their records.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/FastMap.h"

// Expanded into CounterId below and into the name table of InterfaceMonitorTypes.cpp, so one entry
// yields both; each number is the enumerator's value and the key a CounterMap carries.
#define FLUMEN_INTERFACE_MONITOR_COUNTERS(X) \
    X(Timestamp, 100)                        \
    X(IntervalDuration, 110)                 \
    X(RxPacketCount, 200)                    \
    X(RxByteCount, 210)                      \
    X(RxTimestampFirst, 220)                 \
    X(RxTimestampLast, 230)                  \
    X(RxFramesizeMinimum, 240)               \
    X(RxFramesizeMaximum, 250)               \
    X(TxPacketCount, 300)                    \
    X(TxByteCount, 310)                      \
    X(TxTimestampFirst, 320)                 \
    X(TxTimestampLast, 330)                  \
    X(TxFramesizeMinimum, 340)               \
    X(TxFramesizeMaximum, 350)

namespace Corvane::Communication::InterfaceMonitor {

// A scoped 32-bit enum, so values not in the list can still be held and print in the fallback
// form.
enum class CounterId : std::int32_t { FLUMEN_INTERFACE_MONITOR_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

using CounterMap = FastMap<CounterId, std::int64_t>;

// The counter's name; "CounterId(<value>)" for any other value.
std::string ConvertCounterId(const CounterId& id);
// Writes exactly the text ConvertCounterId returns for the id.
std::ostream& operator<<(std::ostream& os, CounterId id);

using InterfaceMonitorResult = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

}  // namespace Corvane::Communication::InterfaceMonitor
