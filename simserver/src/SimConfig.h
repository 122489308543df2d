// What the stand-in server pretends to have: its identity and its physical
// interfaces, each with the test interfaces that ports are created on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RemoteId.h"

namespace Flumen::Sim {

struct TestInterfaceConfig {
    Corvane::RPC::RemoteId id;
    std::int64_t speedBitsPerSecond = 1000000000;
    std::int64_t switchId = 1;
};

struct PhysicalInterfaceConfig {
    Corvane::RPC::RemoteId id;
    std::string type;  // "trunk", "nontrunk" or "usb"
    std::string linkStatus = "Online";
    std::string macAddress;
    std::string vendorName;
    std::string productName;
    // A trunk has several; a non-trunk or USB interface has one.
    std::vector<TestInterfaceConfig> interfaces;
};

struct SimConfig {
    Corvane::RPC::RemoteId serverId;
    std::vector<PhysicalInterfaceConfig> physicalInterfaces;

    // One trunk with four test interfaces and two non-trunk interfaces.
    static SimConfig Default();

    // The test interface with this id, or null.
    const TestInterfaceConfig* findTestInterface(const Corvane::RPC::RemoteId& id) const;
};

}  // namespace Flumen::Sim
