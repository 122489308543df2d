// The PPPoE clients of a port. Create addresses the port and answers the
// client's id; every other command carries that id first.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::PPPoE::Client {

// The client's state: 0 Initial, 1 Discovering, 2 Requesting,
// 3 SessionActive, 4 Terminated.
enum Status : std::int32_t {};

// (port id) -> the client's id.
struct Create : RPC::Creation<RPC::NoDestroy, RPC::RemoteId> {};
struct SetServiceName : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetStatus : RPC::Command<Status, RPC::RemoteId> {};
// Answered once the session is up (discovery, session request, the PPP link
// with its authentication and control protocols): the session id.
struct Start : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct Terminate : RPC::Command<void, RPC::RemoteId> {};

}  // namespace Corvane::Communication::PPPoE::Client
