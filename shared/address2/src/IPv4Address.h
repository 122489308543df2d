// An IPv4 address: 4 bytes in network order.
//
// The text rule is that of the C scanner format "%d%*[.]%d%*[.]%d%*[.]%d%n":
// runs of dots separate, numbers may carry leading white space and a sign,
// leading zeros are decimal, nothing may follow the fourth number, and each
// number taken as unsigned must be at most 255.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/address/AddressParseError.h"
#include "flumen/address/IPAddress.h"

namespace Corvane {

class IPv4Address {
public:
    static constexpr const char* kParseErrorText = "IPv4Address.ParseError";
    class ParseError : public Detail::AddressParseError<IPv4Address> {
    public:
        using AddressParseError::AddressParseError;
    };
    using Bytes = std::array<std::uint8_t, 4>;

    // 0.0.0.0
    IPv4Address() = default;
    explicit IPv4Address(const Bytes& bytes) : bytes_(bytes) {}

    // Throws ParseError holding the text.
    static IPv4Address FromString(const std::string& text);
    static bool IsValidAddress(const std::string& text);
    // Sets the address and returns true for a valid text; false leaves it unchanged.
    bool assign(const std::string& text);

    const Bytes& bytes() const { return bytes_; }
    // Dotted decimal, no leading zeros.
    std::string toString() const;
    IPAddress toIPAddress() const;

    friend bool operator==(const IPv4Address&, const IPv4Address&) = default;
    friend auto operator<=>(const IPv4Address&, const IPv4Address&) = default;

private:
    Bytes bytes_{};
};

// Switches the stream to decimal first.
std::ostream& operator<<(std::ostream& os, const IPv4Address& address);

}  // namespace Corvane
