/*
 * Builds the all-frames counters of a port result from a sample's unicast and broadcast maps. It
 * keeps the three maps along with one RxData child object per traffic class. Derive merges each
 * counter by its kind: counts are summed, first and last values take the minimum or maximum, and
 * time stamps and interval durations go through a checked choice. Store saves the maps and pushes
 * them into the objects once those exist. Make creates the objects once from the saved maps, and
 * Apply runs Store and then Make.
 */
#include "flumen/api/FlumenPortResultCounterSets.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "flumen/logging/Logger.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API::Detail {
namespace {

using CounterId = Corvane::Communication::Port::CounterId;
using CounterMap = FlumenPortResultCounterSets::CounterMap;

// The order in which the counters are derived, and so the order of the warnings.
constexpr CounterId kDerivationOrder[] = {
    CounterId::Timestamp,        CounterId::ByteCount,     CounterId::PacketCount,    CounterId::FramesizeMaximum,
    CounterId::FramesizeMinimum, CounterId::TimestampLast, CounterId::TimestampFirst, CounterId::IntervalDuration,
};
// Comes to 8, the number of derived counters; both arrays below are sized from it.
constexpr std::size_t kDerived = std::size(kDerivationOrder);

// The positions in kDerivationOrder by counter id: the derived map lists its counters in id order.
constexpr std::array<std::size_t, kDerived> kIdOrder = [] {
    // Sorting positions rather than ids keeps each id tied to its slot in the derived array. This
    // runs at compile time, which needs a constexpr std::sort.
    std::array<std::size_t, kDerived> order{};
    for (std::size_t i = 0; i < kDerived; ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [](std::size_t a, std::size_t b) { return kDerivationOrder[a] < kDerivationOrder[b]; });
    return order;
}();

// The counter of all frames when at least one map has it.
std::int64_t Combine(CounterId id, const std::int64_t* unicast, const std::int64_t* broadcast) {
    // A counter missing from one map counts as 0 there, so a missing map reads as a zero time
    // stamp below and sets off the old-server warning.
    const std::int64_t u = unicast ? *unicast : 0;
    const std::int64_t b = broadcast ? *broadcast : 0;
    switch (id) {
        case CounterId::PacketCount:
        case CounterId::ByteCount:
            // Counts are added; for example, 10 unicast packets and 5 broadcast packets give 15.
            return WrappingAdd(u, b);
        case CounterId::Timestamp:
            // Traced cases: u=100,b=100 gives 100 silently; u=100,b=0 and u=0,b=100 each warn once
            // and give 100; u=0,b=0 warns and gives 0; u=100,b=200 takes the invalid warning and
            // gives 100.
            if (u == 0 || b == 0) {
                FLUMEN_LOG(WARNING) << "An old server version is detected!  Please update your server!";
            }
            if (u == b || (u != 0 && b == 0)) return u;
            if (u == 0) return b;
            FLUMEN_LOG(WARNING) << "Invalid unicast/broadcast timestamp received, selecting unicast timestamp. "
                                   "Please update your server!";
            return u;
        case CounterId::TimestampFirst:
        case CounterId::FramesizeMinimum:
            // Combine is called only when at least one map has the counter, so when unicast is
            // missing, broadcast is present. For example, first time stamps of 40 and 30 give 30.
            if (!unicast) return b;
            return broadcast ? std::min(u, b) : u;
        case CounterId::TimestampLast:
        case CounterId::FramesizeMaximum:
            // For example, maximum frame sizes of 1518 and 64 give 1518.
            if (!unicast) return b;
            return broadcast ? std::max(u, b) : u;
        case CounterId::IntervalDuration:
            // With u=50, a b of 0 or 50 gives 50, and u=0,b=50 also gives 50; u=0,b=0 and
            // u=50,b=60 both warn and give the unicast value.
            if (u != 0 && (u == b || b == 0)) return u;
            if (u == 0 && b != 0) return b;
            FLUMEN_LOG(WARNING) << "Invalid unicast/broadcast interval duration received, selecting unicast interval "
                                   "duration. Please update your server!";
            return u;
    }
    // Reached only for an id outside the cases above, and kDerivationOrder passes no such id.
    return u;
}

}  // namespace

FlumenPortResultCounterSets::Maps FlumenPortResultCounterSets::Derive(
    const Sample& sample, const std::function<std::int64_t()>& samplingInterval) {
    std::array<std::optional<std::int64_t>, kDerived> derived;
    for (std::size_t i = 0; i < kDerived; ++i) {
        const CounterId id = kDerivationOrder[i];
        // find yields a pointer to the value, or null when the map lacks the counter.
        const std::int64_t* unicast = sample.unicast.find(id);
        const std::int64_t* broadcast = sample.broadcast.find(id);
        if (unicast || broadcast) {
            derived[i] = Combine(id, unicast, broadcast);
            continue;
        }
        // When neither map has the counter, counts and the time stamp fall back to 0 with a
        // warning. The interval duration comes from samplingInterval, and this is the only place
        // that callable is invoked.
        switch (id) {
            case CounterId::PacketCount:
            case CounterId::ByteCount:
            case CounterId::Timestamp:
                FLUMEN_LOG(WARNING) << "An old server version is detected! Please update your server!";
                derived[i] = 0;
                break;
            case CounterId::IntervalDuration:
                derived[i] = samplingInterval();
                break;
            default:
                // First and last time stamps and frame sizes exist only when frames came.
                break;
        }
    }
    CounterMap all;
    // Walking kIdOrder inserts the present counters in ascending id order. Missing first and last
    // values and frame sizes are left out of the map, not set to 0.
    for (std::size_t i : kIdOrder)
        if (derived[i]) all[kDerivationOrder[i]] = *derived[i];
    // The unicast and broadcast maps are returned as received, next to the derived one.
    return Maps{sample.unicast, sample.broadcast, std::move(all)};
}

std::unique_ptr<FlumenPortResultCounterSets::Sets> FlumenPortResultCounterSets::MakeSets(AbstractObject& owner,
                                                                                        const Maps& maps) {
    using RxData = FlumenPortResultRxData;
    // All three handles exist before any is moved, so if a later constructor throws, the earlier
    // ones are released and no Sets is returned.
    ChildObject<RxData> unicast(new RxData(owner, RxData::RxUnicast, maps.unicast));
    ChildObject<RxData> broadcast(new RxData(owner, RxData::RxBroadcast, maps.broadcast));
    ChildObject<RxData> all(new RxData(owner, RxData::RxAll, maps.all));
    return std::make_unique<Sets>(Sets{std::move(all), std::move(unicast), std::move(broadcast)});
}

void FlumenPortResultCounterSets::Store(const Maps& maps) noexcept {
    maps_ = maps;
    // Before Make runs, the maps are only saved; Make then builds the objects from them.
    if (!sets_) return;
    sets_->unicast->SetResults(maps_.unicast);
    sets_->broadcast->SetResults(maps_.broadcast);
    sets_->all->SetResults(maps_.all);
}

void FlumenPortResultCounterSets::Make(AbstractObject& owner) {
    // The sets are made only once; later maps reach them only through Store.
    if (!sets_) sets_ = MakeSets(owner, maps_);
}

void FlumenPortResultCounterSets::Apply(AbstractObject& owner, const Maps& maps) {
    // Store runs before Make, so newly made sets start from the new maps and existing ones are
    // updated in place.
    Store(maps);
    Make(owner);
}

void FlumenPortResultCounterSets::Reset(AbstractObject& owner) {
    // The new empty sets are made before anything changes, so if MakeSets throws, the old maps and
    // sets stay as they were. The old sets are released on the assignment.
    std::unique_ptr<Sets> sets = MakeSets(owner, Maps{});
    maps_ = Maps{};
    sets_ = std::move(sets);
}

}  // namespace API::Detail
