// An out-of-sequence analyser's counters over time: the cumulative and
// interval samples that the server keeps in its buffer, fetched with
// "OutOfSequence.GetHistoryCounters" (singly or batched) and merged into the
// samples held here, which are kept until cleared.
#pragma once

#include "flumen/communication/OutOfSequenceCommands.h"
#include "flumen/api/OutOfSequenceResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class OutOfSequence;

// The analyser's sampling settings are asked once and remembered.
using OutOfSequenceSampling = SamplingCommands<Corvane::Communication::OutOfSequence::GetIntervalDuration,
                                               Corvane::Communication::OutOfSequence::SetIntervalDuration,
                                               Corvane::Communication::OutOfSequence::GetIntervalBufferLength,
                                               Corvane::Communication::OutOfSequence::SetIntervalBufferLength, true>;

class OutOfSequenceResultHistory
    : public ResultHistoryImpl<OutOfSequenceResultHistory, Corvane::Communication::OutOfSequence::GetHistoryCounters,
                               OutOfSequenceResultData, OutOfSequenceSampling>,
      public proxy::Proxiable<OutOfSequenceResultHistory> {
public:
    // Below the analyser; fetches the history once (its errors pass on). Only
    // the analyser makes it.
    explicit OutOfSequenceResultHistory(OutOfSequence& analyser);
};

}  // namespace API
