// The objects that a getter makes anew at every call (a snapshot fetched
// now, a copy of a capture), owned by the getter's object. The newest is the
// owner's current one, its only metadata child of them. Clear and the
// owner's end release every one; before that, an earlier one is never freed
// under a caller that may still hold it:
// - one that no language binding took (a native caller's) stays, since
//   nothing tells whether its caller still holds it;
// - one that a binding took (WithBackReference::IsLetGoByBinding) stays while
//   the binding refers to it, and the first Replace after the binding let go
//   of it releases it, so that a binding's polling loop keeps only what it
//   still refers to.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/MetaData.h"

namespace API {

template <class T>
class HandedOutObjects {
public:
    HandedOutObjects() = default;
    HandedOutObjects(const HandedOutObjects&) = delete;
    HandedOutObjects& operator=(const HandedOutObjects&) = delete;
    ~HandedOutObjects() { Clear(); }

    // Makes `fresh` the current object and returns it. The one it replaces,
    // and every earlier one, is released if the binding let go of it.
    T* Replace(ChildObject<T> fresh) {
        std::vector<ChildObject<T>> released = TakeLetGo();
        if (current_) {
            T& replaced = **current_;
            if (replaced.IsLetGoByBinding()) {
                released.push_back(std::move(*current_));
            } else {
                earlier_.reserve(earlier_.size() + 1);
                if (MetaData* owner = replaced.GetMetaDataParent()) owner->UnregisterChild(&replaced);
                earlier_.push_back(std::move(*current_));
            }
        }
        current_ = std::move(fresh);
        return current_->Get();
    }  // what is released dies here, once the lists are consistent

    // The newest object; null before the first.
    T* Current() const { return current_ ? current_->Get() : nullptr; }

    // Releases every object; the binding's objects of them die with them.
    void Clear() noexcept {
        std::vector<ChildObject<T>> earlier = std::exchange(earlier_, {});
        std::optional<ChildObject<T>> current = std::exchange(current_, std::nullopt);
    }  // the lists are empty before the objects die, the current one first

private:
    // Moves the earlier objects that the binding let go of out of the list,
    // which is consistent again before they die.
    std::vector<ChildObject<T>> TakeLetGo() {
        const auto firstLetGo = std::stable_partition(
            earlier_.begin(), earlier_.end(), [](const ChildObject<T>& object) { return !object->IsLetGoByBinding(); });
        std::vector<ChildObject<T>> released(std::make_move_iterator(firstLetGo), std::make_move_iterator(earlier_.end()));
        earlier_.erase(firstLetGo, earlier_.end());
        return released;
    }

    std::optional<ChildObject<T>> current_;
    std::vector<ChildObject<T>> earlier_;  // oldest first
};

}  // namespace API
