// The IPv6 layer 3: the prefix-length split of manual addresses, the gateway
// check and its empty answer, and the one background autoconfiguration.
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/IPv6Configuration.h"
#include "LayerFixture.h"

using namespace LayerTest;
using API::IPv6Configuration;

namespace {

// Scripts every server reply that putting an IPv6 layer on a port needs, then clears the recorded
// calls so each test sees only the requests it causes.
class IPv6Layer : public LayerFixture {
protected:
    IPv6Layer() {
        // The layer's creation answers remote id 66, and the other IPv6 commands answer an empty
        // pack.
        server.reply("IPv6.AddIPv6Protocol", Pack(RemoteId(66)));
        for (const char* command : {"IPv6.AddManualIP", "IPv6.RemoveManualIP", "IPv6.SetGateway",
                                    "IPv6.StatelessAutoconfiguration"})
            server.reply(command, Pack());
        // The handler reads `gateway` when each request arrives, so a test can change it between
        // calls. Its initial empty value is what the getters turn into the all-zero form.
        server.on("IPv6.GetGateway", [this](const RecursiveAttribute&) { return Pack(gateway); });
        // The replies must be registered before MakePort, as that helper requires. The clear after
        // Layer3IPv6Set keeps AddIPv6Protocol out of SentSince.
        MakePort();
        ipv6 = port->Layer3IPv6Set();
        server.clearCalls();
    }

    // Counts every StatelessAutoconfiguration request the server received, whether a blocking call
    // or a background start sent it.
    std::size_t AutoconfigurationRequests() const {
        return server.argumentsOf("IPv6.StatelessAutoconfiguration").size();
    }

    std::string gateway;
    IPv6Configuration* ipv6 = nullptr;
};

}  // namespace

// Each case's text goes through IpManualAdd, and the test checks the address and length sent. For
// example, "2001:db8::1/48" sends "2001:db8::1" and "48", while a text without a slash gets "64".
TEST_F(IPv6Layer, ManualAddressesSplitTheirPrefixLength) {
    // Three digits are split off whatever their value ("/999"), but four ("/1234") keep the text
    // whole. An empty address part ("/64") is still split.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"2001:db8::1", {"2001:db8::1", "64"}},
        {"2001:db8::1/48", {"2001:db8::1", "48"}},
        {"2001:DB8::1/48", {"2001:DB8::1", "48"}},
        // Not judged here: the server refuses what it cannot use.
        {"2001:db8::1/999", {"2001:db8::1", "999"}},
        {"/64", {"", "64"}},
        // Whole, with the default length: no digits, too many, or a dotted tail.
        {"2001:db8::1/1234", {"2001:db8::1/1234", "64"}},
        {"2001:db8::1/", {"2001:db8::1/", "64"}},
        {"::ffff:192.0.2.1/96", {"::ffff:192.0.2.1/96", "64"}},
        {"2001:db8::1/48 ", {"2001:db8::1/48 ", "64"}},
    };
    // Clearing per case leaves exactly one AddManualIP request in SentSince, and the text is
    // streamed so a failure names its case.
    for (const auto& [text, expected] : cases) {
        server.clearCalls();
        ipv6->IpManualAdd(text);
        EXPECT_EQ(SentSince(), (std::vector<Sent>{{"IPv6.AddManualIP", expected}})) << text;
    }
    // The static splitter returns the address and writes the length through its out parameter:
    // "fe80::1/10" gives "fe80::1" and 10.
    int length = 0;
    EXPECT_EQ(IPv6Configuration::GetIPv6AddressWithoutNetmask("fe80::1/10", length), "fe80::1");
    EXPECT_EQ(length, 10);

    server.clearCalls();
    // Removing sends the text unchanged, prefix included, unlike adding.
    ipv6->IpManualRemove("2001:db8::1/64");
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"IPv6.RemoveManualIP", {"2001:db8::1/64"}}}));
}

// An empty gateway answer reads as the full all-zero form through both getters, while a non-empty
// answer such as "::" comes back as given, not expanded.
TEST_F(IPv6Layer, AnUnsetGatewayReadsAsTheAllZeroAddress) {
    const std::string zero = "0000:0000:0000:0000:0000:0000:0000:0000";
    // Eight groups of four digits plus seven colons make the 39 characters.
    ASSERT_EQ(zero.size(), 39u);
    EXPECT_EQ(ipv6->GatewayManualGet(), zero);
    EXPECT_EQ(ipv6->GatewayGet(), zero);
    gateway = "::";
    EXPECT_EQ(ipv6->GatewayManualGet(), "::");
}

TEST_F(IPv6Layer, GatewaysAreCheckedThenSentAsGiven) {
    // Each text must make both setters throw BadIPAddress carrying the text, and none may reach
    // the server: a prefix length, empty, IPv4, a name, and two "::".
    for (const char* text : {"2001:db8::1/64", "", "10.0.0.1", "gateway", "2001:db8::1::2"}) {
        try {
            ipv6->GatewayManualSet(text);
            ADD_FAILURE() << "took '" << text << "'";
        } catch (const API::PrivateExceptions::BadIPAddress& e) {
            EXPECT_EQ(e.getInfo(), text);
        }
        EXPECT_THROW(ipv6->GatewaySet(text), API::PrivateExceptions::BadIPAddress) << text;
    }
    // Checked once after all ten rejected calls.
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
    ipv6->GatewayManualSet("2001:DB8::1");
    ipv6->GatewaySet("fe80::1");
    // Both setters send the same SetGateway command, and the uppercase spelling is kept.
    EXPECT_EQ(SentSince(),
              (std::vector<Sent>{{"IPv6.SetGateway", {"2001:DB8::1"}}, {"IPv6.SetGateway", {"fe80::1"}}}));
}

// Two background starts share one request, which the blocking call collects instead of sending its
// own. With nothing parked after that, the next blocking call sends, making two.
TEST_F(IPv6Layer, OneBackgroundAutoconfigurationAtATime) {
    ipv6->StatelessAutoconfigurationAsync();
    ipv6->StatelessAutoconfigurationAsync();
    ipv6->StatelessAutoconfiguration();
    EXPECT_EQ(AutoconfigurationRequests(), 1u);
    ipv6->StatelessAutoconfiguration();
    EXPECT_EQ(AutoconfigurationRequests(), 2u);
}

TEST_F(IPv6Layer, TheErrorOfABackgroundAutoconfigurationComesWithItsCollection) {
    // The failing answer must come out of the collecting call as API::InitializationError.
    server.fail("IPv6.StatelessAutoconfiguration", {"DomainError", "InitializationError", "RouterSolicitationFailed"},
                "no router");
    ipv6->StatelessAutoconfigurationAsync();
    EXPECT_THROW(ipv6->StatelessAutoconfiguration(), API::InitializationError);
    // Nothing is left parked: the next call asks again.
    EXPECT_THROW(ipv6->StatelessAutoconfiguration(), API::InitializationError);
    // One request came from the background start and one from the second blocking call, which
    // found nothing parked.
    EXPECT_EQ(AutoconfigurationRequests(), 2u);
}

TEST_F(IPv6Layer, AParkedAutoconfigurationIsDroppedWithThePort) {
    // Holding the answer keeps the background request unanswered while the port is destroyed; the
    // destroy request must still go out.
    server.hold("IPv6.StatelessAutoconfiguration");
    ipv6->StatelessAutoconfigurationAsync();
    // Waits until the held request has reached the server, so the destroy really overlaps it.
    ASSERT_TRUE(server.waitForHeld("IPv6.StatelessAutoconfiguration", 1));
    port->GetFlumenInterface().PortDestroy(*port);
    EXPECT_TRUE(WaitUntil([this] { return server.argumentsOf("Port.Destroy").size() == 1; }));
    // The held request is let go only after the destroy was seen.
    server.release("IPv6.StatelessAutoconfiguration");
}

// An IPv4-mapped IPv6 address passes, while bare IPv4 and empty text fail.
TEST(IPv6AddressCheck, IPv6Only) {
    EXPECT_TRUE(IPv6Configuration::IsValidLayer3Address("fe80::1"));
    EXPECT_TRUE(IPv6Configuration::IsValidLayer3Address("::ffff:10.0.0.1"));
    EXPECT_FALSE(IPv6Configuration::IsValidLayer3Address("10.0.0.1"));
    EXPECT_FALSE(IPv6Configuration::IsValidLayer3Address(""));
}
