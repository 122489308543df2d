// A root of its own and a scripted test server that reports a small set of
// physical interfaces, for the tests of the root, the server connection, the
// interfaces, the users, the service information and the ports.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/PhysicalInterface.h"
#include "flumen/communication/ServerTypes.h"
#include "LogCapture.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"
#include "ScriptedServer.h"

namespace ApiServersTest {

using Corvane::RPC::Pack;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Corvane::Testing::ScriptedServer;
using Descriptor = Corvane::Communication::Server::PhysicalInterfaceDescriptor;

// One physical interface record; test interface ids are numbers.
inline Descriptor Record(const std::string& type, const std::string& mac, std::vector<std::int64_t> ids,
                         const std::string& linkStatus = "Online") {
    Descriptor record;
    record.setServerId(RemoteId("server"));
    record.setPhysicalInterfaceId(RemoteId("pi-" + mac));
    std::vector<RemoteId> interfaceIds;
    for (std::int64_t id : ids) interfaceIds.emplace_back(id);
    record.setInterfaceIds(interfaceIds);
    record.setInterfaceType(type);
    record.setLinkStatus(linkStatus);
    record.setMACAddress(mac);
    record.setVendorName("Vendor " + mac);
    record.setProductName("Product " + mac);
    return record;
}

// The first RemoteId of a request's arguments, as a number.
inline std::int64_t FirstId(const RecursiveAttribute& arguments) {
    RemoteId id;
    Corvane::RPC::Detail::UnpackStructImpl(arguments, id);
    return id.asInt64();
}

// The requests a server received, without the command-list request.
inline std::vector<std::string> Requests(const ScriptedServer& server) {
    std::vector<std::string> names = server.callNames();
    std::erase(names, "RPC.Server.GetCommands");
    return names;
}

// Polls until `done` holds, for at most `guard` (five seconds unless given).
template <class Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds guard = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Answers "Server.GetInterfaces" with `records` (replaceable between calls)
// and "Port.Create" with ids from 1000 upwards.
inline void ServeInterfacesAndPorts(ScriptedServer& server, const std::vector<Descriptor>& records) {
    server.reply("Server.GetInterfaces", Pack(records));
    auto next = std::make_shared<std::int64_t>(1000);
    server.on("Port.Create", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
    server.reply("Port.Destroy", Pack());
}

// A trunk (ids 11, 12, 13) and a non-trunk interface (id 21).
inline std::vector<Descriptor> DefaultRecords() {
    return {Record("trunk", "02:00:00:00:00:01", {11, 12, 13}), Record("nontrunk", "02:00:00:00:00:02", {21})};
}

class ServerTest : public ::testing::Test {
protected:
    ServerTest() { ServeInterfacesAndPorts(server, DefaultRecords()); }

    // Connects with a time-out of 5 s; commands must be registered before.
    API::FlumenServer* Connect(ScriptedServer& target) {
        return root->ServerAdd(target.host(), target.port(), 5000000000LL);
    }
    API::FlumenServer* Connect() { return Connect(server); }

    // First: it must outlive every thread that may log.
    Corvane::Testing::LogCapture log{Corvane::Logging::TRACE};
    ScriptedServer server;
    // Declared last: its servers are finalised while the scripted servers still run.
    API::ChildObject<API::Flumen> root{new API::Flumen()};
};

}  // namespace ApiServersTest
