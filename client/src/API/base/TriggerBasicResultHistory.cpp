/*
 * Builds the result history of either kind of basic trigger on the trigger's client and remote id,
 * then fetches the samples at once.
 */
#include "flumen/api/TriggerBasicResultHistory.h"

#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerBasicMobile.h"

namespace API {

TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasic& trigger)
    : ResultHistoryImpl(trigger, "TriggerBasicResultHistory", trigger.getClient(), trigger.getRemoteId(),
                        "TriggerBasic History") {
    // Runs after the base is complete; an error it raises ends construction.
    RefreshImpl();
}

TriggerBasicResultHistory::TriggerBasicResultHistory(TriggerBasicMobile& trigger)
    : ResultHistoryImpl(trigger, "TriggerBasicResultHistory", trigger.getClient(), trigger.getRemoteId(),
                        "TriggerBasic History") {
    RefreshImpl();
}

}  // namespace API
