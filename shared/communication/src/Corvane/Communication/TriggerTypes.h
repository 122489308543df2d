// The receive counters of a trigger (also a port's counters) and their records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/communication/BasicFrameCounters.h"
#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/StaticMap.h"

#define FLUMEN_TRIGGER_COUNTERS(X) FLUMEN_BASIC_FRAME_COUNTERS(X) X(IntervalDuration, 170)

namespace Corvane::Communication::Trigger {

enum class CounterId : std::int32_t { FLUMEN_TRIGGER_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_TRIGGER_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;

// The counter's name; "Trigger::CounterId(<value>)" for any other value.
std::string ConvertTriggerCounterId(CounterId id);
std::ostream& operator<<(std::ostream& os, CounterId id);

using Result = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

}  // namespace Corvane::Communication::Trigger
