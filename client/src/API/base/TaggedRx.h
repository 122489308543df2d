// The base of receivers that read a tag the transmitter put into its frames
// (a time stamp or a sequence number). It owns the receiver's view of the tag,
// made on first use; the subclass's nine tag operations carry every read and
// change of the tag to its server object.
#pragma once

#include <memory>

#include "flumen/communication/PacketTagSupport.h"
#include "flumen/api/FrameTagConversions.h"
#include "flumen/api/Rx.h"

namespace API {

class FrameTagRx;
class FrameTagTx;

class TaggedRx : public Rx {
public:
    ~TaggedRx() override;

    bool Initialize() override = 0;
    // Releases the receive tag, then the rest.
    bool Finalize() override = 0;

    // Made on first call (sends nothing); the same object afterwards.
    FrameTagRx* FrameTagGet();
    // Copies a transmit tag's format, metrics and position into the receive
    // tag; a tag of the other type raises InvalidArgumentException and
    // changes nothing. Steps done stay done when a later one fails.
    void FrameTagSet(FrameTagTx& tag);
    // The server's defaults for format, metrics and position, in that order.
    void FrameTagDefaultSet();

    FrameTagType FrameTagTypeGet() const;

    virtual void SetTagFormat(const packet::TagFormat& format) = 0;
    virtual void SetTagMetrics(const packet::TagMetrics& metrics) = 0;
    virtual void SetTagPosition(std::uint32_t position) = 0;
    virtual void SetDefaultTagFormat() = 0;
    virtual void SetDefaultTagMetrics() = 0;
    virtual void SetDefaultTagPosition() = 0;
    virtual packet::TagFormat GetTagFormat() const = 0;
    virtual packet::TagMetrics GetTagMetrics() const = 0;
    virtual std::uint32_t GetTagPosition() const = 0;

protected:
    TaggedRx(AbstractObject& parent, const std::string& metaDataName, FrameTagType type);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
