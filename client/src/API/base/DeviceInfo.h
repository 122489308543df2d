// What a wireless endpoint's device is: battery level, operating system and
// its version, model and the name its user gave it, each asked of the agent on
// every call; and the device's network information and network-information
// monitors, which it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class NetworkInfo;
class NetworkInfoMonitor;
class WirelessEndpoint;

enum class DeviceOsType : std::int32_t { Android = 0, iOS = 1, OSx = 2, Linux = 3, Windows = 4, Unknown = 5 };

// "Android" ... "Unknown"; another value writes "(Invalid: <value>)".
std::ostream& operator<<(std::ostream& out, DeviceOsType type);

class DeviceInfo : public AbstractObject, public proxy::Proxiable<DeviceInfo> {
public:
    // Creates the network information, which fetches at once.
    explicit DeviceInfo(WirelessEndpoint& endpoint);
    ~DeviceInfo() override;

    bool Initialize() override;
    bool Finalize() override;

    std::int64_t BatteryLevelGet() const;
    // An operating-system code outside the wire table throws InvalidEnumException.
    DeviceOsType OsTypeGet() const;
    std::string OsVersionGet() const;
    std::string TypeGet() const;
    std::string GivenNameGet() const;
    // The same object for the device information's whole life.
    NetworkInfo* NetworkInfoGet() const;

    // Creates a monitor on the agent; its failure adds nothing.
    NetworkInfoMonitor* NetworkInfoMonitorAdd();
    // In order of addition; sends nothing.
    std::vector<NetworkInfoMonitor*> NetworkInfoMonitorGet();
    // Destroys the monitor (the agent is told without waiting); one that is
    // not here is ignored.
    void NetworkInfoMonitorRemove(NetworkInfoMonitor& monitor);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
