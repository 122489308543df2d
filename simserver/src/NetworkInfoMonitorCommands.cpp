// The network-information monitors of wireless endpoints ("MobileDevice.NetworkInfoMonitor..."):
//
//   "...Create"               [endpoint id]   -> the monitor's id; sampling begins at the last whole second
//   "...Destroy"              [id]            -> nothing
//   "...HistoryGet"           [id]            -> [INT64 now, [[INT64 stamp, INT64 interval, NetworkInfoExt]...]]
//                                                the whole buffer, the running sample last (and "/Batch")
//   "...IntervalDurationGet"  [id]            -> INT64 ns (1 s until set)
//   "...IntervalDurationSet"  [id, INT64 ns]  1 ns or more, else InvalidConfig; sampling begins again
//
// A sample reports the device's interfaces as they were at its end (now for
// the running one): "Sim.Rallyhub.SetInterfaces" changes them between samples.
#include <memory>
#include <vector>

#include "flumen/communication/MobileDeviceCommands.h"
#include "SimRallyhub.h"
#include "SimSampler.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace {

namespace CC = Corvane::Communication;
namespace MD = Corvane::Communication::MobileDevice;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Hub = std::shared_ptr<SimRallyhub>;

constexpr std::int64_t kSecond = 1000000000;

struct SimNetworkInfoMonitor : SimObject {
    SimNetworkInfoMonitor(Corvane::RPC::Server& server, RemoteId id, std::string device)
        : SimObject(server, std::move(id)), device(std::move(device)) {}
    const std::string device;
    SimSampler sampler;
};

// Samples are stamped on whole seconds, as the agent does.
void BeginSampling(SimNetworkInfoMonitor& monitor, std::int64_t now) {
    monitor.sampler.restart();
    monitor.sampler.start(now - (now % kSecond + kSecond) % kSecond);
}

MD::NetworkInfoMonitorResultHistory History(SimRallyhub& hub, SimNetworkInfoMonitor& monitor) {
    const SimDevice& device = hub.device(monitor.device);
    MD::NetworkInfoMonitorResultHistory history;
    history.timestamp = monitor.sampler.windows(hub.now(), [&](const SimSampler::Window& window, std::size_t) {
        MD::NetworkInfoMonitorResultData sample;
        sample.timestamp = window.stamp;
        sample.intervalDuration = monitor.sampler.intervalDuration();
        sample.networkInfo.interfaces = hub.interfacesAt(device, window.end);
        history.samples.push_back(std::move(sample));
    });
    return history;
}

}  // namespace

void RegisterNetworkInfoMonitorCommands(SimServer& sim, const Hub& hub) {
    auto monitor = [hub](const RemoteId& id) -> SimNetworkInfoMonitor& {
        return hub->sim().objects().get<SimNetworkInfoMonitor>(id);
    };
    sim.command<MD::NetworkInfoMonitorCreate>([hub](ClientSession& session, const RemoteId& endpoint) {
        SimNetworkInfoMonitor& created =
            hub->sim().objects().create<SimNetworkInfoMonitor>(&session, hub->endpoint(endpoint).device);
        BeginSampling(created, hub->now());
        return created.getRemoteId();
    });
    sim.command<MD::NetworkInfoMonitorDestroy>([hub, monitor](const RemoteId& id) {
        monitor(id);
        hub->sim().objects().destroy(id);
    });
    sim.command<MD::NetworkInfoMonitorHistoryGet>([hub, monitor](const RemoteId& id) { return History(*hub, monitor(id)); });
    sim.command(CC::WireName<MD::NetworkInfoMonitorHistoryGet>() + "/Batch",
                [hub, monitor](const std::vector<RemoteId>& ids) {
                    std::vector<MD::NetworkInfoMonitorResultHistory> histories;
                    histories.reserve(ids.size());
                    for (const RemoteId& id : ids) histories.push_back(History(*hub, monitor(id)));
                    return histories;
                });
    sim.command<MD::NetworkInfoMonitorIntervalDurationGet>(
        [monitor](const RemoteId& id) { return monitor(id).sampler.intervalDuration(); });
    sim.command<MD::NetworkInfoMonitorIntervalDurationSet>([hub, monitor](const RemoteId& id, std::int64_t nanoseconds) {
        SimNetworkInfoMonitor& target = monitor(id);
        target.sampler.setIntervalDuration(nanoseconds);
        BeginSampling(target, hub->now());
    });
}

}  // namespace Flumen::Sim
