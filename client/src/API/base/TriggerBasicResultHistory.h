// A basic trigger's counters over time: the cumulative and interval samples
// that the server keeps in its buffer, fetched with
// "Trigger.GetHistoryCounters" (singly or batched) and merged into the
// samples held here, which are kept until cleared.
#pragma once

#include "flumen/communication/TriggerCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"
#include "flumen/api/TriggerBasicResultData.h"

namespace API {

class TriggerBasic;
class TriggerBasicMobile;

// The trigger's sampling settings are asked once and remembered.
using TriggerSampling = SamplingCommands<
    Corvane::Communication::Trigger::GetIntervalDuration, Corvane::Communication::Trigger::SetIntervalDuration,
    Corvane::Communication::Trigger::GetIntervalBufferLength,
    Corvane::Communication::Trigger::SetIntervalBufferLength, true>;

class TriggerBasicResultHistory
    : public ResultHistoryImpl<TriggerBasicResultHistory, Corvane::Communication::Trigger::GetHistoryCounters,
                               TriggerBasicResultData, TriggerSampling>,
      public proxy::Proxiable<TriggerBasicResultHistory> {
public:
    // Below the trigger; fetches the history once (its errors pass on). Only
    // the trigger makes it.
    explicit TriggerBasicResultHistory(TriggerBasic& trigger);
    // The same below the trigger of a wireless endpoint.
    explicit TriggerBasicResultHistory(TriggerBasicMobile& trigger);
};

}  // namespace API
