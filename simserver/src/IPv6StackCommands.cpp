// The IPv6 stack of a port:
//
//   "IPv6.AddIPv6Protocol"      [port]                -> the stack's id (one per port)
//   "IPv6.GetLinkLocalIP"       [id]                  -> STRING, fe80::/64 with the port's EUI-64
//   "IPv6.AddManualIP"          [id, STRING, INT32 prefix length 0..128] -> LIST []
//   "IPv6.RemoveManualIP"       [id, STRING]          -> LIST []  (an address not added: nothing)
//   "IPv6.ClearManualIPs"       [id]                  -> LIST []
//   "IPv6.GetManualIPs" / "IPv6.GetStatelessIPs" / "IPv6.GetDHCPIPs" [id] -> [STRING "<full>/<length>"]
//   "IPv6.SetGateway"           [id, STRING]          -> LIST [];  "IPv6.GetGateway" [id] -> STRING ("" unset)
//   "IPv6.GetRouters"           [id]                  -> [STRING], ["::"] before autoconfiguration
//   "IPv6.StatelessAutoconfiguration" [id]            -> LIST []
//   "IPv6.NeighborDiscovery" / "IPv6.Resolve" [id, STRING] -> STRING MAC
//   "IPv6.SelectSourceAddress"  [id, STRING]          -> STRING
//
// Addresses are written in full form. Each test interface is a link with one
// router, fe80::<n>, advertising the prefix 2001:db8:0:<n>::/64, where n
// numbers the test interfaces from 1; autoconfiguration gives the port the
// prefix with its EUI-64 and learns the router. A gateway that is one of the
// port's own addresses is refused (InvalidConfig). Neighbour discovery is
// answered by the MAC address of another port holding the address (else
// AddressResolutionFailed); Resolve asks the port's neighbour cache first
// (entries live 120 s on the server clock). Source selection takes the
// link-local address for a link-local destination, else the global address
// sharing the longest prefix with the destination.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/IPv6Commands.h"
#include "flumen/communication/ServerErrors.h"
#include "SimLayer3.h"
#include "SimPortProfile.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::IPv6Address;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimIPv6Stack;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;
using Assigned = SimIPv6Stack::Assigned;

IPv6Address ParsedIPv6(const std::string& text) {
    IPv6Address address;
    // The parser refuses an empty text by throwing.
    if (text.empty() || !address.assign(text)) throw CC::BadIPv6Address(text);
    return address;
}

// The address of `prefix`'s first 64 bits with the interface id of `mac`
// (EUI-64: the universal/local bit flipped, ff:fe in the middle).
IPv6Address WithInterfaceId(IPv6Address::Bytes prefix, const Corvane::MACAddress::Bytes& mac) {
    prefix[8] = static_cast<std::uint8_t>(mac[0] ^ 0x02);
    prefix[9] = mac[1];
    prefix[10] = mac[2];
    prefix[11] = 0xff;
    prefix[12] = 0xfe;
    prefix[13] = mac[3];
    prefix[14] = mac[4];
    prefix[15] = mac[5];
    return IPv6Address(prefix);
}

Corvane::MACAddress::Bytes MacBytes(const SimPort& port) {
    Corvane::MACAddress mac;
    if (!port.mac.empty()) mac.assign(port.mac);
    return mac.bytes();
}

IPv6Address LinkLocal(const SimPort& port) {
    IPv6Address::Bytes prefix{};
    prefix[0] = 0xfe;
    prefix[1] = 0x80;
    return WithInterfaceId(prefix, MacBytes(port));
}

bool IsLinkLocal(const IPv6Address& address) {
    return address.bytes()[0] == 0xfe && (address.bytes()[1] & 0xc0) == 0x80;
}

// The link of a test interface: its router and its prefix (the first 64 bits).
IPv6Address RouterOf(int link) {
    IPv6Address::Bytes bytes{};
    bytes[0] = 0xfe;
    bytes[1] = 0x80;
    bytes[14] = static_cast<std::uint8_t>(link >> 8);
    bytes[15] = static_cast<std::uint8_t>(link);
    return IPv6Address(bytes);
}
IPv6Address::Bytes PrefixOf(int link) {
    IPv6Address::Bytes bytes{0x20, 0x01, 0x0d, 0xb8};
    bytes[6] = static_cast<std::uint8_t>(link >> 8);
    bytes[7] = static_cast<std::uint8_t>(link);
    return bytes;
}

int CommonPrefixBits(const IPv6Address& a, const IPv6Address& b) {
    int bits = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t differ = a.bytes()[i] ^ b.bytes()[i];
        if (differ == 0) {
            bits += 8;
            continue;
        }
        for (int bit = 7; bit >= 0 && !(differ & (1 << bit)); --bit) ++bits;
        break;
    }
    return bits;
}

std::vector<std::string> Written(const std::vector<Assigned>& addresses) {
    std::vector<std::string> texts;
    for (const Assigned& entry : addresses)
        texts.push_back(entry.address.toString() + "/" + std::to_string(entry.prefixLength));
    return texts;
}

bool Holds(const std::vector<Assigned>& addresses, const IPv6Address& address) {
    return std::any_of(addresses.begin(), addresses.end(),
                       [&address](const Assigned& entry) { return entry.address == address; });
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(IPv6Stack) {
    auto stack = [&sim](const RemoteId& id) -> SimIPv6Stack& { return sim.objects().get<SimIPv6Stack>(id); };
    auto portOf = [&sim](const SimIPv6Stack& stack) -> SimPort& { return sim.objects().get<SimPort>(stack.owner); };
    // Whether the stack's port has the address (manual, autoconfigured, by DHCPv6 or link-local).
    auto owns = [portOf](const SimIPv6Stack& stack, const IPv6Address& address) {
        return Holds(stack.manual, address) || Holds(stack.stateless, address) || Holds(stack.dhcp, address) ||
               LinkLocal(portOf(stack)) == address;
    };
    auto discover = [&sim, owns](const SimIPv6Stack& asking, const std::string& text) {
        const IPv6Address address = ParsedIPv6(text);
        const auto mac = Flumen::Sim::AnswerFromLink<SimIPv6Stack>(
            sim.objects(), asking.owner, [&](const SimIPv6Stack& other) { return owns(other, address); });
        if (!mac) throw CC::AddressResolutionFailed(text);
        return *mac;
    };

    sim.command<CC::IPv6::AddIPv6Protocol>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        if (Flumen::Sim::StackOfPort<SimIPv6Stack>(sim.objects(), portId)) throw CC::ProtocolInUse("IPv6");
        const RemoteId id = sim.objects().create<SimIPv6Stack>(&session, portId).getRemoteId();
        port.children.push_back(id);
        return id;
    });

    sim.command<CC::IPv6::GetLinkLocalIP>(
        [stack, portOf](const RemoteId& id) { return LinkLocal(portOf(stack(id))).toString(); });

    sim.command<CC::IPv6::AddManualIP>([stack](const RemoteId& id, const std::string& text, std::int32_t length) {
        const IPv6Address address = ParsedIPv6(text);
        if (length < 0 || length > 128)
            throw CC::InvalidConfig("Prefix length " + std::to_string(length) + " outside 0..128");
        auto& manual = stack(id).manual;
        auto known = std::find_if(manual.begin(), manual.end(),
                                  [&address](const Assigned& entry) { return entry.address == address; });
        if (known != manual.end()) known->prefixLength = length;
        else manual.push_back({address, length});
    });
    sim.command<CC::IPv6::RemoveManualIP>([stack](const RemoteId& id, const std::string& text) {
        const IPv6Address address = ParsedIPv6(text);
        std::erase_if(stack(id).manual, [&address](const Assigned& entry) { return entry.address == address; });
    });
    sim.command<CC::IPv6::ClearManualIPs>([stack](const RemoteId& id) { stack(id).manual.clear(); });
    sim.command<CC::IPv6::GetManualIPs>([stack](const RemoteId& id) { return Written(stack(id).manual); });
    sim.command<CC::IPv6::GetStatelessIPs>([stack](const RemoteId& id) { return Written(stack(id).stateless); });
    sim.command<CC::IPv6::GetDHCPIPs>([stack](const RemoteId& id) { return Written(stack(id).dhcp); });

    sim.command<CC::IPv6::SetGateway>([stack, owns](const RemoteId& id, const std::string& text) {
        SimIPv6Stack& own = stack(id);
        const IPv6Address gateway = ParsedIPv6(text);
        if (owns(own, gateway)) throw CC::InvalidConfig("The gateway " + text + " is an address of the port");
        own.gateway = gateway.toString();
    });
    sim.command<CC::IPv6::GetGateway>([stack](const RemoteId& id) { return stack(id).gateway; });
    sim.command<CC::IPv6::GetRouters>([stack](const RemoteId& id) {
        const auto& routers = stack(id).routers;
        return routers.empty() ? std::vector<std::string>{"::"} : routers;
    });

    sim.command<CC::IPv6::StatelessAutoconfiguration>([&sim, stack, portOf](const RemoteId& id) {
        SimIPv6Stack& own = stack(id);
        const SimPort& port = portOf(own);
        const int link = Flumen::Sim::TestInterfaceNumberOf(sim.config(), port.interfaceId);
        const IPv6Address address = WithInterfaceId(PrefixOf(link), MacBytes(port));
        if (!Holds(own.stateless, address)) own.stateless.push_back({address, 64});
        const std::string router = RouterOf(link).toString();
        if (std::find(own.routers.begin(), own.routers.end(), router) == own.routers.end())
            own.routers.push_back(router);
    });

    sim.command<CC::IPv6::NeighborDiscovery>(
        [stack, discover](const RemoteId& id, const std::string& text) { return discover(stack(id), text); });
    sim.command<CC::IPv6::Resolve>([&sim, stack, discover](const RemoteId& id, const std::string& text) {
        SimIPv6Stack& asking = stack(id);
        const std::string address = ParsedIPv6(text).toString();
        const std::int64_t now = sim.clock().now();
        if (auto cached = asking.neighbourCache.lookup(address, now)) return *cached;
        std::string mac = discover(asking, text);
        asking.neighbourCache.learn(address, mac, now);
        return mac;
    });

    sim.command<CC::IPv6::SelectSourceAddress>([stack, portOf](const RemoteId& id, const std::string& text) {
        const SimIPv6Stack& own = stack(id);
        const IPv6Address destination = ParsedIPv6(text);
        IPv6Address chosen = LinkLocal(portOf(own));
        if (IsLinkLocal(destination)) return chosen.toString();
        int longest = -1;
        for (const auto* group : {&own.manual, &own.stateless, &own.dhcp})
            for (const Assigned& entry : *group) {
                const int bits = CommonPrefixBits(entry.address, destination);
                if (bits > longest) {
                    longest = bits;
                    chosen = entry.address;
                }
            }
        return chosen.toString();
    });
}
