// The device information of an endpoint: the device facts, the three ways of
// fetching the network information, merging interfaces by name, the SSID
// search, Wi-Fi links and malformed records.
#include <gtest/gtest.h>

#include <sstream>

#include "flumen/api/DeviceInfo.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/NetworkInfo.h"
#include "flumen/api/NetworkInterface.h"
#include "flumen/communication/MalformedReply.h"
#include "RallyhubFixture.h"

using namespace ApiRallyhubTest;

using DeviceInformation = RallyhubTest;

namespace {

// Collects the interface names in the order InterfaceGet returns them, so a test can compare the
// result of a merge against one expected sequence.
std::vector<std::string> Names(const API::NetworkInfo& info) {
    std::vector<std::string> names;
    for (const API::NetworkInterface* interface : info.InterfaceGet()) names.push_back(interface->NameGet());
    return names;
}

}  // namespace

// The handler reads the shared code through a shared_ptr, so changing *code between calls changes
// each answer without registering a new handler. Because the same info gives different results,
// OsTypeGet must ask the server on every call rather than cache.
TEST_F(DeviceInformation, MapsTheOperatingSystemCodes) {
    auto code = std::make_shared<std::int32_t>(0);
    server.on("MobileDevice.DeviceOsTypeGet", [code](const RecursiveAttribute&) { return Pack(*code); });
    API::DeviceInfo* info = Endpoint(Connect())->DeviceInfoGet();
    // Wire codes paired with the enum value each must map to. Code 900 is a real mapping to
    // Unknown, not a rejection.
    const std::pair<std::int32_t, API::DeviceOsType> known[] = {
        {100, API::DeviceOsType::iOS},   {200, API::DeviceOsType::Android}, {300, API::DeviceOsType::OSx},
        {400, API::DeviceOsType::Linux}, {500, API::DeviceOsType::Windows}, {900, API::DeviceOsType::Unknown}};
    for (const auto& [wire, type] : known) {
        *code = wire;
        EXPECT_EQ(info->OsTypeGet(), type) << wire;
    }
    // Codes outside the table, 0 and 600 here, must raise InvalidEnumException. Its additional
    // info is the wire enum's qualified name, a colon and the raw code, e.g. ending in ": 600".
    for (std::int32_t wire : {0, 600}) {
        *code = wire;
        try {
            info->OsTypeGet();
            // Reached only when no exception escaped, which would mean the unmapped code was
            // accepted.
            ADD_FAILURE() << wire;
        } catch (const API::InvalidEnumException<MD::OsType>& error) {
            EXPECT_EQ(error.GetAdditionalInfo(), "Corvane::Communication::MobileDevice::OsType: " + std::to_string(wire));
        }
    }
    // Streaming a DeviceOsType prints the name of a known value and "(Invalid: n)" for any cast
    // value outside the enum, negative ones included.
    std::ostringstream out;
    out << API::DeviceOsType::iOS << "|" << static_cast<API::DeviceOsType>(6) << "|"
        << static_cast<API::DeviceOsType>(-1);
    EXPECT_EQ(out.str(), "iOS|(Invalid: 6)|(Invalid: -1)");
}

// Two fetches with overlapping names: A appears only in the first, B in both and C only in the
// second.
TEST_F(DeviceInformation, TheExtendedFetchMergesByNameAndKeepsOldInterfaces) {
    API::Rallyhub* hub = Connect();
    script->SetInterfaces({Wired("A"), WiFi("B", "first", "bssid-b", {Link(1), Link(2)})});
    API::NetworkInfo* info = Endpoint(hub)->DeviceInfoGet()->NetworkInfoGet();
    // Holds on to B so the test can later show that the refresh updated this same object rather
    // than replacing it.
    API::NetworkInterface* b = info->InterfaceGet()[1];
    ASSERT_EQ(b->WiFiLinkGet().size(), 2u);

    // The second reply drops A, gives B a new SSID, BSSID and link list, and adds C after B.
    script->SetInterfaces({WiFi("B", "second", "bssid-b2", {Link(7)}), Wired("C")});
    info->Refresh();
    // A survives although the reply left it out, and C follows the existing names. A name merge
    // keeps old interfaces and adds only names it has not seen.
    EXPECT_EQ(Names(*info), (std::vector<std::string>{"A", "B", "C"}));
    // B is still the same pointer at the same index, so it was updated in place and a caller's
    // pointer stays valid across a refresh.
    EXPECT_EQ(info->InterfaceGet()[1], b);
    EXPECT_EQ(b->WiFiSsidGet(), "second");
    // The links are replaced as a whole: two before, one after, carrying the new id 7.
    ASSERT_EQ(b->WiFiLinkGet().size(), 1u);
    EXPECT_EQ(b->WiFiLinkGet()[0]->LinkIdGet(), 7);
    // The network-wide SSID and BSSID now follow B's new values, because B is the only Wi-Fi
    // interface here.
    EXPECT_EQ(info->SSIDGet(), "second");
    EXPECT_EQ(info->BSSIDGet(), "bssid-b2");
    // The global IPv6 list gathers addresses across the interfaces in their order, including A,
    // which the last reply no longer carries.
    EXPECT_EQ(info->IPv6GlobalGet(), (std::vector<std::string>{"A::1", "B::1", "C::1"}));
    // The only command name recorded is the extended fetch, so neither older network command was
    // tried.
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"MobileDevice.NetworkInfoExtendGet"}));
}

// Every case refreshes the same NetworkInfo in turn, so an "unchanged" case inherits whatever the
// case before it left.
TEST_F(DeviceInformation, TheFirstWiFiInterfaceNamingANetworkGivesSsidAndBssid) {
    struct Case {
        const char* what;
        std::vector<MD::InterfaceExt> reply;
        std::string ssid, bssid;
    };
    // An Ethernet record given an SSID text, to show that the search ignores SSIDs on interfaces
    // that are not Wi-Fi.
    MD::InterfaceExt wiredWithSsid = Wired("eth");
    wiredWithSsid.stringProperties[MD::InterfaceExt::StringTypes::WifiSsid] = "wired";
    // Trace: case 1 takes w1's "one"/"b1". Case 2 skips w3's empty SSID and takes w4's
    // "four"/"b4". Cases 3 and 4 offer no Wi-Fi interface with a name, so "four"/"b4" from case 2
    // remain.
    const Case cases[] = {
        {"two named: the first", {WiFi("w1", "one", "b1"), WiFi("w2", "two", "b2")}, "one", "b1"},
        {"the first unnamed: the second", {WiFi("w3", "", "b3"), WiFi("w4", "four", "b4")}, "four", "b4"},
        {"no Wi-Fi: unchanged", {wiredWithSsid}, "four", "b4"},
        {"nothing: unchanged", {}, "four", "b4"},
    };
    API::Rallyhub* hub = Connect();
    API::NetworkInfo* info = Endpoint(hub)->DeviceInfoGet()->NetworkInfoGet();
    for (const Case& c : cases) {
        script->SetInterfaces(c.reply);
        info->Refresh();
        EXPECT_EQ(info->SSIDGet(), c.ssid) << c.what;
        EXPECT_EQ(info->BSSIDGet(), c.bssid) << c.what;
    }
}

// Checks the values read when integer keys are absent. The bare record keeps the properties Wired
// gives it, while the rated one has only a Tx rate.
TEST_F(DeviceInformation, AbsentIntegerKeysReadAsForAPlainInterface) {
    MD::InterfaceExt bare = Wired("eth0");
    MD::InterfaceExt rated = Wired("eth1");
    // Assigning replaces the whole map, so WifiTxRate is the only integer key this record carries.
    rated.intProperties = {{MD::InterfaceExt::IntTypes::WifiTxRate, 54000000}};
    script->SetInterfaces({bare, rated});
    API::NetworkInfo* info = Endpoint(Connect())->DeviceInfoGet()->NetworkInfoGet();
    const API::NetworkInterface& plain = *info->InterfaceGet()[0];
    EXPECT_EQ(plain.TypeGet(), API::NetworkInterfaceType::Ethernet);
    // Absent keys read as sentinels: -127 for the RSSI and -1 for the rates, the channel and the
    // speed.
    EXPECT_EQ(plain.WiFiRssiGet(), -127);
    EXPECT_EQ(plain.WiFiTxRateGet(), -1);
    EXPECT_EQ(plain.WiFiRxRateGet(), -1);
    EXPECT_EQ(plain.WiFiChannelGet(), -1);
    EXPECT_EQ(plain.SpeedGet(), -1);
    const API::NetworkInterface& fast = *info->InterfaceGet()[1];
    // With a Tx rate present, the speed reads the same 54000000, while the absent Rx rate stays
    // -1.
    EXPECT_EQ(fast.SpeedGet(), 54000000);
    EXPECT_EQ(fast.WiFiTxRateGet(), 54000000);
    EXPECT_EQ(fast.WiFiRxRateGet(), -1);
}

// Every interface, whatever its type, carries its SSID and BSSID texts: a
// record without one fails the refresh, which changes nothing.
TEST_F(DeviceInformation, AnInterfaceWithoutItsNetworkTextsChangesNothingAndNamesTheKey) {
    using Text = MD::InterfaceExt::StringTypes;
    // Each case pairs a record with the text key deleted from it before it is served.
    struct Case {
        const char* what;
        MD::InterfaceExt record;
        Text missing;
    };
    // A loopback variant, so the rule is checked for a type other than Wi-Fi and Ethernet as well.
    MD::InterfaceExt loopback = Wired("lo");
    loopback.type = MD::InterfaceType::Loopback;
    const Case cases[] = {
        {"Wi-Fi without its SSID", WiFi("wlan1", "other", "b1"), Text::WifiSsid},
        {"Wi-Fi without its BSSID", WiFi("wlan1", "other", "b1"), Text::WifiBssid},
        {"Ethernet without its SSID", Wired("eth0"), Text::WifiSsid},
        {"loopback without its BSSID", loopback, Text::WifiBssid},
    };
    API::Rallyhub* hub = Connect();
    API::NetworkInfo* info = Endpoint(hub)->DeviceInfoGet()->NetworkInfoGet();
    // The first interface from the initial fetch, kept to show that a failed refresh leaves it
    // untouched.
    API::NetworkInterface* wlan = info->InterfaceGet().at(0);
    // Taken by value, so the erase below edits a copy and the cases array keeps every key for
    // later rounds.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        c.record.stringProperties.erase(c.missing);
        // The bad record follows a valid wlan0 that would change the SSID. The checks below show
        // that even this valid part was not applied.
        script->SetInterfaces({WiFi("wlan0", "changed", "b0"), c.record});
        try {
            info->Refresh();
            ADD_FAILURE() << "refreshed";
        } catch (const Corvane::Communication::MalformedReply& error) {
            // The message must name the missing key by its enum's integer value, "text key "
            // followed by static_cast<int>(c.missing).
            const std::string key = "text key " + std::to_string(static_cast<int>(c.missing));
            EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
        }
        // After each failure the names, the SSID and the BSSID are still those of the first fetch,
        // and the other interface in the reply was not added.
        EXPECT_EQ(Names(*info), (std::vector<std::string>{"wlan0"}));
        EXPECT_EQ(info->SSIDGet(), "lab");
        EXPECT_EQ(info->BSSIDGet(), "bssid-1");
        EXPECT_EQ(wlan->WiFiSsidGet(), "lab");
    }
}

// A bad link inside one interface must abort the whole refresh, including the interface listed
// before it.
TEST_F(DeviceInformation, AMalformedLinkChangesNothingAndNamesTheKey) {
    API::Rallyhub* hub = Connect();
    API::NetworkInfo* info = Endpoint(hub)->DeviceInfoGet()->NetworkInfoGet();
    API::NetworkInterface* wlan = info->InterfaceGet().at(0);
    // A copy of the link pointers, compared at the end to show that the links were not replaced.
    const std::vector<API::WiFiLink*> links = wlan->WiFiLinkGet();

    MD::WifiLink broken = Link(9);
    broken.stringProperties.erase(MD::WifiLink::StringTypes::StaMac);
    // "new" comes first and wlan0 has a valid link before the broken one. A partial apply would
    // therefore show up as an extra name, a changed SSID or changed links.
    script->SetInterfaces({WiFi("new", "other", "b9"), WiFi("wlan0", "changed", "b0", {Link(3), broken})});
    try {
        info->Refresh();
        FAIL();
    } catch (const Corvane::Communication::MalformedReply& error) {
        // The test expects the message to contain "text key 100" for the link whose StaMac text
        // was removed.
        EXPECT_NE(std::string(error.what()).find("text key 100"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Names(*info), (std::vector<std::string>{"wlan0"}));
    EXPECT_EQ(info->SSIDGet(), "lab");
    EXPECT_EQ(wlan->WiFiSsidGet(), "lab");
    EXPECT_EQ(wlan->WiFiLinkGet(), links);
}

// The band follows the frequency: 5000 gives 5 GHz and 2400 gives 2.4 GHz, but 5001 gives Unknown.
// The state 3 reads Active, while 4 and -1 read Unknown.
TEST_F(DeviceInformation, LinksReadTheirBandAndState) {
    script->SetInterfaces({WiFi("wlan0", "lab", "b", {Link(1, 5000, 3), Link(2, 5001, 4), Link(3, 2400, -1)})});
    const auto links = Endpoint(Connect())->DeviceInfoGet()->NetworkInfoGet()->InterfaceGet().at(0)->WiFiLinkGet();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->FrequencyBandGet(), API::WiFiBand::Band_5_GHz);
    EXPECT_EQ(links[0]->StateGet(), API::WiFiLinkState::Active);
    EXPECT_EQ(links[1]->FrequencyBandGet(), API::WiFiBand::Unknown);
    EXPECT_EQ(links[1]->StateGet(), API::WiFiLinkState::Unknown);
    EXPECT_EQ(links[2]->FrequencyBandGet(), API::WiFiBand::Band_2_4_GHz);
    EXPECT_EQ(links[2]->StateGet(), API::WiFiLinkState::Unknown);
    EXPECT_EQ(links[0]->ApMacGet(), "ap-1");
    EXPECT_EQ(links[0]->StaMacGet(), "sta-1");
    std::ostringstream out;
    // A band outside the enum prints "Unknown", not the "(Invalid: n)" form that DeviceOsType
    // uses.
    out << API::WiFiBand::Band_5_GHz << "|" << API::WiFiLinkState::Active << "|" << static_cast<API::WiFiBand>(9);
    EXPECT_EQ(out.str(), "5 GHz|Active|Unknown");
    // The named Unknown value prints with a capital letter and an out-of-range value in lower
    // case, so the two cases differ.
    EXPECT_EQ(API::NetworkInterfaceTypeToString(API::NetworkInterfaceType::Unknown), "Unknown");
    EXPECT_EQ(API::NetworkInterfaceTypeToString(static_cast<API::NetworkInterfaceType>(7)), "unknown");
}

// A Rallyhub that offers only the older network command, or neither.
class OlderNetworkCommands : public ::testing::Test {
protected:
    // Serves device creation, destruction and the IPv4 command. The basic network command is
    // served only when basic is true, and its handler reads basicReply at call time, so a test can
    // change the reply between fetches.
    void Serve(bool basic) {
        server.on("MobileDevice.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(std::int64_t{1})); });
        server.reply("MobileDevice.Destroy", Pack());
        server.reply("MobileDevice.DeviceIPv4Get", Pack(std::string("10.0.0.9")));
        if (basic) {
            server.on("MobileDevice.NetworkInfoGet", [this](const RecursiveAttribute&) { return Pack(basicReply); });
        }
    }
    // Adds a Rallyhub at the scripted server, takes device "dev" and returns its network info. The
    // tests rely on that info having fetched already.
    API::NetworkInfo* Info() {
        return root->RallyhubAdd(server.host(), server.port(), 5000000000LL)
            ->DeviceGet("dev")
            ->DeviceInfoGet()
            ->NetworkInfoGet();
    }
    MD::NetworkInfo basicReply{"ssid-1", "bssid-1", {{"A", "a", "m", {"1.1.1.1"}, {}, {"a::1"}}}};
    ScriptedServer server;
    // Declared after server, so it is destroyed first and the API tree is torn down while the
    // server still exists to answer.
    API::ChildObject<API::Flumen> root{new API::Flumen()};
};

// The basic reply carries no interface type or BSSID, so these read as Unknown and as an all-zero
// BSSID.
TEST_F(OlderNetworkCommands, TheBasicFetchSetsSsidEvenWhenEmpty) {
    Serve(true);
    API::NetworkInfo* info = Info();
    EXPECT_EQ(info->SSIDGet(), "ssid-1");
    const API::NetworkInterface& a = *info->InterfaceGet().at(0);
    EXPECT_EQ(a.TypeGet(), API::NetworkInterfaceType::Unknown);
    EXPECT_EQ(a.WiFiBssidGet(), "00:00:00:00:00:00");
    EXPECT_EQ(a.IPv4Get(), (std::vector<std::string>{"1.1.1.1"}));
    // The new reply has an empty SSID and keeps the interface name A but gives it a new display
    // name.
    basicReply = MD::NetworkInfo{"", "", {{"A", "a2", "m", {}, {}, {}}}};
    info->Refresh();
    // An empty SSID from the basic fetch is still applied, unlike the extended search, which keeps
    // the old value when no interface names a network.
    EXPECT_EQ(info->SSIDGet(), "");
    // Still one interface, updated in place by its unchanged name.
    EXPECT_EQ(info->InterfaceGet().size(), 1u);
    EXPECT_EQ(info->InterfaceGet()[0]->DisplayNameGet(), "a2");
    // While the basic command is served, the IPv4 command is never used.
    EXPECT_TRUE(server.argumentsOf("MobileDevice.DeviceIPv4Get").empty());
}

// With neither network command served, the info falls back to a single interface with an empty
// name that holds only the device's IPv4 address.
TEST_F(OlderNetworkCommands, TheStubFetchMakesOneUnnamedInterface) {
    Serve(false);
    API::NetworkInfo* info = Info();
    info->Refresh();
    ASSERT_EQ(info->InterfaceGet().size(), 1u);
    EXPECT_EQ(info->InterfaceGet()[0]->NameGet(), "");
    EXPECT_EQ(info->InterfaceGet()[0]->IPv4Get(), (std::vector<std::string>{"10.0.0.9"}));
    EXPECT_TRUE(info->IPv6GlobalGet().empty());
    EXPECT_EQ(info->SSIDGet(), "");
    // Two IPv4 requests, one when the info was made and one for Refresh, so the fallback asks
    // again on every fetch.
    EXPECT_EQ(server.argumentsOf("MobileDevice.DeviceIPv4Get").size(), 2u);
}
