// The transmit tag of a frame: the server writes it into every copy of the
// frame it sends. It has no server object of its own; its commands go to the
// frame and name the tag type. A new tag is switched off on the server.
#pragma once

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FrameTag.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

class Frame;
class FrameMobile;

class FrameTagTx : public FrameTag, public proxy::Proxiable<FrameTagTx> {
public:
    // Only the frame makes its two tags.
    FrameTagTx(Frame& frame, FrameTagType type);
    // The time-stamp tag of a frame of a wireless endpoint.
    FrameTagTx(FrameMobile& frame, FrameTagType type);
    ~FrameTagTx() override;

    // Sends "Frame.EnableTag" with false, then registers "Enabled".
    bool Initialize() override;
    bool Finalize() override;

    // Sends every time; the flag follows only what the server accepted.
    void Enable(bool enable);
    bool IsEnabled() const { return enabled_.Get(); }

    // Asks the server on every call ("Frame.GetTagPosition").
    frame_position_type PositionGet() override;
    void PositionSet(frame_position_type position) override;
    // The server places the tag; PositionGet then tells where.
    void PositionAutomaticSet();

    packet::TagFormat GetFormat() override;
    packet::TagMetrics GetMetrics() override;

private:
    // The frame whose id and connection the tag's commands use.
    const Corvane::RPC::AbstractClientObject& frame_;
    Detail::KeptSetting<bool> enabled_{false};
};

}  // namespace API
