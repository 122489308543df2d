/*
 * Checks MAC address parsing with a table run through assign and FromString, then the generic IP
 * address that accepts text of either family. A MAC text may use colons, dashes, dots, blanks, 0x
 * prefixes or no separators at all. Accepted rows print as six lowercase two-digit bytes joined by
 * colons. Refused rows leave a preset address untouched while FromString throws. The IP address
 * tests show the version number and byte length that tell the two families apart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "flumen/address/IPAddress.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/address/MACAddress.h"

using Corvane::IPAddress;
using Corvane::IPv6Address;
using Corvane::MACAddress;

namespace {

struct MACCase {
    std::string text;
    const char* normal;  // null: invalid
};

void PrintTo(const MACCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MACText : public ::testing::TestWithParam<MACCase> {};

TEST_P(MACText, ParsesToItsNormalFormOrIsRefused) {
    const auto& c = GetParam();
    // Preset to 01:02:03:04:05:06 so a refused row can prove the bytes were not touched.
    MACAddress address(MACAddress::Bytes{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(address.assign(c.text), c.normal != nullptr);
    if (c.normal) {
        EXPECT_EQ(address.toString(), c.normal);
        EXPECT_EQ(MACAddress::FromString(c.text), address);
    } else {
        EXPECT_EQ(address.toString(), "01:02:03:04:05:06") << "a refused text leaves the bytes unchanged";
        EXPECT_THROW(MACAddress::FromString(c.text), MACAddress::ParseError);
    }
}

// An oversized value keeps only the low bits of its field. In dotted form each group is 16 bits,
// so "12345" keeps 0x2345 and gives 23:45. In colon form each field is one byte, so "100" keeps
// 00. Text after the sixth byte is ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, MACText,
    ::testing::Values(
        MACCase{"00:1A:2b:3C:4d:5E", "00:1a:2b:3c:4d:5e"}, MACCase{"00-1a-2b-3c-4d-5e", "00:1a:2b:3c:4d:5e"},
        MACCase{"001a.2b3c.4d5e", "00:1a:2b:3c:4d:5e"}, MACCase{"001a2b3c4d5e", "00:1a:2b:3c:4d:5e"},
        MACCase{"0:1:2:3:4:5", "00:01:02:03:04:05"}, MACCase{"00::1a--2b.:3c:4d:5e", "00:1a:2b:3c:4d:5e"},
        MACCase{"0x00:0x1a:0x2b:0x3c:0x4d:0x5e", "00:1a:2b:3c:4d:5e"},
        // Values above the field keep their low bits; text after the last value is not read.
        MACCase{"100:1a:2b:3c:4d:5e", "00:1a:2b:3c:4d:5e"}, MACCase{"12345.2b3c.4d5e", "23:45:2b:3c:4d:5e"},
        MACCase{"00:1a:2b:3c:4d:5e:6f", "00:1a:2b:3c:4d:5e"}, MACCase{"001a2b3c4d5eXYZ", "00:1a:2b:3c:4d:5e"},
        // Runs too long for any integer: low bits, never undefined behaviour.
        MACCase{"123456789abcdef0123:1a:2b:3c:4d:5e", "23:1a:2b:3c:4d:5e"},
        MACCase{"001a2b3c4d5e6f7a8b9c0d1e2f", "00:1a:2b:3c:4d:5e"},
        // One value then no separator: read again in pairs, which skip blanks.
        MACCase{"00 1a 2b 3c 4d 5e", "00:1a:2b:3c:4d:5e"},
        // Refused.
        MACCase{"", nullptr}, MACCase{"00:1a:2b:3c:4d", nullptr}, MACCase{"001a.2b3c.4d5e.ffff", nullptr},
        MACCase{"001a2b3c4d", nullptr}, MACCase{"zz:1a:2b:3c:4d:5e", nullptr}));

TEST(MACAddress, StreamsAndLeavesTheStreamDecimal) {
    std::ostringstream os;
    os << MACAddress::FromString("0a:0b:0c:0d:0e:0f") << " " << 255;
    EXPECT_EQ(os.str(), "0a:0b:0c:0d:0e:0f 255");
}

TEST(IPAddress, TriesIPv6FirstThenIPv4) {
    const IPAddress v4("10.0.0.1");
    EXPECT_EQ(v4.version(), 0);
    EXPECT_EQ(v4.length(), 4);
    EXPECT_EQ(v4.toString(), "10.0.0.1");
    // The generic type fills only the first four bytes for an IPv4 address, and index 4 onward
    // stays zero.
    EXPECT_EQ(v4.bytes()[4], 0) << "bytes past an IPv4 address stay zero";

    const IPAddress v6 = IPAddress::FromString("fe80::1");
    EXPECT_EQ(v6.version(), 1);
    EXPECT_EQ(v6.length(), 16);
    std::ostringstream os;
    os << v6;
    EXPECT_EQ(os.str(), "fe80:0000:0000:0000:0000:0000:0000:0001");
}

TEST(IPAddress, RefusesTextsOfNeitherFamily) {
    // An empty text raises IPv6Address's ParseError, just as IPv6Address's own entries do on empty
    // text. Another refused text such as "x" raises IPAddress's own ParseError, which carries the
    // text.
    EXPECT_THROW(IPAddress(""), IPv6Address::ParseError);
    try {
        IPAddress("x");
        FAIL();
    } catch (const IPAddress::ParseError& e) {
        EXPECT_STREQ(e.what(), "IPAddress.ParseError");
        EXPECT_EQ(e.text(), "x");
    }
    // IncompatibleVersions can be built on its own and names itself in what().
    EXPECT_STREQ(IPAddress::IncompatibleVersions().what(), "IncompatibleVersions");
}

}  // namespace
