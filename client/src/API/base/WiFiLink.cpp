#include "WiFiLink.h"

#include <map>

#include "Corvane/Communication/MalformedReply.h"
#include "Corvane/Communication/NetworkInfoTypes.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

namespace Detail {

namespace {

template <class Key, class Value>
const Value& Required(const std::map<Key, Value>& map, Key key, const char* kind) {
    const auto found = map.find(key);
    if (found == map.end())
        throw Corvane::Communication::MalformedReply(std::string("Wi-Fi link without its ") + kind + " key " +
                                                     std::to_string(static_cast<std::int32_t>(key)));
    return found->second;
}

}  // namespace

WiFiLinkValues ReadWifiLinkRecord(const MD::WifiLink& record) {
    using Int = MD::WifiLink::IntTypes;
    using Text = MD::WifiLink::StringTypes;
    const auto integer = [&record](Int key) { return Required(record.intProperties, key, "integer"); };
    const auto text = [&record](Text key) { return Required(record.stringProperties, key, "text"); };
    WiFiLinkValues values;
    values.linkId = record.linkId;
    values.apMac = text(Text::ApMac);
    values.staMac = text(Text::StaMac);
    values.rssi = integer(Int::Rssi);
    values.channel = integer(Int::Channel);
    values.frequency = integer(Int::Frequency);
    values.rxLinkSpeed = integer(Int::RxLinkSpeed);
    values.txLinkSpeed = integer(Int::TxLinkSpeed);
    values.band = ConvertBandCode(integer(Int::Band));
    values.state = ConvertLinkStateCode(integer(Int::State));
    return values;
}

}  // namespace Detail

WiFiLink::WiFiLink(AbstractObject& parent, const MD::WifiLink& record)
    : WiFiLink(parent, Detail::ReadWifiLinkRecord(record)) {}

WiFiLink::WiFiLink(AbstractObject& parent, const Detail::WiFiLinkValues& values)
    : AbstractObject(parent, "NetworkInterface.WiFiLink"), values_(values) {}

WiFiLink::~WiFiLink() = default;

bool WiFiLink::Initialize() {
    RegisterAttribute("LinkId", &WiFiLink::LinkIdGet);
    RegisterAttribute("AP Mac", &WiFiLink::ApMacGet);
    RegisterAttribute("STA Mac", &WiFiLink::StaMacGet);
    RegisterAttribute("RSSI", &WiFiLink::RssiGet);
    RegisterAttribute("Channel", &WiFiLink::ChannelGet);
    RegisterAttribute("Frequency", &WiFiLink::FrequencyGet);
    RegisterAttribute("Frequency Band", &WiFiLink::FrequencyBandGet);
    RegisterAttribute("Rx Link Speed", &WiFiLink::RxLinkSpeedGet);
    RegisterAttribute("Tx Link Speed", &WiFiLink::TxLinkSpeedGet);
    RegisterAttribute("State", &WiFiLink::StateGet);
    return AbstractObject::Initialize();
}

bool WiFiLink::Finalize() { return AbstractObject::Finalize(); }

}  // namespace API
