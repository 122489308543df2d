/*
 * The snapshot fetches the analyser's counters, fills in a missing interval duration from the
 * analyser's history, and keeps the last stored map, which the shared counter getters read.
 */
#include "flumen/api/OutOfSequenceResultSnapshot.h"

#include "flumen/api/OutOfSequence.h"
#include "flumen/api/OutOfSequenceResultHistory.h"

namespace API {

OutOfSequenceResultSnapshot::OutOfSequenceResultSnapshot(OutOfSequence& analyser)
    : Base(analyser, "OutOfSequenceResultSnapshot", analyser.getClient(), analyser.getRemoteId()),
      analyser_(analyser) {
    RefreshImpl();
}

OutOfSequenceResultSnapshot::~OutOfSequenceResultSnapshot() = default;

const AttributeTable& OutOfSequenceResultSnapshot::ClassAttributes() const {
    static const AttributeTable table = [] {
        AttributeTableOf<OutOfSequenceResultSnapshot> table;
        AddSequenceAttributes(table);
        AddRefreshTimestampAttribute(table);
        return table;
    }();
    return table;
}

bool OutOfSequenceResultSnapshot::Finalize() {
    // The counters are dropped before the base finalizes.
    counters_ = CounterMap();
    return Base::Finalize();
}

std::int64_t OutOfSequenceResultSnapshot::IntervalDurationGet() const {
    // Reads the stored map only, with no fallback here; after Clear or Finalize the counter is
    // missing and Detail::CounterValue raises as the other getters do.
    return Detail::CounterValue(counters_, CounterId::IntervalDuration);
}

void OutOfSequenceResultSnapshot::Clear() {
    counters_ = CounterMap();
    ResetRefreshTimestamp();
}

OutOfSequenceResultSnapshot::CounterMap OutOfSequenceResultSnapshot::PrepareResult(const Record& record) {
    // Works on a copy, so a throw from the history leaves counters_ as it was; only CommitResult,
    // which cannot throw, replaces the stored map.
    CounterMap counters = record.counters;
    if (!counters.contains(CounterId::IntervalDuration)) {
        const std::int64_t duration = analyser_.ResultHistoryGet()->SamplingIntervalDurationGet();
        counters[CounterId::IntervalDuration] = duration;
    }
    return counters;
}

}  // namespace API
