/*
 * Keeps a process-wide map from RemoteId to object pointer, created on first use, with one
 * function-local mutex guarding it. Lookup, registration and removal each take that mutex
 * themselves. GetRegisteredObjects hands out the raw map only to a caller that shows a lock owning
 * that same mutex. The map stores pointers and owns no object.
 */
#include "flumen/rpc/ServerObject.h"

#include <stdexcept>

namespace Corvane::RPC {

namespace {

ServerObjectInterface::Registry& Objects() {
    static ServerObjectInterface::Registry objects;
    return objects;
}

}  // namespace

std::mutex& ServerObjectInterface::GetMutex() {
    static std::mutex fMutex;
    return fMutex;
}

ServerObjectInterface::Registry& ServerObjectInterface::GetRegisteredObjects(const std::unique_lock<std::mutex>& lock) {
    // A lock on another mutex, or a deferred or released lock on this one, is refused.
    if (lock.mutex() != &GetMutex() || !lock.owns_lock())
        throw std::logic_error("The server object registry is accessed without its mutex.");
    return Objects();
}

ServerObjectInterface* ServerObjectInterface::FindInterfaceById(const RemoteId& id) {
    std::lock_guard lock(GetMutex());
    auto it = Objects().find(id);
    // The mutex is released on return, so the returned pointer is no longer guarded by it.
    return it == Objects().end() ? nullptr : it->second;
}

ServerObjectInterface& ServerObjectInterface::GetInterfaceById(const RemoteId& id) {
    ServerObjectInterface* object = FindInterfaceById(id);
    if (!object) throw std::runtime_error("Remote object not found: " + id.toString());
    return *object;
}

void ServerObjectInterface::Register(ServerObjectInterface& object) {
    const RemoteId& id = object.getRemoteId();
    // The id is checked before the lock is taken. On a duplicate, emplace keeps the first object
    // and the map stays unchanged.
    if (!id.isSet()) throw std::logic_error("A server object needs an identifier to be registered.");
    std::lock_guard lock(GetMutex());
    if (!Objects().emplace(id, &object).second)
        throw std::logic_error("Remote object already registered: " + id.toString());
}

void ServerObjectInterface::Unregister(const ServerObjectInterface& object) {
    std::lock_guard lock(GetMutex());
    auto it = Objects().find(object.getRemoteId());
    // The pointer must match as well, so removing an object whose id another object holds leaves
    // that other object registered.
    if (it != Objects().end() && it->second == &object) Objects().erase(it);
}

}  // namespace Corvane::RPC
