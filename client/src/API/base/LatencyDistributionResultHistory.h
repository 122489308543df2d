// A latency distribution analyser's counters and bucket counts over time: the
// cumulative and interval samples that the server keeps in its buffer,
// fetched with "Latency.Tracker.GetHistoryCounters" (singly or batched) and
// merged into the samples held here, which are kept until cleared.
#pragma once

#include <vector>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyDistributionResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class LatencyDistribution;
class LatencyDistributionMobile;

// The sampling settings are asked once and remembered.
using LatencyDistributionSampling =
    SamplingCommands<Corvane::Communication::Latency::Tracker::GetIntervalDuration,
                     Corvane::Communication::Latency::Tracker::SetIntervalDuration,
                     Corvane::Communication::Latency::Tracker::GetIntervalBufferLength,
                     Corvane::Communication::Latency::Tracker::SetIntervalBufferLength, true>;

class LatencyDistributionResultHistory
    : public ResultHistoryImpl<LatencyDistributionResultHistory,
                               Corvane::Communication::Latency::Tracker::GetHistoryCounters,
                               LatencyDistributionResultData, LatencyDistributionSampling>,
      public proxy::Proxiable<LatencyDistributionResultHistory> {
public:
    // Below the analyser; fetches the history once (its errors pass on).
    // Only the analyser makes it.
    explicit LatencyDistributionResultHistory(LatencyDistribution& analyser);
    // The same below the analyser of a wireless endpoint.
    explicit LatencyDistributionResultHistory(LatencyDistributionMobile& analyser);

    // The samples without the last one, which is still running.
    std::vector<LatencyDistributionResultData*> CumulativeCompletedGet() const;
    std::vector<LatencyDistributionResultData*> IntervalCompletedGet() const;
};

}  // namespace API
