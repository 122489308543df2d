// The IPv4 layer 3: what its address settings send (and refuse to send), and
// its resolutions, waiting and parked in the background.
#include <atomic>
#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/IPv4Configuration.h"
#include "LayerFixture.h"

using namespace LayerTest;
using API::IPv4Configuration;

namespace {

class IPv4Layer : public LayerFixture {
protected:
    // Answers every IPv4 command the tests send. GetIP always returns the same address, and the
    // port is built only after these answers exist.
    IPv4Layer() {
        server.reply("IPv4.AddIPv4Protocol", Pack(RemoteId(77)));
        for (const char* command : {"IPv4.SetIP", "IPv4.SetNetmask", "IPv4.SetGateway",
                                    "IPv4.SendGratuitousARPRequest", "IPv4.SendGratuitousARPReply"})
            server.reply(command, Pack());
        server.reply("IPv4.GetIP", Pack(std::string("10.1.1.2")));
        // Answers "<address> <flag>" with a number per request, so that answers can be told apart.
        server.on("IPv4.ResolveIP", [this](const RecursiveAttribute& a) {
            const auto texts = Texts(a);
            return Pack(texts.at(0) + " " + texts.at(1) + " #" + std::to_string(++resolutions));
        });
        MakePort();
        ipv4 = port->Layer3IPv4Set();
        server.clearCalls();
    }

    // Counts the resolution requests the server received, whether or not they have been answered.
    std::size_t ResolveRequests() const { return server.argumentsOf("IPv4.ResolveIP").size(); }

    std::atomic<int> resolutions{0};
    IPv4Configuration* ipv4 = nullptr;
};

}  // namespace

TEST_F(IPv4Layer, CreatedOnThePortAndAddressedByItsOwnId) {
    EXPECT_EQ(ipv4->getRemoteId(), RemoteId(77));
    EXPECT_EQ(port->Layer3IPv4Get(), ipv4);
    EXPECT_EQ(port->Layer3IPv6Get(), nullptr);
    EXPECT_EQ(ipv4->ServerGet(), port->ServerGet());
    EXPECT_EQ(&ipv4->GetFlumenPort(), port);
    // Nothing is cached.
    EXPECT_EQ(ipv4->IpGet(), "10.1.1.2");
    EXPECT_EQ(ipv4->IpGet(), "10.1.1.2");
    EXPECT_EQ(server.argumentsOf("IPv4.GetIP").size(), 2u);
    // Every request, including both GetIP calls, carries the layer's id 77 as its first id.
    for (const auto& call : server.calls()) EXPECT_EQ(FirstId(call.arguments), 77) << call.name;
}

TEST_F(IPv4Layer, IpSetSendsTheAddressAndThePrefixAsNetmask) {
    const std::vector<std::pair<std::string, std::vector<Sent>>> cases = {
        {"10.1.1.2/24", {{"IPv4.SetIP", {"10.1.1.2"}}, {"IPv4.SetNetmask", {"255.255.255.0"}}}},
        {"10.1.1.2/0", {{"IPv4.SetIP", {"10.1.1.2"}}, {"IPv4.SetNetmask", {"0.0.0.0"}}}},
        {"10.1.1.2/32", {{"IPv4.SetIP", {"10.1.1.2"}}, {"IPv4.SetNetmask", {"255.255.255.255"}}}},
        {"10.1.1.2/08", {{"IPv4.SetIP", {"10.1.1.2"}}, {"IPv4.SetNetmask", {"255.0.0.0"}}}},
        {"192.168.0.1/17", {{"IPv4.SetIP", {"192.168.0.1"}}, {"IPv4.SetNetmask", {"255.255.128.0"}}}},
        // A plain address is sent as given and leaves the netmask alone.
        {"010.1.1.2", {{"IPv4.SetIP", {"010.1.1.2"}}}},
        {"10.1.1.2", {{"IPv4.SetIP", {"10.1.1.2"}}}},
    };
    for (const auto& [text, expected] : cases) {
        server.clearCalls();
        ipv4->IpSet(text);
        EXPECT_EQ(SentSince(), expected) << text;
    }
}

TEST_F(IPv4Layer, AddressesThatAreRefusedSendNothing) {
    IPv4Configuration& config = *ipv4;
    const auto ipSet = [&config](const std::string& text) { config.IpSet(text); };
    const auto gatewaySet = [&config](const std::string& text) { config.GatewaySet(text); };
    // The refused texts are a leading zero with a prefix, prefix 33, octet 256, an inner space,
    // the empty text, and for the gateway a short address, a name, or any prefix.
    const std::vector<std::pair<std::function<void(const std::string&)>, std::string>> cases = {
        {ipSet, "010.1.1.2/24"},   {ipSet, "10.1.1.2/33"},   {ipSet, "256.1.1.1"},
        {ipSet, "10.1.1.2 /24"},   {ipSet, ""},              {gatewaySet, "10.1.1"},
        {gatewaySet, "gateway"},   {gatewaySet, "10.1.1.1/24"},
    };
    for (const auto& [set, text] : cases) {
        try {
            set(text);
            ADD_FAILURE() << "took '" << text << "'";
        } catch (const API::PrivateExceptions::BadIPAddress& e) {
            // The exception carries the refused text, and its public name is ConfigError.
            EXPECT_EQ(e.getInfo(), text);
            EXPECT_EQ(e.getPublicName(), "ConfigError");
        }
    }
    EXPECT_EQ(SentSince(), std::vector<Sent>{});

    ipv4->GatewaySet("10.1.1.254");
    // The netmask is not validated on the client and is sent as given.
    ipv4->NetmaskSet("not checked here");
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"IPv4.SetGateway", {"10.1.1.254"}},
                                              {"IPv4.SetNetmask", {"not checked here"}}}));
}

TEST_F(IPv4Layer, NoNetmaskAfterTheServerRefusedTheAddress) {
    // The address is sent before the netmask, so when the server refuses the address no SetNetmask
    // follows.
    server.fail("IPv4.SetIP", {"DomainError", "ConfigError", "BadIPAddress", "BadIPv4Address"}, "10.1.1.2");
    EXPECT_THROW(ipv4->IpSet("10.1.1.2/24"), API::PrivateExceptions::BadIPv4Address);
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"IPv4.SetIP", {"10.1.1.2"}}}));
}

TEST_F(IPv4Layer, ResolutionsCarryTheCacheFlag) {
    // ProtocolArp sends the cache flag as 0 and Resolve sends it as 1.
    EXPECT_EQ(ipv4->ProtocolArp("10.1.1.9"), "10.1.1.9 0 #1");
    EXPECT_EQ(ipv4->Resolve("10.1.1.9"), "10.1.1.9 1 #2");
    ipv4->ProtocolGratuitousArpRequest();
    ipv4->ProtocolGratuitousArpReply();
    EXPECT_EQ(server.callNames().back(), "IPv4.SendGratuitousARPReply");
}

// ---- parked background resolutions -------------------------------------------

TEST_F(IPv4Layer, TwoBackgroundCallsSendOneRequestThatTheWaitingCallCollects) {
    // Both background calls share one key, so only one request is parked. The waiting call takes
    // its answer, #1.
    ipv4->ProtocolArpAsync("10.1.1.9");
    ipv4->ProtocolArpAsync("10.1.1.9");
    EXPECT_EQ(ipv4->ProtocolArp("10.1.1.9"), "10.1.1.9 0 #1");
    EXPECT_EQ(ResolveRequests(), 1u);
    // Collected: the next call asks again.
    EXPECT_EQ(ipv4->ProtocolArp("10.1.1.9"), "10.1.1.9 0 #2");
}

TEST_F(IPv4Layer, EachFormAndEachTextIsAKeyOfItsOwn) {
    // Two requests go out because the texts differ, and the leading space is not refused here.
    ipv4->ResolveAsync("10.1.1.9");
    ipv4->ResolveAsync(" 10.1.1.9");
    ASSERT_TRUE(server.waitForCalls(2));
    // The parked request with the cache flag is not the ARP request's.
    EXPECT_EQ(ipv4->ProtocolArp("10.1.1.9"), "10.1.1.9 0 #3");
    // Each Resolve collects its own parked answer, so the count stays at 3. The two answers differ
    // because they came from separate requests.
    const std::string first = ipv4->Resolve("10.1.1.9");
    const std::string second = ipv4->Resolve(" 10.1.1.9");
    EXPECT_EQ(ResolveRequests(), 3u);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(0, 11), "10.1.1.9 1 ");
}

TEST_F(IPv4Layer, AFailedBackgroundRequestIsRaisedByItsCollectorAndLeavesNothing) {
    server.fail("IPv4.ResolveIP", {"DomainError", "InitializationError", "AddressResolutionFailed"}, "10.1.1.9");
    // The failure is stored with the parked request. The first collector raises it and removes it,
    // so the second Resolve sends a new request.
    ipv4->ResolveAsync("10.1.1.9");  // returns without the error
    EXPECT_THROW(ipv4->Resolve("10.1.1.9"), API::AddressResolutionFailed);
    EXPECT_EQ(ResolveRequests(), 1u);
    EXPECT_THROW(ipv4->Resolve("10.1.1.9"), API::AddressResolutionFailed);
    EXPECT_EQ(ResolveRequests(), 2u);
}

TEST_F(IPv4Layer, AnInvalidAddressParksNothing) {
    // An address is validated before anything is parked or sent.
    EXPECT_THROW(ipv4->ProtocolArpAsync("10.1.1"), API::PrivateExceptions::BadIPAddress);
    EXPECT_THROW(ipv4->ResolveAsync("10.1.1.9/24"), API::PrivateExceptions::BadIPAddress);
    EXPECT_THROW(ipv4->Resolve("host"), API::PrivateExceptions::BadIPAddress);
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
}

TEST_F(IPv4Layer, AWithheldAnswerBlocksNeitherLaterCallsNorTheDestructionOfThePort) {
    server.hold("IPv4.ResolveIP");
    ipv4->ProtocolArpAsync("10.1.1.9");
    ASSERT_TRUE(server.waitForHeld("IPv4.ResolveIP", 1));
    // A withheld resolution does not delay a plain request on the same layer.
    EXPECT_EQ(ipv4->IpGet(), "10.1.1.2");
    ipv4->ResolveAsync("10.1.1.9");
    ASSERT_TRUE(server.waitForHeld("IPv4.ResolveIP", 2));

    port->GetFlumenInterface().PortDestroy(*port);
    EXPECT_TRUE(WaitUntil([this] { return server.argumentsOf("Port.Destroy").size() == 1; }));
    // Both withheld requests were still pending when the port was destroyed.
    EXPECT_EQ(server.release("IPv4.ResolveIP"), 2u);
}

TEST_F(IPv4Layer, TheLayerRulesOfThePort) {
    // A port takes only one layer 3. A layer 3 needs a layer 2 first, and so does a VLAN.
    EXPECT_THROW(port->Layer3IPv4Set(), API::PrivateExceptions::Layer3AlreadySet);
    EXPECT_THROW(port->Layer3IPv6Set(), API::PrivateExceptions::Layer3AlreadySet);
    API::FlumenPort* bare = port->GetFlumenInterface().PortCreate();
    EXPECT_THROW(bare->Layer3IPv4Get(), API::PrivateExceptions::Layer3NotSet);
    EXPECT_THROW(bare->Layer3IPv4Set(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_THROW(bare->Layer25VlanAdd(), API::PrivateExceptions::Layer2NotSet);
    bare->Layer2EthIISet();
    // When the server refuses to add the protocol, the port is left with no layer 3.
    server.fail("IPv4.AddIPv4Protocol", {"DomainError", "ConfigError"}, "no stack");
    EXPECT_THROW(bare->Layer3IPv4Set(), API::ConfigError);
    EXPECT_THROW(bare->Layer3IPv4Get(), API::PrivateExceptions::Layer3NotSet);
}

TEST(IPv4AddressCheck, DottedAddressesOnly) {
    // Only a plain dotted IPv4 address passes; an IPv6 text or a prefix does not.
    EXPECT_TRUE(IPv4Configuration::IsValidLayer3Address("10.0.0.1"));
    EXPECT_FALSE(IPv4Configuration::IsValidLayer3Address("fe80::1"));
    EXPECT_FALSE(IPv4Configuration::IsValidLayer3Address("10.0.0.1/24"));
}
