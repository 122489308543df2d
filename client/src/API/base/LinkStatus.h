// The link state of a physical interface of a test server.
#pragma once

#include <cstdint>
#include <string>

namespace API {

enum class LinkStatus : std::int32_t { Offline = 0, Online = 1, Unplugged = 2, Unknown = 3 };

// "Offline", "Online", "Unplugged", "Unknown"; another value throws
// InvalidEnumException<LinkStatus>.
std::string ConvertLinkStatusToString(LinkStatus status);
// Ignores letter case; no match throws ParseEnumException ("LinkStatus: <text>").
LinkStatus ParseLinkStatus(std::string text);

}  // namespace API
