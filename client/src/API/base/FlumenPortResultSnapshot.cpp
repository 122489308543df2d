/*
 * Keeps a port's cumulative counters in a FlumenPortResultCounterSets. PrepareResult only derives
 * the maps from a record and CommitResult only stores them, so an error raised while deriving
 * leaves the stored sets as they were. The history is reached through the HistorySource only when
 * a record lacks an interval duration.
 */
#include "flumen/api/FlumenPortResultSnapshot.h"

#include <utility>

#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenPortResultHistory.h"

namespace API {

FlumenPortResultSnapshot::FlumenPortResultSnapshot(FlumenPort& port)
    : FlumenPortResultSnapshot(port, port.getClient(), port.getRemoteId(),
                               [&port]() -> FlumenPortResultHistory& { return *port.ResultHistoryGet(); }) {}

FlumenPortResultSnapshot::FlumenPortResultSnapshot(AbstractObject& owner, Corvane::RPC::Client& client,
                                                   Corvane::RPC::RemoteId port, HistorySource history)
    : Base(owner, "FlumenPortResultSnapshot", client, std::move(port)), history_(std::move(history)) {
    // Runs after history_ is set, since deriving the first counters may call it.
    RefreshImpl();
}

const AttributeTable& FlumenPortResultSnapshot::ClassAttributes() const {
    static const AttributeTable table = [] {
        AttributeTableOf<FlumenPortResultSnapshot> table;
        table.Add("Timestamp", [](const FlumenPortResultSnapshot& snapshot) {
            return MetaData::ToStringImpl(Duration(snapshot.TimestampGet()), MetaData::Identity<Duration>{});
        });
        AddRefreshTimestampAttribute(table);
        return table;
    }();
    return table;
}

bool FlumenPortResultSnapshot::Finalize() {
    // The counter sets are released before the base class finalises.
    sets_.Release();
    return Base::Finalize();
}

void FlumenPortResultSnapshot::Clear() {
    // Reset finalises the old sets, so pointers returned earlier by the Rx getters then refer to
    // finalised objects.
    sets_.Reset(*this);
    ResetRefreshTimestamp();
}

Detail::FlumenPortResultCounterSets::Maps FlumenPortResultSnapshot::PrepareResult(const Record& record) {
    return Detail::FlumenPortResultCounterSets::Derive(
        record.counters, [this] { return history_().SamplingIntervalDurationGet(); });
}

void FlumenPortResultSnapshot::CommitResult(Detail::FlumenPortResultCounterSets::Maps&& maps) {
    // Apply stores the maps and makes the sets only if none exist, so a refresh updates existing
    // sets in place.
    sets_.Apply(*this, maps);
}

// Requires the sets to exist: Unicast returns null until the first commit or a Clear has made
// them.
std::int64_t FlumenPortResultSnapshot::TimestampGet() const { return RxUnicastGet()->TimestampGet(); }
std::int64_t FlumenPortResultSnapshot::IntervalDurationGet() const { return RxUnicastGet()->IntervalDurationGet(); }

FlumenPortResultRxData* FlumenPortResultSnapshot::RxUnicastGet() const { return sets_.Unicast(); }
FlumenPortResultRxData* FlumenPortResultSnapshot::RxBroadcastGet() const { return sets_.Broadcast(); }
FlumenPortResultRxData* FlumenPortResultSnapshot::RxAllGet() const { return sets_.All(); }

}  // namespace API
