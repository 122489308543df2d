// The result commands of a transmit stream and of its frames: the frame's
// current counters, and for both the sampled history and its settings. Every
// command carries the stream's or the frame's id first.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/communication/StreamTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Stream {

struct GetHistoryCounters : RPC::Command<History, RPC::RemoteId> {};
// The sampling interval in nanoseconds and the number of samples the server keeps.
struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetIntervalBufferLength : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalBufferLength : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::Stream

namespace Corvane::Communication::Frame {

struct GetCumulativeSnapshot : RPC::Command<Result, RPC::RemoteId> {};
struct GetHistoryCounters : RPC::Command<History, RPC::RemoteId> {};
struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetIntervalBufferLength : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalBufferLength : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::Frame
