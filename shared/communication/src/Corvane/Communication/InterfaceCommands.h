// The commands of a test interface; each carries the interface's id.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Interface {

// Link speed in bits per second.
struct GetSpeed : RPC::Command<std::int64_t, RPC::RemoteId> {};
// The switch the interface belongs to.
struct GetSwitchId : RPC::Command<std::int64_t, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Interface
