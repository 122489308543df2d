// Objects that a client creates on a port: the port lists them as its
// children, from their creation until they are destroyed.
#pragma once

#include <utility>
#include <vector>

#include "flumen/rpc/ClientSession.h"
#include "flumen/rpc/RemoteId.h"
#include "SimPort.h"
#include "SimServer.h"

namespace Flumen::Sim {

// Creates an `Object` on the port and returns its id; the object's
// constructor takes the port's id, then `args`.
template <class Object, class... Args>
Corvane::RPC::RemoteId CreateOnPort(SimServer& sim, Corvane::RPC::ClientSession& session,
                                    const Corvane::RPC::RemoteId& portId, Args&&... args) {
    SimPort& port = sim.objects().get<SimPort>(portId);
    Corvane::RPC::RemoteId id =
        sim.objects().create<Object>(&session, portId, std::forward<Args>(args)...).getRemoteId();
    port.children.push_back(id);
    return id;
}

// Destroys the object and takes it off its port's children, if the port is
// still there. The port's id by value: it is often a member of the object.
inline void DestroyOnPort(SimServer& sim, const Corvane::RPC::RemoteId& id, Corvane::RPC::RemoteId portId) {
    sim.objects().destroy(id);
    if (SimPort* port = sim.objects().find<SimPort>(portId)) std::erase(port->children, id);
}

}  // namespace Flumen::Sim
