// One sample of a port's result history, cumulative or of one interval: the
// unicast and broadcast counters as the server sent them and the counters of
// all frames derived from them. Its history owns it; the history's description
// and refresh do not reach it. Its three counter sets are made on first use.
#pragma once

#include <cstdint>
#include <optional>

#include "flumen/communication/PortResultTypes.h"
#include "flumen/api/FlumenPortResultCounterSets.h"
#include "flumen/api/FlumenPortResultRxData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSample.h"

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

    // "Snapshot.Type" and "Timestamp".
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override;
    // Sends nothing (the history brings the counters); makes the counter
    // sets, so that a description shows them.
    void RefreshImpl() override;

    // Takes over the counters of a newer answer for the same sample; the
    // counter sets keep their identity and the type stays.
    void UpdateCounters(const FlumenPortResultData& newer) noexcept;
    void UpdateCounters(const Sample& sample);
    // Whether a re-sent sample brings exactly these counters.
    bool HoldsCounters(const Sample& sample) const { return sets_.Holds(sample); }

    // The unicast set's Timestamp and IntervalDuration counters.
    std::int64_t TimestampGet() const;
    std::int64_t IntervalDurationGet() const;

    // The sample keeps owning its sets; a newer answer updates them in place.
    FlumenPortResultRxData* RxUnicastGet() const;
    FlumenPortResultRxData* RxBroadcastGet() const;
    FlumenPortResultRxData* RxAllGet() const;

private:
    // The sets, made by the first getter that asks for one.
    Detail::FlumenPortResultCounterSets& Sets() const;

    FlumenPortResultHistory& history_;
    mutable Detail::FlumenPortResultCounterSets sets_;
};

}  // namespace API
