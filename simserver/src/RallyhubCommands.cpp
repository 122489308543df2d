// The Rallyhub role: the daemon's own commands ("RHDaemon."), and through
// the model they share, the endpoints' commands and the Rallyhub controls.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "CommandArea.h"
#include "flumen/communication/RallyhubCommands.h"
#include "SimRallyhub.h"
#include "SimServer.h"

namespace {

namespace RH = Corvane::Communication::RHDaemon;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimEndpoint;
using Flumen::Sim::SimRallyhub;

// One endpoint object of `user` per device, made for the caller when the user has none.
std::vector<RemoteId> DevicesOf(SimRallyhub& hub, ClientSession& session, const std::string& user) {
    // The ids follow hub.order(), so the answer's position i belongs to the i-th registered
    // device.
    std::vector<RemoteId> ids;
    // This snapshot is taken before the loop, so endpoints created during this call are not part
    // of it.
    const std::vector<SimEndpoint*> endpoints = hub.sim().objects().all<SimEndpoint>();
    for (const std::string& device : hub.order()) {
        // The first endpoint in the snapshot that matches both device and user is reused.
        const auto own = std::find_if(endpoints.begin(), endpoints.end(), [&](const SimEndpoint* endpoint) {
            return endpoint->device == device && endpoint->creator == user;
        });
        if (own != endpoints.end()) {
            ids.push_back((*own)->getRemoteId());
            continue;
        }
        // The new endpoint is owned by the calling session and records the user as its creator, so
        // a later GetDevices for that user finds and reuses it.
        ids.push_back(hub.sim().objects().create<SimEndpoint>(&session, device, user).getRemoteId());
    }
    return ids;
}

// Per device, every identity that has an endpoint object on it, once.
std::map<std::string, std::vector<std::string>> UsersOf(SimRallyhub& hub) {
    std::map<std::string, std::vector<std::string>> users;
    // The set skips repeated (device, creator) pairs, so two endpoints of one user on one device
    // list that user once.
    std::set<std::pair<std::string, std::string>> listed;
    for (const SimEndpoint* endpoint : hub.sim().objects().all<SimEndpoint>())
        if (listed.emplace(endpoint->device, endpoint->creator).second)
            users[endpoint->device].push_back(endpoint->creator);
    return users;
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA_FOR(Rallyhub, ::Flumen::Sim::RoleMask(::Flumen::Sim::SimRole::Rallyhub)) {
    // One hub model is shared by every lambda and register call below, so the daemon commands, the
    // endpoint commands and the controls all see the same state.
    auto hub = std::make_shared<SimRallyhub>(sim, Flumen::Sim::SimRallyhubConfig::Default());

    sim.command<RH::GetCurrentTimestamp>([hub] { return hub->now(); });
    sim.command<RH::GetDeviceListSize>([hub] {
        std::int64_t connected = 0;
        // Devices marked unavailable are not counted. With three registered devices and one
        // unavailable, the answer is 2.
        for (const std::string& device : hub->order()) connected += hub->device(device).unavailable ? 0 : 1;
        return connected;
    });
    sim.command<RH::GetRegisteredDeviceIdentifiers>([hub] { return hub->order(); });
    sim.command<RH::GetDevices>(
        [hub](ClientSession& session, const std::string& user) { return DevicesOf(*hub, session, user); });
    sim.command<RH::GetUsers>([hub] { return UsersOf(*hub); });
    sim.command<RH::StartMobileDevices>([hub](const std::vector<RemoteId>& ids) { return hub->start(ids); });

    sim.command<RH::GetManagementIPAddresses>([hub] { return hub->config().managementAddresses; });
    // A daemon without "GetSeries" answers "<series> <type>" here.
    sim.command<RH::GetType>([hub, &sim] {
        // When the control has hidden GetSeries, series S and type T are answered as "S T";
        // otherwise only T is returned.
        if (sim.control().isHidden(Corvane::Communication::WireName<RH::GetSeries>()))
            return hub->config().series + " " + hub->config().type;
        return hub->config().type;
    });
    sim.command<RH::GetSeries>([hub] { return hub->config().series; });
    sim.command<RH::GetVersion>([hub] { return hub->config().version; });
    sim.command<RH::GetMachineId>([hub] { return hub->config().machineId; });
    sim.command<RH::GetServiceID>([hub] { return hub->config().serviceId; });

    // These registrations receive the same hub, which is why they come after it is made.
    Flumen::Sim::RegisterMobileDeviceCommands(sim, hub);
    Flumen::Sim::RegisterRallyhubControls(sim, hub);
    Flumen::Sim::RegisterNetworkInfoMonitorCommands(sim, hub);
    Flumen::Sim::RegisterEndpointHttpCommands(sim, hub);
    Flumen::Sim::RegisterEndpointTrafficCommands(sim, hub);
}
