// The IPv4 stack of a port. AddIPv4Protocol addresses the port and answers the
// stack's id; every other command carries that id first. Addresses, netmasks
// and MAC addresses travel as text.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::IPv4 {

// (port id) -> the stack's id.
struct AddIPv4Protocol : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

struct SetIP : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetIP : RPC::Command<std::string, RPC::RemoteId> {};
struct SetNetmask : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetNetmask : RPC::Command<std::string, RPC::RemoteId> {};
struct SetGateway : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetGateway : RPC::Command<std::string, RPC::RemoteId> {};

// (id, address, use the ARP cache: 0 or 1) -> the MAC address.
struct ResolveIP : RPC::Command<std::string, RPC::RemoteId, std::string, std::int32_t> {};

struct SendGratuitousARPRequest : RPC::Command<void, RPC::RemoteId> {};
struct SendGratuitousARPReply : RPC::Command<void, RPC::RemoteId> {};

}  // namespace Corvane::Communication::IPv4
