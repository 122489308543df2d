/*
 * Turns IPv6 text into 16 network-order bytes and back. Four POSIX extended expressions are
 * compiled once per process by Forms and tried in a fixed order. The capture slots of the first
 * one that matches tell Parse where the hex groups and any trailing dotted quad lie. PutGroup,
 * PutQuad and PutCompressed then write those into a zeroed byte array. assign is the single entry
 * point used by FromString and IsValidAddress, and it stores all zero bytes whenever the text does
 * not parse.
 */
#include "flumen/address/IPv6Address.h"

#include <regex.h>

#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "flumen/address/IPAddress.h"

namespace Corvane {
namespace {

#define FLUMEN_HEX_GROUP "[0-9A-Fa-f]{1,4}"
// Decimal 0 to 255 with no leading zero, so "01" and "256" both fail to match.
#define FLUMEN_OCTET "([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
#define FLUMEN_DOTTED_QUAD FLUMEN_OCTET "[.]{1}" FLUMEN_OCTET "[.]{1}" FLUMEN_OCTET "[.]{1}" FLUMEN_OCTET

// The forms, in the order in which they are tried. Captures: a compressed form
// has its head (groups each followed by a colon) in group 1 and its tail
// (groups each preceded by a colon) in group 3.
constexpr const char* kCompressedWithQuad =
    "^((" FLUMEN_HEX_GROUP ":)*)[:]?((:" FLUMEN_HEX_GROUP ")*):" FLUMEN_DOTTED_QUAD "$";
constexpr const char* kSixGroupsWithQuad =
    "^(" FLUMEN_HEX_GROUP "):(" FLUMEN_HEX_GROUP "):(" FLUMEN_HEX_GROUP "):(" FLUMEN_HEX_GROUP "):(" FLUMEN_HEX_GROUP
    "):(" FLUMEN_HEX_GROUP "):" FLUMEN_DOTTED_QUAD "$";
// A compressed tail must start with a colon followed by a group, so the bare text "::" matches
// neither compressed form and is accepted only by the last check in Parse.
constexpr const char* kCompressed = "^((" FLUMEN_HEX_GROUP ":)*)[:]?((:" FLUMEN_HEX_GROUP ")*)$";
constexpr const char* kFull = "^(" FLUMEN_HEX_GROUP ")[:](" FLUMEN_HEX_GROUP ")[:](" FLUMEN_HEX_GROUP ")[:](" FLUMEN_HEX_GROUP
                              ")[:](" FLUMEN_HEX_GROUP ")[:](" FLUMEN_HEX_GROUP ")[:](" FLUMEN_HEX_GROUP
                              ")[:](" FLUMEN_HEX_GROUP ")$";

#undef FLUMEN_DOTTED_QUAD
#undef FLUMEN_OCTET
#undef FLUMEN_HEX_GROUP

// Slot 0 holds the whole match; the largest form, six groups with a quad, has 6 + 4 = 10 groups,
// so 11 slots cover every capture.
constexpr std::size_t kSlots = 11;

// The four compiled forms, built once for the process and freed at exit.
class Forms {
public:
    enum Index { CompressedWithQuad, SixGroupsWithQuad, Compressed, Full, Count };

    // A function-local static is built once, even with concurrent callers; if the constructor
    // throws, the next call tries again.
    static const Forms& Instance() {
        static const Forms forms;
        return forms;
    }

    bool match(Index index, const char* text, regmatch_t (&slots)[kSlots]) const {
        return regexec(&compiled_[index], text, kSlots, slots, 0) == 0;
    }

    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;
    ~Forms() {
        for (auto& re : compiled_) regfree(&re);
    }

private:
    Forms() {
        const char* patterns[Count] = {kCompressedWithQuad, kSixGroupsWithQuad, kCompressed, kFull};
        for (int i = 0; i < Count; ++i) {
            // Frees the expressions already compiled before throwing, since the destructor never
            // runs for an object whose construction failed.
            if (regcomp(&compiled_[i], patterns[i], REG_EXTENDED | REG_ICASE) != 0) {
                for (int j = 0; j < i; ++j) regfree(&compiled_[j]);
                throw std::logic_error("IPv6 address forms do not compile");
            }
        }
    }
    regex_t compiled_[Count];
};

std::string_view Capture(const std::string& text, const regmatch_t& slot) {
    // regexec sets rm_so to -1 for a group that took no part in the match, which yields an empty
    // view.
    if (slot.rm_so < 0) return {};
    return std::string_view(text).substr(static_cast<std::size_t>(slot.rm_so),
                                         static_cast<std::size_t>(slot.rm_eo - slot.rm_so));
}

// A hex group of one to four digits, as the expressions admit it.
std::uint16_t GroupValue(std::string_view digits) {
    std::uint16_t value = 0;
    for (char c : digits) {
        // OR-ing 0x20 lower-cases 'A' to 'F', so both cases map to 10 to 15; the expressions admit
        // only hex digits here.
        const int nibble = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = static_cast<std::uint16_t>((value << 4) | nibble);
    }
    return value;
}

// The groups of a head ("1:2:") or tail (":1:2") in order.
std::vector<std::uint16_t> SplitGroups(std::string_view text) {
    std::vector<std::uint16_t> groups;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are skipped, so the leading colon of a tail ":1:2" or the trailing colon of
        // a head "1:2:" adds nothing; both give {1, 2}.
        if (end > start) groups.push_back(GroupValue(text.substr(start, end - start)));
        start = end + 1;
    }
    return groups;
}

// Writes the high byte first, keeping network order.
void PutGroup(IPv6Address::Bytes& bytes, std::size_t byteIndex, std::uint16_t group) {
    bytes[byteIndex] = static_cast<std::uint8_t>(group >> 8);
    bytes[byteIndex + 1] = static_cast<std::uint8_t>(group & 0xff);
}

void PutQuad(IPv6Address::Bytes& bytes, const std::string& text, const regmatch_t* octets) {
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        // The octet expression admits only one to three decimal digits up to 255, so the value
        // always fits a byte.
        for (char c : Capture(text, octets[i])) value = value * 10 + (c - '0');
        bytes[12 + i] = static_cast<std::uint8_t>(value);
    }
}

// Head groups fill from byte 0, tail groups end at byte `end`; false when they
// do not fit in between.
bool PutCompressed(IPv6Address::Bytes& bytes, const std::string& text, const regmatch_t (&slots)[kSlots],
                   std::size_t end) {
    const auto head = SplitGroups(Capture(text, slots[1]));
    const auto tail = SplitGroups(Capture(text, slots[3]));
    // Bytes are counted, not groups. With end 16, seven head groups plus one tail group give 16
    // and fit, because the double colon may stand for zero groups; nine groups give 18 and fail.
    if (2 * (head.size() + tail.size()) > end) return false;
    for (std::size_t i = 0; i < head.size(); ++i) PutGroup(bytes, 2 * i, head[i]);
    // For "1::2" with end 16, the tail group lands at byte 14. Bytes 2 to 13 stay zero only
    // because assign hands in a zeroed array.
    const std::size_t tailStart = end - 2 * tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i) PutGroup(bytes, tailStart + 2 * i, tail[i]);
    return true;
}

bool Parse(const std::string& text, IPv6Address::Bytes& bytes) {
    // The matcher reads a C string: a NUL inside would hide the rest.
    if (text.find('\0') != std::string::npos) return false;
    const Forms& forms = Forms::Instance();
    regmatch_t slots[kSlots];
    if (forms.match(Forms::CompressedWithQuad, text.c_str(), slots)) {
        // The quad takes bytes 12 to 15, so the compressed groups must fit into the first 12
        // bytes.
        PutQuad(bytes, text, &slots[5]);
        return PutCompressed(bytes, text, slots, 12);
    }
    if (forms.match(Forms::SixGroupsWithQuad, text.c_str(), slots)) {
        // Six groups fill bytes 0 to 11; their captures are slots 1 to 6, and the four octets
        // follow in slots 7 to 10.
        for (std::size_t i = 0; i < 6; ++i) PutGroup(bytes, 2 * i, GroupValue(Capture(text, slots[1 + i])));
        PutQuad(bytes, text, &slots[7]);
        return true;
    }
    if (forms.match(Forms::Compressed, text.c_str(), slots)) return PutCompressed(bytes, text, slots, 16);
    if (forms.match(Forms::Full, text.c_str(), slots)) {
        for (std::size_t i = 0; i < 8; ++i) PutGroup(bytes, 2 * i, GroupValue(Capture(text, slots[1 + i])));
        return true;
    }
    return text == "::";
}

}  // namespace

IPv6Address IPv6Address::FromString(const std::string& text) {
    IPv6Address address;
    if (!address.assign(text)) throw ParseError(text);
    return address;
}

bool IPv6Address::IsValidAddress(const std::string& text) {
    IPv6Address scratch;
    return scratch.assign(text);
}

bool IPv6Address::assign(const std::string& text) {
    // An empty text throws rather than returning false, and this also holds for IsValidAddress,
    // which calls assign.
    if (text.empty()) throw ParseError(text);
    Bytes bytes{};
    const bool valid = Parse(text, bytes);
    // On failure the address is cleared rather than left as it was.
    bytes_ = valid ? bytes : Bytes{};
    return valid;
}

std::string IPv6Address::toString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Eight groups of four digits plus seven colons make 39 characters.
    text.reserve(39);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i > 0 && i % 2 == 0) text += ':';
        text += kDigits[bytes_[i] >> 4];
        text += kDigits[bytes_[i] & 0x0f];
    }
    return text;
}

IPAddress IPv6Address::toIPAddress() const { return IPAddress(IPAddress::kIPv6, bytes_.data()); }

std::ostream& operator<<(std::ostream& os, const IPv6Address& address) {
    return os << address.toString() << std::dec;
}

}  // namespace Corvane
