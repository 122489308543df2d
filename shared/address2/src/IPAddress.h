// An IPv4 or IPv6 address: version 0 (IPv4, 4 bytes) or 1 (IPv6, 16 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "flumen/address/AddressParseError.h"

namespace Corvane {

class IPAddress {
public:
    static constexpr const char* kParseErrorText = "IPAddress.ParseError";
    class ParseError : public Detail::AddressParseError<IPAddress> {
    public:
        using AddressParseError::AddressParseError;
    };

    // For code that must refuse to mix the two versions.
    class IncompatibleVersions : public std::runtime_error {
    public:
        IncompatibleVersions() : std::runtime_error("IncompatibleVersions") {}
    };

    static constexpr std::int32_t kIPv4 = 0;
    static constexpr std::int32_t kIPv6 = 1;

    // 0.0.0.0
    IPAddress() = default;
    IPAddress(std::int32_t version, const std::uint8_t* bytes);
    // Tries the IPv6 rule, then the IPv4 rule. An empty text throws
    // IPv6Address::ParseError; a text that neither accepts throws ParseError.
    explicit IPAddress(const std::string& text);
    static IPAddress FromString(const std::string& text) { return IPAddress(text); }

    std::int32_t version() const { return version_; }
    std::uint8_t length() const { return length_; }
    // 16 bytes; an IPv4 address uses the first 4.
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    std::string toString() const;

    friend bool operator==(const IPAddress&, const IPAddress&) = default;

private:
    std::int32_t version_ = kIPv4;
    std::uint8_t length_ = 4;
    std::array<std::uint8_t, 16> bytes_{};
};

std::ostream& operator<<(std::ostream& os, const IPAddress& address);

}  // namespace Corvane
