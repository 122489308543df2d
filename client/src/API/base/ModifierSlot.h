// How a frame or a stream replaces the modifier in one of its slots. The new
// modifier is made in full first (its constructor sends its values), so that
// a failure keeps the old one. Should a request of the new one's have changed
// something before the failure (taken, or broken off on its way; one that
// re-sent what the server held changed nothing), the server may hold part of
// the new one: the old one then claims none of its values, and any of its
// setters, accepted, sends its kind again with them.
#pragma once

#include <optional>
#include <utility>

#include "flumen/api/ChildObject.h"
#include "flumen/api/RemoteSetting.h"

namespace API::Detail {

// `make` returns the new modifier, a Base that the slot then owns.
template <class Base, class Make>
auto* ReplaceModifier(std::optional<ChildObject<Base>>& slot, Make&& make) {
    ChangeWatch watch;
    try {
        auto* modifier = std::forward<Make>(make)();
        ChildObject<Base> handle(modifier);
        slot = std::move(handle);
        return modifier;
    } catch (...) {
        if (slot && watch.Changed()) (*slot)->ForgetValues();
        throw;
    }
}

}  // namespace API::Detail
