// The two record shapes that most result families share: a snapshot (refresh
// time stamp, one counter map) and a history (refresh time stamp, the interval
// maps, the cumulative maps). Time stamps are signed 64-bit nanoseconds.
//
// Both travel as a LIST of their fields in that order. Reading tolerates a
// shorter LIST (missing fields keep their defaults); a map that is short or
// over capacity counts as absent, and in a history it ends its list at the
// maps read before it.
#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::Communication {

template <class Map>
struct CounterSnapshot {
    using CounterMap = Map;

    std::int64_t timestamp = 0;
    Map counters;

    CounterSnapshot() = default;
    CounterSnapshot(std::int64_t timestamp, const Map& counters) : timestamp(timestamp), counters(counters) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.counters);
    }
    friend bool operator==(const CounterSnapshot&, const CounterSnapshot&) = default;
};

template <class Map>
struct CounterHistory {
    using CounterMap = Map;

    std::int64_t timestamp = 0;
    std::vector<Map> interval;
    std::vector<Map> cumulative;

    CounterHistory() = default;
    CounterHistory(std::int64_t timestamp, std::vector<Map> interval, std::vector<Map> cumulative)
        : timestamp(timestamp), interval(std::move(interval)), cumulative(std::move(cumulative)) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.interval, s.cumulative);
    }
    friend bool operator==(const CounterHistory&, const CounterHistory&) = default;
};

}  // namespace Corvane::Communication
