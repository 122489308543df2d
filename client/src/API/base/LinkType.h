// The kind of a link.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

enum class LinkType : std::int32_t { Ethernet = 0, USB = 1 };

// "Ethernet", "USB"; another value throws InvalidEnumException<LinkType>.
std::string ConvertLinkTypeToString(LinkType type);
// Writes nothing for a value without text (it throws first).
std::ostream& operator<<(std::ostream& os, LinkType type);
// Ignores letter case; no match throws ParseEnumException ("LinkType: <text>").
LinkType ParseLinkType(std::string text);

}  // namespace API
