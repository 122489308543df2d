// The commands of a frame's transmit tags (time stamp, sequence number). Each
// carries the frame's id first and the tag type (packet::TagType) second.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/PacketTagSupport.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Frame {

struct EnableTag : RPC::Command<void, RPC::RemoteId, std::int32_t, bool> {};
struct GetTagFormat : RPC::Command<packet::TagFormat, RPC::RemoteId, std::int32_t> {};
struct GetTagMetrics : RPC::Command<packet::TagMetrics, RPC::RemoteId, std::int32_t> {};
// Bytes counted back from the end of the frame, as the bits of an unsigned 32-bit value.
struct GetTagPosition : RPC::Command<std::int32_t, RPC::RemoteId, std::int32_t> {};
struct SetTagPosition : RPC::Command<void, RPC::RemoteId, std::int32_t, std::int32_t> {};
// The server places the tag itself.
struct SetAutomaticTagPosition : RPC::Command<void, RPC::RemoteId, std::int32_t> {};

}  // namespace Corvane::Communication::Frame
