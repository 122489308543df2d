// Two ports, one with an IPv4 and one with an IPv6 layer 3, on a scripted server that serves the
// DHCP commands, and the requests the DHCP objects sent, with the width of
// each number.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flumen/api/DHCPv4Protocol.h"
#include "flumen/api/DHCPv6Protocol.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/communication/DHCPTypes.h"
#include "LayerFixture.h"

namespace DhcpTest {

using namespace LayerTest;
using Stats = std::pair<std::int64_t, std::map<std::string, std::int64_t>>;

// The arguments after the leading id: "i32:5", "i64:5", "s:text".
inline std::vector<std::string> TypedTexts(const RecursiveAttribute& arguments) {
    std::vector<std::string> texts;
    using Kind = RecursiveAttribute::Kind;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const RecursiveAttribute& node = arguments.child(i);
        if (node.kind() == Kind::INT32) texts.push_back("i32:" + std::to_string(node.get_by_index<std::int32_t>(0)));
        else if (node.kind() == Kind::INT64)
            texts.push_back("i64:" + std::to_string(node.get_by_index<std::int64_t>(0)));
        else if (node.kind() == Kind::STRING) texts.push_back("s:" + node.get_by_index<std::string>(0));
        else texts.push_back("?");
    }
    return texts;
}

// The DHCPv4 getters and setters: command names of the server.
inline std::vector<std::string> DhcpV4SettingCommands(bool withBroadcastFlag) {
    std::vector<std::string> names = {
        "DHCPv4.GetRetransmissionPolicy", "DHCPv4.SetRetransmissionPolicy", "DHCPv4.GetReleaseEnabled",
        "DHCPv4.SetReleaseEnabled",       "DHCPv4.GetInitialDiscoverTimeout", "DHCPv4.SetInitialDiscoverTimeout",
        "DHCPv4.GetMaximumDiscoverRetries", "DHCPv4.SetMaximumDiscoverRetries", "DHCPv4.GetInitialRequestTimeout",
        "DHCPv4.SetInitialRequestTimeout", "DHCPv4.GetMaximumRequestRetries", "DHCPv4.SetMaximumRequestRetries"};
    if (withBroadcastFlag) {
        names.push_back("DHCPv4.GetBroadcastFlag");
        names.push_back("DHCPv4.SetBroadcastFlag");
    }
    return names;
}

class DhcpFixture : public LayerFixture {
protected:
    DhcpFixture() {
        server.reply("IPv4.AddIPv4Protocol", Pack(RemoteId(77)));
        server.reply("IPv6.AddIPv6Protocol", Pack(RemoteId(78)));
        server.reply("DHCPv4.Create", Pack(RemoteId(88)));
        server.reply("DHCPv6.Create", Pack(RemoteId(99)));
        for (const char* name : {"DHCPv4.Perform", "DHCPv4.Release", "DHCPv6.Perform", "DHCPv6.Release"})
            server.reply(name, Pack());
        server.reply("DHCPv4.SessionInfo.CreateSessionInfo", Pack(RemoteId(501)));
        server.reply("DHCPv6.SessionInfo.CreateSessionInfo", Pack(RemoteId(601)));
        SetStats("DHCPv4", {1000, {{"Rx", 2}, {"Tx", 3}}});
        SetStats("DHCPv6", {1000, {{"Rx", 2}, {"Tx", 3}}});
    }

    // Connects and makes the ports with their layer 3: register commands before.
    void Start() {
        MakePort();
        ipv4 = port->Layer3IPv4Set();
        port6 = port->ServerGet()->InterfaceGetByName("trunk-1-3")->PortCreate();
        port6->Layer2EthIISet();
        ipv6 = port6->Layer3IPv6Set();
        server.clearCalls();
    }
    // Connects with every DHCP command served; `without` are left unknown.
    void StartServingAll(const std::set<std::string>& without = {}) {
        for (const std::string& name : DhcpV4SettingCommands(true))
            if (!without.count(name)) server.on(name, [](const RecursiveAttribute&) { return Pack(); });
        Start();
    }

    void SetStats(const std::string& family, const Stats& stats) {
        server.reply(family + ".SessionInfo.GetCurrentStats", Pack(stats));
    }

    // The DHCP requests since the last clear, with typed arguments.
    std::vector<Sent> DhcpRequests() const {
        std::vector<Sent> sent;
        for (const auto& call : server.calls())
            if (call.name != "RPC.Server.GetCommands") sent.push_back({call.name, TypedTexts(call.arguments)});
        return sent;
    }

    API::FlumenPort* port6 = nullptr;
    API::IPv4Configuration* ipv4 = nullptr;
    API::IPv6Configuration* ipv6 = nullptr;
};

}  // namespace DhcpTest
