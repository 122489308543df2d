/*
 * Finds a test interface in the configuration by walking the physical interfaces and their test
 * interfaces in configuration order, and maps a physical interface type to the VLAN tag limit.
 */
#include "SimPortProfile.h"

namespace Flumen::Sim {

std::string PhysicalInterfaceTypeOf(const SimConfig& config, const Corvane::RPC::RemoteId& testInterface) {
    for (const auto& physical : config.physicalInterfaces)
        for (const auto& interface : physical.interfaces)
            if (interface.id == testInterface) return physical.type;
    return "";
}

std::int32_t VlanStackingOf(const std::string& physicalInterfaceType) {
    // Any type other than "usb" and "trunk", including the empty text of an unknown interface,
    // gets 4.
    if (physicalInterfaceType == "usb") return 0;
    // A trunk's own tag takes room from the user's.
    return physicalInterfaceType == "trunk" ? 2 : 4;
}

int TestInterfaceNumberOf(const SimConfig& config, const Corvane::RPC::RemoteId& testInterface) {
    int number = 0;
    for (const auto& physical : config.physicalInterfaces)
        for (const auto& interface : physical.interfaces) {
            // The count runs on across physical interfaces: with two of them holding 2 and 3 test
            // interfaces, the second one's first is number 3.
            ++number;
            if (interface.id == testInterface) return number;
        }
    return 0;
}

}  // namespace Flumen::Sim
