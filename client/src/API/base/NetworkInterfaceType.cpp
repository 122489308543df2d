/*
 * Gives texts for the interface-type, Wi-Fi band and link-state enums, and maps the agent's
 * numeric codes onto those enums. Each text function switches over the named values and falls
 * through to a shared fallback for anything else.
 */
#include "flumen/api/NetworkInterfaceType.h"

namespace API {

std::string NetworkInterfaceTypeToString(NetworkInterfaceType type) {
    switch (type) {
        case NetworkInterfaceType::Unknown:
            return "Unknown";
        case NetworkInterfaceType::Loopback:
            return "Loopback";
        case NetworkInterfaceType::Ethernet:
            return "Ethernet";
        case NetworkInterfaceType::WiFi:
            return "WiFi";
    }
    // Reached only for a value outside the named enumerators, such as one cast from a stray
    // integer. It is lowercase, so it can be told apart from Unknown's own text.
    return "unknown";
}

std::ostream& operator<<(std::ostream& out, NetworkInterfaceType type) {
    return out << NetworkInterfaceTypeToString(type);
}

std::ostream& operator<<(std::ostream& out, WiFiBand band) {
    switch (band) {
        case WiFiBand::Band_2_4_GHz:
            return out << "2.4 GHz";
        case WiFiBand::Band_5_GHz:
            return out << "5 GHz";
        case WiFiBand::Band_6_GHz:
            return out << "6 GHz";
        case WiFiBand::Band_60_GHz:
            return out << "60 GHz";
        case WiFiBand::Unknown:
            // Unknown shares the fallback with unnamed values, so both print "Unknown".
            break;
    }
    return out << "Unknown";
}

std::ostream& operator<<(std::ostream& out, WiFiLinkState state) {
    switch (state) {
        case WiFiLinkState::Invalid:
            return out << "Invalid";
        case WiFiLinkState::Unassociated:
            return out << "Unassociated";
        case WiFiLinkState::Idle:
            return out << "Idle";
        case WiFiLinkState::Active:
            return out << "Active";
        case WiFiLinkState::Unknown:
            break;
    }
    return out << "Unknown";
}

namespace Detail {

NetworkInterfaceType ConvertInterfaceTypeCode(std::int32_t code) {
    switch (code) {
        // Only these three exact codes map to a known type; for example 101 gives Unknown.
        case 100:
            return NetworkInterfaceType::Loopback;
        case 200:
            return NetworkInterfaceType::Ethernet;
        case 300:
            return NetworkInterfaceType::WiFi;
        default:
            return NetworkInterfaceType::Unknown;
    }
}

WiFiBand ConvertBandCode(std::int64_t code) {
    switch (code) {
        case 2400:
            return WiFiBand::Band_2_4_GHz;
        case 5000:
            return WiFiBand::Band_5_GHz;
        case 6000:
            return WiFiBand::Band_6_GHz;
        // Exact match only, so a code such as 2412 gives Unknown rather than the 2.4 GHz band.
        case 60000:
            return WiFiBand::Band_60_GHz;
        default:
            return WiFiBand::Unknown;
    }
}

WiFiLinkState ConvertLinkStateCode(std::int64_t code) {
    if (code < 0 || code > 3) return WiFiLinkState::Unknown;
    // Relies on the enum being numbered one past the wire code. For example, 0 gives 1 (Invalid)
    // and 2 gives 3 (Idle), while -1 and 4 are caught above as Unknown.
    return static_cast<WiFiLinkState>(code + 1);
}

}  // namespace Detail

}  // namespace API
