// A server connection: naming of the physical and test interfaces it finds,
// re-discovery with Update, translation of remote errors, and teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "ScriptedPeer.h"
#include "ServerFixture.h"

using namespace ApiServersTest;

namespace {

// Names in the order PhysicalInterfacesGet returns them.
std::vector<std::string> PhysicalNames(API::FlumenServer& server) {
    std::vector<std::string> names;
    for (API::PhysicalInterface* physical : server.PhysicalInterfacesGet()) names.push_back(physical->NameGet());
    return names;
}

// A server that answers what a connection and its ports need and only counts
// the port destroys, answering none: what it counts is what reached it.
class DestroyCounter {
public:
    DestroyCounter() : peer_([this](Corvane::Testing::PeerConnection& c) { serve(c); }) {}
    std::uint16_t port() const { return peer_.port(); }
    // The ids destroyed, once the client has closed the connection.
    std::vector<std::int64_t> destroyed() {
        // join waits for the peer's thread, which ends once the client closes the connection; only
        // then is destroyed_ read, and an empty failure means the peer hit no error.
        peer_.join();
        EXPECT_EQ(peer_.failure(), "");
        return destroyed_;
    }

private:
    void serve(Corvane::Testing::PeerConnection& c) {
        c.answerCommands({"Server.GetInterfaces", "Port.Create", "Port.Destroy"});
        // Port ids start at 1000, matching what the fixture's counter hands out.
        std::int64_t next = 1000;
        Corvane::Testing::Request r;
        while (c.read(r)) {
            if (r.name == "Server.GetInterfaces") c.replyOk(r, Pack(DefaultRecords()));
            if (r.name == "Port.Create") c.replyOk(r, Pack(RemoteId(next++)));
            // Port.Destroy gets no reply; the client does not wait for one.
            if (r.name == "Port.Destroy") destroyed_.push_back(FirstId(r.arguments));
        }
    }

    std::vector<std::int64_t> destroyed_;
    Corvane::Testing::ScriptedPeer peer_;  // last: its thread serves with the members above
};

}  // namespace

using ServerConnection = ServerTest;

// Physical interfaces are numbered per type (trunk-1, trunk-2), trunk members add a 1-based index
// (trunk-1-1…trunk-1-10), and other types use the physical name alone.
TEST_F(ServerConnection, NamesPhysicalInterfacesPerTypeAndTestInterfacesByIndex) {
    std::vector<std::int64_t> tenMembers;
    for (std::int64_t id = 1; id <= 10; ++id) tenMembers.push_back(id);
    server.reply("Server.GetInterfaces", Pack(std::vector<Descriptor>{
                                             Record("trunk", "t1", tenMembers), Record("trunk", "t2", {31}),
                                             Record("nontrunk", "n1", {41, 42}), Record("usb", "u1", {51})}));
    API::FlumenServer* connection = Connect();
    EXPECT_EQ(PhysicalNames(*connection), (std::vector<std::string>{"trunk-1", "trunk-2", "nontrunk-1", "usb-1"}));

    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("trunk-1-" + std::to_string(i));
    expected.insert(expected.end(), {"trunk-2-1", "nontrunk-1", "usb-1"});
    EXPECT_EQ(connection->InterfaceNamesGet(), expected);

    const auto physical = connection->PhysicalInterfacesGet();
    // The physical id is the position in the listing across all types, 0 to 3.
    for (int id = 0; id < 4; ++id) EXPECT_EQ(physical[id]->IdGet(), id);
    // A non-trunk interface uses its first id only, at index 0.
    API::FlumenInterface* plain = connection->InterfaceGetByName("nontrunk-1");
    EXPECT_EQ(plain->PortIdGet(), 0);
    EXPECT_EQ(plain->getRemoteId(), RemoteId(41));
    // trunk-1-4 is the fourth member, so its port index is 4 and its remote id is the fourth
    // listed id, 4.
    EXPECT_EQ(connection->InterfaceGetByName("trunk-1-4")->PortIdGet(), 4);
    EXPECT_EQ(connection->InterfaceGetByName("trunk-1-4")->getRemoteId(), RemoteId(4));
}

TEST_F(ServerConnection, UpdateAddsNewInterfacesAndOnlyRefreshesKnownOnes) {
    API::FlumenServer* connection = Connect();
    API::PhysicalInterface* trunk = connection->PhysicalInterfacesGet()[0];
    API::FlumenPort* port = connection->PortCreate("trunk-1-2");

    // The trunk changes its link status and members, a USB interface comes
    // and the non-trunk one is no longer reported.
    server.reply("Server.GetInterfaces",
                 Pack(std::vector<Descriptor>{Record("trunk", "02:00:00:00:00:01", {11, 99}, "Offline"),
                                              Record("usb", "u1", {51}), Record("usb", "u1", {52})}));
    // The trunk is matched by MAC and refreshed, but keeps its three test interfaces; the
    // unreported nontrunk interface and the existing port both stay.
    connection->Update();
    EXPECT_EQ(PhysicalNames(*connection), (std::vector<std::string>{"trunk-1", "nontrunk-1", "usb-1"}));
    EXPECT_EQ(trunk->LinkStatusGet(), API::LinkStatus::Offline);
    EXPECT_EQ(trunk->FlumenInterfaceCountGet(), 3u);
    EXPECT_EQ(connection->PortGet(), (std::vector<API::FlumenPort*>{port}));
    // Two records with one MAC address: one interface, named after the first, holding the second.
    EXPECT_EQ(connection->InterfaceGetByName("usb-1")->getRemoteId(), RemoteId(51));

    server.reply("Server.GetInterfaces", Pack(std::vector<Descriptor>{Record("usb", "u2", {61})}));
    connection->Update();
    // Numbering continues from the interfaces already known: a new usb MAC becomes usb-2.
    EXPECT_EQ(PhysicalNames(*connection), (std::vector<std::string>{"trunk-1", "nontrunk-1", "usb-1", "usb-2"}));
}

// Here the type text must match exactly: both "wifi" and "Trunk" are refused, each with two error
// lines, and the lowercase trunk still becomes trunk-1, so a skipped record uses up no number.
TEST_F(ServerConnection, AnUnknownTypeIsLoggedAndSkippedWithoutUsingANumber) {
    server.reply("Server.GetInterfaces",
                 Pack(std::vector<Descriptor>{Record("wifi", "w1", {1}), Record("Trunk", "t0", {2}),
                                              Record("trunk", "t1", {3})}));
    API::FlumenServer* connection = Connect();
    EXPECT_EQ(PhysicalNames(*connection), (std::vector<std::string>{"trunk-1"}));
    EXPECT_EQ(log.texts(Corvane::Logging::ERROR),
              (std::vector<std::string>{
                  "Failed to generate name for interface of type wifi. Interface address: w1",
                  "Please update your client to use this interface.",
                  "Failed to generate name for interface of type Trunk. Interface address: t0",
                  "Please update your client to use this interface.",
              }));
}

TEST_F(ServerConnection, AFailingFirstInterfaceQueryFailsTheConnectionUntranslated) {
    server.fail("Server.GetInterfaces", {"DomainError", "ConfigError"}, "busy");
    // An error from the first listing reaches the caller as the raw RPC exception, not a
    // translated API one, and no server is added.
    EXPECT_THROW(Connect(), Corvane::RPC::Exception);
    EXPECT_EQ(root->ServerCount(), 0u);
}

TEST_F(ServerConnection, ARecordWithoutInterfaceIdsFailsTheConnection) {
    server.reply("Server.GetInterfaces", Pack(std::vector<Descriptor>{Record("nontrunk", "n1", {})}));
    // A nontrunk record uses its first id, so an empty id list throws out_of_range and the
    // connection fails.
    EXPECT_THROW(Connect(), std::out_of_range);
    EXPECT_EQ(root->ServerCount(), 0u);
}

TEST_F(ServerConnection, RemoteErrorsBecomeTheNearestKnownApiException) {
    // The shared vector lets each case set the error chain the handler throws.
    auto chain = std::make_shared<std::vector<std::string>>();
    server.on("Server.GetCurrentTimestamp", [chain](const RecursiveAttribute&) -> RecursiveAttribute {
        throw Corvane::RPC::Exception(*chain, "why");
    });
    API::FlumenServer* connection = Connect();
    struct Case {
        std::vector<std::string> chain;
        std::string code;
        std::string info;
    };
    const Case cases[] = {
        {{"DomainError", "ConfigError", "SomethingNew"}, "ConfigError", "why"},
        {{"DomainError", "ConfigError", "InvalidConfig"}, "InvalidConfig", "why"},
        {{"Unheard", "OfEither"}, "TechnicalError", "OfEither (why)"},
    };
    for (const Case& c : cases) {
        *chain = c.chain;
        try {
            connection->TimestampGet();
            ADD_FAILURE() << c.code;
        } catch (const API::Exception& e) {
            EXPECT_EQ(e.GetCode(), c.code);
            EXPECT_EQ(e.getInfo(), c.info);
            EXPECT_EQ(e.GetServer(), server.host());
        }
    }
    EXPECT_TRUE(log.contains(Corvane::Logging::WARNING, "No exception dispatcher for name=OfEither value=why"));
}

TEST_F(ServerConnection, UnknownCommandsAreTranslated) {
    API::FlumenServer* connection = Connect();
    try {
        // A command the server never registered becomes UnsupportedFeature, with the command name
        // in the info.
        connection->TimestampGet();  // never registered
        FAIL();
    } catch (const API::UnsupportedFeature& e) {
        EXPECT_EQ(e.getInfo(), "Server.GetCurrentTimestamp. Please update your server.");
    }
}

TEST_F(ServerConnection, HandleErrorTranslatesAnErrorRaisedLocally) {
    API::FlumenServer* connection = Connect();
    // HandleError applies the same translation to an exception built locally and throws the
    // result.
    EXPECT_THROW(connection->HandleError(Corvane::RPC::Exception({"DomainError", "ConfigError"}, "local")),
                 API::ConfigError);
}

TEST_F(ServerConnection, RemovalDestroysThePortsAndClosesTheConnection) {
    API::FlumenServer* connection = Connect();
    connection->PortCreate("trunk-1-1");
    connection->PortCreate("nontrunk-1");
    EXPECT_EQ(server.sessionCount(), 1u);
    root->ServerRemove(*connection);
    EXPECT_EQ(root->ServerCount(), 0u);
    // The session closes asynchronously, so the test polls for it.
    EXPECT_TRUE(WaitUntil([&] { return server.sessionCount() == 0; }));
}

// The ports' destroys are sent without waiting, just before the connection
// closes: none may be lost on the way, whichever way the server goes.
TEST_F(ServerConnection, EveryWayOfRemovalDestroysEachPortOnTheServer) {
    using Root = API::ChildObject<API::Flumen>;
    // Three ways: remove one server, remove all, or replace the root, which finalizes the old one.
    const std::pair<const char*, std::function<void(Root&, API::FlumenServer&)>> removals[] = {
        {"ServerRemove", [](Root& r, API::FlumenServer& s) { r->ServerRemove(s); }},
        {"ServerRemoveAll", [](Root& r, API::FlumenServer&) { r->ServerRemoveAll(); }},
        // What DestroyInstance does to the process-wide root.
        {"end of the root", [](Root& r, API::FlumenServer&) { r = Root(new API::Flumen()); }},
    };
    for (const auto& [way, remove] : removals) {
        for (const int count : {2, 3, 20}) {
            // A fresh counter each round keeps ids and counts from mixing; ids run from 1000, so
            // created is already sorted.
            DestroyCounter counter;
            API::FlumenServer* connection = root->ServerAdd("127.0.0.1", counter.port(), 5000000000LL);
            std::vector<std::int64_t> created;
            for (int i = 0; i < count; ++i)
                created.push_back(connection->PortCreate(i % 2 ? "trunk-1-1" : "nontrunk-1")->getRemoteId().asInt64());
            remove(root, *connection);
            // destroyed() waits for the connection to close, so every Port.Destroy that arrived is
            // counted; sorting ignores the arrival order.
            std::vector<std::int64_t> destroyed = counter.destroyed();
            std::sort(destroyed.begin(), destroyed.end());
            EXPECT_EQ(destroyed, created) << way << ", " << count << " ports";
        }
    }
}

TEST_F(ServerConnection, DescribesItselfWithTheServersClock) {
    server.reply("Server.GetCurrentTimestamp", Pack(std::int64_t{1234567890123}));
    API::FlumenServer* connection = Connect();
    const auto& attributes = connection->GetAttributeGetters();
    ASSERT_EQ(attributes.count("Timestamp"), 1u);
    // The Timestamp attribute is the decimal text of the server's reply.
    EXPECT_EQ(attributes.at("Timestamp")(), "1234567890123");
    EXPECT_EQ(connection->GetMetaDataName(), "FlumenServer");
}
