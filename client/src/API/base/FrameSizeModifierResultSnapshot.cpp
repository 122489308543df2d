/*
 * Holds the latest result record fetched for one frame size modifier and serves its counters and
 * its per-size frame counts. The base class fetches each record and hands it to PrepareResult,
 * which may throw. It then hands the result to the noexcept CommitResult, so figures_ changes in a
 * single step. The attribute table and the getters read the same figures_, and both Clear and
 * Finalize reset it to an empty Figures.
 */
#include "flumen/api/FrameSizeModifierResultSnapshot.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameSizeModifier.h"
#include "flumen/api/ResultCounters.h"

namespace API {

// The modifier's frame supplies the client and remote id that the fetch goes to. modifier_ is
// bound before the body runs, and PrepareResult needs it during this first fetch.
FrameSizeModifierResultSnapshot::FrameSizeModifierResultSnapshot(FrameSizeModifier& modifier)
    : Base(modifier, "FrameSizeModifierResult", modifier.FrameGet()->getClient(), modifier.FrameGet()->getRemoteId()),
      modifier_(modifier) {
    RefreshImpl();
}

FrameSizeModifierResultSnapshot::~FrameSizeModifierResultSnapshot() = default;

const AttributeTable& FrameSizeModifierResultSnapshot::ClassAttributes() const {
    using Snapshot = FrameSizeModifierResultSnapshot;
    // The table is built once, on the first call from any snapshot, and all snapshots share it.
    // Each entry reads the counters of the snapshot it is asked about.
    static const AttributeTable table = [] {
        AttributeTableOf<Snapshot> table;
        Detail::AddCounterAttributes(table, Detail::kTransmitCounterAttributes<CounterId>,
                                     [](const Snapshot& snapshot) -> const CounterMap& { return snapshot.figures_.counters; });
        AddRefreshTimestampAttribute(table);
        return table;
    }();
    return table;
}

bool FrameSizeModifierResultSnapshot::Finalize() {
    figures_ = Figures();
    return Base::Finalize();
}

std::int64_t FrameSizeModifierResultSnapshot::TimestampGet() const {
    return figures_.Counter(CounterId::Timestamp);
}
std::int64_t FrameSizeModifierResultSnapshot::TimestampFirstGet() const {
    return figures_.Counter(CounterId::TimestampFirst);
}
std::int64_t FrameSizeModifierResultSnapshot::TimestampLastGet() const {
    return figures_.Counter(CounterId::TimestampLast);
}
std::int64_t FrameSizeModifierResultSnapshot::PacketCountGet() const {
    return figures_.Counter(CounterId::PacketCount);
}
std::int64_t FrameSizeModifierResultSnapshot::ByteCountGet() const {
    return figures_.Counter(CounterId::ByteCount);
}
std::int32_t FrameSizeModifierResultSnapshot::FramesizeMaximumGet() const {
    return figures_.Counter32(CounterId::FramesizeMaximum);
}
std::int32_t FrameSizeModifierResultSnapshot::FramesizeMinimumGet() const {
    return figures_.Counter32(CounterId::FramesizeMinimum);
}
std::int64_t FrameSizeModifierResultSnapshot::IntervalDurationGet() const {
    return figures_.Counter(CounterId::IntervalDuration);
}

std::int64_t FrameSizeModifierResultSnapshot::PacketCountGet(std::int32_t size) const {
    return figures_.PacketCount(size);
}

void FrameSizeModifierResultSnapshot::Clear() {
    figures_ = Figures();
    ResetRefreshTimestamp();
}

FrameSizeModifierResultSnapshot::Figures FrameSizeModifierResultSnapshot::PrepareResult(const Record& record) {
    Figures figures{record.counters, record.packetsPerSize};
    // Example: a record whose counters lack IntervalDuration gets the sampling interval of the
    // frame's result history, so IntervalDurationGet finds the counter for that record.
    if (!figures.counters.contains(CounterId::IntervalDuration)) {
        const std::int64_t duration = modifier_.FrameGet()->ResultHistoryGet()->SamplingIntervalDurationGet();
        figures.counters[CounterId::IntervalDuration] = duration;
    }
    return figures;
}

void FrameSizeModifierResultSnapshot::CommitResult(Figures&& figures) noexcept { figures_ = std::move(figures); }

}  // namespace API
