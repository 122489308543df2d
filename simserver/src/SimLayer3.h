// The stand-in's IPv4 and IPv6 stacks of a port: server objects owned by the
// port (destroyed with it), found by their owner for address resolution.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/address/MACAddress.h"
#include "ObjectRegistry.h"
#include "SimNeighbourCache.h"
#include "SimPort.h"

namespace Flumen::Sim {

struct SimIPv4Stack : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
    // Canonical dotted texts.
    std::string ip = "0.0.0.0";
    std::string netmask = "0.0.0.0";
    std::string gateway = "0.0.0.0";
    SimNeighbourCache arpCache;
};

struct SimIPv6Stack : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
    struct Assigned {
        Corvane::IPv6Address address;
        std::int32_t prefixLength = 64;
    };
    std::vector<Assigned> manual;
    std::vector<Assigned> stateless;
    // Obtained by the port's DHCPv6 client (DhcpCommands.cpp).
    std::vector<Assigned> dhcp;
    // Full form; empty when none is set.
    std::string gateway;
    // Learned by autoconfiguration, full form.
    std::vector<std::string> routers;
    SimNeighbourCache neighbourCache;
};

// The port's MAC address in canonical form, or nothing when none (or no
// valid one) is set: such a port answers no resolution.
inline std::optional<std::string> CanonicalMac(const SimPort& port) {
    Corvane::MACAddress mac;
    if (port.mac.empty() || !mac.assign(port.mac)) return std::nullopt;
    return mac.toString();
}

// The stack of type Stack owned by the port, or null.
template <class Stack>
Stack* StackOfPort(const ObjectRegistry& objects, const Corvane::RPC::RemoteId& port) {
    for (Stack* stack : objects.all<Stack>())
        if (stack->owner == port) return stack;
    return nullptr;
}

// The MAC address of the port (other than `asking`'s) whose stack of type
// Stack holds an address for which `holds(stack)` is true; nothing when no
// such port answers.
template <class Stack, class Holds>
std::optional<std::string> AnswerFromLink(const ObjectRegistry& objects, const Corvane::RPC::RemoteId& asking,
                                          Holds holds) {
    for (Stack* stack : objects.all<Stack>()) {
        if (stack->owner == asking || !holds(*stack)) continue;
        if (const SimPort* port = objects.find<SimPort>(stack->owner))
            if (auto mac = CanonicalMac(*port)) return mac;
    }
    return std::nullopt;
}

}  // namespace Flumen::Sim
