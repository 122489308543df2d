// The ordered list of the children of one class that an object owns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "flumen/api/ChildObject.h"

namespace API {

template <class T>
class ChildObjects {
public:
    ChildObjects() = default;
    ChildObjects(const ChildObjects&) = delete;
    ChildObjects& operator=(const ChildObjects&) = delete;
    ~ChildObjects() { Clear(); }

    // Takes a newly created child (running its `Initialize`) and appends it.
    // When `Initialize` fails the child is gone and nothing is appended.
    T* Add(T* child) {
        ChildObject<T> handle(child);
        children_.push_back(std::move(handle));
        return child;
    }

    // Finalises and deletes the first entry holding `child`; the others keep
    // their order. A child that is not in the list: nothing happens.
    void Remove(T& child) {
        auto it = std::find_if(children_.begin(), children_.end(),
                               [&child](const ChildObject<T>& handle) { return handle.Get() == &child; });
        if (it == children_.end()) return;
        // The list is consistent again before the child's `Finalize` runs.
        ChildObject<T> removed = std::move(*it);
        children_.erase(it);
    }

    // The children in insertion order; the caller does not own them.
    std::vector<T*> Get() const {
        std::vector<T*> result;
        result.reserve(children_.size());
        for (const ChildObject<T>& handle : children_) result.push_back(handle.Get());
        return result;
    }

    // Releases every child, from the last to the first.
    void Clear() {
        while (!children_.empty()) {
            ChildObject<T> last = std::move(children_.back());
            children_.pop_back();
        }
    }

    std::size_t size() const { return children_.size(); }
    bool empty() const { return children_.empty(); }

private:
    std::vector<ChildObject<T>> children_;
};

}  // namespace API
