/*
 * Builds a basic latency snapshot under either a port's analyser or a wireless endpoint's. The
 * counters are fetched inside the constructor, so a failed fetch leaves no snapshot behind. The
 * attribute table adds the interval duration to the inherited attributes.
 */
#include "flumen/api/LatencyBasicResultSnapshot.h"

#include "flumen/api/LatencyBasic.h"
#include "flumen/api/LatencyBasicMobile.h"

namespace API {

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(LatencyBasic& analyser)
    : LatencyResultSnapshot(analyser, "LatencyBasicResultSnapshot", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyBasicResultSnapshot::LatencyBasicResultSnapshot(LatencyBasicMobile& analyser)
    : LatencyResultSnapshot(analyser, "LatencyBasicResultSnapshot", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyBasicResultSnapshot::~LatencyBasicResultSnapshot() = default;

const AttributeTable& LatencyBasicResultSnapshot::ClassAttributes() const {
    // The table is built once, on first use, and every snapshot shares it.
    static const AttributeTable table = [] {
        AttributeTableOf<LatencyBasicResultSnapshot> table(Attributes());
        table.Add("Interval.Duration", [](const LatencyBasicResultSnapshot& snapshot) {
            return Detail::DurationText(snapshot.IntervalDurationGet());
        });
        return table;
    }();
    return table;
}

// Reads only the snapshot's own counter; unlike a history sample, there is no history to fall back
// on.
std::int64_t LatencyBasicResultSnapshot::IntervalDurationGet() const { return Counter(CounterId::IntervalDuration); }

}  // namespace API
