// The commands that vary the size of a frame as it is sent, and the counts of
// the sizes sent. Each carries the frame's id first; sizes are bytes.
#pragma once

#include <cstdint>

#include "flumen/rpc/Commands.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Frame {

// (minimum, maximum, step, iteration): the size grows by step bytes after
// every `iteration` frames and starts again at the minimum past the maximum.
struct SetGrowingSizeModifier
    : RPC::Command<void, RPC::RemoteId, std::int64_t, std::int64_t, std::int64_t, std::int64_t> {};
// (minimum, maximum): each frame takes a random size between them.
struct SetRandomSizeModifier : RPC::Command<void, RPC::RemoteId, std::int64_t, std::int64_t> {};

struct GetFrameSizeModifierResult : RPC::Command<FrameSizeModifierResult, RPC::RemoteId> {};

}  // namespace Corvane::Communication::Frame
