/*
 * Provides the latest cumulative figures of a latency distribution analyser, wired or wireless, on
 * top of the shared latency snapshot. Both constructors pass the analyser's client and remote id
 * and fetch one record at once; every getter then reads that record's counters or bucket list. The
 * invalid, below-range and above-range counts fall back to 0 when missing, while the range ends,
 * the bucket width and the bucket count go through Counter.
 */
#include "flumen/api/LatencyDistributionResultSnapshot.h"

#include <string>

#include "flumen/api/LatencyDistribution.h"
#include "flumen/api/LatencyDistributionMobile.h"

namespace API {

LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(LatencyDistribution& analyser)
    : LatencyResultSnapshot(analyser, "LatencyDistributionResult", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(LatencyDistributionMobile& analyser)
    : LatencyResultSnapshot(analyser, "LatencyDistributionResult", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyDistributionResultSnapshot::~LatencyDistributionResultSnapshot() = default;

const AttributeTable& LatencyDistributionResultSnapshot::ClassAttributes() const {
    using Snapshot = LatencyDistributionResultSnapshot;
    // The lambda runs once, on the first call, and extends the shared latency attributes with four
    // of its own, so every snapshot shares this table.
    static const AttributeTable table = [] {
        AttributeTableOf<Snapshot> table(Attributes());
        // The range ends are shown as duration text, and the two packet counts below as plain
        // decimal numbers.
        table.Add("Range.Minimum", [](const Snapshot& snapshot) { return Detail::DurationText(snapshot.RangeMinimumGet()); });
        table.Add("Range.Maximum", [](const Snapshot& snapshot) { return Detail::DurationText(snapshot.RangeMaximumGet()); });
        table.Add("PacketCount.BelowMinimum",
                  [](const Snapshot& snapshot) { return std::to_string(snapshot.PacketCountBelowMinimumGet()); });
        table.Add("PacketCount.AboveMaximum",
                  [](const Snapshot& snapshot) { return std::to_string(snapshot.PacketCountAboveMaximumGet()); });
        return table;
    }();
    return table;
}

// Read through CounterOrZero, so a record without this counter gives 0 here and also in
// PacketCountValidGet, which subtracts this value.
std::int64_t LatencyDistributionResultSnapshot::PacketCountInvalidGet() const {
    return CounterOrZero(CounterId::PacketCountInvalid);
}

std::int64_t LatencyDistributionResultSnapshot::RangeMinimumGet() const { return Counter(CounterId::RangeMinimum); }

std::int64_t LatencyDistributionResultSnapshot::RangeMaximumGet() const { return Counter(CounterId::RangeMaximum); }

std::int64_t LatencyDistributionResultSnapshot::BucketWidthGet() const { return Counter(CounterId::BucketWidth); }

// Reads the record's map directly because CounterValue32 narrows the value to 32 bits, which
// Counter does not.
std::int32_t LatencyDistributionResultSnapshot::BucketCountGet() const {
    return Detail::CounterValue32(RecordGet().counters, CounterId::BucketCount);
}

std::int64_t LatencyDistributionResultSnapshot::PacketCountBelowMinimumGet() const {
    return CounterOrZero(CounterId::PacketCountBelowMinimum);
}

std::int64_t LatencyDistributionResultSnapshot::PacketCountAboveMaximumGet() const {
    return CounterOrZero(CounterId::PacketCountAboveMaximum);
}

// Returns a copy of the bucket vector, so a later refresh does not change what the caller holds.
std::vector<std::int64_t> LatencyDistributionResultSnapshot::PacketCountBucketsGet() const {
    return RecordGet().buckets;
}

}  // namespace API
