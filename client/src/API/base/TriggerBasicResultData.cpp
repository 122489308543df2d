/*
 * Holds one map of a basic trigger's counters and reads each counter from it, either as a sample
 * owned by a result history or as the figures of a result snapshot. Both constructors hand the map
 * to CounterResultData. When the map has no interval duration, they copy the history's sampling
 * interval so that IntervalDurationGet can still answer. The attribute table is built on first use
 * and describes the type, the frame counters and that duration. ResultHistoryGet finds the history
 * from the parent or from the snapshot's parent.
 */
#include "flumen/api/TriggerBasicResultData.h"

#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerBasicMobile.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"

namespace API {

using CounterId = Corvane::Communication::Trigger::CounterId;

TriggerBasicResultData::TriggerBasicResultData(TriggerBasicResultHistory& history, CounterMap counters,
                                               ResultDataType type)
    : CounterResultData(history, "TriggerBasicResult", std::move(counters), type) {
    // The test is on counters_, the base's copy, because the parameter was moved into the base
    // just above.
    if (!counters_.contains(CounterId::IntervalDuration))
        historyIntervalDuration_ = history.SamplingIntervalDurationGet();
}

TriggerBasicResultData::TriggerBasicResultData(TriggerBasicResultSnapshot& snapshot, CounterMap counters,
                                               ResultDataType type)
    : CounterResultData(snapshot, "TriggerBasicResult", std::move(counters), type) {
    // The history is reached through the parent chain here, so a snapshot under neither kind of
    // basic trigger makes this constructor throw NullPointerException.
    if (!counters_.contains(CounterId::IntervalDuration))
        historyIntervalDuration_ = ResultHistoryGet()->SamplingIntervalDurationGet();
}

const AttributeTable& TriggerBasicResultData::ClassAttributes() const {
    using Data = TriggerBasicResultData;
    // Built on the first call and shared by every object of the class; the lambdas take the object
    // printed, so the table holds no state of any one object.
    static const AttributeTable table = [] {
        AttributeTableOf<Data> table;
        table.Add("Snapshot.Type", &Data::TypeGet);
        Detail::AddCounterAttributes(table, Detail::kFrameCounterAttributes<CounterId>,
                                     [](const Data& data) -> const CounterMap& { return data.CountersGet(); });
        // The identity accessor makes the attribute call this object's own IntervalDurationGet,
        // fallback included.
        AddIntervalDurationAttribute(table, [](const Data& data) -> const Data& { return data; });
        return table;
    }();
    return table;
}

bool TriggerBasicResultData::Finalize() { return CounterResultData::Finalize(); }

std::int64_t TriggerBasicResultData::TimestampGet() const { return Counter(CounterId::Timestamp); }
std::int64_t TriggerBasicResultData::TimestampFirstGet() const { return Counter(CounterId::TimestampFirst); }
std::int64_t TriggerBasicResultData::TimestampLastGet() const { return Counter(CounterId::TimestampLast); }
std::int64_t TriggerBasicResultData::PacketCountGet() const { return Counter(CounterId::PacketCount); }
std::int64_t TriggerBasicResultData::ByteCountGet() const { return Counter(CounterId::ByteCount); }
std::int32_t TriggerBasicResultData::FramesizeMaximumGet() const { return Counter32(CounterId::FramesizeMaximum); }
std::int32_t TriggerBasicResultData::FramesizeMinimumGet() const { return Counter32(CounterId::FramesizeMinimum); }
std::int64_t TriggerBasicResultData::IntervalDurationGet() const {
    // Example: a sample made from a map without IntervalDuration, under a history sampling every
    // 1000000000 ns, returns 1000000000; once update brings a map that has the counter, the second
    // test fails and the map's value wins.
    if (historyIntervalDuration_ && !counters_.contains(CounterId::IntervalDuration)) return *historyIntervalDuration_;
    return Counter(CounterId::IntervalDuration);
}

TriggerBasicResultHistory* TriggerBasicResultData::ResultHistoryGet() {
    AbstractObject* parent = ParentGet();
    // A sample's parent is the history itself.
    if (auto* history = dynamic_cast<TriggerBasicResultHistory*>(parent)) return history;
    // A snapshot's figures sit one level lower: the snapshot's parent is the trigger, of either
    // kind, and the trigger supplies the history.
    if (auto* snapshot = dynamic_cast<TriggerBasicResultSnapshot*>(parent)) {
        if (auto* trigger = dynamic_cast<TriggerBasic*>(snapshot->ParentGet())) return trigger->ResultHistoryGet();
        if (auto* trigger = dynamic_cast<TriggerBasicMobile*>(snapshot->ParentGet()))
            return trigger->ResultHistoryGet();
    }
    // Reached when the parent is neither a history nor a snapshot under a basic trigger.
    throw PrivateExceptions::NullPointerException("TriggerBasicResultHistory");
}

}  // namespace API
