/*
 * Maps the three tag enumerations to and from fixed texts, with one table for each enumeration
 * serving both directions. Text-to-value lookups ignore letter case, so "timestamp" gives
 * FrameTagType::TimeStamp. Each lookup passes a prefix that names the enumeration in its error.
 */
#include "flumen/api/FrameTagConversions.h"

#include "flumen/api/EnumConversion.h"

namespace API {

namespace {

constexpr Detail::EnumText<FrameTagType> kTagTypes[] = {
    {FrameTagType::TimeStamp, "TimeStamp"},
    {FrameTagType::SequenceNumber, "SequenceNumber"},
};
// The ten-nanosecond text spells the number as digits, so "timestamp-10nanoseconds" gives
// TenNanoseconds.
constexpr Detail::EnumText<TimeStampFormat> kTimeStampFormats[] = {
    {TimeStampFormat::Microseconds, "TimeStamp-Microseconds"},
    {TimeStampFormat::Microseconds_CRC, "TimeStamp-Microseconds_CRC"},
    {TimeStampFormat::TenNanoseconds, "TimeStamp-10Nanoseconds"},
};
// Both texts share the "SequenceNumber-0" stem. Matching is on the whole text, so the CRC variant
// needs its suffix.
constexpr Detail::EnumText<SequenceNumberFormat> kSequenceNumberFormats[] = {
    {SequenceNumberFormat::SequenceNumber_0, "SequenceNumber-0"},
    {SequenceNumberFormat::SequenceNumber_0_CRC, "SequenceNumber-0_CRC"},
};

}  // namespace

std::string ConvertFrameTagTypeToString(FrameTagType type) {
    return Detail::EnumToText<FrameTagType>(kTagTypes, type);
}
std::string ConvertTimeStampFormatToString(TimeStampFormat format) {
    return Detail::EnumToText<TimeStampFormat>(kTimeStampFormats, format);
}
std::string ConvertSequenceNumberFormatToString(SequenceNumberFormat format) {
    return Detail::EnumToText<SequenceNumberFormat>(kSequenceNumberFormats, format);
}

// The trailing text, such as "FrameTagType: ", leads the error raised when no entry matches.
FrameTagType ConvertFrameTagTypeFromString(const std::string& text) {
    return Detail::EnumFromTextIgnoringCase<FrameTagType>(kTagTypes, text, "FrameTagType: ");
}
TimeStampFormat ConvertTimeStampFormatFromString(const std::string& text) {
    return Detail::EnumFromTextIgnoringCase<TimeStampFormat>(kTimeStampFormats, text, "TimeStampFormat: ");
}
SequenceNumberFormat ConvertSequenceNumberFormatFromString(const std::string& text) {
    return Detail::EnumFromTextIgnoringCase<SequenceNumberFormat>(kSequenceNumberFormats, text,
                                                                  "SequenceNumberFormat: ");
}

}  // namespace API
