// The snapshot of what one sender (a stream, a frame) has transmitted: the
// latest cumulative counters as the server last reported them, one counter
// map fetched with Cmd, singly or in a batch. The stream's and the frame's
// snapshots are this template with their own command:
//
//   class StreamResultSnapshot
//       : public TransmitResultSnapshot<StreamResultSnapshot, Stream::GetCounters>, ... {
//   public:
//       explicit StreamResultSnapshot(API::Stream& stream)
//           : TransmitResultSnapshot(stream, "StreamResultSnapshot", stream.getClient(), stream.getRemoteId()) {
//           RefreshImpl();
//       }
//   };
//
// A family that can supply counters the server left out defines
//
//   void CompleteCounters(CounterMap& counters);   // may ask the server; may fail
//
// which runs on every record before it is stored.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "flumen/api/ResultCounters.h"
#include "flumen/api/ResultInterfaces.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

template <class Derived, class Cmd>
class TransmitResultSnapshot : public ResultSnapshotImpl<Derived, Cmd>, public ResultCounters {
    using Base = ResultSnapshotImpl<Derived, Cmd>;
    friend Base;

public:
    using Record = typename Base::Record;
    using CounterMap = typename Record::CounterMap;
    using CounterId = typename CounterMap::key_type;

    bool Finalize() override { return Base::Finalize(); }

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the last record lacks its counter.
    std::int64_t TimestampGet() const override { return Counter(CounterId::Timestamp); }
    std::int64_t TimestampFirstGet() const override { return Counter(CounterId::TimestampFirst); }
    std::int64_t TimestampLastGet() const override { return Counter(CounterId::TimestampLast); }
    std::int64_t PacketCountGet() const override { return Counter(CounterId::PacketCount); }
    std::int64_t ByteCountGet() const override { return Counter(CounterId::ByteCount); }
    // The low 32 bits of the counter, signed.
    std::int32_t FramesizeMaximumGet() const override {
        return Detail::CounterValue32(counters_, CounterId::FramesizeMaximum);
    }
    std::int32_t FramesizeMinimumGet() const override {
        return Detail::CounterValue32(counters_, CounterId::FramesizeMinimum);
    }
    // Nanoseconds: the sampling interval the counters belong to.
    std::int64_t IntervalDurationGet() const { return Counter(CounterId::IntervalDuration); }

    // Local only: no counters and a refresh time stamp of 0 until the next
    // record; sends nothing.
    void Clear() {
        counters_ = CounterMap();
        this->ResetRefreshTimestamp();
    }

protected:
    using Base::Base;

    const AttributeTable& ClassAttributes() const override {
        static const AttributeTable table = [] {
            AttributeTableOf<TransmitResultSnapshot> table;
            Detail::AddCounterAttributes(
                table, Detail::kTransmitCounterAttributes<CounterId>,
                [](const TransmitResultSnapshot& snapshot) -> const CounterMap& { return snapshot.counters_; });
            Base::AddRefreshTimestampAttribute(table);
            return table;
        }();
        return table;
    }

    // For CompleteCounters: a missing interval duration is taken from the
    // sampling interval of `history()`, the owner's result history (made and
    // asked on demand; its errors pass on, as does the error of a map that has
    // no room left).
    template <class HistorySource>
    static void CompleteIntervalDuration(CounterMap& counters, HistorySource history) {
        if (counters.contains(CounterId::IntervalDuration)) return;
        const std::int64_t duration = history().SamplingIntervalDurationGet();
        counters[CounterId::IntervalDuration] = duration;
    }

private:
    std::int64_t Counter(CounterId id) const { return Detail::CounterValue(counters_, id); }

    CounterMap PrepareResult(const Record& record) {
        CounterMap counters = record.counters;
        if constexpr (requires(Derived& d, CounterMap& m) { d.CompleteCounters(m); })
            static_cast<Derived&>(*this).CompleteCounters(counters);
        return counters;
    }
    void CommitResult(CounterMap&& counters) noexcept { counters_ = std::move(counters); }

    CounterMap counters_;
};

}  // namespace API
