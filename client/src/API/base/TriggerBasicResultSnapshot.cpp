/*
 * Proxies a basic trigger's current counters. Each constructor registers the snapshot under the
 * trigger with its client and remote id and fetches once. Every getter forwards to the
 * TriggerBasicResultData that the last fetch produced, through DataGet. The attribute table is
 * built once and reads through that same data object, so a refresh changes what is printed without
 * rebuilding the table.
 */
#include "flumen/api/TriggerBasicResultSnapshot.h"

#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerBasicMobile.h"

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

const AttributeTable& TriggerBasicResultSnapshot::ClassAttributes() const {
    using Snapshot = TriggerBasicResultSnapshot;
    static const AttributeTable table = [] {
        AttributeTableOf<Snapshot> table;
        Detail::AddCounterAttributes(table, Detail::kFrameCounterAttributes<CounterId>,
                                     [](const Snapshot& snapshot) -> const TriggerBasicResultData::CounterMap& {
                                         // Read through DataGet when printed, so each row shows
                                         // the latest answer, not the one current when the table
                                         // was built.
                                         return snapshot.DataGet().CountersGet();
                                     });
        TriggerBasicResultData::AddIntervalDurationAttribute(
            table, [](const Snapshot& snapshot) -> const TriggerBasicResultData& { return snapshot.DataGet(); });
        AddRefreshTimestampAttribute(table);
        return table;
    }();
    return table;
}

bool TriggerBasicResultSnapshot::Finalize() { return CounterResultSnapshot::Finalize(); }

std::int64_t TriggerBasicResultSnapshot::TimestampGet() const { return DataGet().TimestampGet(); }
std::int64_t TriggerBasicResultSnapshot::TimestampFirstGet() const { return DataGet().TimestampFirstGet(); }
std::int64_t TriggerBasicResultSnapshot::TimestampLastGet() const { return DataGet().TimestampLastGet(); }
std::int64_t TriggerBasicResultSnapshot::PacketCountGet() const { return DataGet().PacketCountGet(); }
std::int64_t TriggerBasicResultSnapshot::ByteCountGet() const { return DataGet().ByteCountGet(); }
std::int32_t TriggerBasicResultSnapshot::FramesizeMaximumGet() const { return DataGet().FramesizeMaximumGet(); }
std::int32_t TriggerBasicResultSnapshot::FramesizeMinimumGet() const { return DataGet().FramesizeMinimumGet(); }
// Goes through the data object's fallback, which answers with the history's sampling interval when
// the map lacked one at the data object's construction.
std::int64_t TriggerBasicResultSnapshot::IntervalDurationGet() const { return DataGet().IntervalDurationGet(); }

}  // namespace API
