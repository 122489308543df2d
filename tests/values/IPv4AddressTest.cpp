/*
 * Checks the IPv4 address value by running a table of texts through IsValidAddress and FromString.
 * Each text either comes out in normal dotted-decimal form or raises a ParseError that carries the
 * offending text. Further tests show that assign keeps the old value when it refuses a text, that
 * streaming ignores the stream's base, and that conversion to the generic IP address gives version
 * 0 with four bytes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "flumen/address/IPv4Address.h"

using Corvane::IPv4Address;

namespace {

// One table row: the input and its expected printed form, or null when every entry must refuse it.
// The input is a std::string so a row can hold an embedded NUL byte.
struct IPv4Case {
    std::string text;
    const char* normal;  // null: invalid
};

// Lets gtest name a failing row by its quoted text instead of dumping the struct's bytes.
void PrintTo(const IPv4Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class IPv4Text : public ::testing::TestWithParam<IPv4Case> {};

TEST_P(IPv4Text, ParsesToItsNormalFormOrIsRefused) {
    const auto& c = GetParam();
    // The validity check and the parser must agree on every row.
    EXPECT_EQ(IPv4Address::IsValidAddress(c.text), c.normal != nullptr);
    if (c.normal) {
        EXPECT_EQ(IPv4Address::FromString(c.text).toString(), c.normal);
    } else {
        try {
            IPv4Address::FromString(c.text);
            // Reached only when FromString returns normally for a row marked invalid.
            FAIL() << "accepted";
        } catch (const IPv4Address::ParseError& e) {
            EXPECT_STREQ(e.what(), "IPv4Address.ParseError");
            // The exception keeps the whole input, so the NUL row compares all eight bytes, not a
            // text cut at the NUL.
            EXPECT_EQ(e.text(), c.text);
        }
    }
}

// Blanks are skipped before a number, but a trailing blank, newline, NUL or letter after the
// fourth number refuses the whole text. A leading minus passes only on zero: "-0" reads as 0,
// while "-1" is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, IPv4Text,
    ::testing::Values(IPv4Case{"1.2.3.4", "1.2.3.4"}, IPv4Case{"0.0.0.0", "0.0.0.0"},
                      IPv4Case{"255.255.255.255", "255.255.255.255"},
                      // The scanner's lenient forms: dot runs, blanks and signs before numbers, leading zeros.
                      IPv4Case{"1..2.3.4", "1.2.3.4"}, IPv4Case{" 1. 2.+3.004", "1.2.3.4"},
                      IPv4Case{"010.0.0.1", "10.0.0.1"}, IPv4Case{"-0.1.2.3", "0.1.2.3"},
                      IPv4Case{"0000000000000000000000001.2.3.4", "1.2.3.4"},
                      // Refused.
                      IPv4Case{"", nullptr}, IPv4Case{"1.2.3.4 ", nullptr}, IPv4Case{"1.2.3.4\n", nullptr},
                      IPv4Case{"1.2.3", nullptr}, IPv4Case{"1.2.3.4.5", nullptr}, IPv4Case{"256.1.1.1", nullptr},
                      IPv4Case{"-1.2.3.4", nullptr}, IPv4Case{"1.2.3.4x", nullptr}, IPv4Case{"a.b.c.d", nullptr},
                      IPv4Case{"1 2 3 4", nullptr}, IPv4Case{std::string("1.2.3.4\0", 8), nullptr},
                      // Digit runs that do not fit an int: refused, never wrapped into range.
                      IPv4Case{"4294967297.1.1.1", nullptr}, IPv4Case{"1.2.3.99999999999999999999999999", nullptr},
                      IPv4Case{"-18446744073709551615.1.1.1", nullptr}));

TEST(IPv4Address, AssignKeepsTheAddressWhenTheTextIsInvalid) {
    IPv4Address address = IPv4Address::FromString("10.1.2.3");
    EXPECT_FALSE(address.assign("10.1.2"));
    EXPECT_EQ(address.toString(), "10.1.2.3");
    EXPECT_TRUE(address.assign("192.168.0.1"));
    EXPECT_EQ(address.bytes(), (IPv4Address::Bytes{192, 168, 0, 1}));
}

TEST(IPv4Address, StreamsInDecimalWhateverTheStreamsBase) {
    std::ostringstream os;
    // std::hex stays set on the stream, yet each octet prints in decimal, for example 255 rather
    // than ff.
    os << std::hex << IPv4Address::FromString("192.168.10.255");
    EXPECT_EQ(os.str(), "192.168.10.255");
}

TEST(IPv4Address, ConvertsToAnIPAddressOfVersionZero) {
    const auto ip = IPv4Address::FromString("10.0.0.1").toIPAddress();
    EXPECT_EQ(ip.version(), 0);
    EXPECT_EQ(ip.length(), 4);
    EXPECT_EQ(ip.toString(), "10.0.0.1");
}

}  // namespace
