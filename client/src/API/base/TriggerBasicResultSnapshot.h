// A basic trigger's current cumulative counters: frames and bytes counted, the
// times of the counters and of the first and last frame, the smallest and
// largest frame, the interval duration. Fetched with "Trigger.GetCounters"
// when made and on every refresh, singly or in a batch; each answer becomes a
// new figures object.
#pragma once

#include <cstdint>

#include "flumen/api/CounterResultSnapshot.h"
#include "flumen/communication/TriggerCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultInterfaces.h"
#include "flumen/api/TriggerBasicResultData.h"

namespace API {

class TriggerBasic;
class TriggerBasicMobile;

class TriggerBasicResultSnapshot
    : public CounterResultSnapshot<TriggerBasicResultSnapshot, Corvane::Communication::Trigger::GetCounters,
                                   TriggerBasicResultData>,
      public ResultCounters,
      public proxy::Proxiable<TriggerBasicResultSnapshot> {
public:
    // Below the trigger, with its client and id; fetches the counters once
    // (its errors pass on). Only the trigger makes it.
    explicit TriggerBasicResultSnapshot(TriggerBasic& trigger);
    // The same below the trigger of a wireless endpoint.
    explicit TriggerBasicResultSnapshot(TriggerBasicMobile& trigger);
    ~TriggerBasicResultSnapshot() override;

    // The counters, "Interval.Duration" and "Refresh.Timestamp".
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override;

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the last answer lacks its counter (every one but the interval duration
    // after a Clear).
    std::int64_t TimestampGet() const override;
    std::int64_t TimestampFirstGet() const override;
    std::int64_t TimestampLastGet() const override;
    std::int64_t PacketCountGet() const override;
    std::int64_t ByteCountGet() const override;
    // The low 32 bits of the counter, signed.
    std::int32_t FramesizeMaximumGet() const override;
    std::int32_t FramesizeMinimumGet() const override;
    // Nanoseconds: the answer's own, else the sampling interval of the
    // trigger's history.
    std::int64_t IntervalDurationGet() const;
};

}  // namespace API
