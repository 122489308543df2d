// A basic latency analyser's counters over time: the cumulative and interval
// samples that the server keeps in its buffer, fetched with
// "Latency.Basic.GetHistoryCounters" (singly or batched) and merged into the
// samples held here, which are kept until cleared.
#pragma once

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyBasicResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class LatencyBasic;
class LatencyBasicMobile;

// The sampling settings are asked once and remembered.
using LatencyBasicSampling = SamplingCommands<Corvane::Communication::Latency::Basic::GetIntervalDuration,
                                              Corvane::Communication::Latency::Basic::SetIntervalDuration,
                                              Corvane::Communication::Latency::Basic::GetIntervalBufferLength,
                                              Corvane::Communication::Latency::Basic::SetIntervalBufferLength, true>;

class LatencyBasicResultHistory
    : public ResultHistoryImpl<LatencyBasicResultHistory, Corvane::Communication::Latency::Basic::GetHistoryCounters,
                               LatencyBasicResultData, LatencyBasicSampling>,
      public proxy::Proxiable<LatencyBasicResultHistory> {
public:
    // Below the analyser; fetches the history once (its errors pass on).
    // Only the analyser makes it.
    explicit LatencyBasicResultHistory(LatencyBasic& analyser);
    // The same below the analyser of a wireless endpoint.
    explicit LatencyBasicResultHistory(LatencyBasicMobile& analyser);
};

}  // namespace API
