// The network view of a wireless endpoint: its interfaces (kept by name, in
// order of first appearance, never removed), the SSID and BSSID of its Wi-Fi
// connection and its addresses. Interfaces, SSID and BSSID come from a fetch
// made on creation and on every Refresh, with the richest command the
// Rallyhub offers; the IPv4 address is asked on every call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class DeviceInfo;
class NetworkInterface;
class WirelessEndpoint;

class NetworkInfo : public AbstractObject, public proxy::Proxiable<NetworkInfo> {
public:
    // Fetches at once; a failed fetch fails the construction.
    NetworkInfo(WirelessEndpoint& endpoint, DeviceInfo& parent);
    ~NetworkInfo() override;

    bool Initialize() override;
    bool Finalize() override;
    // Fetches again. A malformed reply raises and changes nothing.
    void RefreshImpl() override;

    std::string SSIDGet() const;
    std::string BSSIDGet() const;
    // "MobileDevice.DeviceIPv4Get", on every call.
    std::string IPv4Get() const;
    // The addresses of every interface, interface by interface.
    std::vector<std::string> IPv6GlobalGet() const;
    std::vector<std::string> IPv6LinkLocalGet() const;
    std::vector<NetworkInterface*> InterfaceGet() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
