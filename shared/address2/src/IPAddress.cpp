/*
 * Builds an IPAddress from raw bytes or from text, and renders it back as text. Both text
 * directions go through IPv6Address and IPv4Address. Parsing tries the IPv6 rule first and falls
 * back to IPv4. Formatting copies the stored bytes into an address of the matching version.
 */
#include "flumen/address/IPAddress.h"

#include <algorithm>
#include <ostream>

#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"

namespace Corvane {

// Any version other than kIPv6 is stored as IPv4, so `bytes` must hold at least 4 bytes, or 16 for
// kIPv6; only length_ bytes are read.
IPAddress::IPAddress(std::int32_t version, const std::uint8_t* bytes)
    : version_(version == kIPv6 ? kIPv6 : kIPv4), length_(version == kIPv6 ? 16 : 4) {
    std::copy(bytes, bytes + length_, bytes_.begin());
}

// IPv6 goes first, and each failed assign leaves its temporary unused, so only an accepted text
// overwrites *this.
IPAddress::IPAddress(const std::string& text) {
    IPv6Address v6;
    if (v6.assign(text)) {
        *this = v6.toIPAddress();
        return;
    }
    IPv4Address v4;
    if (v4.assign(text)) {
        *this = v4.toIPAddress();
        return;
    }
    throw ParseError(text);
}

std::string IPAddress::toString() const {
    if (version_ == kIPv6) {
        IPv6Address::Bytes bytes{};
        std::copy(bytes_.begin(), bytes_.end(), bytes.begin());
        return IPv6Address(bytes).toString();
    }
    // Only the first four of the 16 stored bytes are used for IPv4.
    return IPv4Address(IPv4Address::Bytes{bytes_[0], bytes_[1], bytes_[2], bytes_[3]}).toString();
}

std::ostream& operator<<(std::ostream& os, const IPAddress& address) { return os << address.toString(); }

}  // namespace Corvane
