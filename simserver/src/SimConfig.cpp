#include "SimConfig.h"

namespace Flumen::Sim {

using Corvane::RPC::RemoteId;

SimConfig SimConfig::Default() {
    SimConfig config;
    config.serverId = RemoteId("simserver");

    PhysicalInterfaceConfig trunk;
    trunk.id = RemoteId("trunk-1");
    trunk.type = "trunk";
    trunk.macAddress = "02:00:00:00:01:00";
    trunk.vendorName = "Flumen";
    trunk.productName = "Simulated switch";
    for (int i = 1; i <= 4; ++i) {
        trunk.interfaces.push_back({RemoteId("trunk-1-" + std::to_string(i)), 1000000000, 1});
    }
    config.physicalInterfaces.push_back(trunk);

    for (int i = 1; i <= 2; ++i) {
        PhysicalInterfaceConfig plain;
        plain.id = RemoteId("nontrunk-" + std::to_string(i));
        plain.type = "nontrunk";
        plain.macAddress = "02:00:00:00:02:0" + std::to_string(i);
        plain.vendorName = "Flumen";
        plain.productName = "Simulated NIC";
        plain.interfaces.push_back({RemoteId("nontrunk-" + std::to_string(i) + "-1"), 10000000000, 0});
        config.physicalInterfaces.push_back(plain);
    }
    return config;
}

const TestInterfaceConfig* SimConfig::findTestInterface(const RemoteId& id) const {
    for (const auto& physical : physicalInterfaces)
        for (const auto& interface : physical.interfaces)
            if (interface.id == id) return &interface;
    return nullptr;
}

}  // namespace Flumen::Sim
