// One sample of what a sender (a stream, a frame) transmitted, cumulative or
// of one interval, as its result history keeps it. The stream's and the
// frame's samples are this template over their own counters:
//
//   class StreamResultData : public TransmitResultData<StreamResultData, Stream::CounterMap>,
//                            public proxy::Proxiable<StreamResultData> {
//   public:
//       StreamResultData(StreamResultHistory& history, const CounterMap& counters, ResultDataType type)
//           : TransmitResultData(history, "StreamResultData", counters, type) {}
//   };
//
// The history makes, updates and destroys its samples; a sample sends nothing
// itself, except that a sample without its interval duration asks its history.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "CounterResultData.h"
#include "DataSize.h"
#include "Duration.h"
#include "MetaData.h"
#include "ResultCounters.h"
#include "ResultHistory.h"
#include "ResultInterfaces.h"

namespace API {

template <class Derived, class Map>
class TransmitResultData : public CounterResultData<Map>, public ResultCounters {
    using Base = CounterResultData<Map>;

public:
    using CounterId = typename Base::CounterId;

    // Below `history`, which it leaves out of its children (the history lists
    // its samples itself).
    template <class History>
    TransmitResultData(History& history, const std::string& metaDataName, const Map& counters, ResultDataType type)
        : Base(history, metaDataName, counters, type), history_(history) {}

    bool Initialize() override {
        this->RegisterAttributeImpl("Snapshot.Type", [this] {
            return MetaData::ToStringImpl(this->TypeGet(), MetaData::Identity<ResultDataType>{});
        });
        // Every counter but the interval duration, which falls back on the history's interval.
        const auto& all = Detail::kTransmitCounterAttributes<CounterId>;
        const std::span kAttributes(all, std::size(all) - 1);
        Detail::RegisterCounterAttributes(*this, kAttributes, [this]() -> const Map& { return this->counters_; });
        this->RegisterAttributeImpl("Interval.Duration", [this] {
            return MetaData::ToStringImpl(Duration(IntervalDurationGet()), MetaData::Identity<Duration>{});
        });
        return Base::Initialize();
    }
    bool Finalize() override { return Base::Finalize(); }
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

    // Nanoseconds: the sample's own interval duration, else the history's
    // sampling interval (which may ask the server; its errors pass on).
    std::int64_t IntervalDurationGet() const {
        if (const auto* duration = this->counters_.find(CounterId::IntervalDuration))
            return static_cast<std::int64_t>(*duration);
        return history_.SamplingIntervalDurationGet();
    }

private:
    const ResultHistory<Derived>& history_;
};

}  // namespace API
