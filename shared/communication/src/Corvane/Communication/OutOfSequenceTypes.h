// The counters of out-of-sequence detection and their records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/communication/BasicFrameCounters.h"
#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/StaticMap.h"

// Each X(name, id) entry is one counter with its wire id: the basic frame counters, then five
// detection counters from 170 in steps of 10. The enum, the capacity and the name table all expand
// this list.
#define FLUMEN_OUT_OF_SEQUENCE_COUNTERS(X) \
    FLUMEN_BASIC_FRAME_COUNTERS(X)         \
    X(OutOfSequenceCount, 170)             \
    X(InvalidSequenceCount, 180)           \
    X(IntervalDuration, 190)               \
    X(MissingPacketCount, 200)             \
    X(BiggestSequenceGap, 210)

namespace Corvane::Communication::OutOfSequence {

// Each enumerator's value is its wire id, e.g. MissingPacketCount is 200.
enum class CounterId : std::int32_t { FLUMEN_OUT_OF_SEQUENCE_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

// The expression is 8 followed by one FLUMEN_COUNTER_COUNT expansion per listed counter, so it is
// derived from the same list as the enum.
inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_OUT_OF_SEQUENCE_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;

// The counter's name; "CounterId(<value>)" for any other value.
std::string ConvertCounterId(CounterId id);
// Streams the text ConvertCounterId gives, e.g. "CounterId(999)" for an unlisted value.
std::ostream& operator<<(std::ostream& os, CounterId id);

using Result = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

}  // namespace Corvane::Communication::OutOfSequence
