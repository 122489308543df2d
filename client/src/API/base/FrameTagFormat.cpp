/*
 * Reads a format reported by the server: a wire type and a numeric code, checked only when asked
 * for. TypeGet, TimeStampFormatGet and SequenceNumberFormatGet each check the stored values before
 * casting. FormatStringGet picks the getter by the wire type and turns its result into text.
 */
#include "flumen/api/FrameTagFormat.h"

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"

namespace API {

namespace {
using WireTimeStamp = packet::TagFormat::TimeStampFormat;
using WireSequenceNumber = packet::TagFormat::SequenceNumberFormat;
// How many codes each enumeration names, counting from 0. A code is valid when 0 <= code < count.
constexpr std::int32_t kTimeStampFormats = 3;
constexpr std::int32_t kSequenceNumberFormats = 2;
}  // namespace

FrameTagFormat::FrameTagFormat(AbstractObject* parent, const packet::TagFormat& format)
    : AbstractObject(parent, "FrameTagFormat"), format_(format) {}

FrameTagFormat::~FrameTagFormat() = default;

bool FrameTagFormat::Initialize() {
    RegisterAttributeImpl("Type", [this] { return ConvertFrameTagTypeToString(TypeGet()); });
    RegisterAttribute("Format", &FrameTagFormat::FormatStringGet);
    return AbstractObject::Initialize();
}

bool FrameTagFormat::Finalize() { return AbstractObject::Finalize(); }

FrameTagType FrameTagFormat::TypeGet() const {
    // The wire type is checked before the cast, so no unnamed FrameTagType value is returned.
    if (!packet::TagFormat::IsKnownType(format_.type)) throw InvalidEnumerator(format_.type);
    return static_cast<FrameTagType>(format_.type);
}

TimeStampFormat FrameTagFormat::TimeStampFormatGet() const {
    if (format_.type != packet::TagType::TimeStamp)
        throw PrivateExceptions::BadCastException("FlumenPacketTagFormat::TimeStampFormat");
    // Example: a time-stamp format with code 3 fails this check, since only 0, 1 and 2 are named.
    if (format_.format < 0 || format_.format >= kTimeStampFormats)
        throw InvalidEnumerator(static_cast<WireTimeStamp>(format_.format));
    return static_cast<TimeStampFormat>(format_.format);
}

SequenceNumberFormat FrameTagFormat::SequenceNumberFormatGet() const {
    if (format_.type != packet::TagType::SequenceNumber)
        throw PrivateExceptions::BadCastException("FlumenPacketTagFormat::SequenceNumberFormat");
    if (format_.format < 0 || format_.format >= kSequenceNumberFormats)
        throw InvalidEnumerator(static_cast<WireSequenceNumber>(format_.format));
    return static_cast<SequenceNumberFormat>(format_.format);
}

std::string FrameTagFormat::FormatStringGet() const {
    switch (format_.type) {
    case packet::TagType::SequenceNumber:
        return ConvertSequenceNumberFormatToString(SequenceNumberFormatGet());
    case packet::TagType::TimeStamp:
        return ConvertTimeStampFormatToString(TimeStampFormatGet());
    }
    // Reached for a wire type that neither case names.
    throw PrivateExceptions::BadCastException("FlumenPacketTagFormat::PacketTagFormat");
}

}  // namespace API
