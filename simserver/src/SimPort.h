// The stand-in server's model of a port that a client created on one of its
// test interfaces, and of the objects created on a port.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "flumen/rpc/ClientSession.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimPortCounters.h"

namespace Flumen::Sim {

// One VLAN tag of a port (VlanCommands.cpp).
struct SimVlanTag {
    std::int32_t id = 0;
    std::int32_t priority = 0;
    bool dropEligible = false;
    std::int32_t protocolId = 0x8100;
};

class SimPort : public SimObject {
public:
    static constexpr std::int32_t kDefaultMdl = 1514;
    // The smallest maximum frame size a port accepts.
    static constexpr std::int32_t kMinimumMdl = 64;

    SimPort(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId interfaceId,
            std::string creator, const Corvane::RPC::ClientSession* session, std::int32_t maximumMdl)
        : SimObject(server, std::move(id)),
          interfaceId(std::move(interfaceId)),
          creator(std::move(creator)),
          session(session),
          maximumMdl(maximumMdl) {}

    // The test interface the port is on.
    const Corvane::RPC::RemoteId interfaceId;
    // Who created it ("<user>@<host>") and on which connection.
    const std::string creator;
    const Corvane::RPC::ClientSession* const session;

    const std::int32_t maximumMdl;
    std::int32_t mdl = kDefaultMdl;
    bool running = false;
    // Its receive counters and their history (PortResultsCommands.cpp).
    SimPortCounters counters;
    // The MAC address text last set, as the client wrote it.
    std::string mac;
    // Its VLAN tags, in the order added.
    std::vector<SimVlanTag> vlanTags;

    // Objects created on the port (captures, ...): destroyed before it.
    std::vector<Corvane::RPC::RemoteId> children;
};

// An object that belongs to a port or a test interface and has no state of
// its own yet (a capture, a packet dump, an interface monitor).
class SimOwnedObject : public SimObject {
public:
    SimOwnedObject(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId owner)
        : SimObject(server, std::move(id)), owner(std::move(owner)) {}
    const Corvane::RPC::RemoteId owner;
};

struct SimCapture : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
};
struct SimPacketDump : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
};
struct SimInterfaceMonitor : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
};

}  // namespace Flumen::Sim
