// The HTTP clients of wireless endpoints on the stand-in Rallyhub (model:
// SimHttp.h): created for an endpoint, configured and read with the commands
// of every HTTP client, and run by the endpoint's scenario:
//
//   "HTTP.Client.Create"                      [endpoint id] -> id (no remote address, remote port -1)
//   "HTTP.Client.SetRequestInitialTimeToWait" [id, INT64 ns] the request starts this long after the scenario
//   "HTTP.Client.EnableTcpRestart"            [id, INT32 flag]
//
// A request starts with its endpoint's scenario ("MobileDevice.Start"),
// Scheduled until then, and stops with "MobileDevice.Stop". Prague is on only
// where the device reports "Tcp.L4S".
#include <algorithm>
#include <memory>

#include "flumen/communication/HTTPCommands.h"
#include "SimHttp.h"
#include "SimRallyhub.h"
#include "SimServer.h"
#include "SimSetting.h"

namespace Flumen::Sim {

namespace {

namespace CC = Corvane::Communication;
namespace HC = CC::HTTP::Client;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;

bool SupportsL4S(const SimDevice& device) {
    const auto& booleans = device.config.capabilities.booleans;
    return std::any_of(booleans.begin(), booleans.end(), [](const CC::BooleanCapability& capability) {
        return capability.type == CC::CapabilityType::TcpL4S && capability.value;
    });
}

// The HTTP clients of the endpoints on a device.
std::vector<SimHttpClient*> ClientsOn(SimRallyhub& hub, const std::string& device) {
    std::vector<SimHttpClient*> clients;
    for (SimHttpClient* client : hub.sim().objects().all<SimHttpClient>()) {
        const SimEndpoint* endpoint = hub.sim().objects().find<SimEndpoint>(client->port);
        if (client->onEndpoint && endpoint && endpoint->device == device) clients.push_back(client);
    }
    return clients;
}

}  // namespace

void StartEndpointRequests(SimRallyhub& hub, const std::string& device, std::int64_t at) {
    for (SimHttpClient* client : ClientsOn(hub, device)) client->startRequest(hub.sim(), at + client->initialTimeToWait);
}

void StopEndpointRequests(SimRallyhub& hub, const std::string& device, std::int64_t at) {
    for (SimHttpClient* client : ClientsOn(hub, device)) client->stopRequest(at);
}

void RegisterEndpointHttpCommands(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub) {
    sim.command<HC::Create>([hub](ClientSession& session, const RemoteId& endpointId) {
        const SimDevice& device = hub->device(hub->endpoint(endpointId).device);
        SimHttpClient& client = hub->sim().objects().create<SimHttpClient>(&session, endpointId);
        client.onEndpoint = true;
        client.remotePort = -1;
        client.pragueSupported = SupportsL4S(device);
        return client.getRemoteId();
    });
    SettingCommand<HC::SetRequestInitialTimeToWait>(sim, &SimHttpClient::initialTimeToWait);
    SettingCommand<HC::EnableTcpRestart>(sim, &SimHttpClient::restart);
    RegisterHttpClientCommands(sim);
}

}  // namespace Flumen::Sim
