// How many bytes a frame tag takes in a frame and the alignment it needs, as a
// server reported them. Immutable; a frame tag makes one and owns it.
#pragma once

#include <cstdint>

#include "flumen/communication/PacketTagSupport.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameTag;

class FrameTagMetrics : public AbstractObject, public proxy::Proxiable<FrameTagMetrics> {
public:
    FrameTagMetrics(FrameTag* tag, const packet::TagMetrics& metrics);
    ~FrameTagMetrics() override;

    // Registers "Length" and "Alignment".
    bool Initialize() override;
    bool Finalize() override;

    std::uint32_t LengthGet() const { return metrics_.length; }
    std::uint32_t AlignmentGet() const { return metrics_.alignment; }
    FrameTag* FrameTagGet() { return tag_; }
    const FrameTag* FrameTagGet() const { return tag_; }

    packet::TagMetrics GetPacketTagMetrics() const { return metrics_; }

private:
    FrameTag* const tag_;
    const packet::TagMetrics metrics_;
};

}  // namespace API
