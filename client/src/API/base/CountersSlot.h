// The slot in which an owner keeps its one counters object: made on the
// first Get, the same object afterwards, and taken back by Destroy, which
// refuses an object that the slot does not hold.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "flumen/api/ChildObject.h"

namespace API::Detail {

template <class T>
class CountersSlot {
public:
    // A construction that fails leaves the slot empty; the next Get tries again.
    template <class Owner>
    T* Get(Owner& owner) {
        if (!held_) held_.emplace(new T(owner));
        return held_->Get();
    }

    // "<handle type>: value not set." when none is held; "<owner>: <class> not
    // registered." for an object that is not the held one, which stays.
    void Destroy(T& object, const char* ownerName, const char* className) {
        if (!held_) throw std::runtime_error(ChildObject<T>::TypeName() + ": value not set.");
        if (held_->Get() != &object)
            throw std::runtime_error(std::string(ownerName) + ": " + className + " not registered.");
        held_.reset();
    }

private:
    std::optional<ChildObject<T>> held_;
};

}  // namespace API::Detail
