/*
 * Proxies the counters and per-size frame counts of a size-distribution trigger. PrepareResult and
 * CommitResult are private but reachable by the befriended base: the first turns a GetCounters
 * record into Figures, and the second installs them as a whole in figures_. Every getter reads
 * figures_, so all values come from one answer. Clear and Finalize reset figures_ to a default
 * Figures, and Clear also resets the refresh time stamp.
 */
#include "flumen/api/TriggerSizeDistributionResultSnapshot.h"

#include "flumen/api/ResultCounters.h"
#include "flumen/api/TriggerSizeDistribution.h"

namespace API {

namespace {

using CounterId = TriggerSizeDistributionResultSnapshot::CounterId;
using Detail::CounterFormat;

// Rows of the attribute table in print order, each naming a counter and how its value is
// formatted; the frame sizes use the 32-bit data-size format, matching their Counter32 getters,
// and the per-size counts have no row.
constexpr Detail::CounterAttribute<CounterId> kAttributes[] = {
    {"PacketCount", CounterId::PacketCount, CounterFormat::Decimal},
    {"ByteCount", CounterId::ByteCount, CounterFormat::DataSize},
    {"PacketCount.BelowMinimum", CounterId::PacketCountBelowMinimum, CounterFormat::Decimal},
    {"PacketCount.AboveMaximum", CounterId::PacketCountAboveMaximum, CounterFormat::Decimal},
    {"Timestamp", CounterId::Timestamp, CounterFormat::Duration},
    {"Timestamp.First", CounterId::TimestampFirst, CounterFormat::Duration},
    {"Timestamp.Last", CounterId::TimestampLast, CounterFormat::Duration},
    {"Framesize.Minimum", CounterId::FramesizeMinimum, CounterFormat::DataSize32},
    {"Framesize.Maximum", CounterId::FramesizeMaximum, CounterFormat::DataSize32},
};

}  // namespace

TriggerSizeDistributionResultSnapshot::TriggerSizeDistributionResultSnapshot(TriggerSizeDistribution& trigger)
    : Base(trigger, "TriggerSizeDistributionResult", trigger.getClient(), trigger.getRemoteId()) {
    // Runs once the base is built; an error it raises ends construction.
    RefreshImpl();
}

TriggerSizeDistributionResultSnapshot::~TriggerSizeDistributionResultSnapshot() = default;

const AttributeTable& TriggerSizeDistributionResultSnapshot::ClassAttributes() const {
    using Snapshot = TriggerSizeDistributionResultSnapshot;
    // Built once and shared by all snapshots; the accessor reads figures_.counters of the object
    // printed, so the values follow its last answer.
    static const AttributeTable table = [] {
        AttributeTableOf<Snapshot> table;
        Detail::AddCounterAttributes(table, kAttributes,
                                     [](const Snapshot& snapshot) -> const CounterMap& { return snapshot.figures_.counters; });
        AddRefreshTimestampAttribute(table);
        return table;
    }();
    return table;
}

bool TriggerSizeDistributionResultSnapshot::Finalize() {
    // Drops the figures before the base finalizes.
    figures_ = Figures();
    return Base::Finalize();
}

std::int64_t TriggerSizeDistributionResultSnapshot::TimestampGet() const {
    return figures_.Counter(CounterId::Timestamp);
}
std::int64_t TriggerSizeDistributionResultSnapshot::TimestampFirstGet() const {
    return figures_.Counter(CounterId::TimestampFirst);
}
std::int64_t TriggerSizeDistributionResultSnapshot::TimestampLastGet() const {
    return figures_.Counter(CounterId::TimestampLast);
}
std::int64_t TriggerSizeDistributionResultSnapshot::PacketCountGet() const {
    return figures_.Counter(CounterId::PacketCount);
}
std::int64_t TriggerSizeDistributionResultSnapshot::ByteCountGet() const {
    return figures_.Counter(CounterId::ByteCount);
}
std::int32_t TriggerSizeDistributionResultSnapshot::FramesizeMaximumGet() const {
    // Counter32 keeps the low 32 bits of the counter, read as signed.
    return figures_.Counter32(CounterId::FramesizeMaximum);
}
std::int32_t TriggerSizeDistributionResultSnapshot::FramesizeMinimumGet() const {
    return figures_.Counter32(CounterId::FramesizeMinimum);
}
std::int64_t TriggerSizeDistributionResultSnapshot::PacketCountBelowMinimumGet() const {
    return figures_.Counter(CounterId::PacketCountBelowMinimum);
}
std::int64_t TriggerSizeDistributionResultSnapshot::PacketCountAboveMaximumGet() const {
    return figures_.Counter(CounterId::PacketCountAboveMaximum);
}

// The overload by size delegates to Figures::PacketCount, which looks up the per-size counts of
// the last answer.
std::int64_t TriggerSizeDistributionResultSnapshot::PacketCountGet(std::int32_t size) const {
    return figures_.PacketCount(size);
}

void TriggerSizeDistributionResultSnapshot::Clear() {
    figures_ = Figures();
    // Resets the refresh time stamp along with the figures, so Refresh.Timestamp no longer reports
    // a fetch made before the clear.
    ResetRefreshTimestamp();
}

}  // namespace API
