// A tag that frames carry for receive-side analysis (a time stamp or a
// sequence number): its type, its format and metrics, fetched on first request
// and kept, and its position in the frame. The transmit tag of a frame and the
// receive tag of an analyser say how each of these reaches the server.
#pragma once

#include <cstdint>
#include <memory>

#include "flumen/communication/PacketTagSupport.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/FrameTagConversions.h"

namespace API {

class FrameTagFormat;
class FrameTagMetrics;

class FrameTag : public AbstractObject {
public:
    // Bytes counted back from the end of the frame; the server's to judge.
    using frame_position_type = std::uint32_t;

    ~FrameTag() override;

    // Registers "Type" and "Position" (the position is asked anew on every print).
    bool Initialize() override;
    // Drops the metrics, then the format.
    bool Finalize() override;

    FrameTagType TypeGet() const { return type_; }

    // Made from the server's answer on first request and kept until dropped;
    // a failed request keeps nothing.
    FrameTagFormat* FormatGet();
    std::string FormatStringGet();
    FrameTagMetrics* MetricsGet();
    // Drop the kept object (an earlier reference to it dies); sends nothing.
    void FormatDestroy();
    void MetricsDestroy();

    virtual frame_position_type PositionGet() = 0;
    virtual void PositionSet(frame_position_type position) = 0;
    virtual packet::TagFormat GetFormat() = 0;
    virtual packet::TagMetrics GetMetrics() = 0;

protected:
    FrameTag(AbstractObject& parent, const std::string& metaDataName, FrameTagType type);

    // The wire's tag type; a type without a name raises InvalidEnumException.
    std::int32_t WireType() const;

private:
    struct Children;
    const FrameTagType type_;
    std::unique_ptr<Children> children_;
};

}  // namespace API
