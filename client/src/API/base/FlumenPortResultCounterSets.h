// The three receive counter sets that a port's snapshot and each of its
// history samples hold: unicast and broadcast as the server sent them, and all
// frames, derived here from the two.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "ChildObject.h"
#include "Corvane/Communication/PortResultTypes.h"
#include "FlumenPortResultRxData.h"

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

    // Makes the sets under `owner` (unicast, broadcast, all, in this order) or
    // writes the maps into the existing ones, which keep their identity.
    void Apply(AbstractObject& owner, const Maps& maps);
    // Replaces the sets by new, empty ones; the old ones are finalised.
    void Reset(AbstractObject& owner);
    // Releases the sets: broadcast, unicast, then all.
    void Release() noexcept;

    bool Empty() const { return !unicast_; }
    // Null while there are no sets.
    FlumenPortResultRxData* Unicast() const { return unicast_ ? unicast_->Get() : nullptr; }
    FlumenPortResultRxData* Broadcast() const { return broadcast_ ? broadcast_->Get() : nullptr; }
    FlumenPortResultRxData* All() const { return all_ ? all_->Get() : nullptr; }

private:
    using Handle = std::optional<ChildObject<FlumenPortResultRxData>>;

    static ChildObject<FlumenPortResultRxData> Make(AbstractObject& owner, FlumenPortResultRxData::CounterType type,
                                                    const CounterMap& counters);

    Handle all_;
    Handle unicast_;
    Handle broadcast_;
};

}  // namespace API::Detail
