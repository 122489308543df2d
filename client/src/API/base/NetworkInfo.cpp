/*
 * Builds a wireless endpoint's network view from whichever network command the Rallyhub's client
 * implements, preferring the extended one. Replies are read completely, then merged by interface
 * name into a list that only grows: a known name is updated in place, a new name is appended.
 * NetworkInfo owns the Impl, fetches through it on creation and on RefreshImpl, and drops it in
 * Finalize.
 */
#include "flumen/api/NetworkInfo.h"

#include "flumen/api/ChildObjects.h"
#include "flumen/rpc/Client.h"
#include "flumen/communication/MobileDeviceCommands.h"
#include "flumen/api/DeviceInfo.h"
#include "flumen/api/NetworkInterface.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace CC = Corvane::Communication;
namespace MD = Corvane::Communication::MobileDevice;

class NetworkInfo::Impl {
public:
    Impl(WirelessEndpoint& endpoint, NetworkInfo& owner) : endpoint(endpoint), owner(owner) { Fetch(); }

    // Every reply is read completely before anything changes.
    void Fetch() {
        Corvane::RPC::Client& client = endpoint.getClient();
        // The choice is made again on every fetch, from the commands the client reports it
        // implements.
        if (client.hasCommandImpl(CC::WireName<MD::NetworkInfoExtendGet>())) return FetchExtended();
        if (client.hasCommandImpl(CC::WireName<MD::NetworkInfoGet>())) return FetchBasic();
        FetchStub();
    }

    void FetchExtended() {
        const MD::NetworkInfoExt reply = endpoint.send<MD::NetworkInfoExtendGet>();
        // Every record is read first, so a malformed interface throws before any interface object
        // is updated.
        std::vector<Detail::NetworkInterfaceValues> records;
        records.reserve(reply.interfaces.size());
        for (const MD::InterfaceExt& record : reply.interfaces) records.push_back(Detail::ReadInterfaceRecord(record));
        for (const auto& record : records) Merge(record);
        // The first Wi-Fi interface that names its network gives SSID and BSSID.
        for (const auto& record : records) {
            // If no Wi-Fi record names its network, ssid and bssid keep what an earlier fetch set,
            // which is empty on the first fetch.
            if (record.type != NetworkInterfaceType::WiFi || record.ssid.empty()) continue;
            ssid = record.ssid;
            bssid = record.bssid;
            break;
        }
    }

    void FetchBasic() {
        const MD::NetworkInfo reply = endpoint.send<MD::NetworkInfoGet>();
        // Here the SSID and BSSID come straight from the reply, not from an interface.
        ssid = reply.ssid;
        bssid = reply.bssid;
        for (const MD::Interface& record : reply.interfaces) Merge(record);
    }

    // A Rallyhub without either network command: one unnamed interface with the IPv4 address.
    void FetchStub() {
        // A default record carrying only the IPv4 address. Its name is the same on every fetch, so
        // a refresh updates this interface instead of adding another.
        MD::Interface record;
        record.ipv4.push_back(endpoint.send<MD::DeviceIPv4Get>());
        Merge(record);
    }

    // Linear search by name; the first match wins.
    NetworkInterface* Find(const std::string& name) const {
        for (NetworkInterface* interface : interfaces.Get())
            if (interface->NameGet() == name) return interface;
        return nullptr;
    }

    // Existing interfaces are never removed, so a name missing from a later reply still remains.
    void Merge(const Detail::NetworkInterfaceValues& record) {
        if (NetworkInterface* known = Find(record.name)) return known->Update(record);
        interfaces.Add(new NetworkInterface(owner, record));
    }

    void Merge(const MD::Interface& record) {
        if (NetworkInterface* known = Find(record.name))
            return known->Update(record.name, record.displayName, record.mac, record.ipv4, record.ipv6LinkLocal,
                                 record.ipv6Global);
        interfaces.Add(new NetworkInterface(owner, record.name, record.displayName, record.mac, record.ipv4,
                                            record.ipv6LinkLocal, record.ipv6Global));
    }

    template <class Getter>
    std::vector<std::string> Gather(Getter getter) const {
        std::vector<std::string> all;
        for (const NetworkInterface* interface : interfaces.Get()) {
            // Calls the given member getter on each interface and appends its addresses, keeping
            // the interface order.
            const std::vector<std::string> some = (interface->*getter)();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }

    WirelessEndpoint& endpoint;
    // The parent of every interface made here.
    NetworkInfo& owner;
    std::string ssid;
    std::string bssid;
    ChildObjects<NetworkInterface> interfaces;
};

NetworkInfo::NetworkInfo(WirelessEndpoint& endpoint, DeviceInfo& parent) : AbstractObject(parent, "NetworkInfo") {
    // The Impl is made in the body, after the base exists, so *this can serve as the owner of the
    // interfaces.
    impl_ = std::make_unique<Impl>(endpoint, *this);
}

NetworkInfo::~NetworkInfo() = default;

bool NetworkInfo::Initialize() {
    RegisterAttribute("SSID", &NetworkInfo::SSIDGet);
    RegisterAttribute("BSSID", &NetworkInfo::BSSIDGet);
    return AbstractObject::Initialize();
}

bool NetworkInfo::Finalize() {
    // After this, RefreshImpl does nothing.
    impl_.reset();
    return AbstractObject::Finalize();
}

void NetworkInfo::RefreshImpl() {
    // Guards against a refresh after Finalize has dropped the Impl.
    if (impl_) impl_->Fetch();
}

std::string NetworkInfo::SSIDGet() const { return impl_->ssid; }

std::string NetworkInfo::BSSIDGet() const { return impl_->bssid; }

std::string NetworkInfo::IPv4Get() const { return impl_->endpoint.send<MD::DeviceIPv4Get>(); }

std::vector<std::string> NetworkInfo::IPv6GlobalGet() const { return impl_->Gather(&NetworkInterface::IPv6GlobalGet); }

std::vector<std::string> NetworkInfo::IPv6LinkLocalGet() const {
    return impl_->Gather(&NetworkInterface::IPv6LinkLocalGet);
}

std::vector<NetworkInterface*> NetworkInfo::InterfaceGet() const { return impl_->interfaces.Get(); }

}  // namespace API
