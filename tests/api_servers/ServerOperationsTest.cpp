// The server-wide operations: finding interfaces by name, creating ports by
// name or by physical interface and index, listing them, starting and
// stopping them with one request, and the server's clock.
#include <gtest/gtest.h>

#include "flumen/api/ExceptionTree.h"
#include "ServerFixture.h"

using namespace ApiServersTest;

namespace {

std::vector<std::vector<std::int64_t>> IdLists(const ScriptedServer& server, const std::string& command) {
    std::vector<std::vector<std::int64_t>> lists;
    for (const RecursiveAttribute& arguments : server.argumentsOf(command)) {
        std::vector<RemoteId> ids;
        Corvane::RPC::Detail::UnpackStructImpl(arguments, ids);
        std::vector<std::int64_t> numbers;
        for (const RemoteId& id : ids) numbers.push_back(id.asInt64());
        lists.push_back(numbers);
    }
    return lists;
}

}  // namespace

using ServerOperations = ServerTest;

// Only the exact name matches. A different case, a trailing blank, a shorter name, a longer name
// and the empty name each raise ConfigError. That error has code UnknownFlumenInterface and the
// asked name as its info.
TEST_F(ServerOperations, InterfaceNamesAreComparedExactly) {
    API::FlumenServer* connection = Connect();
    EXPECT_EQ(connection->InterfaceGetByName("trunk-1-1")->NameGet(), "trunk-1-1");
    for (const std::string name : {"Trunk-1-1", "trunk-1-1 ", "trunk-1", "nontrunk-1-1", ""}) {
        try {
            connection->InterfaceGetByName(name);
            // Reached only when the lookup returned instead of throwing; the name shows which case
            // failed.
            ADD_FAILURE() << name;
        } catch (const API::ConfigError& e) {
            EXPECT_EQ(e.GetCode(), "UnknownFlumenInterface");
            EXPECT_EQ(e.getInfo(), name);
        }
    }
}

// The trunk's index picks the sub-interface, so 3 gives "trunk-1-3". The plain interface ignores
// the index, so 42 still gives "nontrunk-1". Indexes 0 and 4 are refused with the built name as
// the error info.
TEST_F(ServerOperations, PortCreateByPhysicalInterfaceUsesTheIndexOnTrunksOnly) {
    API::FlumenServer* connection = Connect();
    API::PhysicalInterface& trunk = *connection->PhysicalInterfacesGet()[0];
    API::PhysicalInterface& plain = *connection->PhysicalInterfacesGet()[1];

    EXPECT_EQ(connection->PortCreate(trunk, 3)->InterfaceNameGet(), "trunk-1-3");
    EXPECT_EQ(connection->PortCreate(plain, 42)->InterfaceNameGet(), "nontrunk-1");
    for (int index : {0, 4}) {
        try {
            connection->PortCreate(trunk, index);
            ADD_FAILURE() << index;
        } catch (const API::ConfigError& e) {
            EXPECT_EQ(e.getInfo(), "trunk-1-" + std::to_string(index));
        }
    }
    // Only the two accepted creations reach the server. The refused indexes fail before any
    // Port.Create is sent.
    EXPECT_EQ(server.argumentsOf("Port.Create").size(), 2u);
}

// Ports are ordered by interface first: b on trunk-1-1, then a and c on trunk-1-2 in creation
// order, then d on nontrunk-1. Destroying a keeps the others in that order.
TEST_F(ServerOperations, PortGetListsPortsByInterfaceThenByCreation) {
    API::FlumenServer* connection = Connect();
    API::FlumenPort* a = connection->PortCreate("trunk-1-2");
    API::FlumenPort* b = connection->PortCreate("trunk-1-1");
    API::FlumenPort* c = connection->PortCreate(*connection->InterfaceGetByName("trunk-1-2"));
    API::FlumenPort* d = connection->PortCreate("nontrunk-1");
    EXPECT_EQ(connection->PortGet(), (std::vector<API::FlumenPort*>{b, a, c, d}));
    connection->PortDestroy(*a);
    EXPECT_EQ(connection->PortGet(), (std::vector<API::FlumenPort*>{b, c, d}));
}

// PortsStartAll with no ports still sends one request, with an empty list. PortsStart sends the
// ids exactly as given, duplicate included (1000 is the first port created, 1001 the second).
// PortsStartAll sends every port in creation order. PortsStop with an empty list still sends one
// request.
TEST_F(ServerOperations, PortsStartSendsEveryIdInOneRequestEvenNone) {
    server.reply("Server.StartPorts", Pack());
    server.reply("Server.StopPorts", Pack());
    API::FlumenServer* connection = Connect();
    connection->PortsStartAll();
    API::FlumenPort* a = connection->PortCreate("trunk-1-1");
    API::FlumenPort* b = connection->PortCreate("trunk-1-2");
    connection->PortsStart({b, a, b});
    connection->PortsStartAll();
    connection->PortsStop({});
    EXPECT_EQ(IdLists(server, "Server.StartPorts"),
              (std::vector<std::vector<std::int64_t>>{{}, {1001, 1000, 1001}, {1000, 1001}}));
    EXPECT_EQ(IdLists(server, "Server.StopPorts"), (std::vector<std::vector<std::int64_t>>{{}}));
}

TEST_F(ServerOperations, PortsStartRefusesAPortOfAnotherServer) {
    ScriptedServer other;
    ServeInterfacesAndPorts(other, DefaultRecords());
    server.reply("Server.StartPorts", Pack());
    API::FlumenServer* connection = Connect();
    API::FlumenServer* otherConnection = Connect(other);
    API::FlumenPort* own = connection->PortCreate("trunk-1-1");
    API::FlumenPort* foreign = otherConnection->PortCreate("trunk-1-1");
    // A port of the other server makes the whole call fail before any Server.StartPorts goes out,
    // own port included.
    EXPECT_THROW(connection->PortsStart({own, foreign}), API::ConfigError);
    EXPECT_TRUE(server.argumentsOf("Server.StartPorts").empty());
    // Destroyed through its own interface, whichever server is asked.
    connection->PortDestroy(*foreign);
    EXPECT_EQ(otherConnection->PortGet().size(), 0u);
    // Removes every connection, including the one to the local `other`, before the test ends.
    root->ServerRemoveAll();
}

// Each request takes the next number from the shared counter, starting at 100. Two calls giving
// 100 and then 101 show the timestamp is asked each time and never kept.
TEST_F(ServerOperations, TimestampIsAskedOnEveryCall) {
    auto now = std::make_shared<std::int64_t>(100);
    server.on("Server.GetCurrentTimestamp", [now](const RecursiveAttribute&) { return Pack((*now)++); });
    API::FlumenServer* connection = Connect();
    EXPECT_EQ(connection->TimestampGet(), 100);
    EXPECT_EQ(connection->TimestampGet(), 101);
}

TEST_F(ServerOperations, RefreshingAServerWithoutResultsSendsNothing) {
    API::FlumenServer* connection = Connect();
    connection->PortCreate("trunk-1-1");
    // Drops the creation requests, so only what ResultsRefreshAll sends is checked.
    server.clearCalls();
    connection->ResultsRefreshAll();
    EXPECT_TRUE(server.calls().empty());
}
