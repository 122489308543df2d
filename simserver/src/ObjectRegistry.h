// The server objects that clients create (ports, streams, triggers, ...), by
// RemoteId. The registry owns them and gives out integer ids from 1. An
// object created on behalf of a client session goes when that session ends,
// unless it was destroyed before.
//
//   struct SimPort : SimObject {
//       SimPort(Corvane::RPC::Server& s, Corvane::RPC::RemoteId id, std::string name)
//           : SimObject(s, std::move(id)), name(std::move(name)) {}
//       std::string name;
//   };
//   SimPort& port = sim.objects().create<SimPort>(&session, "port-a");
//   SimPort& same = sim.objects().get<SimPort>(port.getRemoteId());
//
// Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <algorithm>
#include <unordered_map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "flumen/rpc/ClientSession.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/rpc/ServerObject.h"

namespace Flumen::Sim {

class SimObject : public Corvane::RPC::AbstractServerObject {
public:
    using AbstractServerObject::AbstractServerObject;
    ~SimObject() override = default;
};

class ObjectRegistry {
public:
    explicit ObjectRegistry(Corvane::RPC::Server& server) : server_(server) {}
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // Constructs T(server, new id, arguments...) and keeps it. With an owner,
    // the object is destroyed when that client session ends.
    template <class T, class... A>
    T& create(Corvane::RPC::ClientSession* owner, A&&... arguments) {
        const Corvane::RPC::RemoteId id(nextId_++);
        auto object = std::make_unique<T>(server_, id, std::forward<A>(arguments)...);
        T& created = *object;
        objects_.emplace(id.asInt64(), std::move(object));
        if (owner) owner->addCleanupAction([this, id] { destroy(id); });
        return created;
    }

    // The object of type T with the id, or null when there is none (or it is
    // of another type).
    template <class T>
    T* find(const Corvane::RPC::RemoteId& id) const {
        auto it = at(id);
        return it == objects_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    // The object of type T with the id; std::runtime_error "Remote object not
    // found: <id>" when there is none of that type.
    template <class T>
    T& get(const Corvane::RPC::RemoteId& id) const {
        if (T* object = find<T>(id)) return *object;
        throw std::runtime_error("Remote object not found: " + id.toString());
    }

    // Every object of type T, in id order.
    template <class T>
    std::vector<T*> all() const {
        std::vector<std::pair<std::int64_t, T*>> byId;
        for (const auto& [id, object] : objects_)
            if (auto* found = dynamic_cast<T*>(object.get())) byId.emplace_back(id, found);
        std::sort(byId.begin(), byId.end());
        std::vector<T*> found;
        found.reserve(byId.size());
        for (const auto& entry : byId) found.push_back(entry.second);
        return found;
    }

    // Destroys the object; false when there was none.
    bool destroy(const Corvane::RPC::RemoteId& id);
    std::size_t size() const { return objects_.size(); }

private:
    // Hashed by the integer of the id: a lookup of one among many objects
    // touches one bucket, not a path through a tree of identifiers.
    using Objects = std::unordered_map<std::int64_t, std::unique_ptr<SimObject>>;

    // The entry of the id; end() for none (a text id never names an object here).
    Objects::const_iterator at(const Corvane::RPC::RemoteId& id) const {
        return id.isInt64() ? objects_.find(id.asInt64()) : objects_.end();
    }

    Corvane::RPC::Server& server_;
    std::int64_t nextId_ = 1;
    Objects objects_;
};

}  // namespace Flumen::Sim
