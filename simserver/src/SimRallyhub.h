// The stand-in Rallyhub's model: the configured devices with their agents'
// settings, locks, logs and scenario state, and the endpoint objects that
// clients create on them (each with its creator's identity).
//
// An agent answers scenario requests at its heartbeat: at once by default;
// while a control holds the device, at its next heartbeat on the server clock,
// so a test with a frozen clock decides when by advancing it. The state of a
// device follows from the clock: Starting until its start time, Running for
// the scenario duration, Reserved while locked, Available otherwise, and
// Unavailable while a control says so. Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flumen/communication/Capabilities.h"
#include "flumen/communication/MobileDeviceCommands.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"

namespace Flumen::Sim {

class SimServer;

// What a device is, as configured.
struct SimDeviceConfig {
    std::string identifier;
    std::string appVersion = "2.24.0";
    std::int32_t osCode = 200;
    std::string osVersion;
    std::string model;
    std::string givenName;
    std::int64_t batteryLevel = 100;
    Corvane::Communication::CapabilityList capabilities;
    std::vector<Corvane::Communication::MobileDevice::InterfaceExt> interfaces;
};

struct SimRallyhubConfig {
    std::vector<SimDeviceConfig> devices;
    std::string type = "Rallyhub";
    std::string series = "T310";
    std::string version = "2.24.0";
    std::string machineId = "sim-rallyhub-0001";
    std::string serviceId = "sim-rallyhub-service-0001";
    std::vector<std::string> managementAddresses{"127.0.0.1"};
    // How far ahead of the clock a start is scheduled.
    std::int64_t startLead = 2000000000;

    // Two devices: an Android phone with loopback, Ethernet and a two-link
    // Wi-Fi interface that supports L4S, and an iPhone with one Wi-Fi link.
    static SimRallyhubConfig Default();
};

// An endpoint object: one client's handle on one device.
struct SimEndpoint : SimObject {
    SimEndpoint(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, std::string device, std::string creator)
        : SimObject(server, std::move(id)), device(std::move(device)), creator(std::move(creator)) {}
    const std::string device;
    const std::string creator;
};

// A device's agent as it runs.
struct SimDevice {
    SimDeviceConfig config;
    std::int64_t heartbeatEpoch = 0;
    std::int64_t heartbeatInterval = 1000000000;
    std::int64_t scenarioHeartbeatInterval = 1000000000;
    std::int64_t heartbeatMaxFailCount = 3;
    std::int64_t scenarioDuration = 10000000000;
    std::int32_t logLevelCode = 200;
    std::string log;
    // The lock: an endpoint object, or a foreign identity set by a control.
    std::optional<Corvane::RPC::RemoteId> lockEndpoint;
    std::string foreignLockOwner;
    // The endpoint that prepared the scenario, and when it starts.
    std::optional<Corvane::RPC::RemoteId> preparedBy;
    std::optional<std::int64_t> startTime;
    // The last scenario run, [runStart, runEnd): the endpoints' traffic goes out within it.
    std::optional<std::int64_t> runStart;
    std::int64_t runEnd = 0;
    bool held = false;
    bool unavailable = false;
    // Codes a control sends instead of the real ones.
    std::optional<std::int32_t> stateCode;
    std::optional<std::int32_t> osCode;
    // The interfaces before each change a control made, with the time of the
    // change, oldest first: what monitors sampled before it.
    std::vector<std::pair<std::int64_t, std::vector<Corvane::Communication::MobileDevice::InterfaceExt>>> formerInterfaces;
};

class SimRallyhub {
public:
    SimRallyhub(SimServer& sim, SimRallyhubConfig config);

    SimServer& sim() { return sim_; }
    const SimRallyhubConfig& config() const { return config_; }
    SimRallyhubConfig& config() { return config_; }
    const std::vector<std::string>& order() const { return order_; }

    // std::runtime_error... as UnknownMobileDevice when there is no such device.
    SimDevice& device(const std::string& identifier);
    SimEndpoint& endpoint(const Corvane::RPC::RemoteId& id);
    SimDevice& deviceOf(const Corvane::RPC::RemoteId& endpointId) { return device(endpoint(endpointId).device); }

    std::int64_t now() const;
    std::int64_t heartbeatCount(const SimDevice& device) const;
    std::int64_t lastHeartbeat(const SimDevice& device) const;
    std::int64_t nextHeartbeat(const SimDevice& device) const;
    Corvane::Communication::MobileDevice::DeviceState state(const SimDevice& device) const;

    // The lock holder's name; empty when unlocked. An endpoint that is gone holds no lock.
    std::string lockOwner(SimDevice& device);
    bool locked(SimDevice& device) { return !lockOwner(device).empty(); }
    void lock(const Corvane::RPC::RemoteId& endpointId, bool take);
    void appendLog(SimDevice& device, const std::string& line);
    // The device reports these interfaces from now on.
    void setInterfaces(SimDevice& device, std::vector<Corvane::Communication::MobileDevice::InterfaceExt> interfaces);
    // The interfaces the device reported at `time`.
    const std::vector<Corvane::Communication::MobileDevice::InterfaceExt>& interfacesAt(const SimDevice& device,
                                                                                       std::int64_t time) const;
    // "MobileDevice.ClearResult": every area that counts for endpoints clears the endpoint's counters.
    void clearResults(const Corvane::RPC::RemoteId& endpointId);
    void onClearResults(std::function<void(const Corvane::RPC::RemoteId&)> clear) {
        resultClearers_.push_back(std::move(clear));
    }

    // The scenario steps, run when the agent answers.
    void prepare(const Corvane::RPC::RemoteId& endpointId);
    std::int64_t start(const std::vector<Corvane::RPC::RemoteId>& endpointIds);
    void stop(const Corvane::RPC::RemoteId& endpointId);

private:
    SimServer& sim_;
    SimRallyhubConfig config_;
    std::vector<std::string> order_;
    std::map<std::string, SimDevice> devices_;
    std::vector<std::function<void(const Corvane::RPC::RemoteId&)>> resultClearers_;
};

}  // namespace Flumen::Sim

namespace Flumen::Sim {

// The command families of the Rallyhub role, registered by its one area
// (RallyhubCommands.cpp) around one shared model.
void RegisterMobileDeviceCommands(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub);
void RegisterRallyhubControls(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub);
void RegisterNetworkInfoMonitorCommands(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub);
void RegisterEndpointHttpCommands(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub);
// The HTTP requests of a device's endpoints start (each after its initial
// wait) and stop with its scenario.
void StartEndpointRequests(SimRallyhub& hub, const std::string& device, std::int64_t at);
void StopEndpointRequests(SimRallyhub& hub, const std::string& device, std::int64_t at);
// The endpoints' streams, frames and receivers (EndpointTrafficCommands.cpp).
void RegisterEndpointTrafficCommands(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub);

}  // namespace Flumen::Sim
