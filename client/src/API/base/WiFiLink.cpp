/*
 * Turns a mobile device's Wi-Fi link record into fixed values. The link id is taken directly, and
 * every other field as a required integer or text property. The values are then wrapped in a
 * read-only object whose attribute table lists them under display names.
 */
#include "flumen/api/WiFiLink.h"

#include "flumen/api/AttributeTable.h"
#include "flumen/communication/NetworkInfoTypes.h"
#include "flumen/api/RequiredProperty.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

namespace Detail {

WiFiLinkValues ReadWifiLinkRecord(const MD::WifiLink& record) {
    using Int = MD::WifiLink::IntTypes;
    using Text = MD::WifiLink::StringTypes;
    // Both lambdas bind the record and pass a record label and a kind label to RequiredProperty
    // for its error text.
    const auto integer = [&record](Int key) {
        return RequiredProperty(record.intProperties, key, "Wi-Fi link", "integer");
    };
    const auto text = [&record](Text key) {
        return RequiredProperty(record.stringProperties, key, "Wi-Fi link", "text");
    };
    WiFiLinkValues values;
    // Taken from the record's own field, not from a property map, so it needs no presence check.
    values.linkId = record.linkId;
    values.apMac = text(Text::ApMac);
    values.staMac = text(Text::StaMac);
    values.rssi = integer(Int::Rssi);
    values.channel = integer(Int::Channel);
    values.frequency = integer(Int::Frequency);
    values.rxLinkSpeed = integer(Int::RxLinkSpeed);
    values.txLinkSpeed = integer(Int::TxLinkSpeed);
    // Band and state arrive as integer codes and are mapped to the API enums after the
    // required-key check.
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

bool WiFiLink::Initialize() { return AbstractObject::Initialize(); }

const AttributeTable& WiFiLink::ClassAttributes() const {
    // Built once, on the first call from any WiFiLink, by an immediately invoked lambda; every
    // instance then returns the same table.
    static const AttributeTable table = [] {
        AttributeTableOf<WiFiLink> table;
        table.Add("LinkId", &WiFiLink::LinkIdGet);
        table.Add("AP Mac", &WiFiLink::ApMacGet);
        table.Add("STA Mac", &WiFiLink::StaMacGet);
        table.Add("RSSI", &WiFiLink::RssiGet);
        table.Add("Channel", &WiFiLink::ChannelGet);
        table.Add("Frequency", &WiFiLink::FrequencyGet);
        table.Add("Frequency Band", &WiFiLink::FrequencyBandGet);
        table.Add("Rx Link Speed", &WiFiLink::RxLinkSpeedGet);
        table.Add("Tx Link Speed", &WiFiLink::TxLinkSpeedGet);
        table.Add("State", &WiFiLink::StateGet);
        return table;
    }();
    return table;
}

bool WiFiLink::Finalize() { return AbstractObject::Finalize(); }

}  // namespace API
