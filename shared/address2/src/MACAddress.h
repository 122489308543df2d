// A MAC address: 6 bytes in transmission order.
//
// Accepted texts, by the number of hex values the C scanner format
// "%x%*[-.:]%x%*[-.:]%x%*[-.:]%x%*[-.:]%x%*[-.:]%x" converts:
//   6 - six groups (00:1a:2b:3c:4d:5e), each value's low 8 bits;
//   3 - three 16-bit groups (001a.2b3c.4d5e), each value's low 16 bits;
//   1 - one run of twelve digits (001a2b3c4d5e), read again two digits at a time.
// Separators may be any run of '-', '.' and ':'; text after the last value is
// not examined.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/address/AddressParseError.h"

namespace Corvane {

class MACAddress {
public:
    static constexpr const char* kParseErrorText = "MACAddress.ParseError";
    class ParseError : public Detail::AddressParseError<MACAddress> {
    public:
        using AddressParseError::AddressParseError;
    };
    using Bytes = std::array<std::uint8_t, 6>;

    MACAddress() = default;
    explicit MACAddress(const Bytes& bytes) : bytes_(bytes) {}

    // Throws ParseError holding the text.
    static MACAddress FromString(const std::string& text);
    // True and the bytes set for a valid text; false leaves them unchanged.
    bool assign(std::string text);

    const Bytes& bytes() const { return bytes_; }
    // Six pairs of lower-case hex digits joined by ':'.
    std::string toString() const;

    friend bool operator==(const MACAddress&, const MACAddress&) = default;
    friend auto operator<=>(const MACAddress&, const MACAddress&) = default;

private:
    Bytes bytes_{};
};

// Sets the stream back to decimal afterwards.
std::ostream& operator<<(std::ostream& os, const MACAddress& address);

}  // namespace Corvane
