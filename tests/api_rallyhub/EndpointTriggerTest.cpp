// The basic trigger of a wireless endpoint: creation, its four settings
// cached after the endpoint's answer with their range checks both ways, the
// composed filter, its results and clearing, and where it stands when its
// endpoint lets go.
#include <gtest/gtest.h>

#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/TriggerBasicMobile.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/communication/ServerErrors.h"
#include "EndpointTrafficFixture.h"

using namespace ApiRallyhubTest;

namespace {

using EndpointTriggerTest = EndpointTrafficTest;

}  // namespace

// Creation sends only Trigger.CreateBasic, with the endpoint's remote id as its first argument.
TEST_F(EndpointTriggerTest, CreationSendsOneCommandAndFilterSetNothing) {
    API::WirelessEndpoint* endpoint = Ready();
    API::TriggerBasicMobile* trigger = endpoint->RxTriggerBasicAdd();
    EXPECT_EQ(Requests(server), std::vector<std::string>{"Trigger.CreateBasic"});
    EXPECT_EQ(FirstId(server.argumentsOf("Trigger.CreateBasic").at(0)), endpoint->getRemoteId().asInt64());
    // FilterSet sends nothing, so the request count stays at one.
    trigger->FilterSet("ip src 1.2.3.4");
    EXPECT_EQ(Requests(server).size(), 1u);
    EXPECT_EQ(endpoint->RxTriggerBasicGet(), std::vector<API::TriggerBasicMobile*>{trigger});

    // A refused create throws API::ConfigError and adds nothing, so the endpoint still lists only
    // the first trigger.
    server.fail("Trigger.CreateBasic", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(endpoint->RxTriggerBasicAdd(), API::ConfigError);
    EXPECT_EQ(endpoint->RxTriggerBasicGet().size(), 1u);
}

TEST_F(EndpointTriggerTest, SettingsAreAskedOnceCheckedBothWaysAndKeptOnlyOnceAccepted) {
    API::WirelessEndpoint* endpoint = Ready();
    // Each table row gets a trigger of its own from the same endpoint.
    CheckReceiverSettings<API::TriggerBasicMobile>("Trigger.", [endpoint] { return endpoint->RxTriggerBasicAdd(); });
}

TEST_F(EndpointTriggerTest, TheFilterTextAsksForWhatIsUnknownInOrder) {
    API::TriggerBasicMobile* trigger = Ready()->RxTriggerBasicAdd();
    server.clearCalls();
    // The text is composed from the three filter getters, asked in the order address, source port,
    // destination port, and it starts with a space.
    EXPECT_EQ(trigger->FilterGet(), " ip src 10.1.1.2 && udp src 4096 && udp dst 5000");
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Trigger.GetFilterSourceAddress",
                                                          "Trigger.GetFilterSourceUdpPort",
                                                          "Trigger.GetFilterDestinationUdpPort"}));
    server.clearCalls();
    // After the first read, FilterSet leaves the composed text unchanged, and the text is served
    // from cache with no requests.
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
    // Clearing sends ClearCounters. The snapshot and the history are then each made once, so
    // GetCounters is asked a single time.
    trigger->ResultClear();
    EXPECT_EQ(Requests(server), std::vector<std::string>{"Trigger.ClearCounters"});
    API::TriggerBasicResultSnapshot* snapshot = trigger->ResultGet();
    EXPECT_EQ(trigger->ResultGet(), snapshot);
    EXPECT_EQ(trigger->ResultHistoryGet(), trigger->ResultHistoryGet());
    EXPECT_EQ(server.argumentsOf("Trigger.GetCounters").size(), 1u);
    // The value 3 is the fixture's TransmitRecord<Trigger::Result>(3).
    EXPECT_EQ(snapshot->PacketCountGet(), 3);
    // The local results are empty even when the endpoint's clear fails.
    server.fail("Trigger.ClearCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(trigger->ResultClear(), API::TechnicalError);
    // The snapshot taken earlier now throws DomainError on any read, and the history's cumulative
    // list is empty.
    EXPECT_THROW(snapshot->PacketCountGet(), API::DomainError);
    EXPECT_TRUE(trigger->ResultHistoryGet()->CumulativeGet().empty());
}

// Destroying the endpoint sends its stream destroys newest first, then the trigger's destroy, then
// the endpoint's own.
TEST_F(EndpointTriggerTest, AnEndpointLetsGoOfItsStreamsBeforeItsTriggers) {
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* endpoint = Endpoint(hub);
    API::TriggerBasicMobile* trigger = endpoint->RxTriggerBasicAdd();
    trigger->ResultGet();
    API::StreamMobile* first = endpoint->TxStreamAdd();
    API::StreamMobile* second = endpoint->TxStreamAdd();
    // The ids are listed in the expected destroy order: second stream, first stream, trigger,
    // endpoint.
    const std::vector<std::int64_t> ids{second->getRemoteId().asInt64(), first->getRemoteId().asInt64(),
                                        trigger->getRemoteId().asInt64(), endpoint->getRemoteId().asInt64()};
    server.clearCalls();
    hub->DeviceDestroy(*endpoint);
    // The test waits for MobileDevice.Destroy, which comes last, before reading the recorded
    // calls.
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.Destroy", 1));
    std::vector<std::string> order;
    // Command-list requests are dropped, leaving each destroy's name with its first id.
    for (const auto& call : server.calls())
        if (call.name != "RPC.Server.GetCommands") order.push_back(call.name + " " + std::to_string(FirstId(call.arguments)));
    EXPECT_EQ(order, (std::vector<std::string>{"Stream.Destroy " + std::to_string(ids[0]),
                                               "Stream.Destroy " + std::to_string(ids[1]),
                                               "Trigger.Destroy " + std::to_string(ids[2]),
                                               "MobileDevice.Destroy " + std::to_string(ids[3])}));
}
