#include "TriggerBasicResultHistory.h"

#include "TriggerBasic.h"
#include "TriggerBasicMobile.h"

namespace API {

TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasic& trigger)
    : ResultHistoryImpl(trigger, "TriggerBasicResultHistory", trigger.getClient(), trigger.getRemoteId(),
                        "TriggerBasic History") {
    RefreshImpl();
}

TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasicMobile& trigger)
    : ResultHistoryImpl(trigger, "TriggerBasicResultHistory", trigger.getClient(), trigger.getRemoteId(),
                        "TriggerBasic History") {
    RefreshImpl();
}

}  // namespace API
