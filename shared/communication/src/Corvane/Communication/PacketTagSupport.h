// The format and the size of the tags that frames carry for receive-side
// analysis (time stamps, sequence numbers). Sent and received.
//
// Wire form: TagFormat is LIST [INT32 type, INT32 format]; TagMetrics is
// LIST [INT32 length, INT32 alignment]. Both need both elements.
#pragma once

#include <cstdint>

#include "flumen/rpc/Pack.h"

namespace packet {

enum class TagType : std::int32_t { TimeStamp = 0, SequenceNumber = 1 };

struct TagFormat {
    enum class TimeStampFormat : std::int32_t { Microseconds = 0, Microseconds_CRC = 1, TenNanoseconds = 2 };
    enum class SequenceNumberFormat : std::int32_t { SequenceNumber_0 = 0, SequenceNumber_0_CRC = 1 };

    TagType type = TagType::TimeStamp;
    // A TimeStampFormat for a time stamp tag, a SequenceNumberFormat for a
    // sequence number tag.
    std::int32_t format = 0;

    TagFormat() = default;
    explicit TagFormat(TimeStampFormat f) : type(TagType::TimeStamp), format(static_cast<std::int32_t>(f)) {}
    explicit TagFormat(SequenceNumberFormat f)
        : type(TagType::SequenceNumber), format(static_cast<std::int32_t>(f)) {}
    TagFormat(TagType type, std::int32_t format) : type(type), format(format) {}

    static bool IsKnownType(TagType type) { return type == TagType::TimeStamp || type == TagType::SequenceNumber; }

    // Equal when the type is a known one and both fields match.
    friend bool operator==(const TagFormat& a, const TagFormat& b) {
        return IsKnownType(a.type) && a.type == b.type && a.format == b.format;
    }
};

struct TagMetrics {
    std::uint32_t length = 0;  // bytes
    std::uint32_t alignment = 0;  // bytes

    friend bool operator==(const TagMetrics&, const TagMetrics&) = default;
};

// A type other than time stamp or sequence number throws std::logic_error
// "Invalid tag format" and packs nothing.
Corvane::RPC::RecursiveAttribute Pack(const TagFormat& format);
// A type other than time stamp or sequence number leaves `format` unchanged.
void Unpack(const Corvane::RPC::RecursiveAttribute& tree, TagFormat& format);
Corvane::RPC::RecursiveAttribute Pack(const TagMetrics& metrics);
void Unpack(const Corvane::RPC::RecursiveAttribute& tree, TagMetrics& metrics);

}  // namespace packet

namespace Corvane::RPC {

template <>
struct Codec<packet::TagFormat> {
    static RecursiveAttribute pack(const packet::TagFormat& v) { return packet::Pack(v); }
    static void unpack(const RecursiveAttribute& t, packet::TagFormat& v) { packet::Unpack(t, v); }
};

template <>
struct Codec<packet::TagMetrics> {
    static RecursiveAttribute pack(const packet::TagMetrics& v) { return packet::Pack(v); }
    static void unpack(const RecursiveAttribute& t, packet::TagMetrics& v) { packet::Unpack(t, v); }
};

}  // namespace Corvane::RPC
