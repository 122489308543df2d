// What every latency result (the samples of a history and the snapshots, of
// basic and distribution analysers alike) shows of its counters. The two
// counter sets name these counters alike, so one table serves both.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/AttributeTable.h"
#include "flumen/api/CounterResultData.h"
#include "flumen/api/MetaData.h"

namespace API::Detail {

// The attributes read straight from a counter.
template <class CounterId>
inline constexpr auto kLatencyCounterAttributes =
    JoinCounterAttributes<CounterId>(kFrameCounterAttributes<CounterId>,
                                     {
                                         {"Latency.Minimum", CounterId::MinimumLatency, CounterFormat::Duration},
                                         {"Latency.Average", CounterId::AverageLatency, CounterFormat::Duration},
                                         {"Latency.Maximum", CounterId::MaximumLatency, CounterFormat::Duration},
                                         {"Jitter", CounterId::Jitter, CounterFormat::Duration},
                                     });

// The attributes of the latency counters that the result computes or may
// read otherwise (a snapshot of a distribution reads a missing invalid count
// as 0): "PacketCount.Invalid" and "PacketCount.Valid" from its getters.
template <class Result>
void AddValidatedAttributes(AttributeTableOf<Result>& attributes) {
    attributes.Add("PacketCount.Invalid", [](const Result& result) { return std::to_string(result.PacketCountInvalidGet()); });
    attributes.Add("PacketCount.Valid", [](const Result& result) { return std::to_string(result.PacketCountValidGet()); });
}

inline std::string DurationText(std::int64_t nanoseconds) {
    return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
}

}  // namespace API::Detail
