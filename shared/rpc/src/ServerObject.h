// Server-side objects that clients address by RemoteId, and the process-wide
// registry in which a server application enters them.
#pragma once

#include <map>
#include <mutex>

#include "flumen/rpc/RemoteId.h"

namespace Corvane::RPC {

class Server;

class ServerObjectInterface {
public:
    using Registry = std::map<RemoteId, ServerObjectInterface*>;

    virtual ~ServerObjectInterface() = default;
    virtual const RemoteId& getRemoteId() const = 0;
    virtual const Server& getServer() const = 0;
    virtual Server& getServer() = 0;

    // Guards every access to the registry.
    static std::mutex& GetMutex();
    // The registry itself; the lock is the caller's proof that it holds the
    // mutex (std::logic_error when it does not).
    static Registry& GetRegisteredObjects(const std::unique_lock<std::mutex>& lock);
    // The registered object, or null.
    static ServerObjectInterface* FindInterfaceById(const RemoteId& id);
    // The registered object; std::runtime_error "Remote object not found: <id>" otherwise.
    static ServerObjectInterface& GetInterfaceById(const RemoteId& id);

    // Enters an object under its id: std::logic_error when the id is unset or
    // already taken. The object must be removed before it is destroyed.
    static void Register(ServerObjectInterface& object);
    // Removes the object when it is the one registered under its id.
    static void Unregister(const ServerObjectInterface& object);
};

// Holds its server and its own copy of the id. Constructing and destroying one
// does not touch the registry.
class AbstractServerObject : public virtual ServerObjectInterface {
public:
    AbstractServerObject(Server& server, RemoteId id) : server_(server), id_(std::move(id)) {}

    const RemoteId& getRemoteId() const override { return id_; }
    const Server& getServer() const override { return server_; }
    Server& getServer() override { return server_; }

private:
    Server& server_;
    const RemoteId id_;
};

}  // namespace Corvane::RPC
