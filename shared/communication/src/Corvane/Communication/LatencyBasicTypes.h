// The counters of basic latency measurement and their records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/communication/BasicFrameCounters.h"
#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/StaticMap.h"

// Starts with every FLUMEN_BASIC_FRAME_COUNTERS entry, so the enum, any name table built from this
// list and the capacity below include the basic frame counters too.
#define FLUMEN_LATENCY_BASIC_COUNTERS(X) \
    FLUMEN_BASIC_FRAME_COUNTERS(X)       \
    X(MinimumLatency, 170)               \
    X(AverageLatency, 180)               \
    X(MaximumLatency, 190)               \
    X(Jitter, 200)                       \
    X(PacketCountInvalid, 210)           \
    X(IntervalDuration, 220)

namespace Corvane::Communication::Latency::Basic {

enum class CounterId : std::int32_t { FLUMEN_LATENCY_BASIC_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

// Computed at compile time by expanding the same list after the 8, so the StaticMap's fixed
// capacity follows any entry added here or to the basic frame list.
inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_LATENCY_BASIC_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;

// The counter's name; "CounterId(<value>)" for any other value.
std::string ConvertCounterId(CounterId id);
std::ostream& operator<<(std::ostream& os, CounterId id);

using Result = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

}  // namespace Corvane::Communication::Latency::Basic
