/*
 * Reads MAC address text through TextScanner and formats it back. Parse reads up to six hex
 * values, requiring a run of '-', '.' or ':' only between values. It then chooses a byte layout
 * from how many values it read: six single bytes, three 16-bit pairs, or one digit run re-read two
 * digits at a time. Any other count fails. FromString throws on failure, while assign leaves the
 * stored bytes untouched.
 */
#include "flumen/address/MACAddress.h"

#include <cstdio>
#include <optional>
#include <ostream>

#include "flumen/address/TextScanner.h"

namespace Corvane {
namespace {

std::optional<MACAddress::Bytes> Parse(const std::string& text) {
    Detail::TextScanner scanner(text);
    std::uint64_t values[6] = {};
    int converted = 0;
    while (converted < 6) {
        // A missing separator or value stops the loop without an error; the count alone decides
        // validity, so text after the last value is ignored.
        if (converted > 0 && !scanner.skipRun("-.:")) break;
        if (!scanner.readHex(values[converted])) break;
        ++converted;
    }

    MACAddress::Bytes bytes{};
    switch (converted) {
        case 6:
            // Only the low 8 bits are kept, so a group "100" gives byte 0x00.
            for (int i = 0; i < 6; ++i) bytes[i] = static_cast<std::uint8_t>(values[i] & 0xff);
            return bytes;
        case 3:
            for (int i = 0; i < 3; ++i) {
                // "001a.2b3c.4d5e" gives 0x001a, 0x2b3c and 0x4d5e, which split into 00 1a 2b 3c
                // 4d 5e.
                bytes[2 * i] = static_cast<std::uint8_t>((values[i] >> 8) & 0xff);
                bytes[2 * i + 1] = static_cast<std::uint8_t>(values[i] & 0xff);
            }
            return bytes;
        case 1: {
            // One run of digits: read again, two digits per byte.
            Detail::TextScanner pairs(text);
            for (auto& byte : bytes) {
                std::uint64_t value = 0;
                // A fresh scanner starts again from the beginning of the text. Fewer than twelve
                // usable characters make one of the six reads fail, so the parse fails.
                if (!pairs.readHex(value, 2)) return std::nullopt;
                byte = static_cast<std::uint8_t>(value & 0xff);
            }
            return bytes;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

MACAddress MACAddress::FromString(const std::string& text) {
    const auto bytes = Parse(text);
    if (!bytes) throw ParseError(text);
    return MACAddress(*bytes);
}

bool MACAddress::assign(std::string text) {
    const auto bytes = Parse(text);
    if (!bytes) return false;
    bytes_ = *bytes;
    return true;
}

std::string MACAddress::toString() const {
    // 17 characters plus the terminating NUL.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes_[0], bytes_[1], bytes_[2], bytes_[3],
                  bytes_[4], bytes_[5]);
    return text;
}

std::ostream& operator<<(std::ostream& os, const MACAddress& address) {
    return os << address.toString() << std::dec;
}

}  // namespace Corvane
