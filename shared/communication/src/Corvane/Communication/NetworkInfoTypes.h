// The network-information records of a wireless endpoint's agent.
//
// Each travels as a LIST of its fields in the order declared; a shorter LIST
// leaves the missing trailing fields empty. Maps travel as LIST [INT32 keys,
// INT64 or STRING values] and must pair every key with a value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flumen/rpc/Pack.h"

namespace Corvane::Communication::MobileDevice {

enum class InterfaceType : std::int32_t { Loopback = 100, Ethernet = 200, WiFi = 300 };

// One link of a (multi-link) Wi-Fi connection.
struct WifiLink {
    enum class IntTypes : std::int32_t {
        Rssi = 100,
        TxLinkSpeed = 101,
        RxLinkSpeed = 102,
        Channel = 103,
        Frequency = 104,
        Band = 105,
        State = 106,
    };
    enum class StringTypes : std::int32_t { StaMac = 100, ApMac = 101 };

    std::int64_t linkId = 0;  // 0 for a single-link connection
    std::map<IntTypes, std::int64_t> intProperties;
    std::map<StringTypes, std::string> stringProperties;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.linkId, s.intProperties, s.stringProperties);
    }
};

// One network interface of the device.
struct InterfaceExt {
    // Note the order: 102 is the channel, 103 the receive rate.
    enum class IntTypes : std::int32_t { WifiRssi = 100, WifiTxRate = 101, WifiChannel = 102, WifiRxRate = 103 };
    enum class StringTypes : std::int32_t { WifiSsid = 100, WifiBssid = 101 };

    InterfaceType type = InterfaceType::Loopback;
    std::string name;
    std::string displayName;
    std::string mac;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6LinkLocal;
    std::vector<std::string> ipv6Global;
    std::map<IntTypes, std::int64_t> intProperties;
    std::map<StringTypes, std::string> stringProperties;
    std::vector<WifiLink> links;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.type, s.name, s.displayName, s.mac, s.ipv4, s.ipv6LinkLocal, s.ipv6Global, s.intProperties,
                        s.stringProperties, s.links);
    }
};

// The reply of "MobileDevice.NetworkInfoExtendGet"; the two maps carry
// device-wide properties that no reader uses.
struct NetworkInfoExt {
    std::map<std::int32_t, std::int64_t> intProperties;
    std::map<std::int32_t, std::string> stringProperties;
    std::vector<InterfaceExt> interfaces;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.intProperties, s.stringProperties, s.interfaces);
    }
};

// One interface of the older reply.
struct Interface {
    std::string name;
    std::string displayName;
    std::string mac;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6LinkLocal;
    std::vector<std::string> ipv6Global;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.name, s.displayName, s.mac, s.ipv4, s.ipv6LinkLocal, s.ipv6Global);
    }
};

// The reply of "MobileDevice.NetworkInfoGet".
struct NetworkInfo {
    std::string ssid;
    std::string bssid;
    std::vector<Interface> interfaces;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.ssid, s.bssid, s.interfaces);
    }
};

}  // namespace Corvane::Communication::MobileDevice
