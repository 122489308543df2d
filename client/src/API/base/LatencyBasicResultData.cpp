/*
 * Defines one sample of a basic latency history: the constructor passes the counters and type to
 * LatencyResultData and keeps the history. IntervalDurationGet falls back on that history when the
 * sample has no interval duration of its own. The attribute table adds that duration, as text, to
 * the common latency attributes.
 */
#include "flumen/api/LatencyBasicResultData.h"

#include "flumen/api/LatencyBasicResultHistory.h"

namespace API {

LatencyBasicResultData::LatencyBasicResultData(LatencyBasicResultHistory& history, const CounterMap& counters,
                                               ResultDataType type)
    : LatencyResultData(history, "LatencyBasicResult", counters, type), history_(history) {}

LatencyBasicResultData::~LatencyBasicResultData() = default;

const AttributeTable& LatencyBasicResultData::ClassAttributes() const {
    // The table is built once, on the first call, and every sample shares it.
    static const AttributeTable table = [] {
        AttributeTableOf<LatencyBasicResultData> table(LatencyResultData::Attributes());
        table.Add("Interval.Duration", [](const LatencyBasicResultData& sample) {
            return Detail::DurationText(sample.IntervalDurationGet());
        });
        return table;
    }();
    return table;
}

std::int64_t LatencyBasicResultData::IntervalDurationGet() const {
    // A sample's own duration counter wins over the history's sampling interval, so the server is
    // asked only for samples that lack it.
    if (const auto* duration = counters_.find(CounterId::IntervalDuration)) return static_cast<std::int64_t>(*duration);
    return history_.SamplingIntervalDurationGet();
}

}  // namespace API
