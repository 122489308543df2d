// One sample of a latency analyser's history, cumulative or of one interval:
// frames received, valid and invalid, their sizes and times, and the minimum,
// average and maximum latency and the jitter. The basic and the distribution
// analyser's samples are this template over their own counters; each adds
// the figures only it has, and the attribute "Interval.Duration".
//
// The history makes, updates and destroys its samples; a sample sends nothing
// itself (but for the interval duration of a basic sample, see there).
#pragma once

#include <cstdint>
#include <string>

#include "CounterResultData.h"
#include "LatencyFigures.h"
#include "ResultInterfaces.h"

namespace API {

template <class Map>
class LatencyResultData : public CounterResultData<Map>, public ResultCounters {
    using Base = CounterResultData<Map>;

public:
    using CounterId = typename Base::CounterId;

    bool Initialize() override {
        this->RegisterAttributeImpl("Snapshot.Type", [this] {
            return MetaData::ToStringImpl(this->TypeGet(), MetaData::Identity<ResultDataType>{});
        });
        Detail::RegisterCounterAttributes(*this, Detail::kLatencyCounterAttributes<CounterId>,
                                          [this]() -> const Map& { return this->counters_; });
        Detail::RegisterValidatedAttributes(*this, *this);
        return Base::Initialize();
    }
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
    // Nanoseconds.
    std::int64_t LatencyMinimumGet() const { return this->Counter(CounterId::MinimumLatency); }
    std::int64_t LatencyAverageGet() const { return this->Counter(CounterId::AverageLatency); }
    std::int64_t LatencyMaximumGet() const { return this->Counter(CounterId::MaximumLatency); }
    // The standard deviation of the latency, nanoseconds.
    std::int64_t JitterGet() const { return this->Counter(CounterId::Jitter); }
    // Frames that carried no time stamp the analyser could read.
    std::int64_t PacketCountInvalidGet() const { return this->Counter(CounterId::PacketCountInvalid); }
    // All frames less the invalid ones (the frame count's error first).
    std::int64_t PacketCountValidGet() const { return PacketCountGet() - PacketCountInvalidGet(); }

protected:
    LatencyResultData(AbstractObject& owner, const std::string& metaDataName, Map counters, ResultDataType type)
        : Base(owner, metaDataName, std::move(counters), type) {}
};

}  // namespace API
