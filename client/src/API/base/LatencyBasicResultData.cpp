#include "LatencyBasicResultData.h"

#include "LatencyBasicResultHistory.h"

namespace API {

LatencyBasicResultData::LatencyBasicResultData(LatencyBasicResultHistory& history, const CounterMap& counters,
                                               ResultDataType type)
    : LatencyResultData(history, "LatencyBasicResult", counters, type), history_(history) {}

LatencyBasicResultData::~LatencyBasicResultData() = default;

bool LatencyBasicResultData::Initialize() {
    RegisterAttributeImpl("Interval.Duration", [this] { return Detail::DurationText(IntervalDurationGet()); });
    return LatencyResultData::Initialize();
}

std::int64_t LatencyBasicResultData::IntervalDurationGet() const {
    if (const auto* duration = counters_.find(CounterId::IntervalDuration)) return static_cast<std::int64_t>(*duration);
    return history_.SamplingIntervalDurationGet();
}

}  // namespace API
