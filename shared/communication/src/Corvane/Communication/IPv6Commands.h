// The IPv6 stack of a port. AddIPv6Protocol addresses the port and answers the
// stack's id; every other command carries that id first. Addresses and MAC
// addresses travel as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::IPv6 {

// (port id) -> the stack's id.
struct AddIPv6Protocol : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

struct GetLinkLocalIP : RPC::Command<std::string, RPC::RemoteId> {};

// (id, address, prefix length)
struct AddManualIP : RPC::Command<void, RPC::RemoteId, std::string, std::int32_t> {};
struct RemoveManualIP : RPC::Command<void, RPC::RemoteId, std::string> {};
struct ClearManualIPs : RPC::Command<void, RPC::RemoteId> {};
// Each address with its prefix length, "<address>/<length>".
struct GetManualIPs : RPC::Command<std::vector<std::string>, RPC::RemoteId> {};
struct GetStatelessIPs : RPC::Command<std::vector<std::string>, RPC::RemoteId> {};
struct GetDHCPIPs : RPC::Command<std::vector<std::string>, RPC::RemoteId> {};

// The manual gateway; empty when none is set.
struct GetGateway : RPC::Command<std::string, RPC::RemoteId> {};
struct SetGateway : RPC::Command<void, RPC::RemoteId, std::string> {};
// The routers learned from router advertisements.
struct GetRouters : RPC::Command<std::vector<std::string>, RPC::RemoteId> {};

struct StatelessAutoconfiguration : RPC::Command<void, RPC::RemoteId> {};

// (id, address) -> the MAC address: always asks the link, or the neighbour
// cache first.
struct NeighborDiscovery : RPC::Command<std::string, RPC::RemoteId, std::string> {};
struct Resolve : RPC::Command<std::string, RPC::RemoteId, std::string> {};

// (id, destination) -> the source address the port would use.
struct SelectSourceAddress : RPC::Command<std::string, RPC::RemoteId, std::string> {};

}  // namespace Corvane::Communication::IPv6
