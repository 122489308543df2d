/*
 * A history sample reads its counters through OutOfSequenceCounters from the map it was made with,
 * and update replaces that map; only the interval duration reaches past the map, to the owning
 * history.
 */
#include "flumen/api/OutOfSequenceResultData.h"

#include "flumen/api/OutOfSequenceResultHistory.h"

namespace API {

OutOfSequenceResultData::OutOfSequenceResultData(OutOfSequenceResultHistory& history, CounterMap counters,
                                                 ResultDataType type)
    : CounterResultData(history, "OutOfSequenceResultData", std::move(counters), type) {}

const AttributeTable& OutOfSequenceResultData::ClassAttributes() const {
    // Built once on first use and shared by every sample; "Snapshot.Type" is registered before the
    // counter attributes.
    static const AttributeTable table = [] {
        AttributeTableOf<OutOfSequenceResultData> table;
        table.Add("Snapshot.Type", &OutOfSequenceResultData::TypeGet);
        AddSequenceAttributes(table);
        return table;
    }();
    return table;
}

bool OutOfSequenceResultData::Finalize() { return CounterResultData::Finalize(); }

std::int64_t OutOfSequenceResultData::IntervalDurationGet() const {
    using CounterId = Corvane::Communication::OutOfSequence::CounterId;
    // A duration in the sample's own map wins; otherwise the parent must be an
    // OutOfSequenceResultHistory, and any other parent, or none, makes the cast yield null and
    // ends in the throw.
    if (const auto* duration = counters_.find(CounterId::IntervalDuration)) return *duration;
    if (const auto* history = dynamic_cast<const OutOfSequenceResultHistory*>(ParentGet()))
        return history->SamplingIntervalDurationGet();
    throw PrivateExceptions::NullPointerException("OutOfSequenceResultHistory");
}

}  // namespace API
