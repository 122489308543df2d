/*
 * Checks the IPv6 address value by feeding a table of texts to both assign and FromString.
 * Accepted texts must print in the full form of eight lowercase four-digit groups, and both
 * entries must give equal addresses. Refused texts must leave a default, all-zero address and make
 * FromString throw ParseError. Separate tests show that an empty text throws from assign,
 * IsValidAddress and FromString alike, that a refused assign wipes an address already set, that
 * streaming leaves the stream decimal, and that conversion to the generic IP address yields
 * version 1 with sixteen bytes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "flumen/address/IPv6Address.h"

using Corvane::IPv6Address;

namespace {

// One table row: the input and its expected full form, or null when the text must be refused.
struct IPv6Case {
    std::string text;
    const char* normal;  // null: invalid
};

void PrintTo(const IPv6Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class IPv6Text : public ::testing::TestWithParam<IPv6Case> {};

TEST_P(IPv6Text, ParsesToItsNormalFormOrIsRefused) {
    const auto& c = GetParam();
    // Starts from the default value, so a refused row can be compared against IPv6Address()
    // afterwards.
    IPv6Address address;
    // For a non-empty text assign reports success as a bool. An empty text throws instead, which
    // is why the table holds no empty row.
    EXPECT_EQ(address.assign(c.text), c.normal != nullptr);
    if (c.normal) {
        EXPECT_EQ(address.toString(), c.normal);
        // The static parser and assign must produce the same address.
        EXPECT_EQ(IPv6Address::FromString(c.text), address);
    } else {
        EXPECT_EQ(address, IPv6Address()) << "a refused text leaves the address all zero";
        EXPECT_THROW(IPv6Address::FromString(c.text), IPv6Address::ParseError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IPv6Text,
    ::testing::Values(
        IPv6Case{"::", "0000:0000:0000:0000:0000:0000:0000:0000"},
        IPv6Case{"::1", "0000:0000:0000:0000:0000:0000:0000:0001"},
        IPv6Case{"1::", "0001:0000:0000:0000:0000:0000:0000:0000"},
        IPv6Case{"2001:db8::8:800:200c:417a", "2001:0db8:0000:0000:0008:0800:200c:417a"},
        IPv6Case{"1:2:3:4:5:6:7::", "0001:0002:0003:0004:0005:0006:0007:0000"},
        IPv6Case{"1:2:3:4:5:6:7:8", "0001:0002:0003:0004:0005:0006:0007:0008"},
        IPv6Case{"ABCD:Ef01::", "abcd:ef01:0000:0000:0000:0000:0000:0000"},
        IPv6Case{"::ffff:192.168.1.1", "0000:0000:0000:0000:0000:ffff:c0a8:0101"},
        IPv6Case{"1:2:3:4:5:6:1.2.3.4", "0001:0002:0003:0004:0005:0006:0102:0304"},
        IPv6Case{"1::2:1.2.3.4", "0001:0000:0000:0000:0000:0002:0102:0304"},
        // Lenient compressed forms: a single colon at an end, three colons.
        IPv6Case{":1", "0000:0000:0000:0000:0000:0000:0000:0001"},
        IPv6Case{"1:", "0001:0000:0000:0000:0000:0000:0000:0000"},
        IPv6Case{"1:::2", "0001:0000:0000:0000:0000:0000:0000:0002"},
        // Groups that exactly fill the room beside the double colon.
        IPv6Case{"1:2:3:4:5:6:7::8", "0001:0002:0003:0004:0005:0006:0007:0008"},
        IPv6Case{"1:2:3:4:5:6::1.2.3.4", "0001:0002:0003:0004:0005:0006:0102:0304"},
        // Refused.
        IPv6Case{"12345::", nullptr}, IPv6Case{":::", nullptr}, IPv6Case{"::256.1.1.1", nullptr},
        IPv6Case{"1:2", nullptr}, IPv6Case{"1:2:3:4:5:6:7:8:9", nullptr}, IPv6Case{"g::", nullptr},
        IPv6Case{" ::1", nullptr}, IPv6Case{"::1 ", nullptr}, IPv6Case{std::string("::1\0junk", 8), nullptr},
        // More groups than the address holds: refused instead of written past its 16 bytes.
        IPv6Case{"1:2:3:4:5:6:7:8::9", nullptr}, IPv6Case{"1::2:3:4:5:6:7:8:9", nullptr},
        IPv6Case{"1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17::", nullptr},
        IPv6Case{"::1:2:3:4:5:6:7:8:9:a:b:c:d:e:f", nullptr}, IPv6Case{"1:2:3:4:5:6:7::1.2.3.4", nullptr},
        IPv6Case{"::1:2:3:4:5:6:7:8:1.2.3.4", nullptr}));

TEST(IPv6Address, AnEmptyTextThrowsFromEveryEntry) {
    IPv6Address address;
    // Unlike every other refused text, an empty one throws rather than returning false, even from
    // the validity check.
    EXPECT_THROW(address.assign(""), IPv6Address::ParseError);
    EXPECT_THROW(IPv6Address::IsValidAddress(""), IPv6Address::ParseError);
    try {
        IPv6Address::FromString("");
        FAIL();
    } catch (const IPv6Address::ParseError& e) {
        EXPECT_STREQ(e.what(), "IPv6Address.ParseError");
        EXPECT_EQ(e.text(), "");
    }
}

TEST(IPv6Address, ARefusedTextClearsAnAddressThatWasSet) {
    IPv6Address address = IPv6Address::FromString("fe80::1");
    // A second double colon refuses the text, and the earlier fe80::1 is cleared to all zero
    // rather than kept.
    EXPECT_FALSE(address.assign("fe80::1::2"));
    EXPECT_EQ(address, IPv6Address());
}

TEST(IPv6Address, StreamsTheFullFormAndLeavesTheStreamDecimal) {
    std::ostringstream os;
    // The groups print in hex whatever base was set, and the 255 written afterwards prints as 255,
    // so the stream is left decimal even though std::hex was set before.
    os << std::hex << IPv6Address::FromString("fe80::a") << " " << 255;
    EXPECT_EQ(os.str(), "fe80:0000:0000:0000:0000:0000:0000:000a 255");
}

TEST(IPv6Address, ConvertsToAnIPAddressOfVersionOne) {
    const auto ip = IPv6Address::FromString("fe80::1").toIPAddress();
    EXPECT_EQ(ip.version(), 1);
    EXPECT_EQ(ip.length(), 16);
    EXPECT_EQ(ip.toString(), "fe80:0000:0000:0000:0000:0000:0000:0001");
}

}  // namespace
