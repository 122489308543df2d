/*
 * Builds the default simulated inventory and finds test interfaces in it. Trunk and Single each
 * fill one PhysicalInterfaceConfig, Default puts five of them in a fixed order and adds the other
 * users, and findTestInterface searches whatever list the config holds.
 */
#include "SimConfig.h"

namespace Flumen::Sim {

using Corvane::RPC::RemoteId;

namespace {

// Member ids are the trunk name plus a 1-based suffix: Trunk("trunk-1", ..., 4, 1) makes trunk-1-1
// to trunk-1-4, each at 1 Gbit/s on switch 1; a count of zero or less leaves the trunk without
// test interfaces.
PhysicalInterfaceConfig Trunk(const std::string& name, const std::string& mac, int members, std::int64_t switchId) {
    PhysicalInterfaceConfig trunk;
    trunk.id = RemoteId(name);
    trunk.type = "trunk";
    trunk.macAddress = mac;
    trunk.vendorName = "Flumen";
    trunk.productName = "Simulated switch";
    for (int i = 1; i <= members; ++i)
        trunk.interfaces.push_back({RemoteId(name + "-" + std::to_string(i)), 1000000000, switchId});
    return trunk;
}

PhysicalInterfaceConfig Single(const std::string& name, const std::string& type, const std::string& mac,
                               const std::string& product, std::int64_t speed) {
    PhysicalInterfaceConfig plain;
    plain.id = RemoteId(name);
    plain.type = type;
    plain.macAddress = mac;
    plain.vendorName = "Flumen";
    plain.productName = product;
    // The one test interface is the name plus "-1", on switch 0 rather than a given switch;
    // maximumMdl keeps its default of 9018 here, as for trunk members.
    plain.interfaces.push_back({RemoteId(name + "-1"), speed, 0});
    return plain;
}

}  // namespace

SimConfig SimConfig::Default() {
    SimConfig config;
    config.serverId = RemoteId("simserver");
    config.physicalInterfaces.push_back(Trunk("trunk-1", "02:00:00:00:01:00", 4, 1));
    config.physicalInterfaces.push_back(
        Single("nontrunk-1", "nontrunk", "02:00:00:00:02:01", "Simulated NIC", 10000000000));
    config.physicalInterfaces.push_back(
        Single("nontrunk-2", "nontrunk", "02:00:00:00:02:02", "Simulated NIC", 10000000000));
    config.physicalInterfaces.push_back(Trunk("trunk-2", "02:00:00:00:03:00", 2, 2));
    config.physicalInterfaces.push_back(Single("usb-1", "usb", "02:00:00:00:04:01", "Simulated USB adapter", 100000000));
    // back() is the USB interface just added, so it alone is Unplugged; the other four keep
    // "Online".
    config.physicalInterfaces.back().linkStatus = "Unplugged";

    // These keys must match member ids built above: trunk-1-2 is the second member of trunk-1, and
    // nontrunk-2-1 the only one of nontrunk-2.
    config.otherUsers[RemoteId("trunk-1-2")] = {"alice@lab-1", "bob@lab-2"};
    config.otherUsers[RemoteId("nontrunk-2-1")] = {"carol@lab-3"};
    return config;
}

// Scans every physical interface in order and returns the first match if ids repeat; the pointer
// refers into physicalInterfaces, so it stays valid only while those vectors are left unchanged.
const TestInterfaceConfig* SimConfig::findTestInterface(const RemoteId& id) const {
    for (const auto& physical : physicalInterfaces)
        for (const auto& interface : physical.interfaces)
            if (interface.id == id) return &interface;
    return nullptr;
}

}  // namespace Flumen::Sim
