// The basic trigger of a wireless endpoint: creation, its four settings
// cached after the endpoint's answer with their range checks both ways, the
// composed filter, its results and clearing, and where it stands when its
// endpoint lets go.
#include <gtest/gtest.h>

#include <functional>

#include "API/base/ExceptionTree.h"
#include "API/base/StreamMobile.h"
#include "API/base/TriggerBasicMobile.h"
#include "API/base/TriggerBasicResultHistory.h"
#include "API/base/TriggerBasicResultSnapshot.h"
#include "Corvane/Communication/ServerErrors.h"
#include "EndpointTrafficFixture.h"

using namespace ApiRallyhubTest;

namespace {

using EndpointTriggerTest = EndpointTrafficTest;
using Corvane::Communication::InvalidConfig;

// One cached setting of a receiver, driven through type-erased calls.
struct ReceiverSetting {
    const char* name;
    const char* suffix;  // after "Get"/"Set"
    std::function<std::string(API::TriggerBasicMobile&)> read;
    std::function<void(API::TriggerBasicMobile&, std::int64_t)> write;
    RecursiveAttribute unknownAnswer;  // the endpoint's "none": refused on receipt, or asked again
    bool unknownRefused;
    RecursiveAttribute knownAnswer;
    std::string knownText;
    std::int64_t accepted;
    std::string acceptedText;
    std::int64_t refusedLocally;  // 0: no local check
};

std::vector<ReceiverSetting> TriggerSettings() {
    return {
        {"address", "FilterSourceAddress", [](API::TriggerBasicMobile& t) { return t.FilterSourceAddressGet(); },
         [](API::TriggerBasicMobile& t, std::int64_t v) { t.FilterSourceAddressSet("10.0.0." + std::to_string(v)); },
         Pack(std::string()), false, Pack(std::string("10.1.1.2")), "10.1.1.2", 7, "10.0.0.7", 0},
        {"source port", "FilterSourceUdpPort",
         [](API::TriggerBasicMobile& t) { return std::to_string(t.FilterUdpSourcePortGet()); },
         [](API::TriggerBasicMobile& t, std::int64_t v) { t.FilterUdpSourcePortSet(static_cast<std::int32_t>(v)); },
         Pack(std::int32_t{0}), true, Pack(std::int32_t{4096}), "4096", 65536, "65536", -1},
        {"destination port", "FilterDestinationUdpPort",
         [](API::TriggerBasicMobile& t) { return std::to_string(t.FilterUdpDestinationPortGet()); },
         [](API::TriggerBasicMobile& t, std::int64_t v) {
             t.FilterUdpDestinationPortSet(static_cast<std::int32_t>(v));
         },
         Pack(std::int32_t{-3}), true, Pack(std::int32_t{5000}), "5000", 1, "1", 0},
        {"duration", "Duration", [](API::TriggerBasicMobile& t) { return std::to_string(t.DurationGet()); },
         [](API::TriggerBasicMobile& t, std::int64_t v) { t.DurationSet(v); }, Pack(std::int64_t{0}), true,
         Pack(std::int64_t{10000000000}), "10000000000", 1, "1", -1},
    };
}

}  // namespace

TEST_F(EndpointTriggerTest, CreationSendsOneCommandAndFilterSetNothing) {
    API::WirelessEndpoint* endpoint = Ready();
    API::TriggerBasicMobile* trigger = endpoint->RxTriggerBasicAdd();
    EXPECT_EQ(Requests(server), std::vector<std::string>{"Trigger.CreateBasic"});
    EXPECT_EQ(FirstId(server.argumentsOf("Trigger.CreateBasic").at(0)), endpoint->getRemoteId().asInt64());
    trigger->FilterSet("ip src 1.2.3.4");
    EXPECT_EQ(Requests(server).size(), 1u);
    EXPECT_EQ(endpoint->RxTriggerBasicGet(), std::vector<API::TriggerBasicMobile*>{trigger});

    server.fail("Trigger.CreateBasic", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(endpoint->RxTriggerBasicAdd(), API::ConfigError);
    EXPECT_EQ(endpoint->RxTriggerBasicGet().size(), 1u);
}

TEST_F(EndpointTriggerTest, SettingsAreAskedOnceCheckedBothWaysAndKeptOnlyOnceAccepted) {
    API::WirelessEndpoint* endpoint = Ready();
    for (const ReceiverSetting& setting : TriggerSettings()) {
        SCOPED_TRACE(setting.name);
        const std::string get = std::string("Trigger.Get") + setting.suffix;
        const std::string set = std::string("Trigger.Set") + setting.suffix;
        API::TriggerBasicMobile* trigger = endpoint->RxTriggerBasicAdd();
        // The endpoint's "none": a port or duration below 1 is refused on
        // receipt, an empty address kept but asked again.
        server.reply(get, setting.unknownAnswer);
        server.clearCalls();
        for (int call = 0; call < 2; ++call) {
            if (setting.unknownRefused)
                EXPECT_THROW(setting.read(*trigger), InvalidConfig);
            else
                EXPECT_EQ(setting.read(*trigger), "");
        }
        EXPECT_EQ(server.argumentsOf(get).size(), 2u);
        server.reply(get, setting.knownAnswer);
        EXPECT_EQ(setting.read(*trigger), setting.knownText);
        EXPECT_EQ(setting.read(*trigger), setting.knownText);
        EXPECT_EQ(server.argumentsOf(get).size(), 3u);

        server.clearCalls();
        if (setting.refusedLocally != 0 || setting.unknownRefused) {
            EXPECT_THROW(setting.write(*trigger, setting.refusedLocally), InvalidConfig);
            EXPECT_TRUE(Requests(server).empty());
        }
        server.fail(set, {"DomainError", "ConfigError"}, "refused");
        EXPECT_THROW(setting.write(*trigger, setting.accepted), API::ConfigError);
        EXPECT_EQ(setting.read(*trigger), setting.knownText);
        server.reply(set, Pack());
        setting.write(*trigger, setting.accepted);
        EXPECT_EQ(setting.read(*trigger), setting.acceptedText);
        EXPECT_EQ(server.argumentsOf(get).size(), 0u);
    }
}

TEST_F(EndpointTriggerTest, TheFilterTextAsksForWhatIsUnknownInOrder) {
    API::TriggerBasicMobile* trigger = Ready()->RxTriggerBasicAdd();
    server.clearCalls();
    EXPECT_EQ(trigger->FilterGet(), " ip src 10.1.1.2 && udp src 4096 && udp dst 5000");
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Trigger.GetFilterSourceAddress",
                                                          "Trigger.GetFilterSourceUdpPort",
                                                          "Trigger.GetFilterDestinationUdpPort"}));
    server.clearCalls();
    trigger->FilterSet("anything");
    EXPECT_EQ(trigger->FilterGet(), " ip src 10.1.1.2 && udp src 4096 && udp dst 5000");
    EXPECT_TRUE(Requests(server).empty());
    // The description reads the attributes in the order of their names.
    API::TriggerBasicMobile* fresh = Ready()->RxTriggerBasicAdd();
    server.clearCalls();
    fresh->DescriptionGet();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Trigger.GetDuration", "Trigger.GetFilterSourceAddress",
                                                          "Trigger.GetFilterDestinationUdpPort",
                                                          "Trigger.GetFilterSourceUdpPort"}));
}

TEST_F(EndpointTriggerTest, ResultsAreMadeOnceAndClearedLocallyFirst) {
    API::TriggerBasicMobile* trigger = Ready()->RxTriggerBasicAdd();
    server.clearCalls();
    trigger->ResultClear();
    EXPECT_EQ(Requests(server), std::vector<std::string>{"Trigger.ClearCounters"});
    API::TriggerBasicResultSnapshot* snapshot = trigger->ResultGet();
    EXPECT_EQ(trigger->ResultGet(), snapshot);
    EXPECT_EQ(trigger->ResultHistoryGet(), trigger->ResultHistoryGet());
    EXPECT_EQ(server.argumentsOf("Trigger.GetCounters").size(), 1u);
    EXPECT_EQ(snapshot->PacketCountGet(), 3);
    // The local results are empty even when the endpoint's clear fails.
    server.fail("Trigger.ClearCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(trigger->ResultClear(), API::TechnicalError);
    EXPECT_THROW(snapshot->PacketCountGet(), API::DomainError);
    EXPECT_TRUE(trigger->ResultHistoryGet()->CumulativeGet().empty());
}

TEST_F(EndpointTriggerTest, AnEndpointLetsGoOfItsStreamsBeforeItsTriggers) {
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* endpoint = Endpoint(hub);
    API::TriggerBasicMobile* trigger = endpoint->RxTriggerBasicAdd();
    trigger->ResultGet();
    API::StreamMobile* first = endpoint->TxStreamAdd();
    API::StreamMobile* second = endpoint->TxStreamAdd();
    const std::vector<std::int64_t> ids{second->getRemoteId().asInt64(), first->getRemoteId().asInt64(),
                                        trigger->getRemoteId().asInt64(), endpoint->getRemoteId().asInt64()};
    server.clearCalls();
    hub->DeviceDestroy(*endpoint);
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.Destroy", 1));
    std::vector<std::string> order;
    for (const auto& call : server.calls())
        if (call.name != "RPC.Server.GetCommands") order.push_back(call.name + " " + std::to_string(FirstId(call.arguments)));
    EXPECT_EQ(order, (std::vector<std::string>{"Stream.Destroy " + std::to_string(ids[0]),
                                               "Stream.Destroy " + std::to_string(ids[1]),
                                               "Trigger.Destroy " + std::to_string(ids[2]),
                                               "MobileDevice.Destroy " + std::to_string(ids[3])}));
}
