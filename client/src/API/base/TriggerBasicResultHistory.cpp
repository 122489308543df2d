#include "TriggerBasicResultHistory.h"

#include "TriggerBasic.h"

namespace API {

TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasic& trigger)
    : ResultHistoryImpl(trigger, "TriggerBasicResultHistory", trigger.getClient(), trigger.getRemoteId(),
                        "TriggerBasic History") {
    RefreshImpl();
}

}  // namespace API
