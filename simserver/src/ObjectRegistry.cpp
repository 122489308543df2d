#include "ObjectRegistry.h"

namespace Flumen::Sim {

bool ObjectRegistry::destroy(const Corvane::RPC::RemoteId& id) {
    if (!id.isInt64()) return false;
    auto it = objects_.find(id.asInt64());
    if (it == objects_.end()) return false;
    // Taken out first: an object's destructor may destroy objects of its own.
    std::unique_ptr<SimObject> object = std::move(it->second);
    objects_.erase(it);
    object.reset();
    return true;
}

}  // namespace Flumen::Sim
