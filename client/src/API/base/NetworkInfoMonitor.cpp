/*
 * Creates the monitor on the agent while the ClientObject base is built, then attaches its one
 * result history. If the history cannot be made, the monitor is destroyed again. Finalize tears
 * down in the reverse order.
 */
#include "flumen/api/NetworkInfoMonitor.h"

#include "flumen/communication/MobileDeviceCommands.h"
#include "flumen/api/DeviceInfo.h"
#include "flumen/api/NetworkInfoMonitorResultHistory.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

NetworkInfoMonitor::NetworkInfoMonitor(WirelessEndpoint& endpoint, DeviceInfo& deviceInfo)
    : AbstractObject(deviceInfo, "NetworkInfoMonitor"),
      ClientObject<NetworkInfoMonitor>(endpoint.getClient(), endpoint.send<MD::NetworkInfoMonitorCreate>()) {
    try {
        history_.emplace(new NetworkInfoMonitorResultHistory(*this));
    } catch (...) {
        // Removes the just-created monitor from the agent before rethrowing, so a failed
        // construction leaves no remote object.
        getClient().send_no_return<MD::NetworkInfoMonitorDestroy>(getRemoteId());
        throw;
    }
}

NetworkInfoMonitor::~NetworkInfoMonitor() = default;

bool NetworkInfoMonitor::Initialize() { return AbstractObject::Initialize(); }

bool NetworkInfoMonitor::Finalize() {
    // The history goes first, before its monitor is destroyed on the agent.
    history_.reset();
    getClient().send_no_return<MD::NetworkInfoMonitorDestroy>(getRemoteId());
    return AbstractObject::Finalize();
}

NetworkInfoMonitorResultHistory* NetworkInfoMonitor::ResultHistoryGet() const { return history_->Get(); }

}  // namespace API
