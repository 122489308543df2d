// One link of a wireless endpoint's (multi-link) Wi-Fi connection: a local
// snapshot made by its network interface, which replaces all its links on
// every update. It sends nothing.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/NetworkInterfaceType.h"
#include "flumen/api/Proxy.h"

namespace Corvane::Communication::MobileDevice {
struct WifiLink;
}

namespace API {

namespace Detail {

// A link record read completely.
struct WiFiLinkValues {
    std::int64_t linkId = 0;
    std::string apMac;
    std::string staMac;
    std::int64_t rssi = 0;
    std::int64_t channel = 0;
    std::int64_t frequency = 0;
    std::int64_t rxLinkSpeed = 0;
    std::int64_t txLinkSpeed = 0;
    WiFiBand band = WiFiBand::Unknown;
    WiFiLinkState state = WiFiLinkState::Unknown;
};

// Every key of a link is required: a missing one is a MalformedReply naming it.
WiFiLinkValues ReadWifiLinkRecord(const Corvane::Communication::MobileDevice::WifiLink& record);

}  // namespace Detail

class WiFiLink : public AbstractObject, public proxy::Proxiable<WiFiLink> {
public:
    WiFiLink(AbstractObject& parent, const Corvane::Communication::MobileDevice::WifiLink& record);
    WiFiLink(AbstractObject& parent, const Detail::WiFiLinkValues& values);
    ~WiFiLink() override;

    bool Initialize() override;
    bool Finalize() override;
    const AttributeTable& ClassAttributes() const override;

    std::int64_t LinkIdGet() const { return values_.linkId; }
    std::string ApMacGet() const { return values_.apMac; }
    std::string StaMacGet() const { return values_.staMac; }
    std::int64_t RssiGet() const { return values_.rssi; }
    std::int64_t ChannelGet() const { return values_.channel; }
    // As the agent reports it.
    std::int64_t FrequencyGet() const { return values_.frequency; }
    std::int64_t RxLinkSpeedGet() const { return values_.rxLinkSpeed; }
    std::int64_t TxLinkSpeedGet() const { return values_.txLinkSpeed; }
    WiFiBand FrequencyBandGet() const { return values_.band; }
    WiFiLinkState StateGet() const { return values_.state; }

    const Detail::WiFiLinkValues& ValuesGet() const { return values_; }

private:
    const Detail::WiFiLinkValues values_;
};

}  // namespace API
