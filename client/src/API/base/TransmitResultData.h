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
#include <string>

#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/FrameCounterResultData.h"
#include "flumen/api/AttributeTable.h"
#include "flumen/api/MetaData.h"
#include "flumen/api/ResultCounters.h"
#include "flumen/api/ResultHistory.h"
#include "flumen/api/ResultInterfaces.h"

namespace API {

template <class Derived, class Map>
class TransmitResultData : public Detail::FrameCounterResultData<Map> {
    using Base = Detail::FrameCounterResultData<Map>;

public:
    using CounterId = typename Base::CounterId;

    // Below `history`, which it leaves out of its children (the history lists
    // its samples itself).
    template <class History>
    TransmitResultData(History& history, const std::string& metaDataName, const Map& counters, ResultDataType type)
        : Base(history, metaDataName, counters, type), history_(history) {}

    // Nanoseconds: the sample's own interval duration, else the history's
    // sampling interval (which may ask the server; its errors pass on).
    std::int64_t IntervalDurationGet() const {
        if (const auto* duration = this->counters_.find(CounterId::IntervalDuration))
            return static_cast<std::int64_t>(*duration);
        return history_.SamplingIntervalDurationGet();
    }

protected:
    const AttributeTable& ClassAttributes() const override {
        static const AttributeTable table = [] {
            AttributeTableOf<TransmitResultData> table;
            // Every counter but the interval duration, which falls back on the history's interval.
            Base::AddSampleAttributes(table, Detail::kFrameCounterAttributes<CounterId>);
            table.Add("Interval.Duration", [](const TransmitResultData& sample) {
                return MetaData::ToStringImpl(Duration(sample.IntervalDurationGet()), MetaData::Identity<Duration>{});
            });
            return table;
        }();
        return table;
    }

private:
    const ResultHistory<Derived>& history_;
};

}  // namespace API
