// The Ethernet layer's local parts: the MAC address check, the encoding texts,
// and the layer 3 address check of the layer bases.
#include <gtest/gtest.h>

#include "flumen/api/EthernetConfiguration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/Layer3Configuration.h"

using API::EthernetConfiguration;

// Separators may be mixed within one address (colon, dash and dot all pass together). The
// six-group form also takes single-digit groups. Hex digits may be of either case, and the twelve
// digits may also stand without separators.
TEST(MacAddressCheck, AcceptsTheThreeNotationsOnly) {
    for (const char* text : {"00:11:22:33:44:55", "0:1:2:3:4:5", "00-11.22:33-44-55", "0a1b.2c3d.4e5f",
                             "0a1b-2c3d:4e5f", "0a1b2c3d4e5f", "aA:bB:cC:dD:eE:fF", "FF-FF-FF-FF-FF-FF"})
        EXPECT_TRUE(EthernetConfiguration::IsValidMacAddress(text)) << text;
    // The whole text must match, so any leading or trailing character fails, including a space or
    // a newline. Also refused: five or seven groups, a three-digit group, a dotted group shorter
    // than four digits, eleven digits, a non-hex 'g' and underscores.
    for (const char* text : {"00:11:22:33:44", "000:11:22:33:44:55", "0a1b.2c3d.4e5", "0a1b2c3d4e5",
                             "00:11:22:33:44:55:66", " 00:11:22:33:44:55", "00:11:22:33:44:55 ", "", "0a1b2c3d4e5g",
                             "00_11_22_33_44_55", "00:11:22:33:44:55\n"})
        EXPECT_FALSE(EthernetConfiguration::IsValidMacAddress(text)) << text;
}

TEST(EthernetEncoding, TextsBothWays) {
    EXPECT_EQ(API::ConvertEthernetEncodingToString(API::SNAP), "SNAP");
    EXPECT_EQ(API::ConvertEthernetEncodingToString(API::DIX), "DIX");
    // Values outside the enum, here 2 and -1, make the conversion throw the enum's
    // InvalidEnumException instead of returning a text.
    for (std::int32_t value : {2, -1})
        EXPECT_THROW(API::ConvertEthernetEncodingToString(static_cast<API::EthernetEncoding>(value)),
                     API::InvalidEnumException<API::EthernetEncoding>);

    // Parsing ignores case, as the three spellings of DIX show.
    for (const char* text : {"dix", "Dix", "DIX"}) EXPECT_EQ(API::ParseEthernetEncoding(text), API::DIX) << text;
    for (const char* text : {"snap", "SNAP"}) EXPECT_EQ(API::ParseEthernetEncoding(text), API::SNAP) << text;
    // Surrounding spaces are not trimmed, and the empty text also fails. The ParseEnumException
    // carries the public name ConfigError and echoes the input unchanged after the
    // "EthernetEncoding: " prefix.
    for (const char* text : {"", " DIX", "DIX ", "ethernet"}) {
        try {
            API::ParseEthernetEncoding(text);
            ADD_FAILURE() << "parsed '" << text << "'";
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            EXPECT_EQ(e.getPublicName(), "ConfigError");
            EXPECT_EQ(e.getInfo(), std::string("EthernetEncoding: ") + text);
        }
    }
}

// One check serves both families: a dotted IPv4 quad and a full IPv6 text both pass. An octet of
// 256 or a plain host name fails.
TEST(Layer3AddressCheck, EitherFamily) {
    EXPECT_TRUE(API::Layer3Configuration::IsValidLayer3Address("10.0.0.1"));
    EXPECT_TRUE(API::Layer3Configuration::IsValidLayer3Address("fe80:0:0:0:0:0:0:1"));
    EXPECT_FALSE(API::Layer3Configuration::IsValidLayer3Address("10.0.0.256"));
    EXPECT_FALSE(API::Layer3Configuration::IsValidLayer3Address("host"));
}
