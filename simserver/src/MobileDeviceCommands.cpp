// The commands of wireless endpoints ("MobileDevice."): the endpoint objects,
// the agent's settings, lock and log, its scenario steps (answered at the
// agent's heartbeat), and the device and network information.
#include <exception>
#include <memory>
#include <tuple>

#include "flumen/communication/MobileDeviceCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/rpc/Pack.h"
#include "SimEndpointTraffic.h"
#include "SimRallyhub.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace {

namespace CC = Corvane::Communication;
namespace MD = Corvane::Communication::MobileDevice;
using Corvane::RPC::ClientSession;
using Corvane::RPC::CommandCompletion;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Hub = std::shared_ptr<SimRallyhub>;

// A scenario step: `step(endpoint id)` runs when the agent answers, at once
// unless the device is held, else at its next heartbeat on the server clock.
template <class C, class Step>
void AtHeartbeat(SimServer& sim, const Hub& hub, Step step) {
    // The handler is registered through commandImpl and unpacks its one argument itself, because
    // the reply may have to wait for a heartbeat. The completion `done` is captured by value, so
    // it can still reply after this handler has returned.
    sim.commandImpl(CC::WireName<C>(), [hub, step](ClientSession&, RecursiveAttribute tree, CommandCompletion done) {
        try {
            std::tuple<RemoteId> arguments;
            // A malformed argument list throws here and is reported through the outer catch,
            // before any step runs.
            Corvane::RPC::Detail::UnpackTuple(tree, arguments);
            const RemoteId id = std::get<0>(arguments);
            // `answer` captures everything by value because it may run later from the server
            // clock, when this handler's locals no longer exist.
            auto answer = [hub, step, id, done] {
                try {
                    // A command with a void result replies with an empty pack after the step runs.
                    // Otherwise the step's return value becomes the reply; for example, Start
                    // sends back what `hub->start` returns.
                    if constexpr (std::is_void_v<typename C::result_type>) {
                        step(id);
                        done.reply(Corvane::RPC::Pack());
                    } else {
                        done.reply(Corvane::RPC::Pack(step(id)));
                    }
                } catch (...) {
                    // This catch is the only one that sees a step run later from the clock, since
                    // the outer try has already been left by then.
                    done.fail(std::current_exception());
                }
            };
            const SimDevice& device = hub->deviceOf(id);
            // A device that is not held answers within this call. A held device gets no reply
            // until the clock reaches its next heartbeat.
            if (!device.held) return answer();
            hub->sim().clock().at(hub->nextHeartbeat(device), answer);
        } catch (...) {
            done.fail(std::current_exception());
        }
    });
}

// The plain record of an interface.
MD::Interface PlainInterface(const MD::InterfaceExt& interface) {
    // Copies the six fields that a plain Interface carries; the type and string properties of the
    // extended record are left out.
    return {interface.name, interface.displayName, interface.mac, interface.ipv4, interface.ipv6LinkLocal,
            interface.ipv6Global};
}

}  // namespace

void RegisterMobileDeviceCommands(SimServer& sim, const Hub& hub) {
    sim.command<MD::Create>([hub](ClientSession& session, const std::string& device, const std::string& user) {
        // If this device lookup throws, no endpoint object is created.
        hub->device(device);
        return hub->sim().objects().create<SimEndpoint>(&session, device, user).getRemoteId();
    });
    sim.command<MD::DeviceIdGet>([hub](const RemoteId& id) { return hub->endpoint(id).device; });
    sim.command<MD::Destroy>([hub](const RemoteId& id) {
        // The endpoint is looked up before it is destroyed, so an id that is not an endpoint fails
        // here and nothing is removed.
        hub->endpoint(id);
        hub->sim().objects().destroy(id);
    });

    sim.command<MD::AppVersionGet>([hub](const RemoteId& id) { return hub->deviceOf(id).config.appVersion; });
    sim.command<MD::StateGet>([hub](const RemoteId& id) { return hub->state(hub->deviceOf(id)); });
    sim.command<MD::CapabilitiesGet>([hub](const RemoteId& id) { return hub->deviceOf(id).config.capabilities; });

    sim.command<MD::Lock>([hub](const RemoteId& id, bool lock) { hub->lock(id, lock); });
    sim.command<MD::TryLock>([hub](const RemoteId& id, bool lock, bool expected) {
        // The lock is attempted only when the current state matches `expected`. For example, with
        // expected false and lock true on an unlocked device, the device gets locked and the
        // command returns true. A DeviceAlreadyLocked error becomes false, and any other error
        // still propagates.
        if (hub->locked(hub->deviceOf(id)) != expected) return false;
        try {
            hub->lock(id, lock);
        } catch (const CC::DeviceAlreadyLocked&) {
            return false;
        }
        return true;
    });
    sim.command<MD::LockGet>([hub](const RemoteId& id) { return hub->locked(hub->deviceOf(id)); });
    sim.command<MD::LockOwnerGet>([hub](const RemoteId& id) { return hub->lockOwner(hub->deviceOf(id)); });
    sim.command<MD::LockIsOwner>([hub](const RemoteId& id) {
        SimDevice& device = hub->deviceOf(id);
        // Both conditions are needed: `lockEndpoint` is not checked for staleness, so an unlocked
        // device never reports an owner.
        return hub->locked(device) && device.lockEndpoint == id;
    });

    sim.command<MD::LogGet>([hub](const RemoteId& id) { return hub->deviceOf(id).log; });
    sim.command<MD::LogClear>([hub](const RemoteId& id) { hub->deviceOf(id).log.clear(); });
    sim.command<MD::LogLevelGet>(
        [hub](const RemoteId& id) { return static_cast<MD::LogLevel>(hub->deviceOf(id).logLevelCode); });
    sim.command<MD::LogLevelSet>([hub](const RemoteId& id, MD::LogLevel level) {
        hub->deviceOf(id).logLevelCode = static_cast<std::int32_t>(level);
    });

    sim.command<MD::GetHeartbeatInterval>([hub](const RemoteId& id) { return hub->deviceOf(id).heartbeatInterval; });
    sim.command<MD::SetHeartbeatInterval>([hub](const RemoteId& id, std::int64_t interval) {
        // Zero and negative intervals are refused before the device is touched, so a failed call
        // changes nothing.
        if (interval <= 0) throw CC::InvalidConfig(interval);
        SimDevice& device = hub->deviceOf(id);
        // The agent takes the new interval at its next heartbeat.
        device.heartbeatEpoch = hub->lastHeartbeat(device);
        device.heartbeatInterval = interval;
    });
    sim.command<MD::GetHeartbeatCount>([hub](const RemoteId& id) { return hub->heartbeatCount(hub->deviceOf(id)); });
    sim.command<MD::GetHeartbeatLastTimestamp>(
        [hub](const RemoteId& id) { return hub->lastHeartbeat(hub->deviceOf(id)); });
    sim.command<MD::GetHeartbeatMaxFailCount>(
        [hub](const RemoteId& id) { return hub->deviceOf(id).heartbeatMaxFailCount; });
    sim.command<MD::SetHeartbeatMaxFailCount>(
        [hub](const RemoteId& id, std::int64_t count) { hub->deviceOf(id).heartbeatMaxFailCount = count; });
    sim.command<MD::GetScenarioHeartbeatInterval>(
        [hub](const RemoteId& id) { return hub->deviceOf(id).scenarioHeartbeatInterval; });
    sim.command<MD::SetScenarioHeartbeatInterval>([hub](const RemoteId& id, std::int64_t interval) {
        // Uses the same positive-only rule as the heartbeat interval, but changes no epoch.
        if (interval <= 0) throw CC::InvalidConfig(interval);
        hub->deviceOf(id).scenarioHeartbeatInterval = interval;
    });
    sim.command<MD::ScenarioDurationGet>([hub](const RemoteId& id) { return hub->deviceOf(id).scenarioDuration; });
    sim.command<MD::ScenarioDurationSet>([hub](const RemoteId& id, std::int64_t duration) {
        if (duration <= 0) throw CC::InvalidConfig(duration);
        hub->deviceOf(id).scenarioDuration = duration;
    });
    sim.command<MD::ClearResult>([hub](const RemoteId& id) { hub->clearResults(id); });

    AtHeartbeat<MD::Prepare>(sim, hub, [hub](const RemoteId& id) { hub->prepare(id); });
    // Start hands the hub a one-element list holding this endpoint.
    AtHeartbeat<MD::Start>(sim, hub, [hub](const RemoteId& id) { return hub->start({id}); });
    AtHeartbeat<MD::Stop>(sim, hub, [hub](const RemoteId& id) { hub->stop(id); });
    // Fetching results at the heartbeat only appends a log line; it returns no result data.
    AtHeartbeat<MD::GetResult>(sim, hub,
                               [hub](const RemoteId& id) { hub->appendLog(hub->deviceOf(id), "Results uploaded"); });

    sim.command<MD::DeviceBatteryLevelGet>([hub](const RemoteId& id) { return hub->deviceOf(id).config.batteryLevel; });
    sim.command<MD::DeviceOsTypeGet>([hub](const RemoteId& id) {
        const SimDevice& device = hub->deviceOf(id);
        // A per-device OS code, when set, overrides the configured one.
        return static_cast<MD::OsType>(device.osCode.value_or(device.config.osCode));
    });
    sim.command<MD::DeviceOsVersionGet>([hub](const RemoteId& id) { return hub->deviceOf(id).config.osVersion; });
    sim.command<MD::DeviceTypeGet>([hub](const RemoteId& id) { return hub->deviceOf(id).config.model; });
    sim.command<MD::DeviceGivenNameGet>([hub](const RemoteId& id) { return hub->deviceOf(id).config.givenName; });

    sim.command<MD::NetworkInfoExtendGet>([hub](const RemoteId& id) {
        MD::NetworkInfoExt info;
        // Only the interface list is filled in; every other field keeps its default.
        info.interfaces = hub->deviceOf(id).config.interfaces;
        return info;
    });
    sim.command<MD::NetworkInfoGet>([hub](const RemoteId& id) {
        const SimDevice& device = hub->deviceOf(id);
        MD::NetworkInfo info;
        for (const auto& interface : device.config.interfaces) {
            info.interfaces.push_back(PlainInterface(interface));
            // SSID and BSSID come from WiFi interfaces only until an SSID has been found. A WiFi
            // interface without an SSID does not end the search. For example, if interface A has
            // only a BSSID and interface B has both values, B's values replace A's BSSID and
            // supply the SSID.
            if (interface.type != MD::InterfaceType::WiFi || !info.ssid.empty()) continue;
            using Text = MD::InterfaceExt::StringTypes;
            const auto ssid = interface.stringProperties.find(Text::WifiSsid);
            const auto bssid = interface.stringProperties.find(Text::WifiBssid);
            if (ssid != interface.stringProperties.end()) info.ssid = ssid->second;
            if (bssid != interface.stringProperties.end()) info.bssid = bssid->second;
        }
        return info;
    });
    sim.command<MD::DeviceIPv4Get>([hub](const RemoteId& id) { return SimEndpointTraffic::Address(hub->deviceOf(id)); });
}

}  // namespace Flumen::Sim
