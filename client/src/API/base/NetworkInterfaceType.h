// The kinds of a wireless endpoint's network interfaces, and the band and
// state of a Wi-Fi link, with their texts and wire codes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace API {

enum class NetworkInterfaceType : std::int32_t { Unknown = 0, Loopback = 1, Ethernet = 2, WiFi = 3 };
enum class WiFiBand : std::int32_t { Unknown = 0, Band_2_4_GHz = 1, Band_5_GHz = 2, Band_6_GHz = 3, Band_60_GHz = 4 };
enum class WiFiLinkState : std::int32_t { Unknown = 0, Invalid = 1, Unassociated = 2, Idle = 3, Active = 4 };

// "Unknown", "Loopback", "Ethernet", "WiFi"; any other value "unknown".
std::string NetworkInterfaceTypeToString(NetworkInterfaceType type);
std::ostream& operator<<(std::ostream& out, NetworkInterfaceType type);
// "2.4 GHz" ... "60 GHz"; "Unknown" for Unknown and any other value.
std::ostream& operator<<(std::ostream& out, WiFiBand band);
// "Invalid" ... "Active"; "Unknown" for Unknown and any other value.
std::ostream& operator<<(std::ostream& out, WiFiLinkState state);

namespace Detail {
// 100 loopback, 200 Ethernet, 300 Wi-Fi; any other code Unknown.
NetworkInterfaceType ConvertInterfaceTypeCode(std::int32_t code);
// The band code in MHz (2400, 5000, 6000, 60000 exactly); any other Unknown.
WiFiBand ConvertBandCode(std::int64_t code);
// 0..3 give Invalid..Active; any other code Unknown.
WiFiLinkState ConvertLinkStateCode(std::int64_t code);
}  // namespace Detail

}  // namespace API
