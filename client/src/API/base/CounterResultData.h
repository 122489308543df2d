// The figures of the many result families that report one counter map: one
// sample of a history or the current figures of a snapshot. A family derives
// from it and declares its counters as getters:
//
//   class TriggerBasicResultData : public CounterResultData<Trigger::CounterMap> {
//   public:
//       TriggerBasicResultData(AbstractObject& owner, Trigger::CounterMap counters, ResultDataType type)
//           : CounterResultData(owner, "TriggerBasicResult", std::move(counters), type) {}
//       std::int64_t PacketCountGet() const { return Counter(CounterId::PacketCount); }
//       std::int32_t FramesizeMinimumGet() const { return Counter32(CounterId::FramesizeMinimum); }
//       ...
//   };
//
// A sample's time is its Timestamp counter (another counter where the family
// names one as `kTime`); a map without it is no sample.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "flumen/api/ResultCounters.h"
#include "flumen/api/ResultSample.h"

namespace API {

template <class Map, typename Map::key_type kTime = Map::key_type::Timestamp>
class CounterResultData : public ResultSample {
public:
    using CounterMap = Map;
    using CounterId = typename Map::key_type;

    static std::optional<std::int64_t> SampleTime(const Map& counters) {
        if (const auto* time = counters.find(kTime)) return static_cast<std::int64_t>(*time);
        return std::nullopt;
    }

    bool Initialize() override { return ResultSample::Initialize(); }
    bool Finalize() override { return ResultSample::Finalize(); }

    // Takes over the counters of a newer answer for the same sample.
    void UpdateCounters(const CounterResultData& newer) noexcept { counters_ = newer.counters_; }
    void UpdateCounters(const Map& counters) noexcept { counters_ = counters; }
    // Takes over a newer answer's counters without copying them.
    void UpdateCounters(Map&& counters) noexcept { counters_ = std::move(counters); }

    const Map& CountersGet() const { return counters_; }
    // Whether a re-sent sample brings exactly these counters.
    bool HoldsCounters(const Map& counters) const { return counters_ == counters; }

protected:
    CounterResultData(AbstractObject& owner, const std::string& metaDataName, Map counters, ResultDataType type)
        : ResultSample(owner, metaDataName, type), counters_(std::move(counters)) {}

    // CounterUnavailable when the map lacks the counter.
    std::int64_t Counter(CounterId id) const { return Detail::CounterValue(counters_, id); }
    std::int32_t Counter32(CounterId id) const { return Detail::CounterValue32(counters_, id); }

    Map counters_;
};

}  // namespace API
