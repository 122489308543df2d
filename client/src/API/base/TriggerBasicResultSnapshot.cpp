#include "TriggerBasicResultSnapshot.h"

#include "TriggerBasic.h"
#include "TriggerBasicMobile.h"

namespace API {

using CounterId = Corvane::Communication::Trigger::CounterId;

TriggerBasicResultSnapshot::TriggerBasicResultSnapshot(TriggerBasic& trigger)
    : CounterResultSnapshot(trigger, "TriggerBasicResult", trigger.getClient(), trigger.getRemoteId()) {
    RefreshImpl();
}

TriggerBasicResultSnapshot::TriggerBasicResultSnapshot(TriggerBasicMobile& trigger)
    : CounterResultSnapshot(trigger, "TriggerBasicResult", trigger.getClient(), trigger.getRemoteId()) {
    RefreshImpl();
}

TriggerBasicResultSnapshot::~TriggerBasicResultSnapshot() = default;

bool TriggerBasicResultSnapshot::Initialize() {
    Detail::RegisterCounterAttributes(*this, Detail::kFrameCounterAttributes<CounterId>,
                                      [this]() -> const TriggerBasicResultData::CounterMap& {
                                          return DataGet().CountersGet();
                                      });
    TriggerBasicResultData::RegisterIntervalDurationAttribute(
        *this, [this]() -> const TriggerBasicResultData& { return DataGet(); });
    RegisterRefreshTimestampAttribute();
    return CounterResultSnapshot::Initialize();
}

bool TriggerBasicResultSnapshot::Finalize() { return CounterResultSnapshot::Finalize(); }

std::int64_t TriggerBasicResultSnapshot::TimestampGet() const { return DataGet().TimestampGet(); }
std::int64_t TriggerBasicResultSnapshot::TimestampFirstGet() const { return DataGet().TimestampFirstGet(); }
std::int64_t TriggerBasicResultSnapshot::TimestampLastGet() const { return DataGet().TimestampLastGet(); }
std::int64_t TriggerBasicResultSnapshot::PacketCountGet() const { return DataGet().PacketCountGet(); }
std::int64_t TriggerBasicResultSnapshot::ByteCountGet() const { return DataGet().ByteCountGet(); }
std::int32_t TriggerBasicResultSnapshot::FramesizeMaximumGet() const { return DataGet().FramesizeMaximumGet(); }
std::int32_t TriggerBasicResultSnapshot::FramesizeMinimumGet() const { return DataGet().FramesizeMinimumGet(); }
std::int64_t TriggerBasicResultSnapshot::IntervalDurationGet() const { return DataGet().IntervalDurationGet(); }

}  // namespace API
