/*
 * Converts tag formats and metrics to and from a list of two single-INT32 lists. An unknown tag
 * type throws when packing and leaves the target unchanged when unpacking.
 */
#include "flumen/communication/PacketTagSupport.h"

#include <stdexcept>

#include "flumen/communication/FixedRecord.h"

namespace packet {

using Corvane::RPC::RecursiveAttribute;
namespace Detail = Corvane::Communication::Detail;

RecursiveAttribute Pack(const TagFormat& format) {
    // Only the type is checked, before anything is built.
    if (!TagFormat::IsKnownType(format.type)) throw std::logic_error("Invalid tag format");
    return RecursiveAttribute(RecursiveAttribute::Children{
        RecursiveAttribute(RecursiveAttribute::Int32List{static_cast<std::int32_t>(format.type)}),
        RecursiveAttribute(RecursiveAttribute::Int32List{format.format})});
}

void Unpack(const RecursiveAttribute& tree, TagFormat& format) {
    const auto& fields = Detail::RequireFields(tree, 2, "TagFormat");
    // Both elements are read before the type check. For example, [1, 0] becomes a sequence-number
    // tag with format 0, while [7, 0] returns early.
    const auto type = static_cast<TagType>(fields[0].get_by_index<std::int32_t>(0));
    const std::int32_t code = fields[1].get_by_index<std::int32_t>(0);
    if (!TagFormat::IsKnownType(type)) return;
    format = TagFormat(type, code);
}

RecursiveAttribute Pack(const TagMetrics& metrics) {
    return RecursiveAttribute(RecursiveAttribute::Children{
        RecursiveAttribute(RecursiveAttribute::Int32List{static_cast<std::int32_t>(metrics.length)}),
        RecursiveAttribute(RecursiveAttribute::Int32List{static_cast<std::int32_t>(metrics.alignment)})});
}

void Unpack(const RecursiveAttribute& tree, TagMetrics& metrics) {
    const auto& fields = Detail::RequireFields(tree, 2, "TagMetrics");
    // The values are filled into a local and assigned last, so if a read throws the caller's
    // metrics stay as they were.
    TagMetrics read;
    // An int32 of -1 on the wire comes back as a length of 4294967295.
    read.length = static_cast<std::uint32_t>(fields[0].get_by_index<std::int32_t>(0));
    read.alignment = static_cast<std::uint32_t>(fields[1].get_by_index<std::int32_t>(0));
    metrics = read;
}

}  // namespace packet
