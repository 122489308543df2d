// The commands of a basic trigger: it counts the frames its port receives that
// pass its filter. CreateBasic addresses the port (or a wireless endpoint);
// every other command carries the trigger's id first.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/TriggerTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Trigger {

struct Destroy : RPC::Command<void, RPC::RemoteId> {};
// (port id) -> the new trigger's id.
struct CreateBasic : RPC::Creation<Destroy, RPC::RemoteId> {};
// The filter text, which the server interprets; empty selects every frame.
struct SetFilter : RPC::Command<void, RPC::RemoteId, std::string> {};
struct ClearCounters : RPC::Command<void, RPC::RemoteId> {};

struct GetCounters : RPC::Command<Result, RPC::RemoteId> {};
struct GetHistoryCounters : RPC::Command<History, RPC::RemoteId> {};
// The sampling interval in nanoseconds and the number of samples the server keeps.
struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetIntervalBufferLength : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalBufferLength : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::Trigger
