// The counters of latency distribution measurement and their records; each
// snapshot also carries its bucket counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flumen/communication/BasicFrameCounters.h"
#include "flumen/communication/CounterNames.h"
#include "flumen/communication/StaticMap.h"

// Each X(name, id) entry is one counter with its wire id. The basic frame counters come first,
// then these from 170 in steps of 10. The enum and the capacity below both expand this list, so
// they stay in step.
#define FLUMEN_LATENCY_TRACKER_COUNTERS(X) \
    FLUMEN_BASIC_FRAME_COUNTERS(X)         \
    X(MinimumLatency, 170)                 \
    X(AverageLatency, 180)                 \
    X(MaximumLatency, 190)                 \
    X(Jitter, 200)                         \
    X(Resolution, 210)                     \
    X(RangeMinimum, 220)                   \
    X(RangeMaximum, 230)                   \
    X(BucketWidth, 240)                    \
    X(BucketCount, 250)                    \
    X(PacketCountInvalid, 260)             \
    X(PacketCountBelowMinimum, 270)        \
    X(PacketCountAboveMaximum, 280)        \
    X(IntervalDuration, 290)

namespace Corvane::Communication::Latency::Tracker {

// Each enumerator's value is its wire id, e.g. Jitter is 200 and IntervalDuration is 290.
enum class CounterId : std::int32_t { FLUMEN_LATENCY_TRACKER_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

// The expression is 8 followed by one FLUMEN_COUNTER_COUNT expansion per listed counter, so it is
// derived from the same list as the enum.
inline constexpr std::size_t kCounterCapacity = 8 FLUMEN_LATENCY_TRACKER_COUNTERS(FLUMEN_COUNTER_COUNT);
using CounterMap = StaticMap<CounterId, std::int64_t, kCounterCapacity>;
using Buckets = std::vector<std::int64_t>;

// The counter's name; "CounterId(<value>)" for any other value.
std::string ConvertCounterId(CounterId id);
std::ostream& operator<<(std::ostream& os, CounterId id);

// Refresh time stamp, counters, one count per latency bucket.
struct Result {
    std::int64_t timestamp = 0;
    CounterMap counters;
    // Nothing in this type ties its length to the BucketCount counter.
    Buckets buckets;

    Result() = default;
    // Buckets is taken by value and moved in, so an rvalue argument is not copied; counters is
    // copied.
    Result(std::int64_t timestamp, const CounterMap& counters, Buckets buckets)
        : timestamp(timestamp), counters(counters), buckets(std::move(buckets)) {}

    template <class S>
    static auto fields(S& s) {
        // Ties the members in wire order (timestamp, counters, buckets) and works for a const or
        // non-const record alike.
        return std::tie(s.timestamp, s.counters, s.buckets);
    }
    // Compares all three members, so two snapshots that differ in a single bucket count are
    // unequal.
    friend bool operator==(const Result&, const Result&) = default;
};

// Refresh time stamp, the interval and cumulative maps, then their bucket
// arrays (element i belongs to map i of the same kind).
struct ResultHistory {
    std::int64_t timestamp = 0;
    // Element i of interval pairs with element i of intervalBuckets, and likewise for cumulative;
    // nothing here checks that the lengths match.
    std::vector<CounterMap> interval;
    std::vector<CounterMap> cumulative;
    std::vector<Buckets> intervalBuckets;
    std::vector<Buckets> cumulativeBuckets;

    ResultHistory() = default;
    // All four vectors are taken by value and moved in.
    ResultHistory(std::int64_t timestamp, std::vector<CounterMap> interval, std::vector<CounterMap> cumulative,
                  std::vector<Buckets> intervalBuckets, std::vector<Buckets> cumulativeBuckets)
        : timestamp(timestamp),
          interval(std::move(interval)),
          cumulative(std::move(cumulative)),
          intervalBuckets(std::move(intervalBuckets)),
          cumulativeBuckets(std::move(cumulativeBuckets)) {}

    template <class S>
    static auto fields(S& s) {
        // Wire order is timestamp, interval, cumulative, intervalBuckets, cumulativeBuckets.
        return std::tie(s.timestamp, s.interval, s.cumulative, s.intervalBuckets, s.cumulativeBuckets);
    }
    friend bool operator==(const ResultHistory&, const ResultHistory&) = default;
};

}  // namespace Corvane::Communication::Latency::Tracker
