/*
 * Sends each tag operation as a frame command that carries the tag's wire type, through frame_.
 * Only the enabled flag is kept locally; position, format and metrics are asked of the server on
 * each call.
 */
#include "flumen/api/FrameTagTx.h"

#include "flumen/communication/FrameTagCommands.h"
#include "flumen/api/Frame.h"
#include "flumen/api/FrameMobile.h"

namespace API {

namespace CF = Corvane::Communication::Frame;

FrameTagTx::FrameTagTx(Frame& frame, FrameTagType type) : FrameTag(frame, "FrameTagTx", type), frame_(frame) {}

FrameTagTx::FrameTagTx(FrameMobile& frame, FrameTagType type) : FrameTag(frame, "FrameTagTx", type), frame_(frame) {}

FrameTagTx::~FrameTagTx() = default;

bool FrameTagTx::Initialize() {
    // The tag is switched off on the server before the flag is kept as false, so the kept flag
    // starts out matching the server.
    frame_.send<CF::EnableTag>(WireType(), false);
    enabled_.Keep(false);
    RegisterAttributeImpl("Enabled", [this] { return std::string(enabled_.Get() ? "1" : "0"); });
    return FrameTag::Initialize();
}

bool FrameTagTx::Finalize() { return FrameTag::Finalize(); }

void FrameTagTx::Enable(bool enable) {
    // The flag is handed to SendChanging and kept only after the send returns, so a send that
    // throws leaves the old value.
    Detail::SendChanging([&] { frame_.send<CF::EnableTag>(WireType(), enable); }, enabled_);
    enabled_.Keep(enable);
}

FrameTag::frame_position_type FrameTagTx::PositionGet() {
    // The server's integer reply is cast to the unsigned position type.
    return static_cast<frame_position_type>(frame_.send<CF::GetTagPosition>(WireType()));
}

void FrameTagTx::PositionSet(frame_position_type position) {
    frame_.send<CF::SetTagPosition>(WireType(), static_cast<std::int32_t>(position));
}

void FrameTagTx::PositionAutomaticSet() { frame_.send<CF::SetAutomaticTagPosition>(WireType()); }

packet::TagFormat FrameTagTx::GetFormat() { return frame_.send<CF::GetTagFormat>(WireType()); }

packet::TagMetrics FrameTagTx::GetMetrics() { return frame_.send<CF::GetTagMetrics>(WireType()); }

}  // namespace API
