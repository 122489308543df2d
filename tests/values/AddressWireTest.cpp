/*
 * Checks that IPv4 and IPv6 addresses pack to a one-string node in their full written form, that
 * unpacking parses such text, and which exceptions bad text or a node of another shape raises.
 */
#include <gtest/gtest.h>

#include "flumen/communication/AddressSupport.h"
#include "flumen/rpc/Pack.h"

using namespace Corvane;
using RPC::RecursiveAttribute;

namespace {

RecursiveAttribute Text(const std::string& text) { return RecursiveAttribute(RecursiveAttribute::StringList{text}); }

TEST(AddressWire, AddressesTravelAsTheirFullText) {
    EXPECT_EQ(RPC::Pack(IPv4Address::FromString("10.0.0.001")), Text("10.0.0.1"));
    EXPECT_EQ(RPC::Pack(IPv6Address::FromString("fe80::1")), Text("fe80:0000:0000:0000:0000:0000:0000:0001"));

    IPv6Address v6;
    RPC::Unpack(Text("2001:db8::1"), v6);
    EXPECT_EQ(v6, IPv6Address::FromString("2001:db8::1"));
}

TEST(AddressWire, ATextThatFailsTheRuleThrowsTheClassesParseError) {
    IPv4Address v4 = IPv4Address::FromString("1.1.1.1");
    EXPECT_THROW(RPC::Unpack(Text("300.1.1.1"), v4), IPv4Address::ParseError);
    // A refused parse leaves the earlier value in place.
    EXPECT_EQ(v4.toString(), "1.1.1.1");
    IPv6Address v6;
    EXPECT_THROW(RPC::Unpack(Text("1:2:3:4:5:6:7:8::9"), v6), IPv6Address::ParseError);
}

TEST(AddressWire, ANodeOfAnotherKindIsRefused) {
    IPv4Address v4;
    EXPECT_THROW(RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int32List{1}), v4), std::bad_cast);
    // An empty string list has the right kind but no element, so it throws out_of_range rather
    // than bad_cast.
    EXPECT_THROW(RPC::Unpack(RecursiveAttribute(RecursiveAttribute::StringList{}), v4), std::out_of_range);
}

}  // namespace
