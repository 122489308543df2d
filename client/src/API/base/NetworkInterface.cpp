/*
 * Turns an agent's interface record into plain values and keeps them as one interface object, with
 * its Wi-Fi links held as child WiFiLink objects. Every constructor funnels into the values
 * constructor, and a record is always read completely into NetworkInterfaceValues before any
 * object state changes. Impl keeps the values with their link list emptied, because the links
 * exist only as children. ValuesGet rebuilds that list from the children, so its result can be fed
 * back to Update(values). An attribute table built once exposes the getters by name.
 */
#include "flumen/api/NetworkInterface.h"

#include <map>

#include "flumen/api/AttributeTable.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/NetworkInfoTypes.h"
#include "flumen/api/RequiredProperty.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

namespace Detail {

namespace {

// Returns the mapped value, or the given fallback when the key is missing; the map is never
// modified.
template <class Key, class Value>
Value ValueOr(const std::map<Key, Value>& map, Key key, Value absent) {
    const auto found = map.find(key);
    return found == map.end() ? absent : found->second;
}

}  // namespace

// Text properties are required, while integer properties fall back to the struct defaults.
// Example: a record with no WifiRssi key leaves rssi at -127, and one with no WifiChannel leaves
// channel at -1.
NetworkInterfaceValues ReadInterfaceRecord(const MD::InterfaceExt& record) {
    using Int = MD::InterfaceExt::IntTypes;
    using Text = MD::InterfaceExt::StringTypes;
    NetworkInterfaceValues values;
    // The wire type is cast to a 32-bit code and mapped, so 300 gives WiFi and any unlisted code
    // gives Unknown.
    values.type = ConvertInterfaceTypeCode(static_cast<std::int32_t>(record.type));
    values.name = record.name;
    values.displayName = record.displayName;
    values.mac = record.mac;
    values.ipv4 = record.ipv4;
    values.ipv6LinkLocal = record.ipv6LinkLocal;
    values.ipv6Global = record.ipv6Global;
    // Every interface carries both texts, empty ones when it has no network.
    values.ssid = RequiredProperty(record.stringProperties, Text::WifiSsid, "network interface", "text");
    values.bssid = RequiredProperty(record.stringProperties, Text::WifiBssid, "network interface", "text");
    // Each fallback is the field's current default, read from the freshly built struct.
    values.rssi = ValueOr(record.intProperties, Int::WifiRssi, values.rssi);
    values.txRate = ValueOr(record.intProperties, Int::WifiTxRate, values.txRate);
    values.rxRate = ValueOr(record.intProperties, Int::WifiRxRate, values.rxRate);
    values.channel = ValueOr(record.intProperties, Int::WifiChannel, values.channel);
    values.links.reserve(record.links.size());
    // A link that fails to read throws out of the whole read, so no partial values escape.
    for (const MD::WifiLink& link : record.links) values.links.push_back(ReadWifiLinkRecord(link));
    return values;
}

}  // namespace Detail

class NetworkInterface::Impl {
public:
    // The copied links are dropped because the constructor turns them into children. Kept here as
    // well, ValuesGet would return each link twice.
    explicit Impl(const Detail::NetworkInterfaceValues& values) : values(values) { this->values.links.clear(); }

    // Plain values; the links live as children below.
    Detail::NetworkInterfaceValues values;
    ChildObjects<WiFiLink> links;
};

// Starts from default values (type Unknown, no links, Wi-Fi defaults), then overwrites only the
// six plain fields.
NetworkInterface::NetworkInterface(AbstractObject& parent, std::string name, std::string displayName,
                                   std::string mac, std::vector<std::string> ipv4,
                                   std::vector<std::string> ipv6LinkLocal, std::vector<std::string> ipv6Global)
    : NetworkInterface(parent, Detail::NetworkInterfaceValues{}) {
    Update(std::move(name), std::move(displayName), std::move(mac), std::move(ipv4), std::move(ipv6LinkLocal),
           std::move(ipv6Global));
}

NetworkInterface::NetworkInterface(AbstractObject& parent, const MD::InterfaceExt& record)
    : NetworkInterface(parent, Detail::ReadInterfaceRecord(record)) {}

NetworkInterface::NetworkInterface(AbstractObject& parent, const Detail::NetworkInterfaceValues& values)
    : AbstractObject(parent, "NetworkInterface"), impl_(std::make_unique<Impl>(values)) {
    // Children are added after Impl exists, each parented to this interface.
    for (const Detail::WiFiLinkValues& link : values.links) impl_->links.Add(new WiFiLink(*this, link));
}

NetworkInterface::~NetworkInterface() = default;

bool NetworkInterface::Initialize() { return AbstractObject::Initialize(); }

const AttributeTable& NetworkInterface::ClassAttributes() const {
    // Built on first call and shared by every instance; the member pointers make each lookup read
    // the asking object.
    static const AttributeTable table = [] {
        AttributeTableOf<NetworkInterface> table;
        table.Add("Type", &NetworkInterface::TypeGet);
        table.Add("Name", &NetworkInterface::NameGet);
        table.Add("Displayname", &NetworkInterface::DisplayNameGet);
        table.Add("Mac", &NetworkInterface::MacGet);
        table.Add("IPv4", &NetworkInterface::IPv4Get);
        table.Add("IPv6 LinkLocal", &NetworkInterface::IPv6LinkLocalGet);
        table.Add("IPv6 Global", &NetworkInterface::IPv6GlobalGet);
        table.Add("WiFi SSID", &NetworkInterface::WiFiSsidGet);
        table.Add("WiFi BSSID", &NetworkInterface::WiFiBssidGet);
        table.Add("WiFi Rssi", &NetworkInterface::WiFiRssiGet);
        table.Add("WiFi Transmit speed", &NetworkInterface::WiFiTxRateGet);
        table.Add("WiFi Receive speed", &NetworkInterface::WiFiRxRateGet);
        table.Add("WiFi Channel", &NetworkInterface::WiFiChannelGet);
        // Goes through SpeedGet, which reports the transmit rate.
        table.Add("Speed", &NetworkInterface::SpeedGet);
        return table;
    }();
    return table;
}

bool NetworkInterface::Finalize() { return AbstractObject::Finalize(); }

void NetworkInterface::Update(std::string name, std::string displayName, std::string mac,
                              std::vector<std::string> ipv4, std::vector<std::string> ipv6LinkLocal,
                              std::vector<std::string> ipv6Global) {
    Detail::NetworkInterfaceValues& values = impl_->values;
    values.name = std::move(name);
    values.displayName = std::move(displayName);
    values.mac = std::move(mac);
    values.ipv4 = std::move(ipv4);
    values.ipv6LinkLocal = std::move(ipv6LinkLocal);
    values.ipv6Global = std::move(ipv6Global);
}

// The record is read fully first, so a malformed one throws before anything held is replaced.
void NetworkInterface::Update(const MD::InterfaceExt& record) { Update(Detail::ReadInterfaceRecord(record)); }

void NetworkInterface::Update(const Detail::NetworkInterfaceValues& values) {
    impl_->values = values;
    // Same reason as in Impl's constructor: link values live only in the children.
    impl_->values.links.clear();
    // The old children go before the new ones are added, so the interface never lists links from
    // two updates.
    impl_->links.Clear();
    for (const Detail::WiFiLinkValues& link : values.links) impl_->links.Add(new WiFiLink(*this, link));
}

NetworkInterfaceType NetworkInterface::TypeGet() const { return impl_->values.type; }
std::string NetworkInterface::NameGet() const { return impl_->values.name; }
std::string NetworkInterface::DisplayNameGet() const { return impl_->values.displayName; }
std::string NetworkInterface::MacGet() const { return impl_->values.mac; }
std::vector<std::string> NetworkInterface::IPv4Get() const { return impl_->values.ipv4; }
std::vector<std::string> NetworkInterface::IPv6LinkLocalGet() const { return impl_->values.ipv6LinkLocal; }
std::vector<std::string> NetworkInterface::IPv6GlobalGet() const { return impl_->values.ipv6Global; }
std::string NetworkInterface::WiFiSsidGet() const { return impl_->values.ssid; }
std::string NetworkInterface::WiFiBssidGet() const { return impl_->values.bssid; }
std::int64_t NetworkInterface::WiFiRssiGet() const { return impl_->values.rssi; }
std::int64_t NetworkInterface::WiFiTxRateGet() const { return impl_->values.txRate; }
std::int64_t NetworkInterface::WiFiRxRateGet() const { return impl_->values.rxRate; }
std::int64_t NetworkInterface::WiFiChannelGet() const { return impl_->values.channel; }
std::int64_t NetworkInterface::SpeedGet() const { return impl_->values.txRate; }
std::vector<WiFiLink*> NetworkInterface::WiFiLinkGet() const { return impl_->links.Get(); }

Detail::NetworkInterfaceValues NetworkInterface::ValuesGet() const {
    Detail::NetworkInterfaceValues values = impl_->values;
    // Appends each child's values to a copy whose list is empty, giving the full record back.
    for (const WiFiLink* link : impl_->links.Get()) values.links.push_back(link->ValuesGet());
    return values;
}

}  // namespace API
