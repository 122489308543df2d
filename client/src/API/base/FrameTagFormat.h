// Which format a frame tag uses: its type and its format code, as a server
// reported it. Immutable; a frame tag makes one and owns it.
#pragma once

#include <string>

#include "flumen/communication/PacketTagSupport.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/FrameTagConversions.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameTagFormat : public AbstractObject, public proxy::Proxiable<FrameTagFormat> {
public:
    FrameTagFormat(AbstractObject* parent, const packet::TagFormat& format);
    ~FrameTagFormat() override;

    // Registers "Type" and "Format".
    bool Initialize() override;
    bool Finalize() override;

    // A type other than time stamp or sequence number raises InvalidEnumException.
    FrameTagType TypeGet() const;
    // BadCastException when the format is of the other type;
    // InvalidEnumException for a code without a name.
    TimeStampFormat TimeStampFormatGet() const;
    SequenceNumberFormat SequenceNumberFormatGet() const;
    // The format's text, such as "TimeStamp-10Nanoseconds".
    std::string FormatStringGet() const;

    packet::TagFormat GetPacketTagFormat() const { return format_; }

private:
    const packet::TagFormat format_;
};

}  // namespace API
