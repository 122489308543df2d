// The TCP sockets that a tunnel opens on a port (real sockets: SimSockets.h):
//
//   "TCP.Socket.Create" [port id] -> id
//   "TCP.Socket.SetRemotePort" [id, INT32]      1..65535, else InvalidPortNumber
//   "TCP.Socket.SetRemoteAddress" [id, STRING]  an IP address, else BadIPAddress
//   "TCP.Socket.Open" [id]      answered once connected; TCPConnectionRefused unless the
//                               address is a loopback address that accepts
//   "TCP.Socket.Receive" [id]   -> STRING, held until bytes arrive; empty once the peer closed,
//                               TCPConnectionResetByPeer once it reset
//   "TCP.Socket.Send" [id, STRING]  answered once written; TCPConnectionResetByPeer once
//                                   the socket failed
//   "TCP.Socket.Shutdown" [id]
//   "TCP.Socket.Destroy" [id]   closes; resets the connection unless both directions ended
//
// The bytes relayed are never logged.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "CommandArea.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/TCPCommands.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"
#include "SimPort.h"
#include "SimServer.h"
#include "SimSockets.h"

namespace {

namespace CC = Corvane::Communication;
namespace TS = CC::TCP::Socket;
using Corvane::RPC::ClientSession;
using Corvane::RPC::CommandCompletion;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimObject;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimSockets;

// Holds the socket thread for the sockets of this server: made with the
// first socket, gone with the server's objects (before its RPC server).
struct SimSocketService : SimObject {
    SimSocketService(Corvane::RPC::Server& server, RemoteId id)
        : SimObject(server, std::move(id)), sockets(std::make_shared<SimSockets>(server)) {}
    const std::shared_ptr<SimSockets> sockets;
};

struct SimTcpSocket : SimObject {
    SimTcpSocket(Corvane::RPC::Server& server, RemoteId id, RemoteId port, std::shared_ptr<SimSockets> sockets)
        : SimObject(server, std::move(id)), port(std::move(port)), sockets(std::move(sockets)), handle(this->sockets->add()) {}
    ~SimTcpSocket() override { sockets->close(handle); }

    const RemoteId port;
    const std::shared_ptr<SimSockets> sockets;
    const std::uint64_t handle;
    std::string remoteAddress;
    std::int32_t remotePort = 0;
};

std::shared_ptr<SimSockets> Sockets(SimServer& sim) {
    for (SimSocketService* service : sim.objects().all<SimSocketService>()) return service->sockets;
    return sim.objects().create<SimSocketService>(nullptr).sockets;
}

// A command that answers later: its arguments, then the socket.
template <class C, class Serve>
void Held(SimServer& sim, Serve serve) {
    sim.commandImpl(CC::WireName<C>(), [&sim, serve](ClientSession&, RecursiveAttribute tree, CommandCompletion done) {
        try {
            typename C::argument_type arguments;
            Corvane::RPC::Detail::UnpackTuple(tree, arguments);
            SimTcpSocket& socket = sim.objects().get<SimTcpSocket>(std::get<0>(arguments));
            serve(socket, arguments, std::move(done));
        } catch (...) {
            done.fail(std::current_exception());
        }
    });
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(TCPSocket) {
    sim.control().addPayloadCommand(CC::WireName<TS::Send>());
    auto socket = [&sim](const RemoteId& id) -> SimTcpSocket& { return sim.objects().get<SimTcpSocket>(id); };

    sim.command<TS::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const RemoteId id = sim.objects().create<SimTcpSocket>(&session, portId, Sockets(sim)).getRemoteId();
        port.children.push_back(id);
        return id;
    });
    sim.command<TS::SetRemotePort>([socket](const RemoteId& id, std::int32_t port) {
        if (port < 1 || port > 65535) throw CC::InvalidPortNumber(port);
        socket(id).remotePort = port;
    });
    sim.command<TS::SetRemoteAddress>([socket](const RemoteId& id, const std::string& address) {
        if (!Corvane::IPv4Address::IsValidAddress(address) && !Corvane::IPv6Address::IsValidAddress(address))
            throw CC::BadIPAddress(address);
        socket(id).remoteAddress = address;
    });
    Held<TS::Open>(sim, [](SimTcpSocket& target, const auto&, CommandCompletion done) {
        target.sockets->open(target.handle, target.remoteAddress, target.remotePort, std::move(done));
    });
    Held<TS::Receive>(sim, [](SimTcpSocket& target, const auto&, CommandCompletion done) {
        target.sockets->receive(target.handle, std::move(done));
    });
    Held<TS::Send>(sim, [](SimTcpSocket& target, const auto& arguments, CommandCompletion done) {
        target.sockets->send(target.handle, std::get<1>(arguments), std::move(done));
    });
    sim.command<TS::Shutdown>([socket](const RemoteId& id) { socket(id).sockets->shutdown(socket(id).handle); });
    sim.command<TS::Destroy>([&sim, socket](const RemoteId& id) {
        const RemoteId portId = socket(id).port;
        sim.objects().destroy(id);
        if (SimPort* port = sim.objects().find<SimPort>(portId)) std::erase(port->children, id);
    });
}
