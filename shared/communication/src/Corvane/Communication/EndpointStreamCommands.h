// What a stream and its frame on a wireless endpoint add to the stream and
// frame commands: the UDP ports, the destination address and the type of
// service of the stream, and the UDP payload of the frame. Every command
// carries the stream's or the frame's id first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Stream {

// Ports are checked (1 and above) on the way out only: the endpoint's answer
// is taken as it is, and 0 means it has none.
struct GetLocalPort : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetLocalPort : RPC::Command<void, RPC::RemoteId, PositiveInt32> {};
struct GetRemoteAddress : RPC::Command<std::string, RPC::RemoteId> {};
struct SetRemoteAddress : RPC::Command<void, RPC::RemoteId, std::string> {};
struct GetRemotePort : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetRemotePort : RPC::Command<void, RPC::RemoteId, PositiveInt32> {};
// The IP type-of-service byte, sent as given.
struct SetTypeOfService : RPC::Command<void, RPC::RemoteId, std::int32_t> {};

}  // namespace Corvane::Communication::Stream

namespace Corvane::Communication::Frame {

// The UDP payload as one byte string.
struct SetPayload : RPC::Command<void, RPC::RemoteId, std::vector<std::uint8_t>> {};

}  // namespace Corvane::Communication::Frame
