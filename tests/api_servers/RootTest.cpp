// The root object: the process-wide instance, adding and removing servers,
// the errors of ServerAdd, and start and stop of ports across servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "flumen/api/ExceptionTree.h"
#include "ServerFixture.h"

using namespace ApiServersTest;

// Runs in a child process under EXPECT_EXIT, because once destroyed the process-wide root cannot
// be made again; the exit code carries the result.
TEST(RootInstance, IsMadeOnceAndNeverAgainAfterItWasDestroyed) {
    // The process-wide root dies for good: only in a child process.
    EXPECT_EXIT(
        {
            API::Flumen* first = API::Flumen::InstanceGet();
            const bool same = API::Flumen::InstanceGet() == first && first->APIVersionGet() == "2.24.0";
            API::Flumen::DestroyInstance();
            API::Flumen::DestroyInstance();  // harmless
            bool refused = false;
            try {
                // After destruction, InstanceGet throws runtime_error with this message rather
                // than making a new root.
                API::Flumen::InstanceGet();
            } catch (const std::runtime_error& e) {
                refused = std::string(e.what()) == "FM Instance already destroyed.";
            }
            std::exit(same && refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A DestroyInstance before any InstanceGet also blocks every later InstanceGet.
TEST(RootInstance, DestroyedBeforeFirstUseStaysDestroyed) {
    EXPECT_EXIT(
        {
            API::Flumen::DestroyInstance();
            try {
                API::Flumen::InstanceGet();
            } catch (const std::runtime_error&) {
                std::exit(0);
            }
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

using RootServers = ServerTest;

TEST_F(RootServers, APortOutsideTheTcpRangeIsRefusedBeforeConnecting) {
    // 65536 plus the server's port is out of range, but its low 16 bits equal the live port; the
    // empty call list shows the value was not truncated and then used to connect.
    for (int port : {0, -1, 65536, 65536 + server.port()}) {
        try {
            root->ServerAdd(server.host(), port);
            ADD_FAILURE() << port;
        } catch (const API::ConfigError& e) {
            // The info is the refused port as text, and no server is added.
            EXPECT_EQ(e.getInfo(), std::to_string(port));
        }
    }
    EXPECT_EQ(root->ServerCount(), 0u);
    EXPECT_TRUE(server.callNames().empty());
}

TEST_F(RootServers, AClosedPortIsUnreachableWithHostAndPortAsInformation) {
    std::uint16_t closed = 0;
    {
        // The scripted server shuts down at the closing brace, leaving a port that nothing listens
        // on.
        ScriptedServer gone;
        closed = gone.port();
    }
    try {
        // The time-out is in nanoseconds (the fixture's 5000000000 is 5 s), so this is 2 s.
        root->ServerAdd("127.0.0.1", closed, 2000000000LL);
        FAIL() << "connected";
    } catch (const API::FlumenServerUnreachable& e) {
        EXPECT_EQ(e.getInfo(), "127.0.0.1:" + std::to_string(closed));
    }
    EXPECT_EQ(root->ServerCount(), 0u);
}

TEST_F(RootServers, AServerThatNeverListsItsInterfacesIsUnreachableWithinTheTimeOut) {
    // hold leaves Server.GetInterfaces unanswered, so ServerAdd gives up after its 1 s time-out;
    // release then lets the held request finish.
    server.hold("Server.GetInterfaces");
    EXPECT_THROW(root->ServerAdd(server.host(), server.port(), 1000000000LL), API::FlumenServerUnreachable);
    EXPECT_EQ(root->ServerCount(), 0u);
    server.release("Server.GetInterfaces");
}

// Nothing deduplicates: each ServerAdd makes its own connection, kept in the order added and
// parented to the root.
TEST_F(RootServers, AddingTheSameServerTwiceGivesTwoConnections) {
    API::FlumenServer* a = Connect();
    API::FlumenServer* b = Connect();
    EXPECT_NE(a, b);
    EXPECT_EQ(root->ServerCount(), 2u);
    EXPECT_EQ(root->ServerGet(), (std::vector<API::FlumenServer*>{a, b}));
    EXPECT_EQ(a->ParentGet(), root.Get());
}

TEST_F(RootServers, RemovalKeepsTheOrderAndIgnoresForeignServers) {
    API::FlumenServer* a = Connect();
    API::FlumenServer* b = Connect();
    API::FlumenServer* c = Connect();
    API::ChildObject<API::Flumen> otherRoot(new API::Flumen());
    API::FlumenServer* foreign = otherRoot->ServerAdd(server.host(), server.port());

    // A server owned by another root is ignored here, and removing b keeps a and c in order.
    root->ServerRemove(*foreign);
    EXPECT_EQ(root->ServerCount(), 3u);
    root->ServerRemove(*b);
    EXPECT_EQ(root->ServerGet(), (std::vector<API::FlumenServer*>{a, c}));
    root->ServerRemoveAll();
    EXPECT_EQ(root->ServerCount(), 0u);
    EXPECT_EQ(otherRoot->ServerCount(), 1u);
}

// Assigning a new root finalizes the old one, and its trace shows b destroyed before a: the
// reverse of the order added.
TEST_F(RootServers, FinalizingTheRootReleasesTheServersLastAddedFirst) {
    API::FlumenServer* a = Connect();
    API::FlumenServer* b = Connect();
    std::ostringstream first, second;
    first << "Destroyed FlumenServer " << static_cast<const void*>(b);
    second << "Destroyed FlumenServer " << static_cast<const void*>(a);
    root = API::ChildObject<API::Flumen>(new API::Flumen());
    std::vector<std::string> destroyed;
    for (const std::string& text : log.texts(Corvane::Logging::TRACE))
        if (text.rfind("Destroyed FlumenServer ", 0) == 0) destroyed.push_back(text);
    EXPECT_EQ(destroyed, (std::vector<std::string>{first.str(), second.str()}));
}

namespace {

// One group per request of `command`, holding the port ids of that request as numbers.
std::vector<std::vector<std::int64_t>> StartedGroups(const ScriptedServer& server, const std::string& command) {
    std::vector<std::vector<std::int64_t>> groups;
    for (const RecursiveAttribute& arguments : server.argumentsOf(command)) {
        std::vector<RemoteId> ids;
        Corvane::RPC::Detail::UnpackStructImpl(arguments, ids);
        std::vector<std::int64_t> numbers;
        for (const RemoteId& id : ids) numbers.push_back(id.asInt64());
        groups.push_back(numbers);
    }
    return groups;
}

}  // namespace

// Each scripted server numbers its ports from 1000 on its own, so a1 and a2 are 1000 and 1001 on
// server, and b1 is 1000 on other; a start sends one request per server, carrying the ports in the
// order given.
TEST_F(RootServers, PortsStartAndStopSendOneRequestPerServerInAddressOrder) {
    ScriptedServer other;
    ServeInterfacesAndPorts(other, DefaultRecords());
    for (ScriptedServer* s : {&server, &other}) {
        s->reply("Server.StartPorts", Pack());
        s->reply("Server.StopPorts", Pack());
    }
    API::FlumenServer* a = Connect();
    API::FlumenServer* b = Connect(other);
    API::FlumenPort* a1 = a->PortCreate("trunk-1-1");
    API::FlumenPort* b1 = b->PortCreate("nontrunk-1");
    API::FlumenPort* a2 = a->PortCreate("nontrunk-1");
    server.clearCalls();
    other.clearCalls();

    root->PortsStart({a1, b1, a2});
    EXPECT_EQ(StartedGroups(server, "Server.StartPorts"), (std::vector<std::vector<std::int64_t>>{{1000, 1001}}));
    EXPECT_EQ(StartedGroups(other, "Server.StartPorts"), (std::vector<std::vector<std::int64_t>>{{1000}}));
    root->PortsStop({b1});
    EXPECT_EQ(StartedGroups(other, "Server.StopPorts"), (std::vector<std::vector<std::int64_t>>{{1000}}));
    EXPECT_TRUE(server.argumentsOf("Server.StopPorts").empty());

    server.clearCalls();
    other.clearCalls();
    // An empty list sends no request to any server.
    root->PortsStart({});
    EXPECT_TRUE(Requests(server).empty());
    EXPECT_TRUE(Requests(other).empty());
    root->ServerRemoveAll();
}

// A null or destroyed port anywhere in the list throws ConfigError, from the root or from a
// server, before any Server.StartPorts is sent.
TEST_F(RootServers, PortsStartRefusesNullAndDestroyedPortsBeforeSendingAnything) {
    server.reply("Server.StartPorts", Pack());
    API::FlumenServer* a = Connect();
    API::FlumenPort* kept = a->PortCreate("trunk-1-1");
    API::FlumenPort* gone = a->PortCreate("trunk-1-2");
    a->PortDestroy(*gone);
    server.clearCalls();

    EXPECT_THROW(root->PortsStart({kept, nullptr}), API::ConfigError);
    EXPECT_THROW(root->PortsStart({kept, gone}), API::ConfigError);
    EXPECT_THROW(a->PortsStart({gone}), API::ConfigError);
    EXPECT_TRUE(server.argumentsOf("Server.StartPorts").empty());
}

TEST_F(RootServers, AFailingServerEndsPortsStart) {
    server.fail("Server.StartPorts", {"DomainError", "ConfigError"}, "no link");
    API::FlumenServer* a = Connect();
    API::FlumenPort* port = a->PortCreate("trunk-1-1");
    try {
        root->PortsStart({port});
        FAIL() << "started";
    } catch (const API::ConfigError& e) {
        // The remote message becomes the info, and the exception names the server's host.
        EXPECT_EQ(e.getInfo(), "no link");
        EXPECT_EQ(e.GetServer(), server.host());
    }
}
