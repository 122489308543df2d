// The timing commands of a transmit stream: bursts, or normally distributed
// gaps. Each carries the stream's id first.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Stream {

// (inter-burst gap in nanoseconds, frames per burst).
struct SetMultipleBurstModifier : RPC::Command<void, RPC::RemoteId, std::int64_t, std::int64_t> {};
// (variance of the gaps).
struct SetNormalDistributionModifier : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::Stream
