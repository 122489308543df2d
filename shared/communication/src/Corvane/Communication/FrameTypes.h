// The transmit counters of a frame and the records they travel in.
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

#define FLUMEN_FRAME_COUNTERS(X) FLUMEN_BASIC_FRAME_COUNTERS(X) X(IntervalDuration, 170)

namespace Corvane::Communication::Frame {

enum class CounterId : std::int32_t { FLUMEN_FRAME_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_FRAME_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;

// The counter's name; "Frame.CounterId(<value>)" for any other value.
std::string ConvertCounterId(CounterId id);
std::ostream& operator<<(std::ostream& os, CounterId id);

using Result = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

// The counters of a frame size modifier with packets per frame size (bytes).
struct FrameSizeModifierResult {
    std::int64_t timestamp = 0;
    CounterMap counters;
    std::map<std::int32_t, std::int64_t> packetsPerSize;

    FrameSizeModifierResult() = default;
    FrameSizeModifierResult(std::int64_t timestamp, const CounterMap& counters,
                            std::map<std::int32_t, std::int64_t> packetsPerSize)
        : timestamp(timestamp), counters(counters), packetsPerSize(std::move(packetsPerSize)) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.counters, s.packetsPerSize);
    }
    friend bool operator==(const FrameSizeModifierResult&, const FrameSizeModifierResult&) = default;
};

}  // namespace Corvane::Communication::Frame
