// The IPv4 stack of a port:
//
//   "IPv4.AddIPv4Protocol"  [port]                 -> the stack's id (one per port)
//   "IPv4.SetIP" / "IPv4.SetNetmask" / "IPv4.SetGateway"  [id, STRING] -> LIST []
//   "IPv4.GetIP" / "IPv4.GetNetmask" / "IPv4.GetGateway"  [id]         -> STRING, canonical
//   "IPv4.ResolveIP"        [id, STRING address, INT32 use cache] -> STRING MAC
//   "IPv4.SendGratuitousARPRequest" / "IPv4.SendGratuitousARPReply" [id] -> LIST []
//
// Addresses that do not parse are refused with BadIPv4Address, a netmask that
// is not a run of leading ones with InvalidConfig. A resolution is answered by
// the MAC address of another port whose stack holds the address, else it
// fails with AddressResolutionFailed; with the cache flag, by the asking
// port's ARP cache first (entries live 120 s on the server clock). A
// gratuitous ARP renews the entries that other ports hold for the sender.
#include <cstdint>
#include <optional>
#include <string>

#include "CommandArea.h"
#include "flumen/communication/IPv4Commands.h"
#include "flumen/communication/ServerErrors.h"
#include "SimLayer3.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::IPv4Address;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimIPv4Stack;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;

IPv4Address ParsedIPv4(const std::string& text) {
    IPv4Address address;
    if (!address.assign(text)) throw CC::BadIPv4Address(text);
    return address;
}

std::string CanonicalNetmask(const std::string& text) {
    const auto bytes = ParsedIPv4(text).bytes();
    const std::uint32_t mask = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                               (std::uint32_t{bytes[2]} << 8) | bytes[3];
    // Leading ones only: the inverted mask plus one is a power of two (or zero).
    const std::uint32_t hostPart = ~mask;
    if ((hostPart & (hostPart + 1)) != 0) throw CC::InvalidConfig("Netmask not contiguous: " + text);
    return ParsedIPv4(text).toString();
}

// An address no host answers for: unspecified, broadcast, loopback, multicast.
bool Unusable(const IPv4Address& address) {
    const auto& b = address.bytes();
    return address == IPv4Address() || address == IPv4Address({255, 255, 255, 255}) || b[0] == 127 ||
           (b[0] >= 224 && b[0] <= 239);
}

void Announce(SimServer& sim, const SimIPv4Stack& sender) {
    const SimPort& port = sim.objects().get<SimPort>(sender.owner);
    const auto mac = Flumen::Sim::CanonicalMac(port);
    if (!mac || sender.ip == IPv4Address().toString()) return;
    for (SimIPv4Stack* stack : sim.objects().all<SimIPv4Stack>())
        if (stack != &sender) stack->arpCache.refresh(sender.ip, *mac, sim.clock().now());
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(IPv4Stack) {
    auto stack = [&sim](const RemoteId& id) -> SimIPv4Stack& { return sim.objects().get<SimIPv4Stack>(id); };

    sim.command<CC::IPv4::AddIPv4Protocol>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        if (Flumen::Sim::StackOfPort<SimIPv4Stack>(sim.objects(), portId)) throw CC::ProtocolInUse("IPv4");
        const RemoteId id = sim.objects().create<SimIPv4Stack>(&session, portId).getRemoteId();
        port.children.push_back(id);
        return id;
    });

    sim.command<CC::IPv4::SetIP>(
        [stack](const RemoteId& id, const std::string& ip) { stack(id).ip = ParsedIPv4(ip).toString(); });
    sim.command<CC::IPv4::GetIP>([stack](const RemoteId& id) { return stack(id).ip; });
    sim.command<CC::IPv4::SetNetmask>(
        [stack](const RemoteId& id, const std::string& mask) { stack(id).netmask = CanonicalNetmask(mask); });
    sim.command<CC::IPv4::GetNetmask>([stack](const RemoteId& id) { return stack(id).netmask; });
    sim.command<CC::IPv4::SetGateway>([stack](const RemoteId& id, const std::string& gateway) {
        stack(id).gateway = ParsedIPv4(gateway).toString();
    });
    sim.command<CC::IPv4::GetGateway>([stack](const RemoteId& id) { return stack(id).gateway; });

    sim.command<CC::IPv4::ResolveIP>([&sim, stack](const RemoteId& id, const std::string& text,
                                                   std::int32_t useCache) {
        SimIPv4Stack& asking = stack(id);
        const IPv4Address parsed = ParsedIPv4(text);
        if (Unusable(parsed)) throw CC::BadIPv4Address(text);
        const std::string address = parsed.toString();
        const std::int64_t now = sim.clock().now();
        if (useCache != 0)
            if (auto cached = asking.arpCache.lookup(address, now)) return *cached;
        const std::optional<std::string> mac = Flumen::Sim::AnswerFromLink<SimIPv4Stack>(
            sim.objects(), asking.owner, [&address](const SimIPv4Stack& other) { return other.ip == address; });
        if (!mac) throw CC::AddressResolutionFailed(text);
        if (useCache != 0) asking.arpCache.learn(address, *mac, now);
        return *mac;
    });

    sim.command<CC::IPv4::SendGratuitousARPRequest>([&sim, stack](const RemoteId& id) { Announce(sim, stack(id)); });
    sim.command<CC::IPv4::SendGratuitousARPReply>([&sim, stack](const RemoteId& id) { Announce(sim, stack(id)); });
}
