// The commands of a port's DHCPv6 client and of its session information.
// Create addresses the port; every other command carries the client's (or
// the session information's) id first. Neither object has a destroy command:
// both end with the port.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/DHCPTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::DHCPv6 {

// (port id) -> the client's id.
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};

// Answers when the exchange has ended; DHCPFailed when it did not succeed.
struct Perform : RPC::Command<void, RPC::RemoteId> {};
struct Release : RPC::Command<void, RPC::RemoteId> {};

struct GetRetransmissionPolicy : RPC::Command<RetransmissionPolicy, RPC::RemoteId> {};
struct SetRetransmissionPolicy : RPC::Command<void, RPC::RemoteId, RetransmissionPolicy> {};
struct GetReleaseEnabled : RPC::Command<bool, RPC::RemoteId> {};
struct SetReleaseEnabled : RPC::Command<void, RPC::RemoteId, bool> {};

// "DHCPv6.Get<Member>" and "DHCPv6.Set<Member>" of every timing value.
#define FLUMEN_DHCPV6_TIMING_COMMANDS(Message, Parameter, Type)                          \
    struct Get##Message##Parameter : RPC::Command<Type, RPC::RemoteId> {};               \
    struct Set##Message##Parameter : RPC::Command<void, RPC::RemoteId, Type> {};
FLUMEN_DHCPV6_TIMINGS(FLUMEN_DHCPV6_TIMING_COMMANDS)
#undef FLUMEN_DHCPV6_TIMING_COMMANDS

namespace SessionInfo {

// (client id) -> the session information's id.
struct CreateSessionInfo : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};
// -> (time stamp in ns, counters by name)
struct GetCurrentStats : RPC::Command<std::pair<std::int64_t, std::map<std::string, std::int64_t>>, RPC::RemoteId> {};

}  // namespace SessionInfo

}  // namespace Corvane::Communication::DHCPv6
