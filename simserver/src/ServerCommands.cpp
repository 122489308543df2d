// The server-wide commands: interfaces, ports started and stopped together,
// the clock, users and the service description.
#include <chrono>
#include <map>
#include <set>
#include <utility>

#include "CommandArea.h"
#include "flumen/communication/ServerCommands.h"
#include "SimPort.h"
#include "SimServer.h"
#include "SimStream.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;

// Makes one descriptor per configured physical interface, in config order; each carries the server
// id and its test interface ids in their listed order.
std::vector<CC::Server::PhysicalInterfaceDescriptor> Descriptors(const Flumen::Sim::SimConfig& config) {
    std::vector<CC::Server::PhysicalInterfaceDescriptor> descriptors;
    for (const auto& physical : config.physicalInterfaces) {
        CC::Server::PhysicalInterfaceDescriptor descriptor;
        descriptor.setServerId(config.serverId);
        descriptor.setPhysicalInterfaceId(physical.id);
        std::vector<RemoteId> ids;
        for (const auto& interface : physical.interfaces) ids.push_back(interface.id);
        descriptor.setInterfaceIds(ids);
        descriptor.setInterfaceType(physical.type);
        descriptor.setLinkStatus(physical.linkStatus);
        descriptor.setMACAddress(physical.macAddress);
        descriptor.setVendorName(physical.vendorName);
        descriptor.setProductName(physical.productName);
        descriptors.push_back(std::move(descriptor));
    }
    return descriptors;
}

// Every id must be a port before any of them changes.
std::vector<SimPort*> PortsOf(SimServer& sim, const std::vector<RemoteId>& ids) {
    std::vector<SimPort*> ports;
    ports.reserve(ids.size());
    for (const RemoteId& id : ids) ports.push_back(&sim.objects().get<SimPort>(id));
    return ports;
}

// The configured other users, then one name per connection that has ports on
// an interface.
std::map<RemoteId, std::vector<std::string>> Users(SimServer& sim) {
    std::map<RemoteId, std::vector<std::string>> users = sim.config().otherUsers;
    // Keyed on the interface and session together, so a connection with several ports on one
    // interface adds its creator once, while a second connection adds its own name even if the
    // text is the same; with the defaults, one session holding two ports on trunk-1-2 yields
    // alice@lab-1, bob@lab-2, then that creator.
    std::set<std::pair<RemoteId, const Corvane::RPC::ClientSession*>> listed;
    for (const SimPort* port : sim.objects().all<SimPort>())
        if (listed.emplace(port->interfaceId, port->session).second)
            users[port->interfaceId].push_back(port->creator);
    return users;
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Server) {
    sim.command<CC::Server::GetInterfaces>([&sim] { return Descriptors(sim.config()); });

    sim.command<CC::Server::StartPorts>([&sim](const std::vector<RemoteId>& ids) {
        // PortsOf resolves every id before this loop starts, so a failed lookup leaves every
        // running flag and transmitter as it was.
        for (SimPort* port : PortsOf(sim, ids)) {
            port->running = true;
            Flumen::Sim::SimTransmitter(sim).startPort(port->getRemoteId());
        }
    });
    sim.command<CC::Server::StopPorts>([&sim](const std::vector<RemoteId>& ids) {
        for (SimPort* port : PortsOf(sim, ids)) {
            port->running = false;
            Flumen::Sim::SimTransmitter(sim).stopPort(port->getRemoteId());
        }
    });

    // Answers the simulated clock, so a frozen or advanced clock shows in this timestamp as well.
    sim.command<CC::Server::GetCurrentTimestamp>([&sim] { return sim.clock().now(); });

    sim.command<CC::Server::GetUsers>([&sim] { return Users(sim); });

    // The lambdas below capture this reference and not copies of its fields, so each answer reads
    // the service config as it stands at the time of the call.
    const Flumen::Sim::ServiceConfig& service = sim.config().service;
    sim.command<CC::Server::GetServiceType>([&service] { return service.serviceType; });
    sim.command<CC::Server::GetSeries>([&service] { return service.series; });
    // Joins type and series with one space; with the defaults this gives "FlumenServer Simulated
    // 2000".
    sim.command<CC::Server::GetType>([&service] { return service.serviceType + " " + service.series; });
    sim.command<CC::Server::GetVersion>([&service] { return service.version; });
    sim.command<CC::Server::GetMachineId>([&service] { return service.machineId; });
    sim.command<CC::Server::GetServiceID>([&service] { return service.serviceId; });
}
