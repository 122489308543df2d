// A wireless endpoint: its commands and their codes, the capabilities, the
// scenario steps with their pending requests, and the response time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sstream>
#include <thread>

#include "flumen/api/Capability.h"
#include "flumen/api/CapabilityValue.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/ScenarioResponseTimeout.h"
#include "flumen/communication/Capabilities.h"
#include "flumen/communication/ServerErrors.h"
#include "RallyhubFixture.h"

using namespace ApiRallyhubTest;
namespace CC = Corvane::Communication;

using WirelessEndpointTest = RallyhubTest;

// Intervals are in nanoseconds and the result in milliseconds. The larger interval, truncated to
// whole milliseconds, yields 10000 ms unless it exceeds 10000 ms; above that it yields twice its
// value. So 10000999999 ns gives 10000, 10001000000 gives 20002, and heartbeat 60 s with scenario
// 30 s gives 120000. Converting before doubling keeps INT64_MAX from overflowing.
TEST(ResponseTimeout, FollowsTheHeartbeatIntervals) {
    struct Case {
        std::int64_t heartbeat, scenario, milliseconds;
    };
    const Case cases[] = {
        {1000000000, 0, 10000},
        {10000999999, 0, 10000},
        {10001000000, 0, 20002},
        {20000000000, 0, 40000},
        {1000000000, 10000000000, 10000},
        {1000000000, 10001000000, 20002},
        {1000000000, 30000000000, 60000},
        {60000000000, 30000000000, 120000},
        {1000000000, 86400000000000, 172800000},
        {INT64_MAX, 0, INT64_MAX / 1000000 * 2},
        {1000000000, INT64_MAX, INT64_MAX / 1000000 * 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(API::Detail::CalculateResponseTimeoutMs(c.heartbeat, c.scenario), c.milliseconds)
            << c.heartbeat << " " << c.scenario;
}

TEST(ResponseTimeout, TheDeadlineNeverOverflows) {
    const auto now = std::chrono::steady_clock::now();
    // A normal value is simply added. INT64_MAX milliseconds still gives a point later than a year
    // ahead instead of wrapping around, and a negative value yields the current time.
    EXPECT_EQ(API::Detail::ResponseDeadline(now, 1500), now + std::chrono::milliseconds(1500));
    const auto far = API::Detail::ResponseDeadline(now, INT64_MAX);
    EXPECT_GT(far, now + std::chrono::hours(24 * 365));
    EXPECT_EQ(API::Detail::ResponseDeadline(now, -5), now);
}

TEST_F(WirelessEndpointTest, MapsTheWireCodesOfStateAndLogLevel) {
    // One shared value answers both StateGet and LogLevelGet; the test changes it between calls.
    auto state = std::make_shared<std::int32_t>(0);
    server.on("MobileDevice.StateGet", [state](const RecursiveAttribute&) { return Pack(*state); });
    server.on("MobileDevice.LogLevelGet", [state](const RecursiveAttribute&) { return Pack(*state); });
    server.reply("MobileDevice.LogLevelSet", Pack());
    API::WirelessEndpoint* endpoint = Endpoint(Connect());

    // Known state codes run from 100 to 500 in steps of 100.
    const std::pair<std::int32_t, API::DeviceStatus> states[] = {
        {100, API::DeviceStatus::Unavailable}, {200, API::DeviceStatus::Available},
        {300, API::DeviceStatus::Reserved},    {400, API::DeviceStatus::Running},
        {500, API::DeviceStatus::Starting}};
    for (const auto& [code, status] : states) {
        *state = code;
        EXPECT_EQ(endpoint->StatusGet(), status) << code;
    }
    // A code below, above or between the known ones (250) throws. The extra information names the
    // enumeration's full type and the code.
    for (std::int32_t code : {0, 600, 250}) {
        *state = code;
        try {
            endpoint->StatusGet();
            ADD_FAILURE() << code;
        } catch (const API::InvalidEnumException<MD::DeviceState>& error) {
            EXPECT_EQ(error.GetAdditionalInfo(),
                      "Corvane::Communication::MobileDevice::DeviceState: " + std::to_string(code));
        }
    }
    *state = 300;
    EXPECT_EQ(endpoint->LogLevelGet(), API::LogLevel::Warning);
    *state = 0;
    EXPECT_THROW(endpoint->LogLevelGet(), API::InvalidEnumException<MD::LogLevel>);

    // Levels 0 to 4 go out as 100 to 500. The out-of-range levels 7 and -1 go out as 100, the same
    // code as level 0.
    const std::pair<int, std::int32_t> sent[] = {{0, 100}, {1, 200}, {2, 300}, {3, 400}, {4, 500}, {7, 100}, {-1, 100}};
    for (const auto& [level, code] : sent) {
        server.clearCalls();
        endpoint->LogLevelSet(static_cast<API::LogLevel>(level));
        // Calls are cleared before each set, so entry 0 is this iteration's request, after the
        // endpoint id.
        const auto [id, wire] = Arguments<RemoteId, std::int32_t>(server.argumentsOf("MobileDevice.LogLevelSet").at(0));
        EXPECT_EQ(wire, code) << level;
    }
}

// Streaming an unknown status prints "(Invalid: n)" instead of throwing, whereas ConvertToString
// throws for an unknown level. Parsing accepts "WARNING" and "Warning" but rejects an
// abbreviation, a leading blank and empty text, carrying the rejected text as its information.
TEST(EndpointTexts, PrintAndParseTheEnumerations) {
    std::ostringstream out;
    out << API::DeviceStatus::Starting << "|" << static_cast<API::DeviceStatus>(5) << "|"
        << static_cast<API::DeviceStatus>(-1);
    EXPECT_EQ(out.str(), "Starting|(Invalid: 5)|(Invalid: -1)");
    EXPECT_EQ(API::ConvertToString(API::LogLevel::Critical), "Critical");
    EXPECT_THROW(API::ConvertToString(static_cast<API::LogLevel>(5)), API::InvalidEnumException<API::LogLevel>);
    EXPECT_EQ(API::ConvertLogLevelFromString("WARNING"), API::LogLevel::Warning);
    EXPECT_EQ(API::ConvertLogLevelFromString("Warning"), API::LogLevel::Warning);
    for (const char* text : {"warn", " info", ""}) {
        try {
            API::ConvertLogLevelFromString(text);
            ADD_FAILURE() << text;
        } catch (const API::PrivateExceptions::ParseEnumException& error) {
            EXPECT_EQ(error.GetAdditionalInfo(), text);
        }
    }
}

TEST_F(WirelessEndpointTest, CommandsCarryTheEndpointAndTheirArgumentsInOrder) {
    server.reply("MobileDevice.TryLock", Pack(true));
    server.reply("MobileDevice.LockGet", Pack(std::int32_t{7}));
    server.reply("MobileDevice.AppVersionGet", Pack(std::string("2.24.0")));
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    EXPECT_TRUE(endpoint->LockTry(false, true));
    // The two flags go out as 0 and 1 after the endpoint id, in the order they were passed.
    EXPECT_EQ((Arguments<RemoteId, std::int32_t, std::int32_t>(server.argumentsOf("MobileDevice.TryLock").at(0))),
              (std::tuple<RemoteId, std::int32_t, std::int32_t>{endpoint->getRemoteId(), 0, 1}));
    EXPECT_TRUE(endpoint->LockGet());
    endpoint->AppVersionGet();
    endpoint->AppVersionGet();
    EXPECT_EQ(server.argumentsOf("MobileDevice.AppVersionGet").size(), 2u);
    endpoint->DeviceIdentifierGet();
    // TryLock, LockGet and two AppVersionGet make four requests. The version is therefore not
    // cached, and DeviceIdentifierGet is answered without a request.
    EXPECT_EQ(Requests(server).size(), 4u);
}

// The scenario-heartbeat commands are not registered. So the getter returns 0, the setter throws
// with empty information, and neither sends anything.
TEST_F(WirelessEndpointTest, WithoutTheScenarioHeartbeatCommandsNothingIsSent) {
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    EXPECT_EQ(endpoint->ScenarioHeartbeatIntervalGet(), 0);
    try {
        endpoint->ScenarioHeartbeatIntervalSet(5);
        FAIL();
    } catch (const API::UnsupportedFeature& error) {
        EXPECT_EQ(error.GetAdditionalInfo(), "");
        EXPECT_STREQ(error.what(), "Feature not supported by Flumen server");
    }
    EXPECT_TRUE(Requests(server).empty());
}

// With no CapabilitiesGet, the endpoint uses a built-in list of 15, which contains IPv6 and
// Vlan.Stacking as unsupported entries. Name lookup is case-sensitive, and a name missing from the
// list, such as Tcp.Restart, makes CapabilityGetByName throw.
TEST_F(WirelessEndpointTest, CapabilitiesAreTheDefaultsWithoutTheCommand) {
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    const std::vector<API::Capability*> list = endpoint->CapabilityListGet();
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list.front()->NameGet(), "IPv4");
    EXPECT_EQ(list.back()->NameGet(), "Tcp.L4S");
    EXPECT_TRUE(endpoint->CapabilityIsSupported("IPv4"));
    EXPECT_TRUE(endpoint->CapabilityIsSupported("Http.Request.Duration"));
    EXPECT_FALSE(endpoint->CapabilityIsSupported("IPv6"));
    EXPECT_FALSE(endpoint->CapabilityIsSupported("Vlan.Stacking"));
    EXPECT_FALSE(endpoint->CapabilityIsSupported("Tcp.Restart"));
    EXPECT_FALSE(endpoint->CapabilityIsSupported("ipv4"));
    try {
        endpoint->CapabilityGetByName("Tcp.Restart");
        FAIL();
    } catch (const API::PrivateExceptions::UnsupportedConfig& error) {
        EXPECT_EQ(error.GetAdditionalInfo(), "Capability Tcp.Restart is not available!");
    }
    EXPECT_TRUE(Requests(server).empty());
}

// IPv6 is already in the defaults and is updated in place at index 1. Tcp.Restart and PacketDump
// are new, so they are appended at 15 and 16. Vlan.Stacking with -1 and PacketDump with an empty
// text count as unsupported.
TEST_F(WirelessEndpointTest, ReportedCapabilitiesUpdateInPlaceOrAreAppended) {
    using T = CC::CapabilityType;
    server.reply("MobileDevice.CapabilitiesGet",
                 Pack(CC::CapabilityList({{T::IPv6, true, "1.1.0"}, {T::TcpRestart, true, "2.0.0"}},
                                         {{T::VlanStacking, -1, "1.0.0"}}, {{T::PacketDump, "", "2.9.0"}})));
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* endpoint = hub->DeviceGet("dev-a");
    for (int refresh = 0; refresh < 2; ++refresh) {
        const std::vector<API::Capability*> list = endpoint->CapabilityListGet();
        ASSERT_EQ(list.size(), 17u) << refresh;
        EXPECT_EQ(list[1]->NameGet(), "IPv6");
        EXPECT_EQ(list[15]->NameGet(), "Tcp.Restart");
        EXPECT_EQ(list[16]->NameGet(), "PacketDump");
        EXPECT_TRUE(endpoint->CapabilityIsSupported("IPv6"));
        EXPECT_TRUE(endpoint->CapabilityIsSupported("Tcp.Restart"));
        EXPECT_FALSE(endpoint->CapabilityIsSupported("Vlan.Stacking"));
        EXPECT_FALSE(endpoint->CapabilityIsSupported("PacketDump"));
        endpoint->Refresh();
    }
    // One request for the first list plus one per Refresh makes three. The list stays at 17 after
    // each refresh, so reported entries are not appended twice.
    EXPECT_EQ(server.argumentsOf("MobileDevice.CapabilitiesGet").size(), 3u);
}

// The slot machine of one scenario step, seen through Prepare.
class ScenarioSteps : public RallyhubTest {
protected:
    // Both heartbeat intervals are 1 s, which by the table above gives a response time-out of
    // 10000 ms.
    ScenarioSteps() {
        server.reply("MobileDevice.Prepare", Pack());
        server.reply("MobileDevice.Start", Pack(std::int64_t{5000000000LL} * 1000));
        server.reply("MobileDevice.GetHeartbeatInterval", Pack(std::int64_t{1000000000}));
        server.reply("MobileDevice.GetScenarioHeartbeatInterval", Pack(std::int64_t{1000000000}));
    }
    std::size_t Sent(const char* command) const { return server.argumentsOf(command).size(); }
};

// Two PrepareAsync calls send one request, and Prepare collects its answer. Collecting also asks
// for both heartbeat intervals.
TEST_F(ScenarioSteps, AsynchronousCallsSendOnceAndTheBlockingCallCollects) {
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    endpoint->PrepareAsync();
    endpoint->PrepareAsync();
    endpoint->Prepare();
    EXPECT_EQ(Sent("MobileDevice.Prepare"), 1u);
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"MobileDevice.Prepare", "MobileDevice.GetHeartbeatInterval",
                                                          "MobileDevice.GetScenarioHeartbeatInterval"}));
    // Collected: the next call sends anew.
    endpoint->PrepareAsync();
    // The asynchronous call returns before its request arrives, so the test waits for the second
    // Prepare request.
    EXPECT_TRUE(WaitForRequests(server, "MobileDevice.Prepare", 2));
    endpoint->Prepare();
    // The first Prepare collects the pending request. The second has nothing pending and sends its
    // own, making three in all.
    endpoint->Prepare();
    EXPECT_EQ(Sent("MobileDevice.Prepare"), 3u);
}

TEST_F(ScenarioSteps, StartReturnsTheFirstRequestsAnswer) {
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    endpoint->StartAsync();
    // Start returns the pending StartAsync answer instead of sending a second request.
    EXPECT_EQ(endpoint->Start(), std::int64_t{5000000000LL} * 1000);
    EXPECT_EQ(Sent("MobileDevice.Start"), 1u);
}

// The error path maps to DeviceNotLocked, which carries the server's text and host. The failed
// answer empties the slot, so the next Prepare sends anew. That failure is caught as ConfigError,
// the base of DeviceNotLocked.
TEST_F(ScenarioSteps, ARemoteErrorSurfacesInTheBlockingCallAndEmptiesTheSlot) {
    server.fail("MobileDevice.Prepare", {"DomainError", "ConfigError", "DeviceNotLocked"}, "lock it first");
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    EXPECT_NO_THROW(endpoint->PrepareAsync());
    try {
        endpoint->Prepare();
        FAIL();
    } catch (const API::PrivateExceptions::DeviceNotLocked& error) {
        EXPECT_EQ(error.GetAdditionalInfo(), "lock it first");
        EXPECT_EQ(error.GetServer(), server.host());
    }
    EXPECT_THROW(endpoint->Prepare(), API::ConfigError);
    EXPECT_EQ(Sent("MobileDevice.Prepare"), 2u);
}

// The server holds back the Prepare answer. Even after three requests have reached it, the
// blocking call is still waiting 100 ms later. Releasing the one held answer lets it return.
TEST_F(ScenarioSteps, ABlockingCallWaitsForALateAnswer) {
    server.hold("MobileDevice.Prepare");
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    auto waiting = std::async(std::launch::async, [endpoint] { endpoint->Prepare(); });
    ASSERT_TRUE(server.waitForHeld("MobileDevice.Prepare", 1));
    ASSERT_TRUE(server.waitForCalls(3));
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(server.release("MobileDevice.Prepare"), 1u);
    waiting.get();
}

TEST_F(ScenarioSteps, StoppingNeedsTheRallyhubsStopCommand) {
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    // Both the blocking and the asynchronous form are tried through member pointers. Each throws
    // at once without sending anything.
    for (auto stop : {&API::WirelessEndpoint::Stop, &API::WirelessEndpoint::StopAsync}) {
        try {
            (endpoint->*stop)();
            FAIL();
        } catch (const API::UnsupportedFeature& error) {
            EXPECT_EQ(error.GetAdditionalInfo(), "This Rallyhub does not support stopping the Wireless Endpoint.");
        }
    }
    EXPECT_TRUE(Requests(server).empty());
}

TEST_F(ScenarioSteps, AnUnlistedStepFailsOnlyWhenCollected) {
    API::WirelessEndpoint* endpoint = Endpoint(Connect());
    // GetResult is not in the server's command list. Starting the step does not throw; the error
    // appears only in ResultGet, which names the command.
    EXPECT_NO_THROW(endpoint->ResultAsyncGet());
    try {
        endpoint->ResultGet();
        FAIL();
    } catch (const API::UnsupportedFeature& error) {
        EXPECT_EQ(error.GetAdditionalInfo(), "MobileDevice.GetResult. Please update your server.");
    }
}

// Every device identifier is accepted, because the script's Create maps any text to a new id. The
// second Prepare request throws, and only two requests arrive, so "dev-c" is never prepared.
TEST_F(ScenarioSteps, DevicesPrepareStopsAtTheFirstError) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    server.on("MobileDevice.Prepare", [calls](const RecursiveAttribute&) -> RecursiveAttribute {
        if (++*calls == 2) throw CC::DeviceUnavailable("asleep");
        return Pack();
    });
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* a = hub->DeviceGet("dev-a");
    API::WirelessEndpoint* b = hub->DeviceGet("dev-b");
    API::WirelessEndpoint* c = hub->DeviceGet("dev-c");
    EXPECT_THROW(hub->DevicesPrepare({a, b, c}), API::PrivateExceptions::DeviceUnavailable);
    EXPECT_EQ(calls->load(), 2);
}
