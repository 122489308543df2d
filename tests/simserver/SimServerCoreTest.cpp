// The extension points of flumen-simserver's core: command areas and the
// registry of server objects that clients create.
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "CommandArea.h"
#include "flumen/rpc/Exception.h"
#include "flumen/rpc/Pack.h"
#include "RawConnection.h"
#include "ServerThread.h"
#include "SimServer.h"

namespace {

using Corvane::RPC::ClientSession;
using Corvane::RPC::Pack;
using Corvane::RPC::RemoteId;
using Flumen::Sim::ObjectRegistry;
using Flumen::Sim::SimObject;
using Flumen::Sim::SimServer;

// Tests that command areas defined with FLUMEN_SIM_COMMAND_AREA are registered in every SimServer,
// and how ObjectRegistry keeps the objects that clients create. An object created with a session
// goes when it is destroyed or the session is cleaned up; one created with nullptr stays
// server-wide. Widget and Gadget are two SimObject types, so typed lookups can be checked against
// an id of the other type. Over a raw connection, replies carry code 100 on success and 101 with a
// packed error.
struct Widget : SimObject {
    Widget(Corvane::RPC::Server& server, RemoteId id, std::string n) : SimObject(server, std::move(id)), name(std::move(n)) {}
    std::string name;
};

struct Gadget : SimObject {
    using SimObject::SimObject;
};

}  // namespace

// An area defined here, as a later feature defines one in simserver/src.
FLUMEN_SIM_COMMAND_AREA(CoreTestWidgets) {
    // Taking the ClientSession ties the widget to the calling connection.
    sim.command("Widget.Create", [&sim](ClientSession& session, const std::string& name) {
        return sim.objects().create<Widget>(&session, name).getRemoteId();
    });
    sim.command("Widget.GetName", [&sim](const RemoteId& id) { return sim.objects().get<Widget>(id).name; });
    // The count is packed as int64, matching the Pack(std::int64_t{0}) it is compared with below.
    sim.command("Widget.Count", [&sim] { return static_cast<std::int64_t>(sim.objects().all<Widget>().size()); });
}

namespace {

TEST(SimCommandAreas, EveryAreaIsSetUpInEachServer) {
    auto areas = Flumen::Sim::CommandArea::Names();
    EXPECT_NE(std::find(areas.begin(), areas.end(), "Control"), areas.end());
    EXPECT_NE(std::find(areas.begin(), areas.end(), "CoreTestWidgets"), areas.end());
    SimServer sim;
    EXPECT_TRUE(sim.rpc().hasCommand("Widget.Create"));
    EXPECT_TRUE(sim.rpc().hasCommand("Sim.GetLog"));
}

TEST(SimObjects, CreatedObjectsLiveUntilDestroyedOrTheirSessionEnds) {
    SimServer sim;
    ObjectRegistry& objects = sim.objects();
    ClientSession session;
    Widget& first = objects.create<Widget>(&session, "a");
    Widget& kept = objects.create<Widget>(nullptr, "server-wide");
    Gadget& gadget = objects.create<Gadget>(&session);
    // Ids are handed out from 1 in creation order, whatever the type or session.
    EXPECT_EQ(first.getRemoteId(), RemoteId(1));
    EXPECT_EQ(kept.getRemoteId(), RemoteId(2));
    EXPECT_EQ(&objects.get<Widget>(RemoteId(1)), &first);
    // find gives nullptr for an id held by another type, where get throws the message checked
    // below.
    EXPECT_EQ(objects.find<Widget>(gadget.getRemoteId()), nullptr);
    EXPECT_EQ(objects.all<Widget>(), (std::vector<Widget*>{&first, &kept}));
    try {
        objects.get<Widget>(gadget.getRemoteId());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Remote object not found: 3");
    }

    // destroy reports whether the id was present, so the second call returns false.
    EXPECT_TRUE(objects.destroy(RemoteId(1)));
    EXPECT_FALSE(objects.destroy(RemoteId(1)));
    session.cleanup();  // the gadget goes; the widget was gone already
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.find<Widget>(RemoteId(2)), &kept);
    // Ids are never given twice.
    EXPECT_EQ(objects.create<Gadget>(nullptr).getRemoteId(), RemoteId(4));
}

TEST(SimObjects, ClientsCreateObjectsThatGoWithTheirConnection) {
    SimServer sim;
    Corvane::Testing::ServerThread thread(sim.rpc());
    {
        // Scoped so the connection closes at the brace and the server can drop its session's
        // widget.
        Corvane::Testing::RawConnection client(thread.port());
        auto created = client.call("Widget.Create", Pack(std::make_tuple(std::string("w"))));
        ASSERT_EQ(created.code, 100);
        RemoteId id;
        Corvane::RPC::Unpack(created.value, id);
        EXPECT_EQ(client.call("Widget.GetName", Pack(std::make_tuple(id))).value, Pack("w"));

        auto missing = client.call("Widget.GetName", Pack(std::make_tuple(RemoteId(99))));
        EXPECT_EQ(missing.code, 101);
        auto error = Corvane::RPC::Extract(missing.value);
        EXPECT_EQ(error.typeNames(), std::vector<std::string>{"TechnicalError"});
        EXPECT_EQ(error.message(), "Remote object not found: 99");
    }
    Corvane::Testing::RawConnection other(thread.port());
    // The widget is removed once the server handles the closed connection, which need not happen
    // before the next call, so this polls for up to about two seconds.
    for (int i = 0; i < 1000; ++i) {
        if (other.call("Widget.Count", Pack()).value == Pack(std::int64_t{0})) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(other.call("Widget.Count", Pack()).value, Pack(std::int64_t{0}));
}

TEST(SimConfiguration, DefaultHasTrunkAndNonTrunkInterfaces) {
    const auto config = Flumen::Sim::SimConfig::Default();
    // Five physical interfaces: the first a trunk with four interfaces, the next two non-trunk
    // with one each. trunk-1-3 exists but trunk-1-9 does not.
    ASSERT_EQ(config.physicalInterfaces.size(), 5u);
    EXPECT_EQ(config.physicalInterfaces[0].type, "trunk");
    EXPECT_EQ(config.physicalInterfaces[0].interfaces.size(), 4u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(config.physicalInterfaces[i].type, "nontrunk");
        EXPECT_EQ(config.physicalInterfaces[i].interfaces.size(), 1u);
    }
    ASSERT_NE(config.findTestInterface(RemoteId("trunk-1-3")), nullptr);
    EXPECT_EQ(config.findTestInterface(RemoteId("trunk-1-9")), nullptr);
}

}  // namespace
