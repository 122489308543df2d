// A network-information monitor: makes a wireless endpoint's agent sample the
// device's network interfaces at a fixed interval. Created and owned by the
// endpoint's device information; its one result history fetches the samples.
//
//   API::NetworkInfoMonitor* monitor = endpoint->DeviceInfoGet()->NetworkInfoMonitorAdd();
//   ... the scenario runs ...
//   monitor->Refresh();
//   for (auto* sample : monitor->ResultHistoryGet()->IntervalGet()) ...
#pragma once

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class DeviceInfo;
class NetworkInfoMonitorResultHistory;
class WirelessEndpoint;

class NetworkInfoMonitor : public AbstractObject,
                           public Corvane::RPC::ClientObject<NetworkInfoMonitor>,
                           public proxy::Proxiable<NetworkInfoMonitor> {
public:
    // Creates the monitor on the agent ("MobileDevice.NetworkInfoMonitorCreate");
    // its failure passes out and leaves nothing behind.
    NetworkInfoMonitor(WirelessEndpoint& endpoint, DeviceInfo& deviceInfo);
    ~NetworkInfoMonitor() override;

    bool Initialize() override;
    // Releases the history, then removes the monitor from the agent without waiting.
    bool Finalize() override;

    // The same history for the monitor's whole life; sends nothing.
    NetworkInfoMonitorResultHistory* ResultHistoryGet() const;

private:
    std::optional<ChildObject<NetworkInfoMonitorResultHistory>> history_;
};

}  // namespace API
