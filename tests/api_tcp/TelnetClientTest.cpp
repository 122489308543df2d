// Telnet clients of a port against a scripted server: the address check per
// IP version of the port, the port checks, remembered values, counters that
// only a refresh fetches, and a creation that fails for want of a layer 3.
#include <gtest/gtest.h>

#include <string>

#include "flumen/api/EthernetConfiguration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/TelnetClient.h"
#include "HttpFixture.h"

using namespace HttpTest;

namespace {

// Scripts an answer for every command the Telnet tests reach, so each test checks only which
// commands the client sends and what it keeps from the answers.
class Telnet : public HttpServerTest {
protected:
    Telnet() {
        // The two layer 3 ids let NewTelnet give a port either IP version.
        server.reply("IPv4.AddIPv4Protocol", Pack(RemoteId(77)));
        server.reply("IPv6.AddIPv6Protocol", Pack(RemoteId(78)));
        server.reply("Telnet.Client.Create", Pack(RemoteId(300)));
        for (const char* command : {"Telnet.Client.Destroy", "Telnet.Client.SetRemoteAddress",
                                    "Telnet.Client.SetRemotePort", "Telnet.Client.SetLocalPort", "Telnet.Client.Open",
                                    "Telnet.Client.Send", "Telnet.Client.Close"})
            server.reply(command, Pack());
        // An empty address is not remembered, so each later get goes back to the server, as the
        // second test checks.
        server.reply("Telnet.Client.GetRemoteAddress", Pack(std::string()));
        server.reply("Telnet.Client.GetRemotePort", Pack(std::int32_t{23}));
        server.reply("Telnet.Client.GetLocalPort", Pack(std::int32_t{49152}));
        server.reply("Telnet.Client.GetConnectionState", Pack(std::int32_t{42}));
        server.reply("Telnet.Client.Receive", Pack(std::string("login: ")));
        // The pair is read as received then sent bytes: after a refresh, RxBytes gives 7 and
        // TxBytes gives 9.
        server.reply("Telnet.Client.GetByteCounters", Pack(std::make_pair(std::int64_t{7}, std::int64_t{9})));
    }

    // Builds Ethernet II and the chosen layer 3 before adding the client, then clears the call log
    // so that tests see only calls made after creation.
    API::TelnetClient& NewTelnet(bool ipv6 = false) {
        Port().Layer2EthIISet();
        if (ipv6) Port().Layer3IPv6Set();
        else Port().Layer3IPv4Set();
        API::TelnetClient& client = *Port().ProtocolTelnetClientAdd();
        server.clearCalls();
        return client;
    }
};

TEST_F(Telnet, TheAddressMustBeALiteralOfThePortsVersion) {
    struct AddressCase {
        bool ipv6Port;
        const char* address;
        bool accepted;
    };
    for (const AddressCase& row : {AddressCase{false, "10.0.0.2", true}, AddressCase{false, "2001:db8::1", false},
                                   AddressCase{false, "host.example", false}, AddressCase{true, "2001:db8::1", true},
                                   AddressCase{true, "10.0.0.2", false}, AddressCase{true, "host.example", false}}) {
        SCOPED_TRACE(row.address);
        // Drops the previous row's port, so each row gets a port with its own IP version.
        port = nullptr;
        API::TelnetClient& client = NewTelnet(row.ipv6Port);
        if (row.accepted) {
            client.RemoteAddressSet(row.address);
            EXPECT_EQ(client.RemoteAddressGet(), row.address);
            EXPECT_EQ(Sent(), (std::vector<std::string>{"Telnet.Client.SetRemoteAddress"}));
        } else if (row.ipv6Port) {
            EXPECT_THROW(client.RemoteAddressSet(row.address), API::PrivateExceptions::BadIPv6Address);
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_THROW(client.RemoteAddressSet(row.address), API::PrivateExceptions::BadIPv4Address);
            EXPECT_TRUE(Sent().empty());
        }
    }
}

TEST_F(Telnet, PortsAreCheckedFromBelowAndRememberedOnceKnown) {
    API::TelnetClient& client = NewTelnet();
    // Zero and negative ports are refused before any command goes out.
    EXPECT_THROW(client.RemotePortSet(0), API::PrivateExceptions::InvalidConfig);
    EXPECT_THROW(client.LocalPortSet(-5), API::PrivateExceptions::InvalidConfig);
    EXPECT_TRUE(Sent().empty());
    // The second get comes from the remembered value, so GetRemotePort is sent once.
    EXPECT_EQ(client.RemotePortGet(), 23);
    EXPECT_EQ(client.RemotePortGet(), 23);
    client.RemotePortSet(100000);  // no upper bound here: the server judges
    EXPECT_EQ(client.RemotePortGet(), 100000);
    EXPECT_EQ(client.LocalPortGet(), 49152);
    EXPECT_EQ(client.LocalPortGet(), 49152);
    // The set of 100000 becomes the remembered value, so no get follows it.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Telnet.Client.GetRemotePort", "Telnet.Client.SetRemotePort",
                                                "Telnet.Client.GetLocalPort"}));
    // An empty address is asked again.
    server.clearCalls();
    client.RemoteAddressGet();
    client.RemoteAddressGet();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Telnet.Client.GetRemoteAddress", "Telnet.Client.GetRemoteAddress"}));
}

TEST_F(Telnet, TheSessionAndItsCountersGoThroughTheServer) {
    API::TelnetClient& client = NewTelnet();
    client.Open();
    client.Send("");
    // Checks that even an empty text is passed as the second argument of the send.
    EXPECT_EQ(HttpSecondArgument<std::string>(server.argumentsOf("Telnet.Client.Send").at(0)), "");
    EXPECT_EQ(client.Receive(), "login: ");
    EXPECT_EQ(static_cast<std::int32_t>(client.ConnectionStateGet()), 42);
    // Counters start at zero and change only on Refresh.
    EXPECT_EQ(client.RxBytesGet(), 0);
    client.Refresh();
    EXPECT_EQ(client.RxBytesGet(), 7);
    EXPECT_EQ(client.TxBytesGet(), 9);
    EXPECT_EQ(client.PortGet(), &Port());
    // Neither close may throw, even though the server fails the command.
    server.fail("Telnet.Client.Close", {"DomainError"}, "closed twice");
    client.Close();
    client.Close();
    // The description shows the values fetched earlier: 7 received bytes and remote port 23.
    const std::string description = client.DescriptionGet();
    EXPECT_NE(description.find("RxBytes: 7\n"), std::string::npos);
    EXPECT_NE(description.find("RemotePort: 23\n"), std::string::npos);
}

TEST_F(Telnet, WithoutALayer3TheNewServerClientIsDestroyed) {
    // Creates the port first, so that its own calls are cleared before the add.
    Port();
    server.clearCalls();
    EXPECT_THROW(Port().ProtocolTelnetClientAdd(), API::PrivateExceptions::Layer3NotSet);
    // The Destroy may arrive after the exception, so the test waits for both calls.
    ASSERT_TRUE(server.waitForCalls(2));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Telnet.Client.Create", "Telnet.Client.Destroy"}));
    EXPECT_TRUE(Port().ProtocolTelnetClientGet().empty());
}

}  // namespace
