// The commands of a frame of a transmit stream. Create addresses the stream;
// every other command carries the frame's id first.
#pragma once

#include <cstdint>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Frame {

// (stream id) -> the new frame's id.
struct Destroy : RPC::Command<void, RPC::RemoteId> {};
struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};

// The frame's bytes without its frame check sequence, as one byte string.
struct SetBytes : RPC::Command<void, RPC::RemoteId, std::vector<std::uint8_t>> {};

// Whether the server fills in the layer 3 and layer 4 checksum and length fields.
struct GetL3AutoChecksumEnabled : RPC::Command<bool, RPC::RemoteId> {};
struct GetL3AutoLengthEnabled : RPC::Command<bool, RPC::RemoteId> {};
struct GetL4AutoChecksumEnabled : RPC::Command<bool, RPC::RemoteId> {};
struct GetL4AutoLengthEnabled : RPC::Command<bool, RPC::RemoteId> {};
struct SetL3AutoChecksumEnabled : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetL3AutoLengthEnabled : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetL4AutoChecksumEnabled : RPC::Command<void, RPC::RemoteId, bool> {};
struct SetL4AutoLengthEnabled : RPC::Command<void, RPC::RemoteId, bool> {};

// Zeroes the frame's transmit counters.
struct ClearCounters : RPC::Command<void, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Frame
