// The latency receivers of a wireless endpoint: what creation sends (and
// undoes when the distribution cannot read its range), their cached
// settings, the distribution's range, results made once or replaced by every
// distribution ResultGet, each one's clearing, and where they stand when
// their endpoint lets go.
#include <gtest/gtest.h>

#include "flumen/api/LatencyBasicMobile.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"
#include "flumen/api/LatencyDistributionMobile.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/TriggerBasicMobile.h"
#include "EndpointTrafficFixture.h"

using namespace ApiRallyhubTest;

namespace {

using EndpointLatencyTest = EndpointTrafficTest;

}  // namespace

// Basic creation sends only Latency.Basic.Create with the endpoint's id first. The distribution
// also reads its range straight after creating, so RangeGet answers from that value without
// another request.
TEST_F(EndpointLatencyTest, CreationSendsCreateAndForTheDistributionTheRange) {
    API::WirelessEndpoint* endpoint = Ready();
    API::LatencyBasicMobile* basic = endpoint->RxLatencyBasicAdd();
    EXPECT_EQ(Requests(server), std::vector<std::string>{"Latency.Basic.Create"});
    EXPECT_EQ(FirstId(server.argumentsOf("Latency.Basic.Create").at(0)), endpoint->getRemoteId().asInt64());
    server.clearCalls();
    API::LatencyDistributionMobile* distribution = endpoint->RxLatencyDistributionAdd();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Latency.Tracker.Create", "Latency.Tracker.GetRange"}));
    EXPECT_EQ(distribution->RangeGet(), (API::LatencyDistributionRange{0, 1000000000}));
    // Neither FilterSet sends a request: the count is still the two from the distribution's
    // creation.
    basic->FilterSet("ip src 1.2.3.4");
    distribution->FilterSet("ip src 1.2.3.4");
    EXPECT_EQ(Requests(server).size(), 2u);
}

// When GetRange fails, the Add rethrows the TechnicalError, lists nothing new, and destroys the
// tracker it created under the same id that GetRange was sent with.
TEST_F(EndpointLatencyTest, ADistributionWhoseRangeCannotBeReadIsDestroyedAgain) {
    server.fail("Latency.Tracker.GetRange", {"TechnicalError"}, "busy");
    API::WirelessEndpoint* endpoint = Ready();
    EXPECT_THROW(endpoint->RxLatencyDistributionAdd(), API::TechnicalError);
    EXPECT_TRUE(endpoint->RxLatencyDistributionGet().empty());
    // The Destroy may arrive after the throw has returned, so the test waits for it.
    ASSERT_TRUE(WaitForRequests(server, "Latency.Tracker.Destroy", 1));
    EXPECT_EQ(FirstId(server.argumentsOf("Latency.Tracker.Destroy")[0]),
              FirstId(server.argumentsOf("Latency.Tracker.GetRange")[0]));
}

// The same settings checks run for both receiver kinds, each given its command prefix and a
// factory that makes a fresh receiver.
TEST_F(EndpointLatencyTest, SettingsAreAskedOnceCheckedBothWaysAndKeptOnlyOnceAccepted) {
    API::WirelessEndpoint* endpoint = Ready();
    CheckReceiverSettings<API::LatencyBasicMobile>("Latency.Basic.",
                                                   [endpoint] { return endpoint->RxLatencyBasicAdd(); });
    CheckReceiverSettings<API::LatencyDistributionMobile>("Latency.Tracker.",
                                                          [endpoint] { return endpoint->RxLatencyDistributionAdd(); });
}

// FilterGet builds its text from three requests: address, then source port, then destination port.
// Every part begins with a space.
TEST_F(EndpointLatencyTest, FilterTextAndDescriptionAskInTheirOrders) {
    API::LatencyBasicMobile* basic = Ready()->RxLatencyBasicAdd();
    server.clearCalls();
    EXPECT_EQ(basic->FilterGet(), " ip src 10.1.1.2 && udp src 4096 && udp dst 5000");
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Latency.Basic.GetFilterSourceAddress",
                                                          "Latency.Basic.GetFilterSourceUdpPort",
                                                          "Latency.Basic.GetFilterDestinationUdpPort"}));
    API::LatencyDistributionMobile* distribution = Ready()->RxLatencyDistributionAdd();
    // An empty address reply still produces " ip src " with nothing before the "&&", as the last
    // check shows.
    server.reply("Latency.Tracker.GetFilterSourceAddress", Pack(std::string()));
    server.clearCalls();
    // DescriptionGet asks for the duration first, then the filter parts with the destination port
    // before the source port, unlike FilterGet's order.
    distribution->DescriptionGet();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Latency.Tracker.GetDuration",
                                                          "Latency.Tracker.GetFilterSourceAddress",
                                                          "Latency.Tracker.GetFilterDestinationUdpPort",
                                                          "Latency.Tracker.GetFilterSourceUdpPort"}));
    EXPECT_EQ(distribution->FilterGet(), " ip src  && udp src 4096 && udp dst 5000");
}

// RangeSet caches a range only after the server accepts it. A refused SetRange raises ConfigError,
// and the range stays 0 to 5000000000.
TEST_F(EndpointLatencyTest, TheRangeIsCachedOnlyOnceAcceptedAndTheBucketsAreAskedEveryTime) {
    API::LatencyDistributionMobile* distribution = Ready()->RxLatencyDistributionAdd();
    server.clearCalls();
    distribution->RangeSet(0, 5000000000);
    EXPECT_EQ(distribution->RangeGet(), (API::LatencyDistributionRange{0, 5000000000}));
    EXPECT_EQ(distribution->RangeMinimumGet(), 0);
    EXPECT_EQ(distribution->RangeMaximumGet(), 5000000000);
    server.fail("Latency.Tracker.SetRange", {"DomainError", "ConfigError", "InvalidConfig"}, "LAT001");
    EXPECT_THROW(distribution->RangeSet(5, 1), API::ConfigError);
    EXPECT_EQ(distribution->RangeGet(), (API::LatencyDistributionRange{0, 5000000000}));
    // Two width reads send two requests, so the bucket width is fetched every time rather than
    // cached like the range.
    EXPECT_EQ(distribution->BucketWidthGet(), 1000000);
    EXPECT_EQ(distribution->BucketWidthGet(), 1000000);
    EXPECT_EQ(distribution->BucketCountGet(), 1000);
    EXPECT_EQ(server.argumentsOf("Latency.Tracker.GetBucketWidth").size(), 2u);
    EXPECT_EQ(server.argumentsOf("Latency.Tracker.GetBucketCount").size(), 1u);
}

// The basic snapshot and both histories are made once and then handed out again, each fetched
// once. The distribution's ResultGet makes and fetches a new snapshot on every call.
TEST_F(EndpointLatencyTest, ResultsAreMadeOnceExceptTheDistributionsSnapshot) {
    API::WirelessEndpoint* endpoint = Ready();
    API::LatencyBasicMobile* basic = endpoint->RxLatencyBasicAdd();
    API::LatencyDistributionMobile* distribution = endpoint->RxLatencyDistributionAdd();
    server.clearCalls();
    API::LatencyBasicResultSnapshot* snapshot = basic->ResultGet();
    EXPECT_EQ(basic->ResultGet(), snapshot);
    EXPECT_EQ(basic->ResultHistoryGet(), basic->ResultHistoryGet());
    EXPECT_EQ(server.argumentsOf("Latency.Basic.GetCounters").size(), 1u);
    EXPECT_EQ(snapshot->PacketCountGet(), 4);

    API::LatencyDistributionResultSnapshot* first = distribution->ResultGet();
    EXPECT_EQ(first->PacketCountGet(), 1);
    API::LatencyDistributionResultSnapshot* second = distribution->ResultGet();
    EXPECT_EQ(second->PacketCountGet(), 2);
    // The second snapshot holds the per-bucket counts from its own fetch.
    EXPECT_EQ(second->PacketCountBucketsGet(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(first->PacketCountGet(), 1);  // the earlier one stays for its caller
    EXPECT_EQ(server.argumentsOf("Latency.Tracker.GetCounters").size(), 2u);
    EXPECT_EQ(distribution->ResultHistoryGet(), distribution->ResultHistoryGet());
    EXPECT_EQ(server.argumentsOf("Latency.Tracker.GetHistoryCounters").size(), 1u);
}

// With no snapshot yet, each clear sends one request, in call order.
TEST_F(EndpointLatencyTest, ClearingTheBasicReceiverIsLocalFirstTheDistributionsRemoteOnly) {
    API::WirelessEndpoint* endpoint = Ready();
    API::LatencyBasicMobile* basic = endpoint->RxLatencyBasicAdd();
    API::LatencyDistributionMobile* distribution = endpoint->RxLatencyDistributionAdd();
    server.clearCalls();
    basic->ResultClear();
    distribution->ResultClear();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Latency.Basic.ClearCounters", "Latency.Tracker.Reset"}));

    API::LatencyBasicResultSnapshot* snapshot = basic->ResultGet();
    API::LatencyDistributionResultSnapshot* held = distribution->ResultGet();
    server.fail("Latency.Basic.ClearCounters", {"TechnicalError"}, "busy");
    server.fail("Latency.Tracker.Reset", {"TechnicalError"}, "busy");
    // The basic receiver empties its snapshot before asking the server. Even a refused clear
    // therefore leaves the snapshot without data, and reading it raises DomainError.
    EXPECT_THROW(basic->ResultClear(), API::TechnicalError);
    EXPECT_THROW(snapshot->PacketCountGet(), API::DomainError);
    // The distribution's clear reaches only the server. A held snapshot keeps its count whether
    // the Reset fails or succeeds.
    EXPECT_THROW(distribution->ResultClear(), API::TechnicalError);
    EXPECT_EQ(held->PacketCountGet(), 1);
    server.reply("Latency.Tracker.Reset", Pack());
    distribution->ResultClear();
    EXPECT_EQ(held->PacketCountGet(), 1);
}

// Destroying the device sends one Destroy per child in the reverse of creation order: stream,
// distribution, basic, trigger. The endpoint's own Destroy comes last.
TEST_F(EndpointLatencyTest, AnEndpointLetsGoOfItsFamiliesInTheirOrder) {
    API::Rallyhub* hub = Connect();
    API::WirelessEndpoint* endpoint = Endpoint(hub);
    API::TriggerBasicMobile* trigger = endpoint->RxTriggerBasicAdd();
    API::LatencyBasicMobile* basic = endpoint->RxLatencyBasicAdd();
    API::LatencyDistributionMobile* distribution = endpoint->RxLatencyDistributionAdd();
    API::StreamMobile* stream = endpoint->TxStreamAdd();
    // Formats an object's remote id with a leading space to match the strings built from recorded
    // calls below.
    const auto id = [](const auto* object) { return " " + std::to_string(object->getRemoteId().asInt64()); };
    const std::vector<std::string> expected{"Stream.Destroy" + id(stream), "Latency.Tracker.Destroy" + id(distribution),
                                            "Latency.Basic.Destroy" + id(basic), "Trigger.Destroy" + id(trigger),
                                            "MobileDevice.Destroy" + id(endpoint)};
    server.clearCalls();
    hub->DeviceDestroy(*endpoint);
    // The final Destroy can arrive after DeviceDestroy returns, so the test waits for it before
    // reading the calls.
    ASSERT_TRUE(WaitForRequests(server, "MobileDevice.Destroy", 1));
    std::vector<std::string> order;
    for (const auto& call : server.calls())
        if (call.name != "RPC.Server.GetCommands") order.push_back(call.name + " " + std::to_string(FirstId(call.arguments)));
    EXPECT_EQ(order, expected);
}
