// One network interface of a wireless endpoint's device: a local snapshot
// made from the agent's report and updated in place by its owner (the
// endpoint's network information); it sends nothing. Its Wi-Fi links are
// replaced on every update from a full record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/NetworkInterfaceType.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/WiFiLink.h"

namespace Corvane::Communication::MobileDevice {
struct InterfaceExt;
}

namespace API {

namespace Detail {

// An interface record read completely, its links included.
struct NetworkInterfaceValues {
    NetworkInterfaceType type = NetworkInterfaceType::Unknown;
    std::string name;
    std::string displayName;
    std::string mac;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6LinkLocal;
    std::vector<std::string> ipv6Global;
    std::string ssid;
    std::string bssid = "00:00:00:00:00:00";
    std::int64_t rssi = -127;
    std::int64_t txRate = -1;
    std::int64_t rxRate = -1;
    std::int64_t channel = -1;
    std::vector<WiFiLinkValues> links;
};

// Absent integer keys read -127 (RSSI) and -1; a record without its SSID or
// BSSID text, or a link missing a key, is a MalformedReply naming the key.
NetworkInterfaceValues ReadInterfaceRecord(const Corvane::Communication::MobileDevice::InterfaceExt& record);

}  // namespace Detail

class NetworkInterface : public AbstractObject, public proxy::Proxiable<NetworkInterface> {
public:
    // An interface known only by its plain fields: type Unknown, no Wi-Fi values, no links.
    NetworkInterface(AbstractObject& parent, std::string name, std::string displayName, std::string mac,
                     std::vector<std::string> ipv4, std::vector<std::string> ipv6LinkLocal,
                     std::vector<std::string> ipv6Global);
    NetworkInterface(AbstractObject& parent, const Corvane::Communication::MobileDevice::InterfaceExt& record);
    NetworkInterface(AbstractObject& parent, const Detail::NetworkInterfaceValues& values);
    ~NetworkInterface() override;

    bool Initialize() override;
    bool Finalize() override;
    const AttributeTable& ClassAttributes() const override;

    // Replaces the six plain fields only; type, Wi-Fi values and links stay.
    void Update(std::string name, std::string displayName, std::string mac, std::vector<std::string> ipv4,
                std::vector<std::string> ipv6LinkLocal, std::vector<std::string> ipv6Global);
    // Replaces everything; the old links are destroyed. A malformed record
    // changes nothing.
    void Update(const Corvane::Communication::MobileDevice::InterfaceExt& record);
    void Update(const Detail::NetworkInterfaceValues& values);

    NetworkInterfaceType TypeGet() const;
    std::string NameGet() const;
    std::string DisplayNameGet() const;
    std::string MacGet() const;
    std::vector<std::string> IPv4Get() const;
    std::vector<std::string> IPv6LinkLocalGet() const;
    std::vector<std::string> IPv6GlobalGet() const;
    std::string WiFiSsidGet() const;
    std::string WiFiBssidGet() const;
    std::int64_t WiFiRssiGet() const;
    std::int64_t WiFiTxRateGet() const;
    std::int64_t WiFiRxRateGet() const;
    std::int64_t WiFiChannelGet() const;
    // The transmit rate, whatever the interface's type.
    std::int64_t SpeedGet() const;
    // The current links; they live until the next full update.
    std::vector<WiFiLink*> WiFiLinkGet() const;

    // Everything, the links' values included: what Update(values) takes.
    Detail::NetworkInterfaceValues ValuesGet() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
