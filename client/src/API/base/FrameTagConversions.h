// The kinds of frame tags and their formats, with their fixed texts. The
// numbers are those of the wire (packet::TagType, packet::TagFormat).
#pragma once

#include <cstdint>
#include <string>

namespace API {

enum class FrameTagType : std::int32_t { TimeStamp = 0, SequenceNumber = 1 };
enum class TimeStampFormat : std::int32_t { Microseconds = 0, Microseconds_CRC = 1, TenNanoseconds = 2 };
enum class SequenceNumberFormat : std::int32_t { SequenceNumber_0 = 0, SequenceNumber_0_CRC = 1 };

// Value to text: a value without a text raises InvalidEnumException.
std::string ConvertFrameTagTypeToString(FrameTagType type);
std::string ConvertTimeStampFormatToString(TimeStampFormat format);
std::string ConvertSequenceNumberFormatToString(SequenceNumberFormat format);

// Text to value, ignoring letter case and nothing else: no match raises
// ParseEnumException naming the enumeration and the text as given.
FrameTagType ConvertFrameTagTypeFromString(const std::string& text);
TimeStampFormat ConvertTimeStampFormatFromString(const std::string& text);
SequenceNumberFormat ConvertSequenceNumberFormatFromString(const std::string& text);

}  // namespace API
