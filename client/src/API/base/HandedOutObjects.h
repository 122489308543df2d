// The objects that a getter makes anew at every call (a snapshot fetched
// now, a copy of a capture), owned by the getter's object. The newest is the
// owner's current one, its only metadata child of them. An earlier one is
// kept only while a language binding still refers to it
// (WithBackReference::IsReferencedByBinding), so what is kept is bounded by
// what callers can still reach, however often the getter runs:
// - a C++ caller's pointer to an earlier object stays valid until the next
//   call of the getter, Clear or the owner's end;
// - an object that the binding refers to stays valid for as long as it does,
//   and is released by the first of those that comes after it let go.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "ChildObject.h"

namespace API {

template <class T>
class HandedOutObjects {
public:
    HandedOutObjects() = default;
    HandedOutObjects(const HandedOutObjects&) = delete;
    HandedOutObjects& operator=(const HandedOutObjects&) = delete;
    ~HandedOutObjects() { Clear(); }

    // Makes `fresh` the current object and returns it. The one it replaces,
    // and every earlier one, is released unless the binding refers to it.
    T* Replace(ChildObject<T> fresh) {
        std::vector<ChildObject<T>> released = TakeUnreferenced();
        if (current_) {
            T& replaced = **current_;
            if (replaced.IsReferencedByBinding()) {
                earlier_.reserve(earlier_.size() + 1);
                if (MetaData* owner = replaced.GetMetaDataParent()) owner->UnregisterChild(&replaced);
                earlier_.push_back(std::move(*current_));
            } else {
                released.push_back(std::move(*current_));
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
    // Moves the earlier objects that no binding refers to out of the list,
    // which is consistent again before they die.
    std::vector<ChildObject<T>> TakeUnreferenced() {
        const auto firstUnreferenced = std::stable_partition(
            earlier_.begin(), earlier_.end(), [](const ChildObject<T>& object) { return object->IsReferencedByBinding(); });
        std::vector<ChildObject<T>> released(std::make_move_iterator(firstUnreferenced),
                                             std::make_move_iterator(earlier_.end()));
        earlier_.erase(firstUnreferenced, earlier_.end());
        return released;
    }

    std::optional<ChildObject<T>> current_;
    std::vector<ChildObject<T>> earlier_;  // oldest first
};

}  // namespace API
