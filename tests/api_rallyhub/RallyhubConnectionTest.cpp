// The Rallyhub connection: set-up and its errors, the proxies of devices by
// identifier and by listing, their destruction, users, the common start and
// the root's operations on endpoints.
#include <gtest/gtest.h>

#include <chrono>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/UserMobile.h"
#include "flumen/api/Utils.h"
#include "ExtremeCounters.h"
#include "RallyhubFixture.h"
#include "flumen/rpc/ReplyWait.h"
#include "ScopedWaitHook.h"

using namespace ApiRallyhubTest;

using RallyhubConnection = RallyhubTest;

namespace {

// The local clock, nanoseconds since the epoch.
std::int64_t now() {
    // Nanoseconds since the epoch on the system clock, the scale on which the root's starts are
    // compared below.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TEST_F(RallyhubConnection, RefusesPortsOutsideTheTcpRangeWithoutConnecting) {
    // 0, -1, 65536 and 74636 all lie outside 1 to 65535; each is refused with ConfigError.
    for (int port : {0, -1, 65536, 65535 + 9101}) {
        EXPECT_THROW(root->RallyhubAdd(server.host(), port, 1000000000LL), API::ConfigError) << port;
    }
    // No session was opened and no hub was added.
    EXPECT_EQ(server.sessionCount(), 0u);
    EXPECT_TRUE(root->RallyhubGet().empty());
}

TEST_F(RallyhubConnection, ASilentDaemonIsUnreachableWithinTheTimeOut) {
    // The command list is never answered, so the connection set-up waits until its time-out.
    server.hold("RPC.Server.GetCommands");
    const auto before = std::chrono::steady_clock::now();
    // 1.5 s rounds down to one whole second.
    try {
        root->RallyhubAdd(server.host(), server.port(), 1500000000LL);
        FAIL() << "connected";
    } catch (const API::RallyhubUnreachable& error) {
        // The error's additional info is the host and port joined by a colon.
        EXPECT_EQ(error.GetAdditionalInfo(), server.host() + ":" + std::to_string(server.port()));
    }
    const auto elapsed = std::chrono::steady_clock::now() - before;
    // The rounded time-out of one second ends the attempt well within five seconds.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_TRUE(root->RallyhubGet().empty());
    // Lets the held request go once the check is done.
    server.release("RPC.Server.GetCommands");
}

TEST_F(RallyhubConnection, DeviceGetCreatesOneEndpointPerIdentifierForThisUser) {
    API::Rallyhub* hub = Connect();
    // Forgets the calls of the connection set-up, so only DeviceGet's requests are counted.
    server.clearCalls();
    API::WirelessEndpoint* endpoint = hub->DeviceGet("dev-a");
    // A second call for the same identifier returns the cached endpoint and sends no create.
    EXPECT_EQ(hub->DeviceGet("dev-a"), endpoint);
    EXPECT_NE(hub->DeviceGet("DEV-A"), endpoint);  // identifiers are case-sensitive
    const auto creates = server.argumentsOf("MobileDevice.Create");
    ASSERT_EQ(creates.size(), 2u);
    // The create carries the identifier and the user of this process.
    EXPECT_EQ((Arguments<std::string, std::string>(creates[0])),
              (std::tuple<std::string, std::string>{"dev-a", API::IdentifyUser()}));
    // The identifier is known from the call, so it is not asked of the agent.
    EXPECT_TRUE(server.argumentsOf("MobileDevice.DeviceIdGet").empty());
    EXPECT_EQ(endpoint->DeviceIdentifierGet(), "dev-a");
    // The endpoint gets the first id the agent hands out, 100.
    EXPECT_EQ(endpoint->getRemoteId(), RemoteId(std::int64_t{100}));
    EXPECT_EQ(endpoint->RallyhubGet(), hub);
}

TEST_F(RallyhubConnection, AFailureAfterTheEndpointWasCreatedDestroysItAgain) {
    // The agent refuses a request that DeviceGet sends after the create.
    server.fail("MobileDevice.NetworkInfoExtendGet", {"DomainError"}, "agent gone");
    API::Rallyhub* hub = Connect();
    EXPECT_THROW(hub->DeviceGet("dev-a"), API::DomainError);
    // The destroy of the created object is sent in the background, so it is awaited.
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.Destroy", 1));
    const auto destroys = server.argumentsOf("MobileDevice.Destroy");
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(FirstId(destroys[0]), 100);
    // No endpoint proxy is left on the hub.
    EXPECT_TRUE(hub->GetChildrenByType<API::WirelessEndpoint>().empty());
}

TEST_F(RallyhubConnection, DeviceListGetAddsListedEndpointsAndKeepsTheCachedOnes) {
    // What the daemon lists for this user, by call.
    auto listed = std::make_shared<std::vector<RemoteId>>();
    // Each GetDevices call answers with whatever listed holds at that moment.
    server.on("RHDaemon.GetDevices", [listed](const RecursiveAttribute&) { return Pack(*listed); });
    API::Rallyhub* hub = Connect();
    // Objects made directly on the agent take ids 100 and 101, so the hub's own endpoints below
    // get 102 and 103.
    const std::int64_t elsewhere = script->Create("dev-b");       // 100: another client's object
    const std::int64_t collision = script->Create("dev-c");       // 101
    API::WirelessEndpoint* cached = hub->DeviceGet("dev-c");      // 102
    API::WirelessEndpoint* byName = hub->DeviceGet("dev-a");      // 103

    struct Case {
        const char* what;
        std::vector<RemoteId> listed;
        std::vector<std::string> identifiers;
        std::vector<std::int64_t> asked;  // "MobileDevice.DeviceIdGet" sent for these
    };
    // The cases run in order on one hub, so the dev-b endpoint found in the third case is still
    // cached in the fourth.
    const Case cases[] = {
        {"nothing listed: the cached endpoints", {}, {"dev-a", "dev-c"}, {}},
        {"a listed endpoint that is cached", {RemoteId(std::int64_t{103})}, {"dev-a", "dev-c"}, {}},
        {"a new one", {RemoteId(elsewhere)}, {"dev-a", "dev-b", "dev-c"}, {elsewhere}},
        {"another object of a cached identifier", {RemoteId(collision)}, {"dev-a", "dev-b", "dev-c"}, {collision}},
    };
    // In the last case the listed object 101 has dev-c, already held by 102: its identifier is
    // asked, the cached proxy is kept and nothing is destroyed.
    for (const Case& c : cases) {
        *listed = c.listed;
        server.clearCalls();
        std::vector<std::string> identifiers;
        for (API::WirelessEndpoint* endpoint : hub->DeviceListGet())
            identifiers.push_back(endpoint->DeviceIdentifierGet());
        EXPECT_EQ(identifiers, c.identifiers) << c.what;
        std::vector<std::int64_t> asked;
        for (const auto& arguments : server.argumentsOf("MobileDevice.DeviceIdGet")) asked.push_back(FirstId(arguments));
        EXPECT_EQ(asked, c.asked) << c.what;
        // Each listing asks the daemon for the devices of this process's user.
        EXPECT_EQ((Arguments<std::string>(server.argumentsOf("RHDaemon.GetDevices").at(0))),
                  std::tuple<std::string>{API::IdentifyUser()});
        // The dropped proxy of a colliding identifier is forgotten: its object is another client's.
        EXPECT_TRUE(server.argumentsOf("MobileDevice.Destroy").empty()) << c.what;
    }
    // The endpoints made by DeviceGet survive all the listings.
    EXPECT_EQ(hub->DeviceGet("dev-c"), cached);
    EXPECT_EQ(hub->DeviceGet("dev-a"), byName);
}

TEST_F(RallyhubConnection, DeviceDestroyRemovesOnlyThatVeryEndpoint) {
    API::Rallyhub* hub = Connect();
    API::Rallyhub* other = Connect();
    API::WirelessEndpoint* mine = hub->DeviceGet("dev-a");
    API::WirelessEndpoint* foreign = other->DeviceGet("dev-a");
    server.clearCalls();

    // Destroying an endpoint of another hub leaves this hub's dev-a in place and sends no destroy.
    hub->DeviceDestroy(*foreign);
    EXPECT_EQ(hub->DeviceGet("dev-a"), mine);
    EXPECT_TRUE(server.argumentsOf("MobileDevice.Destroy").empty());

    const std::int64_t mineId = mine->getRemoteId().asInt64();
    hub->DeviceDestroy(*mine);
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.Destroy", 1));
    ASSERT_EQ(server.argumentsOf("MobileDevice.Destroy").size(), 1u);
    EXPECT_EQ(FirstId(server.argumentsOf("MobileDevice.Destroy")[0]), mineId);
    // The other hub still holds its own dev-a.
    EXPECT_EQ(other->DeviceGet("dev-a"), foreign);
}

TEST_F(RallyhubConnection, UsersGetReplacesTheUsersOfThePreviousCall) {
    using Users = std::map<std::string, std::vector<std::string>>;
    // std::map orders the users by UUID; each name becomes one user, and uuid-3 with no name
    // yields none.
    auto users = std::make_shared<Users>(Users{{"uuid-2", {"bob@b"}}, {"uuid-1", {"ann@a", "bob@b"}}, {"uuid-3", {}}});
    server.on("RHDaemon.GetUsers", [users](const RecursiveAttribute&) { return Pack(*users); });
    API::Rallyhub* hub = Connect();
    std::vector<std::pair<std::string, std::string>> seen;
    for (API::UserMobile* user : hub->UsersGet()) seen.emplace_back(user->UUIDGet(), user->NameGet());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"uuid-1", "ann@a"}, {"uuid-1", "bob@b"}, {"uuid-2", "bob@b"}}));
    *users = Users{{"uuid-9", {"eve@e"}}};
    // The three earlier users are gone, both from the answer and from the hub's children.
    ASSERT_EQ(hub->UsersGet().size(), 1u);
    EXPECT_EQ(hub->GetChildrenByType<API::UserMobile>().size(), 1u);
}

TEST_F(RallyhubConnection, DevicesStartSendsOnlyLiveEndpointsOfItsOwnRallyhub) {
    // The daemon answers every start with the same time.
    server.reply("RHDaemon.StartMobileDevices", Pack(std::int64_t{5000000000}));
    API::Rallyhub* hub = Connect();
    API::Rallyhub* other = Connect();
    API::WirelessEndpoint* a = hub->DeviceGet("dev-a");
    API::WirelessEndpoint* b = hub->DeviceGet("dev-b");
    API::WirelessEndpoint* foreign = other->DeviceGet("dev-a");
    server.clearCalls();

    // An endpoint of another hub or a null entry is refused before anything is sent.
    EXPECT_THROW(hub->DevicesStart({a, foreign}), API::ConfigError);
    EXPECT_THROW(hub->DevicesStart({a, nullptr}), API::Exception);
    EXPECT_TRUE(server.argumentsOf("RHDaemon.StartMobileDevices").empty());

    // The start returns the daemon's time, and the ids go out in the given order.
    EXPECT_EQ(hub->DevicesStart({b, a}), 5000000000);
    // An empty list is still sent, as an empty start.
    EXPECT_EQ(hub->DevicesStart({}), 5000000000);
    // Starting all sends the hub's endpoints in creation order: a, then b.
    EXPECT_EQ(hub->DevicesStartAll(), 5000000000);
    const auto starts = server.argumentsOf("RHDaemon.StartMobileDevices");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(std::get<0>(Arguments<std::vector<RemoteId>>(starts[0])),
              (std::vector<RemoteId>{b->getRemoteId(), a->getRemoteId()}));
    EXPECT_TRUE(std::get<0>(Arguments<std::vector<RemoteId>>(starts[1])).empty());
    EXPECT_EQ(std::get<0>(Arguments<std::vector<RemoteId>>(starts[2])),
              (std::vector<RemoteId>{a->getRemoteId(), b->getRemoteId()}));
}

TEST_F(RallyhubConnection, TheRootStartsEndpointsOfOneRallyhubOnTheLocalClock) {
    // The start is 3000000000 ahead of the daemon's clock of 10000000000.
    server.reply("RHDaemon.StartMobileDevices", Pack(std::int64_t{13000000000}));
    server.reply("RHDaemon.GetCurrentTimestamp", Pack(std::int64_t{10000000000}));
    API::Rallyhub* hub = Connect();
    API::Rallyhub* other = Connect();
    API::WirelessEndpoint* a = hub->DeviceGet("dev-a");
    API::WirelessEndpoint* foreign = other->DeviceGet("dev-a");
    server.clearCalls();

    // Endpoints of two hubs cannot be started together.
    EXPECT_THROW(root->WirelessEndpointsStart({a, foreign}), API::TechnicalError);
    // A null entry is refused by Prepare as well, and neither call sends a request.
    EXPECT_THROW(root->WirelessEndpointsPrepare({nullptr}), API::Exception);
    EXPECT_TRUE(Requests(server).empty());

    const std::int64_t before = now();
    const std::int64_t start = root->WirelessEndpointsStart({a});
    // The returned start is the local clock plus the daemon's lead: 13000000000 minus 10000000000
    // added to a local time between before and the second now().
    EXPECT_GE(start, before + 3000000000);
    EXPECT_LE(start, now() + 3000000000);
    // The start goes first and the daemon's clock is read after it.
    EXPECT_EQ(Requests(server),
              (std::vector<std::string>{"RHDaemon.StartMobileDevices", "RHDaemon.GetCurrentTimestamp"}));
}

// A start and a Rallyhub clock at the ends of the range: the start lies the
// wrapped difference ahead of the local clock.
TEST_F(RallyhubConnection, AStartFromTimesAtTheEndsOfTheRangeWraps) {
    using ExtremeCounters::kMax;
    using ExtremeCounters::kMin;
    server.reply("RHDaemon.StartMobileDevices", Pack(std::int64_t{0}));
    server.reply("RHDaemon.GetCurrentTimestamp", Pack(std::int64_t{0}));
    API::WirelessEndpoint* a = Connect()->DeviceGet("dev-a");
    struct Row {
        std::int64_t start;
        std::int64_t rallyhubNow;
        std::int64_t ahead;
    };
    // Rows are start, daemon clock and expected lead; kMax minus kMin wraps to -1, kMin minus kMax
    // to 1, and -1 minus kMax to kMin.
    for (const Row& row : {Row{kMax, kMin, -1}, Row{kMin, kMax, 1}, Row{kMin, kMin, 0}, Row{-1, kMax, kMin}}) {
        SCOPED_TRACE(std::to_string(row.start) + " at " + std::to_string(row.rallyhubNow));
        server.reply("RHDaemon.StartMobileDevices", Pack(row.start));
        server.reply("RHDaemon.GetCurrentTimestamp", Pack(row.rallyhubNow));
        const std::int64_t before = now();
        const std::int64_t start = root->WirelessEndpointsStart({a});
        const std::int64_t after = now();
        // The start less the difference is the local clock (unsigned, so that it wraps too).
        const std::uint64_t local = static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(row.ahead);
        EXPECT_GE(local, static_cast<std::uint64_t>(before));
        EXPECT_LE(local, static_cast<std::uint64_t>(after));
    }
}

// A start far ahead, from a long lead or a Rallyhub clock that reads before
// the epoch, is waited for under the wait hook: an interrupt ends the wait.
TEST_F(RallyhubConnection, TheWaitForAStartFarAheadEndsWithAnInterrupt) {
    server.reply("RHDaemon.StartMobileDevices", Pack(std::int64_t{0}));
    server.reply("RHDaemon.GetCurrentTimestamp", Pack(std::int64_t{0}));
    API::WirelessEndpoint* a = Connect()->DeviceGet("dev-a");
    const std::int64_t minute = 60000000000;
    struct Row {
        const char* name;
        std::int64_t start;
        std::int64_t rallyhubNow;
    };
    // The second row's lead is now() plus one nanosecond, and the third is kMax; each, like the
    // ten-minute lead, is far ahead of the local clock.
    for (const Row& row : {Row{"a ten-minute lead", now() + 10 * minute, now()}, Row{"a clock at -1", now(), -1},
                           Row{"a start at the end of the range", ExtremeCounters::kMax, 0}}) {
        SCOPED_TRACE(row.name);
        server.reply("RHDaemon.StartMobileDevices", Pack(row.start));
        server.reply("RHDaemon.GetCurrentTimestamp", Pack(row.rallyhubNow));
        server.clearCalls();
        // Stops once both requests went out: in the sleep, unless an answer is slow.
        {
            Corvane::Testing::ScopedWaitHook stop(
                [this] { return server.argumentsOf("RHDaemon.GetCurrentTimestamp").empty(); });
            // The wait for the start is cut short by the hook and throws CallInterrupted.
            EXPECT_THROW(root->WirelessEndpointsStartAndWait({a}), Corvane::RPC::CallInterrupted);
        }
        // The interrupt still comes after both requests were sent, in order.
        EXPECT_EQ(Requests(server),
                  (std::vector<std::string>{"RHDaemon.StartMobileDevices", "RHDaemon.GetCurrentTimestamp"}));
    }
}

TEST_F(RallyhubConnection, ASendOnABrokenConnectionIsRallyhubUnreachable) {
    // A first read answers 1 while the connection is alive.
    server.reply("RHDaemon.GetCurrentTimestamp", Pack(std::int64_t{1}));
    API::Rallyhub* hub = Connect();
    EXPECT_EQ(hub->TimestampGet(), 1);
    // From here the server drops its connections, and a later read must fail as unreachable.
    server.dropConnections();
    bool raised = false;
    // Tries up to 100 reads 20 ms apart, stopping at the first RallyhubUnreachable.
    for (int attempt = 0; attempt < 100 && !raised; ++attempt) {
        try {
            hub->TimestampGet();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } catch (const API::RallyhubUnreachable& error) {
            raised = true;
            // The error names the server's host.
            EXPECT_EQ(error.GetServer(), server.host());
        } catch (const std::exception&) {
            // A call that was waiting when the connection broke fails untranslated.
        }
    }
    EXPECT_TRUE(raised);
}
