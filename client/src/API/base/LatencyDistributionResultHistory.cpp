/*
 * Builds the history of a latency distribution analyser, for a wired or a wireless endpoint, and
 * hands out its samples without the last one. Each constructor passes the analyser's client and
 * remote id to ResultHistoryImpl and fetches the history at once. The completed getters take the
 * base's cumulative or interval list and drop its final entry.
 */
#include "flumen/api/LatencyDistributionResultHistory.h"

#include "flumen/api/LatencyDistribution.h"
#include "flumen/api/LatencyDistributionMobile.h"

namespace API {

namespace {

// Takes the vector by value, so the caller's list is untouched and only a pointer is dropped,
// never the sample itself. An empty list stays empty, and {a, b, c} gives {a, b}.
std::vector<LatencyDistributionResultData*> Completed(std::vector<LatencyDistributionResultData*> samples) {
    if (!samples.empty()) samples.pop_back();
    return samples;
}

}  // namespace

LatencyDistributionResultHistory::LatencyDistributionResultHistory(LatencyDistribution& analyser)
    : ResultHistoryImpl(analyser, "LatencyDistributionResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "LatencyDistribution History") {
    RefreshImpl();
}

LatencyDistributionResultHistory::LatencyDistributionResultHistory(LatencyDistributionMobile& analyser)
    : ResultHistoryImpl(analyser, "LatencyDistributionResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "LatencyDistribution History") {
    RefreshImpl();
}

std::vector<LatencyDistributionResultData*> LatencyDistributionResultHistory::CumulativeCompletedGet() const {
    return Completed(CumulativeGet());
}

std::vector<LatencyDistributionResultData*> LatencyDistributionResultHistory::IntervalCompletedGet() const {
    return Completed(IntervalGet());
}

}  // namespace API
