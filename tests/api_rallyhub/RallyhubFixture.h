// A root of its own and a scripted Rallyhub that knows two devices ("dev-a",
// "dev-b"), creates endpoint objects with ids from 100 upwards and reports one
// Wi-Fi interface per endpoint, for the tests of the Rallyhub connection, its
// endpoints and their device information.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/Rallyhub.h"
#include "flumen/api/WirelessEndpoint.h"
#include "flumen/communication/NetworkInfoTypes.h"
#include "LogCapture.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"
#include "ScriptedServer.h"

namespace ApiRallyhubTest {

namespace MD = Corvane::Communication::MobileDevice;
using Corvane::RPC::Pack;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Corvane::Testing::ScriptedServer;

// The arguments of a request as values.
template <class... T>
std::tuple<T...> Arguments(const RecursiveAttribute& tree) {
    std::tuple<T...> values;
    Corvane::RPC::Detail::UnpackTuple(tree, values);
    return values;
}

inline std::int64_t FirstId(const RecursiveAttribute& arguments) {
    return std::get<0>(Arguments<RemoteId>(arguments)).asInt64();
}

// The requests a server received, without the command-list request.
inline std::vector<std::string> Requests(const ScriptedServer& server) {
    std::vector<std::string> names = server.callNames();
    std::erase(names, "RPC.Server.GetCommands");
    return names;
}

// Waits (at most five seconds) until the server has received `count`
// requests of the command: for what the client sends without waiting.
inline bool WaitForRequests(const ScriptedServer& server, const std::string& command, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.argumentsOf(command).size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline MD::WifiLink Link(std::int64_t id, std::int64_t band = 5000, std::int64_t state = 3) {
    using Int = MD::WifiLink::IntTypes;
    using Text = MD::WifiLink::StringTypes;
    MD::WifiLink link;
    link.linkId = id;
    link.intProperties = {{Int::Rssi, -50 - id},  {Int::TxLinkSpeed, 600}, {Int::RxLinkSpeed, 500},
                          {Int::Channel, 36},      {Int::Frequency, 5180},  {Int::Band, band},
                          {Int::State, state}};
    link.stringProperties = {{Text::StaMac, "sta-" + std::to_string(id)}, {Text::ApMac, "ap-" + std::to_string(id)}};
    return link;
}

inline MD::InterfaceExt WiFi(const std::string& name, const std::string& ssid, const std::string& bssid,
                             std::vector<MD::WifiLink> links = {}) {
    using Text = MD::InterfaceExt::StringTypes;
    MD::InterfaceExt interface;
    interface.type = MD::InterfaceType::WiFi;
    interface.name = name;
    interface.displayName = name + " display";
    interface.mac = "mac-" + name;
    interface.ipv6Global = {name + "::1"};
    interface.stringProperties = {{Text::WifiSsid, ssid}, {Text::WifiBssid, bssid}};
    interface.links = std::move(links);
    return interface;
}

// Naming no network, as a wired interface reports it.
inline MD::InterfaceExt Wired(const std::string& name) {
    using Text = MD::InterfaceExt::StringTypes;
    MD::InterfaceExt interface;
    interface.type = MD::InterfaceType::Ethernet;
    interface.name = name;
    interface.ipv6Global = {name + "::1"};
    interface.stringProperties = {{Text::WifiSsid, ""}, {Text::WifiBssid, "00:00:00:00:00:00"}};
    return interface;
}

// What the scripted Rallyhub answers; tests change it between calls.
struct RallyhubScript {
    std::mutex mutex;
    std::int64_t nextId = 100;
    std::map<std::int64_t, std::string> devices;  // endpoint id -> device identifier
    std::vector<MD::InterfaceExt> interfaces{WiFi("wlan0", "lab", "bssid-1", {Link(1)})};

    std::int64_t Create(const std::string& device) {
        std::lock_guard lock(mutex);
        devices[nextId] = device;
        return nextId++;
    }
    std::string DeviceOf(std::int64_t id) {
        std::lock_guard lock(mutex);
        return devices.at(id);
    }
    MD::NetworkInfoExt Network() {
        std::lock_guard lock(mutex);
        MD::NetworkInfoExt info;
        info.interfaces = interfaces;
        return info;
    }
    void SetInterfaces(std::vector<MD::InterfaceExt> replacement) {
        std::lock_guard lock(mutex);
        interfaces = std::move(replacement);
    }
};

// Registers the endpoint commands an endpoint needs to be created and
// destroyed: create, identifier, destroy and the extended network information.
inline void ServeEndpoints(ScriptedServer& server, const std::shared_ptr<RallyhubScript>& script) {
    server.on("MobileDevice.Create", [script](const RecursiveAttribute& arguments) {
        return Pack(RemoteId(script->Create(std::get<0>(Arguments<std::string, std::string>(arguments)))));
    });
    server.on("MobileDevice.DeviceIdGet",
              [script](const RecursiveAttribute& arguments) { return Pack(script->DeviceOf(FirstId(arguments))); });
    server.reply("MobileDevice.Destroy", Pack());
    server.on("MobileDevice.NetworkInfoExtendGet",
              [script](const RecursiveAttribute&) { return Pack(script->Network()); });
}

class RallyhubTest : public ::testing::Test {
protected:
    RallyhubTest() { ServeEndpoints(server, script); }

    // Connects with a time-out of 5 s; commands must be registered before.
    API::Rallyhub* Connect() { return root->RallyhubAdd(server.host(), server.port(), 5000000000LL); }
    // An endpoint made with DeviceGet, and the requests cleared.
    API::WirelessEndpoint* Endpoint(API::Rallyhub* hub, const std::string& device = "dev-a") {
        API::WirelessEndpoint* endpoint = hub->DeviceGet(device);
        server.clearCalls();
        return endpoint;
    }

    // First: it must outlive every thread that may log.
    Corvane::Testing::LogCapture log{Corvane::Logging::TRACE};
    std::shared_ptr<RallyhubScript> script = std::make_shared<RallyhubScript>();
    ScriptedServer server;
    // Declared last: its Rallyhubs are finalised while the scripted server still runs.
    API::ChildObject<API::Flumen> root{new API::Flumen()};
};

}  // namespace ApiRallyhubTest
