// One sample of a basic latency analyser's history (see LatencyResultData.h).
#pragma once

#include <cstdint>
#include <utility>

#include "flumen/communication/LatencyBasicTypes.h"
#include "flumen/api/LatencyResultData.h"
#include "flumen/api/Proxy.h"

namespace API {

class LatencyBasicResultHistory;

class LatencyBasicResultData : public LatencyResultData<Corvane::Communication::Latency::Basic::CounterMap>,
                               public proxy::Proxiable<LatencyBasicResultData> {
public:
    // Only the history makes its samples.
    LatencyBasicResultData(LatencyBasicResultHistory& history, const CounterMap& counters, ResultDataType type);
    ~LatencyBasicResultData() override;

    // Replaces the counters by those of a newer answer for the same sample.
    void update(CounterMap counters) noexcept { UpdateCounters(std::move(counters)); }

    // Nanoseconds: the sample's own interval duration, else the history's
    // sampling interval (asked from the server the first time; its errors
    // pass on).
    std::int64_t IntervalDurationGet() const;
    const AttributeTable& ClassAttributes() const override;

private:
    LatencyBasicResultHistory& history_;
};

}  // namespace API
