// The commands of a test port. Create addresses the test interface; every
// other command carries the port's id first.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Port {

struct Destroy : RPC::Command<void, RPC::RemoteId> {};
// (test interface id, creator "<user>@<host>") -> the new port's id.
struct Create : RPC::Creation<Destroy, RPC::RemoteId, std::string> {};

// The maximum frame size (MDL) in bytes, and its upper bound. The value travels
// as a 32-bit integer holding the unsigned value's bits.
struct GetMDL : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetMDL : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct GetMaximumMDL : RPC::Command<std::int32_t, RPC::RemoteId> {};

struct Start : RPC::Command<void, RPC::RemoteId> {};
struct Stop : RPC::Command<void, RPC::RemoteId> {};
// Zeroes the port's counters.
struct ResetCounters : RPC::Command<void, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Port
