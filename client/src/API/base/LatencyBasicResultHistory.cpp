#include "LatencyBasicResultHistory.h"

#include "LatencyBasic.h"
#include "LatencyBasicMobile.h"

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
