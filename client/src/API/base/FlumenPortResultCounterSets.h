// The three receive counter sets that a port's snapshot and each of its
// history samples hold: unicast and broadcast as the server sent them, and all
// frames, derived here from the two. The counters are held here; the set
// objects are made when the owner asks for them (a history sample, whose sets
// are rarely looked at, only then).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/PortResultTypes.h"
#include "flumen/api/FlumenPortResultRxData.h"

namespace API::Detail {

class FlumenPortResultCounterSets {
public:
    using CounterMap = Corvane::Communication::Port::CounterMap;
    using Sample = Corvane::Communication::Port::Snapshot;

    struct Maps {
        CounterMap unicast;
        CounterMap broadcast;
        CounterMap all;
    };

    // The counters of all frames, repaired where the two maps are incomplete
    // or disagree; each repair logs a warning. When neither map has the
    // interval duration, `samplingInterval` gives it (it may ask the server,
    // and its errors pass on).
    static Maps Derive(const Sample& sample, const std::function<std::int64_t()>& samplingInterval);

    // The counters of the three sets, whether the sets are made or not.
    const Maps& MapsGet() const { return maps_; }
    // Whether `sample` brings exactly the unicast and broadcast counters held.
    bool Holds(const Sample& sample) const {
        return maps_.unicast == sample.unicast && maps_.broadcast == sample.broadcast;
    }

    // Takes the maps; the sets that are made take them too and keep their identity.
    void Store(const Maps& maps) noexcept;
    // Makes the sets under `owner` (unicast, broadcast, all, in this order)
    // when there are none.
    void Make(AbstractObject& owner);
    // Stores the maps and makes the sets.
    void Apply(AbstractObject& owner, const Maps& maps);
    // Replaces the sets by new ones without counters; the old ones are finalised.
    void Reset(AbstractObject& owner);
    // Releases the sets: broadcast, unicast, then all.
    void Release() noexcept { sets_.reset(); }

    // Null while the sets are not made.
    FlumenPortResultRxData* Unicast() const { return sets_ ? sets_->unicast.Get() : nullptr; }
    FlumenPortResultRxData* Broadcast() const { return sets_ ? sets_->broadcast.Get() : nullptr; }
    FlumenPortResultRxData* All() const { return sets_ ? sets_->all.Get() : nullptr; }

private:
    // Declared so that they are released broadcast first and all last.
    struct Sets {
        ChildObject<FlumenPortResultRxData> all;
        ChildObject<FlumenPortResultRxData> unicast;
        ChildObject<FlumenPortResultRxData> broadcast;
    };
    static std::unique_ptr<Sets> MakeSets(AbstractObject& owner, const Maps& maps);

    Maps maps_;
    std::unique_ptr<Sets> sets_;
};

}  // namespace API::Detail
