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

#include "flumen/api/FrameCounterResultData.h"
#include "flumen/api/LatencyFigures.h"
#include "flumen/api/ResultInterfaces.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {

template <class Map>
class LatencyResultData : public Detail::FrameCounterResultData<Map> {
    using Base = Detail::FrameCounterResultData<Map>;

public:
    using CounterId = typename Base::CounterId;

    // Nanoseconds.
    std::int64_t LatencyMinimumGet() const { return this->Counter(CounterId::MinimumLatency); }
    std::int64_t LatencyAverageGet() const { return this->Counter(CounterId::AverageLatency); }
    std::int64_t LatencyMaximumGet() const { return this->Counter(CounterId::MaximumLatency); }
    // The standard deviation of the latency, nanoseconds.
    std::int64_t JitterGet() const { return this->Counter(CounterId::Jitter); }
    // Frames that carried no time stamp the analyser could read.
    std::int64_t PacketCountInvalidGet() const { return this->Counter(CounterId::PacketCountInvalid); }
    // All frames less the invalid ones (the frame count's error first).
    std::int64_t PacketCountValidGet() const {
        const std::int64_t packets = this->PacketCountGet();
        return Detail::WrappingSubtract(packets, PacketCountInvalidGet());
    }

protected:
    LatencyResultData(AbstractObject& owner, const std::string& metaDataName, Map counters, ResultDataType type)
        : Base(owner, metaDataName, std::move(counters), type) {}

    // The attributes of both analysers' samples but "Interval.Duration".
    static const AttributeTable& Attributes() {
        static const AttributeTable table = [] {
            AttributeTableOf<LatencyResultData> table;
            Base::AddSampleAttributes(table, Detail::kLatencyCounterAttributes<CounterId>);
            Detail::AddValidatedAttributes(table);
            return table;
        }();
        return table;
    }
};

}  // namespace API
