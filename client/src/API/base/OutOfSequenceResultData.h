// One sample of an out-of-sequence analyser's history, cumulative or of one
// interval: frames and bytes counted, their times and sizes, the frames out of
// sequence, with an invalid number and missing, and the biggest gap. Its
// history owns it; it sends nothing, except that a sample without its
// interval duration asks its history.
#pragma once

#include <cstdint>

#include "flumen/api/CounterResultData.h"
#include "flumen/communication/OutOfSequenceTypes.h"
#include "flumen/api/OutOfSequenceCounters.h"
#include "flumen/api/Proxy.h"

namespace API {

class OutOfSequenceResultHistory;

class OutOfSequenceResultData : public CounterResultData<Corvane::Communication::OutOfSequence::CounterMap>,
                                public OutOfSequenceCounters<OutOfSequenceResultData>,
                                public proxy::Proxiable<OutOfSequenceResultData> {
public:
    using CounterMap = Corvane::Communication::OutOfSequence::CounterMap;

    // Only the history makes its samples.
    OutOfSequenceResultData(OutOfSequenceResultHistory& history, CounterMap counters, ResultDataType type);

    bool Finalize() override;
    void RefreshImpl() override {}

    // Nanoseconds: the sample's own, else the sampling interval of its
    // history (which may ask the server); NullPointerException without one.
    std::int64_t IntervalDurationGet() const;

    // Replaces every counter.
    void update(const CounterMap& counters) noexcept { UpdateCounters(counters); }

    const CounterMap& CountersOf() const { return counters_; }

    // "Snapshot.Type" and the counters.
    const AttributeTable& ClassAttributes() const override;
};

}  // namespace API
