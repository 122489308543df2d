// The DHCPv4 and DHCPv6 clients of ports and the DHCP service of each test
// interface:
//
//   "DHCPv4.Create" / "DHCPv6.Create"  [port]  -> the client's id (one per port)
//   "DHCPv4.Perform" / "DHCPv6.Perform" [id]   -> LIST [] when the exchange ends, or DHCPFailed
//   "DHCPv4.Release" / "DHCPv6.Release" [id]   -> LIST []; the port loses the address
//   "DHCPv4.Get..." / "DHCPv4.Set..." and "DHCPv6.Get..." / "DHCPv6.Set..." of every setting
//   "DHCPv4.SessionInfo.CreateSessionInfo" / "DHCPv6.SessionInfo.CreateSessionInfo" [client] -> id
//   "DHCPv4.SessionInfo.GetCurrentStats" / "DHCPv6.SessionInfo.GetCurrentStats" [id]
//       -> [INT64 now, [[STRING key...], [INT64 value...]]]
//   "DHCPv4.SessionInfo.Get..." [id] -> the lease's details
//   "Sim.SetDhcpService" [test interface id, STRING "on" | "off" | "offers"]
//
// An exchange runs on the server clock (SimDhcp.h) and is answered by an
// alarm at its end. On success the port gets the address 10.<n>.<h>.<l>/16
// (DHCPv4; n numbers the test interface from 1 in the configuration's order,
// h.l counts the leases the service gave, from 0.10) or 2001:db8:<n>::<h.l>
// (DHCPv6, /128), from the server <prefix>.1 (option 54) for 3600 s.
// Time-outs must be positive, durations and retry counts not negative; the
// policy is 110 (RfcSuggested: doubling time-outs) or 120 (FixedTiming).
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "CommandArea.h"
#include "flumen/communication/DHCPv4Commands.h"
#include "flumen/communication/DHCPv6Commands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/rpc/Pack.h"
#include "SimDhcp.h"
#include "SimLayer3.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
namespace V4 = Corvane::Communication::DHCPv4;
namespace V6 = Corvane::Communication::DHCPv6;
using Corvane::RPC::ClientSession;
using Corvane::RPC::CommandCompletion;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using namespace Flumen::Sim;
using Policy = CC::DHCPv4::RetransmissionPolicy;

// The server clock counts nanoseconds. The lease time is 3600 s in those units, and option 51
// reports it back as kLeaseTime / kSecond, which is "3600".
constexpr std::int64_t kSecond = 1000000000;
constexpr std::int64_t kLeaseTime = 3600 * kSecond;
// RfcSuggested time-outs of DHCPv4 grow up to this.
constexpr std::int64_t kV4MaximumTimeout = 64 * kSecond;

// What the services of all interfaces share: the modes and the lease count.
struct Services {
    // One instance serves both protocols, so the lease count runs on across DHCPv4 and DHCPv6.
    // Handlers and alarms hold it through a shared_ptr, which keeps it alive as long as any of
    // them.
    SimDhcpService modes;
    std::int64_t leases = 0;
};

// 1 for the first test interface of the configuration, and so on.
int InterfaceNumber(const SimConfig& config, const RemoteId& interfaceId) {
    // Counts interfaces across all physical interfaces in configuration order, starting at 1. With
    // two physical interfaces holding 2 and 1 interfaces, the last one gets 3. An id not in the
    // configuration gives 0.
    int number = 0;
    for (const auto& physical : config.physicalInterfaces)
        for (const auto& interface : physical.interfaces) {
            ++number;
            if (interface.id == interfaceId) return number;
        }
    return 0;
}

// Rejects 0 as well as negatives. It guards the initial time-outs, where 0 would give no wait at
// all.
std::int64_t Positive(std::int64_t value, const char* what) {
    if (value <= 0) throw CC::InvalidConfig(std::string(what) + " must be positive: " + std::to_string(value));
    return value;
}

// A template because it checks both INT32 retry counts and INT64 durations. 0 is allowed.
template <class T>
T NotNegative(T value, const char* what) {
    if (value < 0) throw CC::InvalidConfig(std::string(what) + " must not be negative: " + std::to_string(value));
    return value;
}

// The policy comes from the wire as any integer of the enum's type, so every value other than the
// two known ones is refused.
Policy CheckedPolicy(Policy policy) {
    if (policy != Policy::RfcSuggested && policy != Policy::FixedTiming)
        throw CC::InvalidConfig("Unknown retransmission policy: " + std::to_string(static_cast<std::int32_t>(policy)));
    return policy;
}

// The client of a port of type Client, or null.
template <class Client>
Client* ClientOfPort(const ObjectRegistry& objects, const RemoteId& port) {
    // A linear scan over every client of that type. ServeCreate keeps it to at most one match per
    // port.
    for (Client* client : objects.all<Client>())
        if (client->owner == port) return client;
    return nullptr;
}

// "DHCPvN.Create": one client per port, destroyed with it.
template <class Create, class Client>
void ServeCreate(SimServer& sim, const char* protocol) {
    // The port is looked up before the duplicate check. The client's id joins the port's children,
    // which ties its life to the port. DHCPv4 and DHCPv6 clients are different types, so a port
    // can hold one of each.
    sim.command<Create>([&sim, protocol](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        if (ClientOfPort<Client>(sim.objects(), portId)) throw CC::ProtocolInUse(protocol);
        const RemoteId id = sim.objects().create<Client>(&session, portId).getRemoteId();
        port.children.push_back(id);
        return id;
    });
}

// "DHCPvN.SessionInfo.CreateSessionInfo": destroyed with the client's port.
template <class CreateInfo, class Client>
void ServeSessionInfoCreate(SimServer& sim) {
    // The session information is owned by the client but registered as a child of the client's
    // port, so it goes when the port goes.
    sim.command<CreateInfo>([&sim](ClientSession& session, const RemoteId& clientId) {
        const Client& client = sim.objects().get<Client>(clientId);
        const RemoteId id = sim.objects().create<SimDhcpSessionInfo>(&session, clientId).getRemoteId();
        sim.objects().get<SimPort>(client.owner).children.push_back(id);
        return id;
    });
}

// "DHCPvN.Perform": begins an exchange and answers at its end. `bind(client)`
// gives the port its address.
template <class Perform, class Client, class Plan, class Bind>
void ServePerform(SimServer& sim, std::shared_ptr<Services> services, Plan plan, Bind bind) {
    // Registered with commandImpl because the answer is deferred: the completion is handed to the
    // client and answered later by an alarm. Errors while unpacking or looking up objects fail the
    // request at once, through the outer catch.
    sim.commandImpl(CC::WireName<Perform>(), [&sim, services, plan, bind](ClientSession&, RecursiveAttribute tree,
                                                                           CommandCompletion done) {
        try {
            std::tuple<RemoteId> arguments;
            Corvane::RPC::Detail::UnpackTuple(tree, arguments);
            const RemoteId id = std::get<0>(arguments);
            Client& client = sim.objects().get<Client>(id);
            const SimPort& port = sim.objects().get<SimPort>(client.owner);
            // The start time and the service mode are taken when the exchange begins, so changing
            // the mode with Sim.SetDhcpService affects only later exchanges.
            SimDhcpExchange exchange = plan(client);
            exchange.start = sim.clock().now();
            exchange.mode = services->modes.modeOf(port.interfaceId);
            // The number returned by begin is captured by the alarm, which hands it to finish.
            // Nothing is answered when finish yields no waiting completion.
            const std::int64_t number = client.begin(exchange, done);
            sim.clock().at(exchange.end(), [&sim, services, bind, id, number, mode = exchange.mode] {
                // The client may have been destroyed with its port before the alarm fires; find
                // then returns null and the alarm does nothing.
                Client* finished = sim.objects().find<Client>(id);
                if (finished == nullptr) return;
                const auto waiting = finished->finish(number);
                if (!waiting) return;
                try {
                    // Off fails as if the first message got no answer, and OffersOnly as if the
                    // request got none. Neither uses up a lease number.
                    if (mode == DhcpServiceMode::Off) throw CC::DHCPFailed("No answer to the first message");
                    if (mode == DhcpServiceMode::OffersOnly) throw CC::DHCPFailed("No answer to the request");
                    // The count is raised before bind, so the first lease is 1, which LeaseHost
                    // turns into host 0.10.
                    bind(*finished, ++services->leases);
                    finished->bound = true;
                    waiting->reply(Corvane::RPC::Pack());
                } catch (...) {
                    waiting->fail(std::current_exception());
                }
            });
        } catch (...) {
            done.fail(std::current_exception());
        }
    });
}

// The snapshot of a session information.
template <class GetStats, class Client>
void ServeStats(SimServer& sim, const char* first, const char* firstAnswer, const char* second,
                const char* secondAnswer) {
    // The std::map keeps its keys sorted, so keys and values follow the order of their names, not
    // the order listed here. The timestamp keys differ by protocol, as passed in.
    sim.command<GetStats>([&sim, first, firstAnswer, second, secondAnswer](const RemoteId& id) {
        const auto& info = sim.objects().get<SimDhcpSessionInfo>(id);
        const std::int64_t now = sim.clock().now();
        const SimDhcpCounts counts = sim.objects().get<Client>(info.owner).countsAt(now);
        std::map<std::string, std::int64_t> map = {{"Rx", counts.rx},
                                                   {"Tx", counts.tx},
                                                   {first, counts.firstSent},
                                                   {firstAnswer, counts.firstAnswered},
                                                   {second, counts.secondSent},
                                                   {secondAnswer, counts.secondAnswered}};
        return std::pair{now, std::move(map)};
    });
}

// Host numbers run from 10 and wrap after 65000 leases. Lease 1 gives 10, which is "0.10"; lease
// 300 gives 309, which is "1.53"; lease 65001 gives "0.10" again. The highest is 65009, which is
// "253.241".
std::string LeaseHost(std::int64_t lease) {
    const std::int64_t host = 10 + (lease - 1) % 65000;
    return std::to_string(host / 256) + "." + std::to_string(host % 256);
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Dhcp) {
    // One Services instance is shared by both protocols' Perform handlers and by
    // Sim.SetDhcpService.
    auto services = std::make_shared<Services>();
    auto v4 = [&sim](const RemoteId& id) -> SimDhcpV4Client& { return sim.objects().get<SimDhcpV4Client>(id); };
    auto v6 = [&sim](const RemoteId& id) -> SimDhcpV6Client& { return sim.objects().get<SimDhcpV6Client>(id); };
    auto interfaceNumber = [&sim](const SimDhcpClient& client) {
        return InterfaceNumber(sim.config(), sim.objects().get<SimPort>(client.owner).interfaceId);
    };

    // The mode parser returns an empty value for any other text, which is refused as
    // InvalidConfig. A new mode applies to exchanges started afterwards.
    sim.controlCommand("Sim.SetDhcpService", [services](const RemoteId& interfaceId, const std::string& text) {
        const auto mode = ParseDhcpServiceMode(text);
        if (!mode) throw CC::InvalidConfig("DHCP service mode must be on, off or offers: " + text);
        services->modes.set(interfaceId, *mode);
    });

    // ---- DHCPv4 ----------------------------------------------------------------

    ServeCreate<V4::Create, SimDhcpV4Client>(sim, "DHCPv4");
    ServePerform<V4::Perform, SimDhcpV4Client>(
        sim, services,
        [](const SimDhcpV4Client& client) {
            // Only RfcSuggested doubles the time-outs, up to 64 s. DHCPv4 has no maximum duration,
            // so that field is 0.
            const bool doubling = client.policy == Policy::RfcSuggested;
            SimDhcpExchange exchange;
            exchange.first = {client.discoverTimeout, kV4MaximumTimeout, client.discoverRetries, 0, doubling};
            exchange.second = {client.requestTimeout, kV4MaximumTimeout, client.requestRetries, 0, doubling};
            return exchange;
        },
        [&sim, interfaceNumber](SimDhcpV4Client& client, std::int64_t lease) {
            const std::string prefix = "10." + std::to_string(interfaceNumber(client)) + ".";
            client.address = prefix + LeaseHost(lease);
            client.serverAddress = prefix + "0.1";
            client.leaseTime = kLeaseTime;
            // The lease number is added to a fixed base, so each lease gets a different
            // transaction id.
            client.transactionId = static_cast<std::int32_t>(0x5eed0000 + lease);
            // Keyed by DHCP option number: 1 is the subnet mask, 3 the router, 51 the lease time
            // in seconds, 53 the message type, and 54 the server identifier.
            client.options = {{1, "255.255.0.0"},
                              {3, client.serverAddress},
                              {51, std::to_string(kLeaseTime / kSecond)},
                              {53, "5"},
                              {54, client.serverAddress}};
            // Only a port that has an IPv4 stack gets its address, netmask and gateway set.
            if (auto* stack = StackOfPort<SimIPv4Stack>(sim.objects(), client.owner)) {
                stack->ip = client.address;
                stack->netmask = "255.255.0.0";
                stack->gateway = client.serverAddress;
            }
        });
    sim.command<V4::Release>([&sim, v4](const RemoteId& id) {
        SimDhcpV4Client& client = v4(id);
        // Releasing an unbound client answers normally but counts nothing and changes nothing.
        if (!client.bound) return;
        client.countRelease(sim.clock().now());
        client.bound = false;
        // The stack is cleared only while it still holds this lease's address, so an address set
        // on it some other way since then is left alone.
        if (auto* stack = StackOfPort<SimIPv4Stack>(sim.objects(), client.owner); stack && stack->ip == client.address)
            stack->ip = stack->netmask = stack->gateway = "0.0.0.0";
    });
    sim.command<V4::GetRetransmissionPolicy>([v4](const RemoteId& id) { return v4(id).policy; });
    sim.command<V4::SetRetransmissionPolicy>(
        [v4](const RemoteId& id, Policy policy) { v4(id).policy = CheckedPolicy(policy); });
    sim.command<V4::GetBroadcastFlag>([v4](const RemoteId& id) { return v4(id).broadcast; });
    sim.command<V4::SetBroadcastFlag>([v4](const RemoteId& id, bool flag) { v4(id).broadcast = flag; });
    sim.command<V4::GetReleaseEnabled>([v4](const RemoteId& id) { return v4(id).releaseEnabled; });
    sim.command<V4::SetReleaseEnabled>([v4](const RemoteId& id, bool flag) { v4(id).releaseEnabled = flag; });
    sim.command<V4::GetInitialDiscoverTimeout>([v4](const RemoteId& id) { return v4(id).discoverTimeout; });
    // Initial time-outs must be positive, while retry counts may be 0.
    sim.command<V4::SetInitialDiscoverTimeout>([v4](const RemoteId& id, std::int64_t value) {
        v4(id).discoverTimeout = Positive(value, "The initial discover time-out");
    });
    sim.command<V4::GetMaximumDiscoverRetries>([v4](const RemoteId& id) { return v4(id).discoverRetries; });
    sim.command<V4::SetMaximumDiscoverRetries>([v4](const RemoteId& id, std::int32_t value) {
        v4(id).discoverRetries = NotNegative(value, "The discover retries");
    });
    sim.command<V4::GetInitialRequestTimeout>([v4](const RemoteId& id) { return v4(id).requestTimeout; });
    sim.command<V4::SetInitialRequestTimeout>([v4](const RemoteId& id, std::int64_t value) {
        v4(id).requestTimeout = Positive(value, "The initial request time-out");
    });
    sim.command<V4::GetMaximumRequestRetries>([v4](const RemoteId& id) { return v4(id).requestRetries; });
    sim.command<V4::SetMaximumRequestRetries>([v4](const RemoteId& id, std::int32_t value) {
        v4(id).requestRetries = NotNegative(value, "The request retries");
    });

    ServeSessionInfoCreate<V4::SessionInfo::CreateSessionInfo, SimDhcpV4Client>(sim);
    ServeStats<V4::SessionInfo::GetCurrentStats, SimDhcpV4Client>(sim, "Discover.Timestamp.Last",
                                                                   "Offer.Timestamp.Last", "Request.Timestamp.Last",
                                                                   "Ack.Timestamp.Last");
    auto lease = [&sim](const RemoteId& id) -> const SimDhcpV4Client& {
        return sim.objects().get<SimDhcpV4Client>(sim.objects().get<SimDhcpSessionInfo>(id).owner);
    };
    auto unlessBound = [lease](const RemoteId& id, std::string text) {
        return lease(id).bound ? text : std::string("0.0.0.0");
    };
    sim.command<V4::SessionInfo::GetSiAddr>([unlessBound](const RemoteId& id) { return unlessBound(id, "0.0.0.0"); });
    sim.command<V4::SessionInfo::GetGiAddr>([unlessBound](const RemoteId& id) { return unlessBound(id, "0.0.0.0"); });
    sim.command<V4::SessionInfo::GetDHCPServerAddr>(
        [lease, unlessBound](const RemoteId& id) { return unlessBound(id, lease(id).serverAddress); });
    // These three do not check bound, so after Release they report the values of the last lease,
    // or the client's initial ones if it never had a lease.
    sim.command<V4::SessionInfo::GetLeaseTime>([lease](const RemoteId& id) { return lease(id).leaseTime; });
    sim.command<V4::SessionInfo::GetTransactionID>([lease](const RemoteId& id) { return lease(id).transactionId; });
    sim.command<V4::SessionInfo::GetDHCPOptions>([lease](const RemoteId& id) { return lease(id).options; });

    // ---- DHCPv6 ----------------------------------------------------------------

    ServeCreate<V6::Create, SimDhcpV6Client>(sim, "DHCPv6");
    ServePerform<V6::Perform, SimDhcpV6Client>(
        sim, services,
        [](const SimDhcpV6Client& client) {
            // Unlike DHCPv4, each message's maximum time-out and maximum duration come from the
            // client's own settings.
            const bool doubling = client.policy == Policy::RfcSuggested;
            SimDhcpExchange exchange;
            exchange.first = {client.SolicitInitialTimeout, client.SolicitMaxTimeout, client.SolicitMaxRetries,
                              client.SolicitMaxDuration, doubling};
            exchange.second = {client.RequestInitialTimeout, client.RequestMaxTimeout, client.RequestMaxRetries,
                               client.RequestMaxDuration, doubling};
            return exchange;
        },
        [&sim, interfaceNumber](SimDhcpV6Client& client, std::int64_t lease) {
            // Uses the same host numbers as LeaseHost, but printed in hex as one group, as is the
            // interface number. Interface 1 with lease 1 gives "2001:db8:1::a".
            const std::int64_t host = 10 + (lease - 1) % 65000;
            char text[64];
            std::snprintf(text, sizeof text, "2001:db8:%x::%x", interfaceNumber(client),
                          static_cast<unsigned>(host));
            // Passing the text through IPv6Address and back gives the form that Release later
            // compares with the stack's entries.
            Corvane::IPv6Address address;
            address.assign(text);
            client.address = address.toString();
            if (auto* stack = StackOfPort<SimIPv6Stack>(sim.objects(), client.owner)) {
                // Any earlier DHCP address on the stack is replaced by this single /128 entry.
                stack->dhcp.clear();
                stack->dhcp.push_back({address, 128});
            }
        });
    sim.command<V6::Release>([&sim, v6](const RemoteId& id) {
        SimDhcpV6Client& client = v6(id);
        if (!client.bound) return;
        client.countRelease(sim.clock().now());
        client.bound = false;
        // Only the stack entries whose text equals this lease's address are removed.
        if (auto* stack = StackOfPort<SimIPv6Stack>(sim.objects(), client.owner))
            std::erase_if(stack->dhcp,
                          [&client](const auto& entry) { return entry.address.toString() == client.address; });
    });
    sim.command<V6::GetRetransmissionPolicy>([v6](const RemoteId& id) { return v6(id).policy; });
    sim.command<V6::SetRetransmissionPolicy>(
        [v6](const RemoteId& id, Policy policy) { v6(id).policy = CheckedPolicy(policy); });
    sim.command<V6::GetReleaseEnabled>([v6](const RemoteId& id) { return v6(id).releaseEnabled; });
    sim.command<V6::SetReleaseEnabled>([v6](const RemoteId& id, bool flag) { v6(id).releaseEnabled = flag; });
// Defines one getter and one setter per timing parameter. A parameter named InitialTimeout must be
// positive; every other one must not be negative.
#define FLUMEN_SIM_DHCPV6_TIMING(Message, Parameter, Type)                                                    \
    sim.command<V6::Get##Message##Parameter>([v6](const RemoteId& id) { return v6(id).Message##Parameter; }); \
    sim.command<V6::Set##Message##Parameter>([v6](const RemoteId& id, Type value) {                           \
        const char* what = #Message " " #Parameter;                                                           \
        v6(id).Message##Parameter =                                                                           \
            std::string_view(#Parameter) == "InitialTimeout" ? Positive(value, what) : NotNegative(value, what); \
    });
    // Expands the macro above once for each timing entry in the list.
    FLUMEN_DHCPV6_TIMINGS(FLUMEN_SIM_DHCPV6_TIMING)
#undef FLUMEN_SIM_DHCPV6_TIMING

    ServeSessionInfoCreate<V6::SessionInfo::CreateSessionInfo, SimDhcpV6Client>(sim);
    // The same snapshot as DHCPv4, keyed by the DHCPv6 message names.
    ServeStats<V6::SessionInfo::GetCurrentStats, SimDhcpV6Client>(sim, "Solicit.Timestamp.Last",
                                                                   "Advertise.Timestamp.Last", "Request.Timestamp.Last",
                                                                   "Reply.Timestamp.Last");
}
