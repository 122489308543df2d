#include "ChangeTracking.h"

#include <unordered_map>

namespace PythonBinding::Containers {

namespace {

// Only containers with a live iterator have a live count; the others are
// swept out now and then. Touched under the interpreter lock only.
struct Counts {
    std::unordered_map<const void*, std::weak_ptr<ChangeCount>> byAddress;
    std::size_t sweepAt = 64;
};

Counts& counts() {
    static Counts* all = new Counts;  // never freed: iterators may die late at exit
    return *all;
}

void sweep(Counts& all) {
    std::erase_if(all.byAddress, [](const auto& entry) { return entry.second.expired(); });
    all.sweepAt = 2 * all.byAddress.size() + 64;
}

}  // namespace

std::shared_ptr<ChangeCount> changeCountOf(const void* address) {
    Counts& all = counts();
    std::weak_ptr<ChangeCount>& slot = all.byAddress[address];
    if (std::shared_ptr<ChangeCount> count = slot.lock()) return count;
    auto count = std::make_shared<ChangeCount>();
    slot = count;
    if (all.byAddress.size() >= all.sweepAt) sweep(all);
    return count;
}

void containerChanged(const void* address) noexcept {
    Counts& all = counts();
    auto found = all.byAddress.find(address);
    if (found == all.byAddress.end()) return;
    if (std::shared_ptr<ChangeCount> count = found->second.lock()) {
        ++count->changes;
    } else {
        all.byAddress.erase(found);
    }
}

void containerReleased(const void* address) noexcept {
    Counts& all = counts();
    auto found = all.byAddress.find(address);
    if (found == all.byAddress.end()) return;
    if (std::shared_ptr<ChangeCount> count = found->second.lock()) count->released = true;
    all.byAddress.erase(found);
}

}  // namespace PythonBinding::Containers
