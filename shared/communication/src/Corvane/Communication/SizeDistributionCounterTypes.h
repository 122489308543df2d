// The counters of a frame size distribution and their record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <tuple>

#include "flumen/communication/BasicFrameCounters.h"
#include "flumen/communication/CounterNames.h"
#include "flumen/communication/StaticMap.h"

// Each X(name, id) entry becomes one CounterId enumerator here and one name in the .cpp table; the
// two extra ids follow the basic frame counters. Ids only mean something within one enum: 170 is
// PacketCountBelowMinimum here but IntervalDuration in the stream and trigger lists.
#define FLUMEN_SIZE_DISTRIBUTION_COUNTERS(X) \
    FLUMEN_BASIC_FRAME_COUNTERS(X)           \
    X(PacketCountBelowMinimum, 170)          \
    X(PacketCountAboveMaximum, 180)

namespace Corvane::Communication::SizeDistribution {

enum class CounterId : std::int32_t { FLUMEN_SIZE_DISTRIBUTION_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

// The capacity grows with the list, so adding a counter raises it, and a reply carrying more ids
// than this fails to read into CounterMap.
inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_SIZE_DISTRIBUTION_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;

// The counter's name; "CounterId(<value>)" for any other value.
std::string ConvertCounterId(CounterId id);
std::ostream& operator<<(std::ostream& os, CounterId id);

// Refresh time stamp, counters, and packets per frame size (bytes).
struct SizeDistributionCounters {
    std::int64_t timestamp = 0;
    CounterMap counters;
    // Keyed by frame size in bytes, so iteration runs from the smallest size upward and each size
    // appears at most once.
    std::map<std::int32_t, std::int64_t> packetsPerSize;

    SizeDistributionCounters() = default;
    SizeDistributionCounters(std::int64_t timestamp, const CounterMap& counters,
                             std::map<std::int32_t, std::int64_t> packetsPerSize)
        : timestamp(timestamp), counters(counters), packetsPerSize(std::move(packetsPerSize)) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.counters, s.packetsPerSize);
    }
    // Compares the time stamps too, so equal counters taken at different times are unequal.
    friend bool operator==(const SizeDistributionCounters&, const SizeDistributionCounters&) = default;
};

}  // namespace Corvane::Communication::SizeDistribution
