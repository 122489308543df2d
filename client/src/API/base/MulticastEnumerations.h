// The enumerations of multicast membership: IGMP and MLD versions and the
// source filter mode, with their texts. Their numbers are those the server
// uses.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace API {

enum IGMPVersion : std::uint8_t { IGMPv1 = 1, IGMPv2 = 2, IGMPv3 = 3 };
enum MLDVersion : std::uint8_t { MLDv1 = 1, MLDv2 = 2 };
enum MulticastSourceFilter : std::uint8_t { Exclude = 0, Include = 1 };

// "1", "2", "3" exactly; ParseEnumException "Not a valid IGMP version: <text>" otherwise.
IGMPVersion ParseIGMPVersion(const std::string& text);
// InvalidEnumException for a value outside the three.
std::string IGMPVersionToString(IGMPVersion version);
std::ostream& operator<<(std::ostream& os, IGMPVersion version);

// "1", "2" exactly; ParseEnumException "Not a valid MLD version: <text>" otherwise.
MLDVersion ParseMLDVersion(const std::string& text);
std::string MLDVersionToString(MLDVersion version);
std::ostream& operator<<(std::ostream& os, MLDVersion version);

// "exclude", "include" exactly; ParseEnumException "Not a valid multicast filter: <text>" otherwise.
MulticastSourceFilter ParseMulticastFilter(const std::string& text);
std::string MulticastFilterToString(MulticastSourceFilter filter);
std::ostream& operator<<(std::ostream& os, MulticastSourceFilter filter);

namespace Detail {
// The filter as the wire's number; ParseEnumException with the value for any
// other than Exclude and Include.
std::int32_t CheckedFilter(MulticastSourceFilter filter);
}  // namespace Detail

}  // namespace API
