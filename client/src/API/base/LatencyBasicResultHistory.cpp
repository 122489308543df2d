/*
 * Builds a basic latency history under either a port's analyser or a wireless endpoint's. Both
 * constructors pass the same class and display names and fetch the history at once.
 */
#include "flumen/api/LatencyBasicResultHistory.h"

#include "flumen/api/LatencyBasic.h"
#include "flumen/api/LatencyBasicMobile.h"

namespace API {

LatencyBasicResultHistory::LatencyBasicResultHistory(LatencyBasic& analyser)
    : ResultHistoryImpl(analyser, "LatencyBasicResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "LatencyBasic History") {
    RefreshImpl();
}

LatencyBasicResultHistory::LatencyBasicResultHistory(LatencyBasicMobile& analyser)
    : ResultHistoryImpl(analyser, "LatencyBasicResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "LatencyBasic History") {
    RefreshImpl();
}

}  // namespace API
