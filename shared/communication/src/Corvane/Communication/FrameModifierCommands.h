// The commands of a frame's field modifier: a server object of its own that
// rewrites one numeric field of the frame (offset and length in bytes) as the
// frame is sent. The add commands address the frame and answer the
// modifier's id; every other command carries the modifier's id first.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::FrameModifier {

struct DestroyFieldModifier : RPC::Command<void, RPC::RemoteId> {};
struct AddIncrementalFieldModifier : RPC::Creation<DestroyFieldModifier, RPC::RemoteId> {};
struct AddRandomFieldModifier : RPC::Creation<DestroyFieldModifier, RPC::RemoteId> {};

struct GetFieldModifierOffset : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetFieldModifierOffset : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct GetFieldModifierLength : RPC::Command<std::int32_t, RPC::RemoteId> {};
struct SetFieldModifierLength : RPC::Command<void, RPC::RemoteId, std::int32_t> {};
struct GetFieldModifierInitialValue : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetFieldModifierInitialValue : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetFieldModifierMinimumValue : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetFieldModifierMinimumValue : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetFieldModifierMaximumValue : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetFieldModifierMaximumValue : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetFieldModifierValueStep : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetFieldModifierValueStep : RPC::Command<void, RPC::RemoteId, std::int64_t> {};

}  // namespace Corvane::Communication::FrameModifier
