// The latest cumulative figures of a latency analyser, as the server last
// reported them: one record fetched with Cmd when the snapshot is made and on
// every refresh, singly or in a batch. The basic and the distribution
// analyser's snapshots are this template over their own command; Interface is
// the figures' interface (ResultLatency or ResultLatencyDistribution).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "flumen/api/LatencyFigures.h"
#include "flumen/api/LatencyResultInterfaces.h"
#include "flumen/api/ResultSnapshotImpl.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {

template <class Derived, class Cmd, class Interface>
class LatencyResultSnapshot : public ResultSnapshotImpl<Derived, Cmd>, public Interface {
    using Base = ResultSnapshotImpl<Derived, Cmd>;
    friend Base;

public:
    using Record = typename Base::Record;
    using CounterMap = decltype(Record::counters);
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
        return Detail::CounterValue32(record_.counters, CounterId::FramesizeMaximum);
    }
    std::int32_t FramesizeMinimumGet() const override {
        return Detail::CounterValue32(record_.counters, CounterId::FramesizeMinimum);
    }
    std::int64_t LatencyMinimumGet() const override { return Counter(CounterId::MinimumLatency); }
    std::int64_t LatencyMaximumGet() const override { return Counter(CounterId::MaximumLatency); }
    std::int64_t LatencyAverageGet() const override { return Counter(CounterId::AverageLatency); }
    std::int64_t JitterGet() const override { return Counter(CounterId::Jitter); }
    std::int64_t PacketCountInvalidGet() const override { return Counter(CounterId::PacketCountInvalid); }
    // All frames less the invalid ones (the frame count's error first).
    std::int64_t PacketCountValidGet() const override {
        const std::int64_t packets = PacketCountGet();
        return Detail::WrappingSubtract(packets, PacketCountInvalidGet());
    }

    // Local only: no counters (and no buckets) and a refresh time stamp of 0
    // until the next record; sends nothing.
    void Clear() {
        record_ = Record();
        this->ResetRefreshTimestamp();
    }

protected:
    using Base::Base;

    // The attributes of both analysers' snapshots.
    static const AttributeTable& Attributes() {
        static const AttributeTable table = [] {
            AttributeTableOf<LatencyResultSnapshot> table;
            Detail::AddCounterAttributes(table, Detail::kLatencyCounterAttributes<CounterId>,
                                         [](const LatencyResultSnapshot& snapshot) -> const CounterMap& {
                                             return snapshot.record_.counters;
                                         });
            Detail::AddValidatedAttributes(table);
            Base::AddRefreshTimestampAttribute(table);
            return table;
        }();
        return table;
    }

    std::int64_t Counter(CounterId id) const { return Detail::CounterValue(record_.counters, id); }
    // The counter, or 0 when the last record lacks it.
    std::int64_t CounterOrZero(CounterId id) const {
        const auto* value = record_.counters.find(id);
        return value ? static_cast<std::int64_t>(*value) : 0;
    }
    const Record& RecordGet() const { return record_; }

private:
    Record PrepareResult(const Record& record) { return record; }
    void CommitResult(Record&& record) noexcept { record_ = std::move(record); }

    Record record_;
};

}  // namespace API
