/*
 * Converts LinkType values to and from their names and streams them, all through one table.
 */
#include "flumen/api/LinkType.h"

#include <ostream>

#include "flumen/api/EnumConversion.h"

namespace API {
namespace {
// Both conversions and the stream operator read this table, so a new enumerator needs a row here.
constexpr Detail::EnumText<LinkType> kTexts[] = {
    {LinkType::Ethernet, "Ethernet"},
    {LinkType::USB, "USB"},
};
}  // namespace

std::string ConvertLinkTypeToString(LinkType type) { return Detail::EnumToText<LinkType>(kTexts, type); }

// Builds the whole text first, so an unknown value throws before anything reaches the stream.
std::ostream& operator<<(std::ostream& os, LinkType type) { return os << ConvertLinkTypeToString(type); }

LinkType ParseLinkType(std::string text) { return Detail::EnumFromTextIgnoringCase<LinkType>(kTexts, text, "LinkType: "); }

}  // namespace API
