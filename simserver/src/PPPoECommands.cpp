// PPPoE clients and their PPP links:
//
//   "PPPoE.Client.Create"          [port]            -> the client's id
//   "PPPoE.Client.SetServiceName"  [id, STRING]      -> LIST []
//   "PPPoE.Client.GetStatus"       [id]              -> INT32 0 Initial .. 4 Terminated
//   "PPPoE.Client.Start"           [id]              -> INT32 session id, once the session is up
//   "PPPoE.Client.Terminate"       [id]              -> LIST []
//   "PPP.CreateOnTopOfPPPoE"       [client]          -> the link's id (one per client)
//   "PPP.PAP.SetConfig"            [link, STRING peer id, STRING password] -> LIST []
//   "PPP.CHAP.SetSecret"           [link, STRING secret]                   -> LIST []
//   "PPP.IPv4CP.{Get,Set}LocalIPAddress", "PPP.IPv4CP.GetRemoteIPAddress",
//   "PPP.IPv4CP.SetLocalIPAddressPeerProvided", "PPP.IPv4CP.Open", "PPP.IPv4CP.Close"   [link, ...]
//   "PPP.IPv6CP.GetLocalInterfaceId", "PPP.IPv6CP.GetRemoteInterfaceId",
//   "PPP.IPv6CP.Open", "PPP.IPv6CP.Close"                                   [link]
//
// and the controls
//
//   "Sim.SetPPPoETimes"         [INT64 discovery ns, INT64 request ns] -> LIST []  (both 0 at first)
//   "Sim.SetPPPoEServiceNames"  [LIST of STRING]                       -> LIST []  (["internet"] at first)
//   "Sim.SetPPPAccount"         [STRING peer id, STRING password]      -> LIST []
//   "Sim.ClearPPPAccount"       []                                     -> LIST []
//
// A start runs on the server clock: Discovering at once, Requesting after the
// discovery time, SessionActive after the request time too; every start then
// waiting is answered with the session id (a start of an active session at
// once). A service name not offered ends discovery with PPPoEServiceNameError
// (back to Initial). At session up the link authenticates while an account is
// set: PAP with its peer id and password, or CHAP with its secret as the
// password; otherwise, or with neither configured, SessionUnavailable (the
// session is Terminated). Then the control protocols that are not closed
// negotiate: IPCP takes its configured address, or for "0.0.0.0" one the
// peer assigns, and learns the peer's; IPv6CP keeps the identifier made from
// the port's MAC address and learns the peer's. Terminate and Close drop the
// negotiated values; Open on an active session negotiates at once.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/PPPCommands.h"
#include "flumen/communication/PPPoECommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/address/MACAddress.h"
#include "flumen/rpc/Pack.h"
#include "SimPPPoE.h"
#include "SimServer.h"

namespace Flumen::Sim {

SimPPPoEClient::~SimPPPoEClient() {
    for (const auto& done : waiting) {
        try {
            done.fail(std::make_exception_ptr(
                Corvane::Communication::SessionUnavailable("The PPPoE client was destroyed")));
        } catch (...) {
            // The connection may be gone too.
        }
    }
}

}  // namespace Flumen::Sim

namespace {

namespace CC = Corvane::Communication;
namespace IPCP = CC::PPP::IPv4CP;
namespace IPV6CP = CC::PPP::IPv6CP;
using Corvane::RPC::ClientSession;
using Corvane::RPC::CommandCompletion;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimAccessConcentrator;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimPPPLink;
using Flumen::Sim::SimPPPoEClient;
using Flumen::Sim::SimPPPoEStatus;
using Flumen::Sim::SimServer;

// The peer's own address and the address it hands out for a session.
constexpr const char* kPeerAddress = "10.0.0.1";
constexpr const char* kPeerInterfaceId = "02:00:5e:ff:fe:00:00:01";
std::string AssignedAddress(std::int32_t sessionId) {
    const std::uint32_t host = static_cast<std::uint32_t>(sessionId) % 65000u + 2u;
    return "10.0." + std::to_string(host >> 8) + "." + std::to_string(host & 0xffu);
}

// The interface identifier of the port's MAC address (modified EUI-64) as
// eight colon-separated pairs of hex digits; all zeros without a MAC address.
std::string InterfaceIdOf(const SimPort& port) {
    Corvane::MACAddress mac;
    if (port.mac.empty() || !mac.assign(port.mac)) return "00:00:00:00:00:00:00:00";
    const auto b = mac.bytes();
    const unsigned bytes[8] = {static_cast<unsigned>(b[0] ^ 0x02u), b[1], b[2], 0xffu, 0xfeu, b[3], b[4], b[5]};
    std::string text;
    for (unsigned byte : bytes) {
        static const char digits[] = "0123456789abcdef";
        if (!text.empty()) text += ':';
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

// The PPPoE area's state and the steps of a session.
class PPPoESessions : public std::enable_shared_from_this<PPPoESessions> {
public:
    explicit PPPoESessions(SimServer& sim) : sim_(sim) {}

    SimAccessConcentrator& concentrator() { return concentrator_; }
    SimPPPoEClient& client(const RemoteId& id) { return sim_.objects().get<SimPPPoEClient>(id); }
    SimPPPLink& link(const RemoteId& id) { return sim_.objects().get<SimPPPLink>(id); }
    SimPPPLink* linkOf(const SimPPPoEClient& client) {
        return client.link ? sim_.objects().find<SimPPPLink>(*client.link) : nullptr;
    }
    bool active(const SimPPPLink& link) {
        const SimPPPoEClient* owner = sim_.objects().find<SimPPPoEClient>(link.owner);
        return owner && owner->status == SimPPPoEStatus::SessionActive;
    }

    void start(const RemoteId& id, CommandCompletion done) {
        SimPPPoEClient& own = client(id);
        if (own.status == SimPPPoEStatus::SessionActive) return done.reply(Corvane::RPC::Pack(own.sessionId));
        own.waiting.push_back(std::move(done));
        if (own.status == SimPPPoEStatus::Discovering || own.status == SimPPPoEStatus::Requesting) return;
        own.status = SimPPPoEStatus::Discovering;
        const std::uint64_t generation = ++own.generation;
        const std::int64_t discovered = sim_.clock().now() + concentrator_.discoveryTime;
        sim_.clock().at(discovered, [self = weak_from_this(), id, generation, discovered] {
            if (auto sessions = self.lock()) sessions->discoveryEnds(id, generation, discovered);
        });
    }

    void terminate(const RemoteId& id) {
        SimPPPoEClient& own = client(id);
        ++own.generation;
        own.status = SimPPPoEStatus::Terminated;
        fail(own, CC::SessionUnavailable("The session was terminated"));
        if (SimPPPLink* ppp = linkOf(own)) {
            dropIpcp(*ppp);
            dropIpv6cp(*ppp);
        }
    }

    void negotiateIpcp(SimPPPLink& ppp, const SimPPPoEClient& owner) {
        auto& ipcp = ppp.ipcp;
        if (!ipcp.open) return;
        ipcp.local = ipcp.configured == "0.0.0.0" ? AssignedAddress(owner.sessionId) : ipcp.configured;
        ipcp.remote = kPeerAddress;
    }
    void negotiateIpv6cp(SimPPPLink& ppp) {
        if (!ppp.ipv6cp.open) return;
        ppp.ipv6cp.negotiated = true;
        ppp.ipv6cp.remote = kPeerInterfaceId;
    }
    static void dropIpcp(SimPPPLink& ppp) {
        ppp.ipcp.local.reset();
        ppp.ipcp.remote = "0.0.0.0";
    }
    static void dropIpv6cp(SimPPPLink& ppp) {
        ppp.ipv6cp.negotiated = false;
        ppp.ipv6cp.remote = "00:00:00:00:00:00:00:00";
    }

private:
    // The alarm of a start still current, or null.
    SimPPPoEClient* current(const RemoteId& id, std::uint64_t generation) {
        SimPPPoEClient* own = sim_.objects().find<SimPPPoEClient>(id);
        return own && own->generation == generation ? own : nullptr;
    }

    bool offered(const std::string& name) const {
        if (name.empty()) return true;
        for (const std::string& service : concentrator_.services)
            if (service == name) return true;
        return false;
    }

    bool authenticated(const SimPPPLink* ppp) const {
        if (!concentrator_.account) return true;
        if (!ppp) return false;
        const auto& [peerId, password] = *concentrator_.account;
        if (ppp->pap && ppp->pap->first == peerId && ppp->pap->second == password) return true;
        return ppp->chapSecret && *ppp->chapSecret == password;
    }

    void discoveryEnds(const RemoteId& id, std::uint64_t generation, std::int64_t at) {
        SimPPPoEClient* own = current(id, generation);
        if (!own) return;
        if (!offered(own->serviceName)) {
            own->status = SimPPPoEStatus::Initial;
            return fail(*own, CC::PPPoEServiceNameError(own->serviceName));
        }
        own->status = SimPPPoEStatus::Requesting;
        const std::int64_t up = at + concentrator_.requestTime;
        sim_.clock().at(up, [self = weak_from_this(), id, generation] {
            if (auto sessions = self.lock()) sessions->sessionUp(id, generation);
        });
    }

    void sessionUp(const RemoteId& id, std::uint64_t generation) {
        SimPPPoEClient* own = current(id, generation);
        if (!own) return;
        SimPPPLink* ppp = linkOf(*own);
        if (!authenticated(ppp)) {
            own->status = SimPPPoEStatus::Terminated;
            return fail(*own, CC::SessionUnavailable("PPP authentication failed"));
        }
        own->status = SimPPPoEStatus::SessionActive;
        own->sessionId = ++concentrator_.lastSessionId;
        if (ppp) {
            negotiateIpcp(*ppp, *own);
            negotiateIpv6cp(*ppp);
        }
        auto waiting = std::move(own->waiting);
        own->waiting.clear();
        for (const auto& done : waiting) done.reply(Corvane::RPC::Pack(own->sessionId));
    }

    template <class Error>
    static void fail(SimPPPoEClient& own, const Error& error) {
        auto waiting = std::move(own.waiting);
        own.waiting.clear();
        for (const auto& done : waiting) done.fail(std::make_exception_ptr(error));
    }

    SimServer& sim_;
    SimAccessConcentrator concentrator_;
};

}  // namespace

FLUMEN_SIM_COMMAND_AREA(PPPoE) {
    namespace Client = CC::PPPoE::Client;
    auto sessions = std::make_shared<PPPoESessions>(sim);

    sim.command<Client::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const RemoteId id = sim.objects().create<SimPPPoEClient>(&session, portId).getRemoteId();
        port.children.push_back(id);
        return id;
    });
    sim.command<Client::SetServiceName>(
        [sessions](const RemoteId& id, const std::string& name) { sessions->client(id).serviceName = name; });
    sim.command<Client::GetStatus>(
        [sessions](const RemoteId& id) { return static_cast<std::int32_t>(sessions->client(id).status); });
    sim.commandImpl(CC::WireName<Client::Start>(),
                    [sessions](ClientSession&, RecursiveAttribute arguments, CommandCompletion done) {
                        try {
                            std::tuple<RemoteId> unpacked;
                            Corvane::RPC::Detail::UnpackTuple(arguments, unpacked);
                            sessions->start(std::get<0>(unpacked), done);
                        } catch (...) {
                            if (!done.completed()) done.fail(std::current_exception());
                        }
                    });
    sim.command<Client::Terminate>([sessions](const RemoteId& id) { sessions->terminate(id); });

    sim.command<CC::PPP::CreateOnTopOfPPPoE>([&sim, sessions](ClientSession& session, const RemoteId& clientId) {
        SimPPPoEClient& client = sessions->client(clientId);
        if (client.link) throw CC::ProtocolInUse("PPP");
        const RemoteId id = sim.objects().create<SimPPPLink>(&session, clientId).getRemoteId();
        client.link = id;
        sim.objects().get<SimPort>(client.owner).children.push_back(id);
        return id;
    });
    sim.command<CC::PPP::PAP::SetConfig>(
        [sessions](const RemoteId& id, const std::string& peerId, const CC::SecretBytes& password) {
            sessions->link(id).pap.emplace(peerId, password.bytes());
        });
    sim.command<CC::PPP::CHAP::SetSecret>([sessions](const RemoteId& id, const CC::SecretBytes& secret) {
        sessions->link(id).chapSecret = secret.bytes();
    });

    sim.command<IPCP::GetLocalIPAddress>([sessions](const RemoteId& id) {
        const auto& ipcp = sessions->link(id).ipcp;
        return ipcp.local.value_or(ipcp.configured);
    });
    sim.command<IPCP::SetLocalIPAddress>([sessions](const RemoteId& id, const std::string& text) {
        SimPPPLink& ppp = sessions->link(id);
        Corvane::IPv4Address address;
        if (text.empty() || !address.assign(text)) throw CC::BadIPv4Address(text);
        ppp.ipcp.configured = address.toString();
    });
    sim.command<IPCP::GetRemoteIPAddress>([sessions](const RemoteId& id) { return sessions->link(id).ipcp.remote; });
    sim.command<IPCP::SetLocalIPAddressPeerProvided>(
        [sessions](const RemoteId& id) { sessions->link(id).ipcp.configured = "0.0.0.0"; });
    sim.command<IPCP::Open>([sessions](const RemoteId& id) {
        SimPPPLink& ppp = sessions->link(id);
        ppp.ipcp.open = true;
        if (sessions->active(ppp) && !ppp.ipcp.local) sessions->negotiateIpcp(ppp, sessions->client(ppp.owner));
    });
    sim.command<IPCP::Close>([sessions](const RemoteId& id) {
        SimPPPLink& ppp = sessions->link(id);
        ppp.ipcp.open = false;
        PPPoESessions::dropIpcp(ppp);
    });

    sim.command<IPV6CP::GetLocalInterfaceId>([&sim, sessions](const RemoteId& id) {
        const SimPPPoEClient& client = sessions->client(sessions->link(id).owner);
        return InterfaceIdOf(sim.objects().get<SimPort>(client.owner));
    });
    sim.command<IPV6CP::GetRemoteInterfaceId>([sessions](const RemoteId& id) { return sessions->link(id).ipv6cp.remote; });
    sim.command<IPV6CP::Open>([sessions](const RemoteId& id) {
        SimPPPLink& ppp = sessions->link(id);
        ppp.ipv6cp.open = true;
        if (sessions->active(ppp)) sessions->negotiateIpv6cp(ppp);
    });
    sim.command<IPV6CP::Close>([sessions](const RemoteId& id) {
        SimPPPLink& ppp = sessions->link(id);
        ppp.ipv6cp.open = false;
        PPPoESessions::dropIpv6cp(ppp);
    });

    sim.controlCommand("Sim.SetPPPoETimes", [sessions](std::int64_t discovery, std::int64_t request) {
        if (discovery < 0 || request < 0) throw std::invalid_argument("Sim.SetPPPoETimes: a time cannot be negative");
        sessions->concentrator().discoveryTime = discovery;
        sessions->concentrator().requestTime = request;
    });
    sim.controlCommand("Sim.SetPPPoEServiceNames", [sessions](const std::vector<std::string>& names) {
        sessions->concentrator().services = names;
    });
    sim.controlCommand("Sim.SetPPPAccount", [sessions](const std::string& peerId, const std::string& password) {
        sessions->concentrator().account.emplace(peerId, password);
    });
    sim.controlCommand("Sim.ClearPPPAccount", [sessions] { sessions->concentrator().account.reset(); });
}
