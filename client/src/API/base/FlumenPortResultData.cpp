/*
 * Holds one history sample's counters in a FlumenPortResultCounterSets. The constructor and the
 * Sample overload of UpdateCounters derive the three maps from the server's unicast and broadcast
 * counters, while the other overload copies the maps of a newer sample. The set objects are made
 * lazily through Sets(), which RefreshImpl and every Rx getter go through. A sample whose sets are
 * never asked for therefore holds only maps.
 */
#include "flumen/api/FlumenPortResultData.h"

#include "flumen/api/AttributeTable.h"
#include "flumen/api/FlumenPortResultHistory.h"
#include "flumen/api/ResultCounters.h"

namespace API {
namespace {
using Detail::FlumenPortResultCounterSets;
}

FlumenPortResultData::FlumenPortResultData(FlumenPortResultHistory& history, const Sample& sample,
                                           ResultDataType type)
    : ResultSample(history, "FlumenPortResultData", type), history_(history) {
    // Derive runs before Store, so if it throws (including from the sampling-interval query), the
    // constructor fails before anything is stored. The lambda runs only when neither map carries
    // an interval duration.
    sets_.Store(FlumenPortResultCounterSets::Derive(sample, [&history] { return history.SamplingIntervalDurationGet(); }));
}

std::optional<std::int64_t> FlumenPortResultData::SampleTime(const Sample& sample) {
    // A sample without a unicast Timestamp gives nullopt here. TimestampGet below goes through
    // CounterValue instead.
    if (const std::int64_t* time = sample.unicast.find(Corvane::Communication::Port::CounterId::Timestamp))
        return *time;
    return std::nullopt;
}

const AttributeTable& FlumenPortResultData::ClassAttributes() const {
    // Built once, on the first call, and shared by every sample; each lambda reads only the sample
    // passed to it.
    static const AttributeTable table = [] {
        AttributeTableOf<FlumenPortResultData> table;
        table.Add("Snapshot.Type", &FlumenPortResultData::TypeGet);
        table.Add("Timestamp", [](const FlumenPortResultData& sample) {
            return MetaData::ToStringImpl(Duration(sample.TimestampGet()), MetaData::Identity<Duration>{});
        });
        return table;
    }();
    return table;
}

bool FlumenPortResultData::Finalize() {
    // The counter sets are released before the base class's own finalisation runs.
    sets_.Release();
    return ResultSample::Finalize();
}

void FlumenPortResultData::RefreshImpl() { Sets(); }

void FlumenPortResultData::UpdateCounters(const FlumenPortResultData& newer) noexcept {
    // Only the maps are copied. Store hands them to sets that are already made, so pointers
    // earlier returned by the Rx getters keep pointing at the same objects.
    sets_.Store(newer.sets_.MapsGet());
}

void FlumenPortResultData::UpdateCounters(const Sample& sample) {
    sets_.Store(FlumenPortResultCounterSets::Derive(sample, [this] { return history_.SamplingIntervalDurationGet(); }));
}

std::int64_t FlumenPortResultData::TimestampGet() const {
    return Detail::CounterValue(sets_.MapsGet().unicast, Corvane::Communication::Port::CounterId::Timestamp);
}
std::int64_t FlumenPortResultData::IntervalDurationGet() const {
    return Detail::CounterValue(sets_.MapsGet().unicast, Corvane::Communication::Port::CounterId::IntervalDuration);
}

// The sample is never a constant object: its history holds it as a changeable one.
Detail::FlumenPortResultCounterSets& FlumenPortResultData::Sets() const {
    // Make does nothing once the sets exist, so only the first getter creates them; the owner
    // parameter is non-const, hence the cast.
    sets_.Make(const_cast<FlumenPortResultData&>(*this));
    return sets_;
}

FlumenPortResultRxData* FlumenPortResultData::RxUnicastGet() const { return Sets().Unicast(); }
FlumenPortResultRxData* FlumenPortResultData::RxBroadcastGet() const { return Sets().Broadcast(); }
FlumenPortResultRxData* FlumenPortResultData::RxAllGet() const { return Sets().All(); }

}  // namespace API
