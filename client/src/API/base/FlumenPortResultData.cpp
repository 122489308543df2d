#include "FlumenPortResultData.h"

#include "FlumenPortResultHistory.h"

namespace API {
namespace {
using Detail::FlumenPortResultCounterSets;
}

FlumenPortResultData::FlumenPortResultData(FlumenPortResultHistory& history, const Sample& sample,
                                           ResultDataType type)
    : ResultSample(history, "FlumenPortResultData", type),
      history_(history),
      sample_(sample),
      maps_(FlumenPortResultCounterSets::Derive(sample, [&history] { return history.SamplingIntervalDurationGet(); })) {
    sets_.Apply(*this, maps_);
}

std::optional<std::int64_t> FlumenPortResultData::SampleTime(const Sample& sample) {
    if (const std::int64_t* time = sample.unicast.find(Corvane::Communication::Port::CounterId::Timestamp))
        return *time;
    return std::nullopt;
}

bool FlumenPortResultData::Initialize() {
    RegisterAttributeImpl("Snapshot.Type", [this] {
        return MetaData::ToStringImpl(TypeGet(), MetaData::Identity<ResultDataType>{});
    });
    RegisterAttributeImpl("Timestamp", [this] {
        return MetaData::ToStringImpl(Duration(TimestampGet()), MetaData::Identity<Duration>{});
    });
    return ResultSample::Initialize();
}

bool FlumenPortResultData::Finalize() {
    sets_.Release();
    return ResultSample::Finalize();
}

void FlumenPortResultData::UpdateCounters(const FlumenPortResultData& newer) noexcept {
    sample_ = newer.sample_;
    maps_ = newer.maps_;
    sets_.Apply(*this, maps_);
}

void FlumenPortResultData::UpdateCounters(const Sample& sample) {
    FlumenPortResultCounterSets::Maps maps =
        FlumenPortResultCounterSets::Derive(sample, [this] { return history_.SamplingIntervalDurationGet(); });
    sample_ = sample;
    maps_ = maps;
    sets_.Apply(*this, maps_);
}

std::int64_t FlumenPortResultData::TimestampGet() const { return RxUnicastGet()->TimestampGet(); }
std::int64_t FlumenPortResultData::IntervalDurationGet() const { return RxUnicastGet()->IntervalDurationGet(); }

FlumenPortResultRxData* FlumenPortResultData::RxUnicastGet() const { return sets_.Unicast(); }
FlumenPortResultRxData* FlumenPortResultData::RxBroadcastGet() const { return sets_.Broadcast(); }
FlumenPortResultRxData* FlumenPortResultData::RxAllGet() const { return sets_.All(); }

}  // namespace API
