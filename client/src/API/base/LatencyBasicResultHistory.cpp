#include "LatencyBasicResultHistory.h"

#include "LatencyBasic.h"

namespace API {

LatencyBasicResultHistory::LatencyBasicResultHistory(LatencyBasic& analyser)
    : ResultHistoryImpl(analyser, "LatencyBasicResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "LatencyBasic History") {
    RefreshImpl();
}

}  // namespace API
