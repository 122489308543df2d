/*
 * Keeps the mobile devices of a hub: per-device state keyed by identifier, plus their
 * configuration order, and the lock, prepare, start, stop and clear-results operations that
 * wireless endpoints in the server's object registry call. The steps go in that order: an endpoint
 * locks its device, prepares, starts, and the start uses up the preparation. A device's state is
 * derived on each read from an explicit code, unavailability, start time and scenario duration,
 * then the lock. A lock belongs to an endpoint id or to a foreign owner's name, and a lock whose
 * endpoint object is gone is dropped. Replaced interface lists are kept, so that a report for a
 * past time can be answered.
 */
#include "SimRallyhub.h"

#include <algorithm>

#include "flumen/communication/ServerErrors.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace CC = Corvane::Communication;
namespace MD = Corvane::Communication::MobileDevice;
using Corvane::RPC::RemoteId;

namespace {

// Transmit and receive speeds and the station MAC are the same for every link; the frequency is in
// hertz, and the band in megahertz.
MD::WifiLink Link(std::int64_t id, std::int64_t rssi, std::int64_t channel, std::int64_t frequency,
                  std::int64_t band, std::int64_t state, const std::string& ap) {
    using Int = MD::WifiLink::IntTypes;
    using Text = MD::WifiLink::StringTypes;
    MD::WifiLink link;
    link.linkId = id;
    link.intProperties = {{Int::Rssi, rssi},           {Int::TxLinkSpeed, 866000000}, {Int::RxLinkSpeed, 780000000},
                          {Int::Channel, channel},     {Int::Frequency, frequency},   {Int::Band, band},
                          {Int::State, state}};
    link.stringProperties = {{Text::StaMac, "02:00:00:00:00:00"}, {Text::ApMac, ap}};
    return link;
}

MD::InterfaceExt Interface(MD::InterfaceType type, const std::string& name, const std::string& mac,
                           std::vector<std::string> ipv4, std::vector<std::string> linkLocal,
                           std::vector<std::string> global) {
    MD::InterfaceExt interface;
    interface.type = type;
    interface.name = name;
    interface.displayName = name;
    interface.mac = mac;
    interface.ipv4 = std::move(ipv4);
    interface.ipv6LinkLocal = std::move(linkLocal);
    interface.ipv6Global = std::move(global);
    // Every interface names its network; a wired one names none.
    interface.stringProperties = {{MD::InterfaceExt::StringTypes::WifiSsid, ""},
                                  {MD::InterfaceExt::StringTypes::WifiBssid, "00:00:00:00:00:00"}};
    return interface;
}

// The global IPv6 address ends with the last character of `name`, so "wlan0" gets one ending in
// "::0"; an empty name would make `substr` throw.
MD::InterfaceExt WiFi(const std::string& name, const std::string& ipv4, const std::string& ssid,
                      const std::string& bssid, std::vector<MD::WifiLink> links) {
    using Int = MD::InterfaceExt::IntTypes;
    using Text = MD::InterfaceExt::StringTypes;
    MD::InterfaceExt wifi = Interface(MD::InterfaceType::WiFi, name, "00:00:00:00:00:00", {ipv4},
                                      {"fe80::1c2b:3dff:fe4e:5f60"}, {"2001:db8:10::" + name.substr(name.size() - 1)});
    wifi.intProperties = {{Int::WifiRssi, -52}, {Int::WifiTxRate, 866000000}, {Int::WifiChannel, 36},
                          {Int::WifiRxRate, 780000000}};
    wifi.stringProperties = {{Text::WifiSsid, ssid}, {Text::WifiBssid, bssid}};
    wifi.links = std::move(links);
    return wifi;
}

// Only scenario stop and TCP L4S vary; every other capability is always reported.
CC::CapabilityList Capabilities(bool stop, bool l4s) {
    using T = CC::CapabilityType;
    return CC::CapabilityList({{T::IPv6, true, "1.1.0"},
                               {T::RxLatencyBasic, true, "1.1.0"},
                               {T::ScenarioStop, stop, "2.18.0"},
                               {T::MonitorNetworkInfo, true, "2.16.0"},
                               {T::TcpL4S, l4s, "2.22.0"}},
                              {}, {});
}

}  // namespace

SimRallyhubConfig SimRallyhubConfig::Default() {
    SimRallyhubConfig config;

    SimDeviceConfig phone;
    phone.identifier = "3f6c1a52-9d1e-4b8a-a1c4-0d2e5f7a9b10";
    phone.osCode = 200;
    phone.osVersion = "14";
    phone.model = "Pixel 8";
    phone.givenName = "Lab phone";
    phone.batteryLevel = 87;
    // Only the phone runs TCP Prague.
    phone.capabilities = Capabilities(true, true);
    phone.interfaces = {
        Interface(MD::InterfaceType::Loopback, "lo", "00:00:00:00:00:00", {"127.0.0.1"}, {}, {"::1"}),
        Interface(MD::InterfaceType::Ethernet, "eth0", "02:42:ac:11:00:02", {"192.168.50.20"},
                  {"fe80::42:acff:fe11:2"}, {}),
        WiFi("wlan0", "10.20.0.15", "flumen-lab", "a4:2b:b0:c1:d2:e3",
             {Link(1, -48, 36, 5180000000, 5000, 3, "a4:2b:b0:c1:d2:e3"),
              Link(2, -61, 6, 2437000000, 2400, 2, "a4:2b:b0:c1:d2:e4")}),
    };
    config.devices.push_back(std::move(phone));

    SimDeviceConfig tablet;
    tablet.identifier = "8b2d4e6f-1a3c-4e5f-9a7b-2c4d6e8f0a1b";
    tablet.osCode = 100;
    tablet.osVersion = "17.4";
    tablet.model = "iPhone 15";
    tablet.givenName = "Test iPhone";
    tablet.batteryLevel = 54;
    // This device differs from the first in its capabilities only by lacking TCP L4S.
    tablet.capabilities = Capabilities(true, false);
    tablet.interfaces = {WiFi("en0", "10.20.0.16", "flumen-lab", "a4:2b:b0:c1:d2:e3",
                              {Link(0, -55, 36, 5180000000, 5000, 3, "a4:2b:b0:c1:d2:e3")})};
    config.devices.push_back(std::move(tablet));
    return config;
}

// Heartbeats of every device count from construction. With a duplicate identifier, `order_` lists
// it twice, but one state remains, holding the later configuration.
SimRallyhub::SimRallyhub(SimServer& sim, SimRallyhubConfig config) : sim_(sim), config_(std::move(config)) {
    const std::int64_t start = sim_.clock().now();
    for (const SimDeviceConfig& device : config_.devices) {
        order_.push_back(device.identifier);
        SimDevice& state = devices_[device.identifier];
        state.config = device;
        state.heartbeatEpoch = start;
    }
}

// An unknown identifier is reported to the client as an unknown mobile device.
SimDevice& SimRallyhub::device(const std::string& identifier) {
    const auto found = devices_.find(identifier);
    if (found == devices_.end()) throw CC::UnknownMobileDevice("Unknown device " + identifier);
    return found->second;
}

SimEndpoint& SimRallyhub::endpoint(const RemoteId& id) {
    SimEndpoint* endpoint = sim_.objects().find<SimEndpoint>(id);
    if (endpoint == nullptr) throw CC::UnknownMobileDevice("Unknown wireless endpoint " + id.toString());
    return *endpoint;
}

std::int64_t SimRallyhub::now() const { return sim_.clock().now(); }

namespace {
// Enough for any test's changes; older ones are forgotten.
constexpr std::size_t kMaximumFormerInterfaces = 1000;
}  // namespace

// The list before the change is kept with the time of the change; at 1000 kept lists the oldest is
// dropped first.
void SimRallyhub::setInterfaces(SimDevice& device, std::vector<MD::InterfaceExt> interfaces) {
    if (device.formerInterfaces.size() == kMaximumFormerInterfaces)
        device.formerInterfaces.erase(device.formerInterfaces.begin());
    device.formerInterfaces.emplace_back(now(), std::move(device.config.interfaces));
    device.config.interfaces = std::move(interfaces);
}

// Example: lists A→B at 100 and B→C at 200; time 150 gives B, the list stored at 200; time 250
// gives the current C; time 50 gives A.
const std::vector<MD::InterfaceExt>& SimRallyhub::interfacesAt(const SimDevice& device, std::int64_t time) const {
    // The first change after `time` holds what was reported then.
    for (const auto& [changed, interfaces] : device.formerInterfaces)
        if (changed > time) return interfaces;
    return device.config.interfaces;
}

// Example: epoch 0, interval 10, now 25 gives 3 beats, at 0, 10 and 20; the last is 20 and the
// next is 30. With no positive interval there is one beat, at the epoch.
std::int64_t SimRallyhub::heartbeatCount(const SimDevice& device) const {
    if (device.heartbeatInterval <= 0) return 1;
    return (now() - device.heartbeatEpoch) / device.heartbeatInterval + 1;
}

std::int64_t SimRallyhub::lastHeartbeat(const SimDevice& device) const {
    return device.heartbeatEpoch + (heartbeatCount(device) - 1) * device.heartbeatInterval;
}

std::int64_t SimRallyhub::nextHeartbeat(const SimDevice& device) const {
    // Without a positive interval, the next beat is always one nanosecond after the epoch.
    return lastHeartbeat(device) + (device.heartbeatInterval > 0 ? device.heartbeatInterval : 1);
}

// Precedence: explicit code, then unavailable, then Starting before the start and Running during
// the scenario, then the lock. A run that is over, or has no positive duration, falls through to
// the lock check.
MD::DeviceState SimRallyhub::state(const SimDevice& device) const {
    if (device.stateCode) return static_cast<MD::DeviceState>(*device.stateCode);
    if (device.unavailable) return MD::DeviceState::Unavailable;
    const std::int64_t time = now();
    if (device.startTime) {
        if (time < *device.startTime) return MD::DeviceState::Starting;
        if (time - *device.startTime < device.scenarioDuration) return MD::DeviceState::Running;
    }
    const bool isLocked = !device.foreignLockOwner.empty() ||
                          (device.lockEndpoint && sim_.objects().find<SimEndpoint>(*device.lockEndpoint) != nullptr);
    return isLocked ? MD::DeviceState::Reserved : MD::DeviceState::Available;
}

// Not const: when the lock endpoint no longer exists, the stale id is cleared, so its lock ends
// with it.
std::string SimRallyhub::lockOwner(SimDevice& device) {
    if (!device.foreignLockOwner.empty()) return device.foreignLockOwner;
    if (!device.lockEndpoint) return {};
    if (SimEndpoint* holder = sim_.objects().find<SimEndpoint>(*device.lockEndpoint)) return holder->creator;
    device.lockEndpoint.reset();
    return {};
}

void SimRallyhub::lock(const RemoteId& endpointId, bool take) {
    SimEndpoint& caller = endpoint(endpointId);
    SimDevice& target = device(caller.device);
    // The caller owns the lock only if someone holds it and the recorded endpoint is the caller.
    const bool mine = !lockOwner(target).empty() && target.lockEndpoint == endpointId;
    if (take) {
        if (target.unavailable) throw CC::DeviceUnavailable(caller.device + " is unavailable");
        // Taking a lock the caller already holds does nothing and logs nothing.
        if (mine) return;
        if (locked(target)) throw CC::DeviceAlreadyLocked(caller.device + " is locked by " + lockOwner(target));
        target.lockEndpoint = endpointId;
        appendLog(target, "Locked by " + caller.creator);
        return;
    }
    if (!locked(target)) throw CC::DeviceNotLocked(caller.device + " is not locked");
    if (!mine) throw CC::DeviceAlreadyLocked(caller.device + " is locked by " + lockOwner(target));
    target.lockEndpoint.reset();
    // Releasing a lock also cancels any preparation, so a new locker must prepare again.
    target.preparedBy.reset();
    appendLog(target, "Unlocked by " + caller.creator);
}

void SimRallyhub::clearResults(const RemoteId& endpointId) {
    appendLog(deviceOf(endpointId), "Results cleared");
    // Each registered clearer gets the endpoint's id, after the line is logged.
    for (const auto& clear : resultClearers_) clear(endpointId);
}

void SimRallyhub::appendLog(SimDevice& device, const std::string& line) { device.log += line + "\n"; }

// The device must be available and locked by this very endpoint; the last preparation overwrites
// any earlier one.
void SimRallyhub::prepare(const RemoteId& endpointId) {
    SimEndpoint& caller = endpoint(endpointId);
    SimDevice& target = device(caller.device);
    if (target.unavailable) throw CC::DeviceUnavailable(caller.device + " is unavailable");
    if (!locked(target)) throw CC::DeviceNotLocked(caller.device + " must be locked to prepare a scenario");
    if (target.lockEndpoint != endpointId)
        throw CC::DeviceAlreadyLocked(caller.device + " is locked by " + lockOwner(target));
    target.preparedBy = endpointId;
    appendLog(target, "Scenario prepared");
}

std::int64_t SimRallyhub::start(const std::vector<RemoteId>& endpointIds) {
    // Every endpoint must be ready before any starts.
    std::vector<SimDevice*> starting;
    // All endpoints are checked first, so one that is not prepared throws before any device
    // changes.
    for (const RemoteId& id : endpointIds) {
        SimEndpoint& caller = endpoint(id);
        SimDevice& target = device(caller.device);
        if (target.preparedBy != id) throw CC::NotAllowed(caller.device + " is not prepared");
        starting.push_back(&target);
    }
    // Every device in one call shares the same start time, `startLead` ahead of now.
    const std::int64_t startTime = now() + config_.startLead;
    for (SimDevice* target : starting) {
        target->startTime = startTime;
        target->runStart = startTime;
        // A negative duration counts as zero: starting at 1000 with a duration of -5 gives a run
        // ending at 1000.
        target->runEnd = startTime + std::max<std::int64_t>(target->scenarioDuration, 0);
        target->preparedBy.reset();
        appendLog(*target, "Scenario starts at " + std::to_string(startTime));
        StartEndpointRequests(*this, target->config.identifier, startTime);
    }
    return startTime;
}

void SimRallyhub::stop(const RemoteId& endpointId) {
    SimDevice& target = deviceOf(endpointId);
    // Without a start time, the state stops being Starting or Running.
    target.startTime.reset();
    StopEndpointRequests(*this, target.config.identifier, now());
    // A run end still ahead is cut back to now; an earlier one stays.
    target.runEnd = std::min(target.runEnd, now());
    appendLog(target, "Scenario stopped");
}

}  // namespace Flumen::Sim
