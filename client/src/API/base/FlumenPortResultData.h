// One sample of a port's result history, cumulative or of one interval: the
// unicast and broadcast counters as the server sent them and the counters of
// all frames derived from them. Its history owns it; the history's description
// and refresh do not reach it.
#pragma once

#include <cstdint>
#include <optional>

#include "Corvane/Communication/PortResultTypes.h"
#include "FlumenPortResultCounterSets.h"
#include "FlumenPortResultRxData.h"
#include "Proxy.h"
#include "ResultSample.h"

namespace API {

class FlumenPortResultHistory;

class FlumenPortResultData : public ResultSample, public proxy::Proxiable<FlumenPortResultData> {
public:
    using Sample = Corvane::Communication::Port::Snapshot;

    // When neither map has an interval duration, the history's sampling
    // interval is asked (its errors pass on).
    FlumenPortResultData(FlumenPortResultHistory& history, const Sample& sample, ResultDataType type);

    // The sample's time: its unicast Timestamp counter; none without one.
    static std::optional<std::int64_t> SampleTime(const Sample& sample);

    bool Initialize() override;
    bool Finalize() override;

    // Takes over the counters of a newer answer for the same sample; the
    // counter sets keep their identity and the type stays.
    void UpdateCounters(const FlumenPortResultData& newer) noexcept;
    void UpdateCounters(const Sample& sample);
    // Whether a re-sent sample brings exactly these counters.
    bool HoldsCounters(const Sample& sample) const { return sample_ == sample; }

    // The unicast set's Timestamp and IntervalDuration counters.
    std::int64_t TimestampGet() const;
    std::int64_t IntervalDurationGet() const;

    FlumenPortResultRxData* RxUnicastGet() const;
    FlumenPortResultRxData* RxBroadcastGet() const;
    FlumenPortResultRxData* RxAllGet() const;

private:
    FlumenPortResultHistory& history_;
    Sample sample_;
    Detail::FlumenPortResultCounterSets::Maps maps_;
    Detail::FlumenPortResultCounterSets sets_;
};

}  // namespace API
