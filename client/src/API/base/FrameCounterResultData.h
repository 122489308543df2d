// One sample of a history over a counter map that holds the counters every
// frame result reports (ResultCounters): its times, its frame and byte counts
// and its frame sizes. The transmit and the latency samples derive from it
// and add what only they have.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/AttributeTable.h"
#include "flumen/api/CounterResultData.h"
#include "flumen/api/ResultCounters.h"
#include "flumen/api/ResultInterfaces.h"

namespace API::Detail {

template <class Map>
class FrameCounterResultData : public CounterResultData<Map>, public ResultCounters {
    using Base = CounterResultData<Map>;

public:
    using CounterId = typename Base::CounterId;

    bool Finalize() override { return Base::Finalize(); }
    // The history brings its samples up to date.
    void RefreshImpl() override {}

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the sample lacks its counter.
    std::int64_t TimestampGet() const override { return this->Counter(CounterId::Timestamp); }
    std::int64_t TimestampFirstGet() const override { return this->Counter(CounterId::TimestampFirst); }
    std::int64_t TimestampLastGet() const override { return this->Counter(CounterId::TimestampLast); }
    std::int64_t PacketCountGet() const override { return this->Counter(CounterId::PacketCount); }
    std::int64_t ByteCountGet() const override { return this->Counter(CounterId::ByteCount); }
    // The low 32 bits of the counter, signed.
    std::int32_t FramesizeMaximumGet() const override { return this->Counter32(CounterId::FramesizeMaximum); }
    std::int32_t FramesizeMinimumGet() const override { return this->Counter32(CounterId::FramesizeMinimum); }

protected:
    using Base::Base;

    // "Snapshot.Type", then one attribute per row of `table`, read from the
    // sample's counters as they stand when printed.
    template <class C, class Table>
    static void AddSampleAttributes(AttributeTableOf<C>& attributes, const Table& table) {
        attributes.Add("Snapshot.Type", &ResultSample::TypeGet);
        AddCounterAttributes(attributes, table, [](const C& sample) -> const Map& { return sample.CountersGet(); });
    }
};

}  // namespace API::Detail
