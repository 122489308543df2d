// What the stand-in server pretends to have: its identity, its physical
// interfaces (each with the test interfaces that ports are created on), the
// other users of the shared server, and how it describes itself.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flumen/rpc/RemoteId.h"

namespace Flumen::Sim {

// What the stand-in plays: a test server, or a Rallyhub with its devices.
// "Sim." controls serve both.
enum class SimRole { TestServer, Rallyhub };

constexpr unsigned RoleMask(SimRole role) { return 1U << static_cast<unsigned>(role); }
constexpr unsigned kAllRoles = RoleMask(SimRole::TestServer) | RoleMask(SimRole::Rallyhub);

struct TestInterfaceConfig {
    Corvane::RPC::RemoteId id;
    std::int64_t speedBitsPerSecond = 1000000000;
    std::int64_t switchId = 1;
    // The largest maximum frame size (MDL) a port on it accepts.
    std::int32_t maximumMdl = 9018;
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

// The answers of the service-description commands.
struct ServiceConfig {
    std::string serviceType = "FlumenServer";
    std::string series = "Simulated 2000";
    std::string version = "2.24.0";
    std::string machineId = "sim-machine-0001";
    std::string serviceId = "sim-service-0001";
};

struct SimConfig {
    SimRole role = SimRole::TestServer;
    Corvane::RPC::RemoteId serverId;
    std::vector<PhysicalInterfaceConfig> physicalInterfaces;
    ServiceConfig service;
    // Client connections of other programs, per test interface id: the server
    // reports them besides the creators of the ports it holds.
    std::map<Corvane::RPC::RemoteId, std::vector<std::string>> otherUsers;

    // Two trunks (four and two test interfaces), two non-trunk interfaces and
    // one USB interface, listed as trunk-1, nontrunk-1, nontrunk-2, trunk-2,
    // usb-1; two other users on trunk-1-2 and one on nontrunk-2.
    static SimConfig Default();

    // The test interface with this id, or null.
    const TestInterfaceConfig* findTestInterface(const Corvane::RPC::RemoteId& id) const;
};

}  // namespace Flumen::Sim
