// An IPv6 address: 16 bytes in network order.
//
// Accepted texts: the full form of eight groups, the compressed form with a
// double colon, and both with a dotted quad in place of the last two groups.
// The forms are matched by POSIX extended expressions (case-insensitive),
// compiled once per process. The compressed forms are lenient: a single
// colon at either end or a run of three colons is read like a double colon.
// A compressed text whose groups do not fit beside the double colon is invalid.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/address/AddressParseError.h"
#include "flumen/address/IPAddress.h"

namespace Corvane {

class IPv6Address {
public:
    static constexpr const char* kParseErrorText = "IPv6Address.ParseError";
    class ParseError : public Detail::AddressParseError<IPv6Address> {
    public:
        using AddressParseError::AddressParseError;
    };
    using Bytes = std::array<std::uint8_t, 16>;

    // ::
    IPv6Address() = default;
    explicit IPv6Address(const Bytes& bytes) : bytes_(bytes) {}

    // Throws ParseError holding the text.
    static IPv6Address FromString(const std::string& text);
    // What assign returns on a scratch address (so an empty text throws too).
    static bool IsValidAddress(const std::string& text);
    // True and the address set for a valid text; false with the address all
    // zero otherwise; ParseError for an empty text.
    bool assign(const std::string& text);

    const Bytes& bytes() const { return bytes_; }
    // Eight groups of four lower-case hex digits, never compressed.
    std::string toString() const;
    IPAddress toIPAddress() const;

    friend bool operator==(const IPv6Address&, const IPv6Address&) = default;
    friend auto operator<=>(const IPv6Address&, const IPv6Address&) = default;

private:
    Bytes bytes_{};
};

// Sets the stream back to decimal afterwards.
std::ostream& operator<<(std::ostream& os, const IPv6Address& address);

}  // namespace Corvane
