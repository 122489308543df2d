// The commands of a transmit stream. Create addresses the port; every other
// command carries the stream's id first.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/StreamTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Stream {

struct Destroy : RPC::Command<void, RPC::RemoteId> {};
// (port id) -> the new stream's id.
struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};

// The number of frames sent in all, the gap between two frames and the wait
// before the first one (both in nanoseconds).
struct SetNumberOfFrames : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SetInterFrameGap : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct SetInitialTimeToWait : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

struct Start : RPC::Command<void, RPC::RemoteId> {};
struct Stop : RPC::Command<void, RPC::RemoteId> {};
// Zeroes the stream's transmit counters.
struct ClearCounters : RPC::Command<void, RPC::RemoteId> {};

struct GetCounters : RPC::Command<StreamResult, RPC::RemoteId> {};
struct GetRuntimeStatus : RPC::Command<RuntimeStatusResult, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Stream
