// Which containers changed since an iterator over them was made.
//
// A container here is a plain native container (a std::vector, std::map or
// std::pair) that API operations also take and return, so it has no room for
// a change counter of its own. The counters live beside the containers, keyed
// by address, only while an iterator needs them: every entry that changes a
// container reports it, and an iterator compares the count it saw when it was
// made with the current one before each step.
#pragma once

#include <cstdint>
#include <memory>

namespace PythonBinding::Containers {

struct ChangeCount {
    std::uint64_t changes = 0;
    bool released = false;  // the container was freed
};

// The change count of the container at `address`, shared by the iterators
// over it; made on first use.
std::shared_ptr<ChangeCount> changeCountOf(const void* address);

// The container at `address` was changed, or was handed to an operation that
// may change it: every iterator over it becomes stale.
void containerChanged(const void* address) noexcept;

// The container at `address` is being freed.
void containerReleased(const void* address) noexcept;

}  // namespace PythonBinding::Containers
