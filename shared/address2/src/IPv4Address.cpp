/*
 * Parses and prints IPv4 addresses. FromString throws on failure, IsValidAddress answers yes or
 * no, and assign keeps the old value on failure. All three run the same Parse, so they accept
 * exactly the same texts. toIPAddress wraps the four bytes as version kIPv4.
 */
#include "flumen/address/IPv4Address.h"

#include <optional>
#include <ostream>

#include "flumen/address/IPAddress.h"
#include "flumen/address/TextScanner.h"

namespace Corvane {
namespace {

std::optional<IPv4Address::Bytes> Parse(const std::string& text) {
    Detail::TextScanner scanner(text);
    IPv4Address::Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A dot run is needed only before numbers two to four, and a whole run is skipped, so
        // "1..2.3.4" gives 1.2.3.4.
        if (i > 0 && !scanner.skipRun(".")) return std::nullopt;
        std::int64_t number = 0;
        if (!scanner.readDecimal(number)) return std::nullopt;
        // Taken as unsigned, so a negative number fails (and -0 passes as 0).
        if (number < 0 || number > 255) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(number);
    }
    if (!scanner.atEnd()) return std::nullopt;
    return bytes;
}

}  // namespace

IPv4Address IPv4Address::FromString(const std::string& text) {
    const auto bytes = Parse(text);
    if (!bytes) throw ParseError(text);
    return IPv4Address(*bytes);
}

bool IPv4Address::IsValidAddress(const std::string& text) { return Parse(text).has_value(); }

bool IPv4Address::assign(const std::string& text) {
    const auto bytes = Parse(text);
    if (!bytes) return false;
    bytes_ = *bytes;
    return true;
}

std::string IPv4Address::toString() const {
    std::string text;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i > 0) text += '.';
        // The uint8_t is promoted to an integer, so 10 prints as "10", not as a character.
        text += std::to_string(bytes_[i]);
    }
    return text;
}

IPAddress IPv4Address::toIPAddress() const { return IPAddress(IPAddress::kIPv4, bytes_.data()); }

std::ostream& operator<<(std::ostream& os, const IPv4Address& address) {
    return os << std::dec << address.toString();
}

}  // namespace Corvane
