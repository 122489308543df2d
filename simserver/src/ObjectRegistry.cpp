#include "ObjectRegistry.h"

namespace Flumen::Sim {

bool ObjectRegistry::destroy(const Corvane::RPC::RemoteId& id) {
    const auto it = at(id);
    if (it == objects_.end()) return false;
    // Taken out first: an object's destructor may destroy objects of its own.
    auto entry = objects_.extract(it);
    entry.mapped().reset();
    return true;
}

}  // namespace Flumen::Sim
