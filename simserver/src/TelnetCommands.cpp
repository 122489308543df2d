// Telnet clients of ports, against a simulated host: every port of this
// server with a layer-3 address runs a telnet service on TCP port 23.
//
//   "Telnet.Client.Create" [port id] -> id;  "Telnet.Client.Destroy" [id]
//   "Telnet.Client.Set|GetRemoteAddress", "Set|GetRemotePort" (23 while unset),
//   "Set|GetLocalPort" (a free port from 49152 on while unset); ports above
//   65535: InvalidPortNumber
//   "Telnet.Client.Open" [id]   TCPConnectionRefused unless a port of this server has the
//                               remote address and the remote port is 23; then ESTABLISHED
//                               and the host's banner waits to be received
//   "Telnet.Client.Send" [id, STRING]   the host echoes every byte
//   "Telnet.Client.Receive" [id] -> STRING, what arrived since the last Receive
//   "Telnet.Client.Close" [id]           CLOSED (TIME_WAIT after an open session)
//   "Telnet.Client.GetConnectionState" [id] -> INT32;  "GetByteCounters" -> [INT64 rx, INT64 tx]
//
// The text exchanged is never logged.
#include <algorithm>
#include <string>

#include "CommandArea.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/TCPCommands.h"
#include "flumen/address/IPv6Address.h"
#include "SimLayer3.h"
#include "SimPort.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
namespace TC = CC::Telnet::Client;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimIPv4Stack;
using Flumen::Sim::SimIPv6Stack;
using Flumen::Sim::SimObject;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;

constexpr std::int32_t kTelnetPort = 23;
constexpr std::int32_t kFirstLocalPort = 49152;
enum State : std::int32_t { Closed = 1, Established = 5, TimeWait = 11 };

struct SimTelnetClient : SimObject {
    SimTelnetClient(Corvane::RPC::Server& server, RemoteId id, RemoteId port, std::int32_t pickedLocalPort)
        : SimObject(server, std::move(id)), port(std::move(port)), localPort(pickedLocalPort) {}
    const RemoteId port;
    std::string remoteAddress;
    std::int32_t remotePort = kTelnetPort;
    std::int32_t localPort;
    std::int32_t state = Closed;
    std::string received;
    std::int64_t rxBytes = 0;
    std::int64_t txBytes = 0;

    void arrive(const std::string& text) {
        received += text;
        rxBytes += static_cast<std::int64_t>(text.size());
    }
};

std::int32_t CheckedPort(std::int32_t port) {
    if (port < 1 || port > 65535) throw CC::InvalidPortNumber(port);
    return port;
}

// Whether a port of this server has the address.
bool HostKnown(SimServer& sim, const std::string& address) {
    for (const SimIPv4Stack* stack : sim.objects().all<SimIPv4Stack>())
        if (stack->ip == address) return true;
    Corvane::IPv6Address wanted;
    try {
        if (!wanted.assign(address)) return false;
    } catch (...) {
        return false;
    }
    for (const SimIPv6Stack* stack : sim.objects().all<SimIPv6Stack>())
        for (const auto* list : {&stack->manual, &stack->stateless, &stack->dhcp})
            for (const auto& assigned : *list)
                if (assigned.address == wanted) return true;
    return false;
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Telnet) {
    sim.control().addPayloadCommand(CC::WireName<TC::Send>());
    auto client = [&sim](const RemoteId& id) -> SimTelnetClient& { return sim.objects().get<SimTelnetClient>(id); };

    sim.command<TC::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const auto existing = static_cast<std::int32_t>(sim.objects().all<SimTelnetClient>().size());
        const RemoteId id =
            sim.objects().create<SimTelnetClient>(&session, portId, kFirstLocalPort + existing % 16384).getRemoteId();
        port.children.push_back(id);
        return id;
    });
    sim.command<TC::Destroy>([&sim, client](const RemoteId& id) {
        const RemoteId portId = client(id).port;
        sim.objects().destroy(id);
        if (SimPort* port = sim.objects().find<SimPort>(portId)) std::erase(port->children, id);
    });
    sim.command<TC::SetRemoteAddress>(
        [client](const RemoteId& id, const std::string& address) { client(id).remoteAddress = address; });
    sim.command<TC::GetRemoteAddress>([client](const RemoteId& id) { return client(id).remoteAddress; });
    sim.command<TC::SetRemotePort>(
        [client](const RemoteId& id, std::int32_t port) { client(id).remotePort = CheckedPort(port); });
    sim.command<TC::GetRemotePort>([client](const RemoteId& id) { return client(id).remotePort; });
    sim.command<TC::SetLocalPort>(
        [client](const RemoteId& id, std::int32_t port) { client(id).localPort = CheckedPort(port); });
    sim.command<TC::GetLocalPort>([client](const RemoteId& id) { return client(id).localPort; });
    sim.command<TC::Open>([&sim, client](const RemoteId& id) {
        SimTelnetClient& target = client(id);
        if (target.state == Established) throw CC::TCPAlreadyConnected();
        if (target.remotePort != kTelnetPort || !HostKnown(sim, target.remoteAddress))
            throw CC::TCPConnectionRefused();
        target.state = Established;
        target.arrive("flumen-simserver telnet service on " + target.remoteAddress + "\r\nlogin: ");
    });
    sim.command<TC::Send>([client](const RemoteId& id, const std::string& data) {
        SimTelnetClient& target = client(id);
        if (target.state != Established) throw CC::TCPConnectionAborted();
        target.txBytes += static_cast<std::int64_t>(data.size());
        target.arrive(data);
    });
    sim.command<TC::Receive>([client](const RemoteId& id) { return std::exchange(client(id).received, std::string()); });
    sim.command<TC::Close>([client](const RemoteId& id) {
        SimTelnetClient& target = client(id);
        target.state = target.state == Established ? TimeWait : Closed;
    });
    sim.command<TC::GetConnectionState>([client](const RemoteId& id) { return client(id).state; });
    sim.command<TC::GetByteCounters>(
        [client](const RemoteId& id) { return std::make_pair(client(id).rxBytes, client(id).txBytes); });
}
