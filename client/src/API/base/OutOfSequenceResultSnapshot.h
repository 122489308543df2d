// An out-of-sequence analyser's current cumulative counters: frames and bytes
// counted, their times and sizes, the frames out of sequence, with an invalid
// number and missing, the biggest gap and the interval duration. Fetched with
// "OutOfSequence.GetCounters" when made and on every refresh, singly or in a
// batch; an answer is stored whole or not at all.
#pragma once

#include <cstdint>

#include "flumen/communication/OutOfSequenceCommands.h"
#include "flumen/api/OutOfSequenceCounters.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

class OutOfSequence;

class OutOfSequenceResultSnapshot
    : public ResultSnapshotImpl<OutOfSequenceResultSnapshot, Corvane::Communication::OutOfSequence::GetCounters>,
      public OutOfSequenceCounters<OutOfSequenceResultSnapshot>,
      public proxy::Proxiable<OutOfSequenceResultSnapshot> {
    using Base = ResultSnapshotImpl<OutOfSequenceResultSnapshot, Corvane::Communication::OutOfSequence::GetCounters>;
    friend Base;

public:
    using CounterMap = Corvane::Communication::OutOfSequence::CounterMap;

    // Below the analyser, with its client and id; fetches once (its errors
    // pass on). Only the analyser makes it.
    explicit OutOfSequenceResultSnapshot(OutOfSequence& analyser);
    ~OutOfSequenceResultSnapshot() override;

    bool Finalize() override;

    // Nanoseconds: the answer's own, else the sampling interval of the
    // analyser's history, taken when the answer was stored.
    std::int64_t IntervalDurationGet() const;

    // Local only: no counters and a refresh time stamp of 0.
    void Clear();

    const CounterMap& CountersOf() const { return counters_; }

    // The counters and "Refresh.Timestamp".
    const AttributeTable& ClassAttributes() const override;

private:
    // A record without an interval duration takes the sampling interval of
    // the analyser's history (made for it when there is none); a failure
    // there, or no room for the counter, stores nothing.
    CounterMap PrepareResult(const Record& record);
    void CommitResult(CounterMap&& counters) noexcept { counters_ = std::move(counters); }

    OutOfSequence& analyser_;
    CounterMap counters_;
};

}  // namespace API
