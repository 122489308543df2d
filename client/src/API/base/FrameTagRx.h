// The receive tag of a tagged receiver: which tag the receiver looks for in
// the frames it receives. It keeps nothing of its own on the server side: every
// operation is one of the receiver's tag operations, and a change drops the
// format and metrics it kept, so the next read asks the receiver again; so
// does an interrupted change, which may have reached the receiver.
#pragma once

#include <string>

#include "flumen/api/FrameTag.h"
#include "flumen/api/Proxy.h"

namespace API {

class TaggedRx;

class FrameTagRx : public FrameTag, public proxy::Proxiable<FrameTagRx> {
public:
    // Only the receiver makes its tag, with its own tag type.
    FrameTagRx(TaggedRx& receiver, FrameTagType type);
    ~FrameTagRx() override;

    bool Initialize() override;
    bool Finalize() override;

    // BadCastException when the parent is no tagged receiver.
    TaggedRx* GetFlumenTaggedRx() const;

    frame_position_type PositionGet() override;
    void PositionSet(frame_position_type position) override;
    packet::TagFormat GetFormat() override;
    packet::TagMetrics GetMetrics() override;

    // Sends nothing when `format` is the current format object or equal to it;
    // a format of the other tag type raises InvalidArgumentException.
    void FormatSet(const FrameTagFormat& format);
    // Parses the text by the type of the receiver's current format; sends
    // every time.
    void FormatSetFromString(const std::string& text);
    void FormatDefaultSet();
    void SetFormat(const packet::TagFormat& format);
    void MetricsSet(const FrameTagMetrics& metrics);
    void MetricsDefaultSet();
    void PositionDefaultSet();
    // The format a text names, read by the type of the current format.
    packet::TagFormat GetFormatFromString(const std::string& text);

private:
    TaggedRx& Receiver() const;
};

}  // namespace API
