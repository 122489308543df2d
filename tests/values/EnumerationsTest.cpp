/*
 * Tests enumeration parsing from text, conversion to text, and the stream operators, along with
 * the two exception types involved. ParseEnumException reports text that does not parse and
 * carries the public name "ConfigError". InvalidEnumException is thrown for a value without a
 * text. It is a std::runtime_error, not an API::Exception.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/LinkStatus.h"
#include "flumen/api/LinkType.h"
#include "flumen/api/ResultDataType.h"
#include "flumen/api/RetransmissionConversions.h"
#include "flumen/api/TimeUnit.h"

namespace TestEnums {
// One-byte underlying type, so the exception message must print the value as a number and not as a
// character.
enum class ByteWide : std::uint8_t { One = 1 };
}

namespace {

// The message of the ParseEnumException the parse throws, or "ok:<value>".
template <class E>
std::string ParseOutcome(const std::function<E(const std::string&)>& parse, const std::string& text) {
    // Returns "ok:" with the parsed enum's number, or the parse exception's message after checking
    // its public name and code.
    try {
        return "ok:" + std::to_string(static_cast<int>(parse(text)));
    } catch (const API::PrivateExceptions::ParseEnumException& e) {
        EXPECT_EQ(e.getPublicName(), "ConfigError");
        EXPECT_EQ(e.GetCode(), "ParseEnumException");
        return e.getMessage();
    }
}

struct ParseCase {
    const char* enumeration;
    std::function<std::string(const std::string&)> parse;
    std::string text;
    std::string outcome;
};

TEST(EnumerationParse, IgnoresCaseExceptForTimeUnitsAndReportsTheTextAsGiven) {
    const auto linkStatus = [](const std::string& t) { return ParseOutcome<API::LinkStatus>(API::ParseLinkStatus, t); };
    const auto linkType = [](const std::string& t) { return ParseOutcome<API::LinkType>(API::ParseLinkType, t); };
    const auto policy = [](const std::string& t) {
        return ParseOutcome<API::RetransmissionPolicy>(API::ConvertRetransmissionPolicyFromString, t);
    };
    const auto timeUnit = [](const std::string& t) { return ParseOutcome<API::TimeUnit>(API::ParseTimeUnitFromString, t); };

    // Most parsers ignore case but accept nothing else, so a trailing space fails. TimeUnit is
    // case-sensitive, so "MS" fails, and its message lists the valid units instead of naming the
    // type. The text appears in the message exactly as given, even when it is empty.
    const ParseCase cases[] = {
        {"LinkStatus", linkStatus, "ONLINE", "ok:1"},
        {"LinkStatus", linkStatus, "online", "ok:1"},
        {"LinkStatus", linkStatus, "Unplugged", "ok:2"},
        {"LinkStatus", linkStatus, "Online ", "Failed to parse enum string: LinkStatus: Online "},
        {"LinkStatus", linkStatus, "", "Failed to parse enum string: LinkStatus: "},
        {"LinkType", linkType, "usb", "ok:1"},
        {"LinkType", linkType, "Wifi", "Failed to parse enum string: LinkType: Wifi"},
        {"RetransmissionPolicy", policy, "RFCSUGGESTED", "ok:1"},
        {"RetransmissionPolicy", policy, "fixedtiming", "ok:2"},
        {"RetransmissionPolicy", policy, "Rfc", "Failed to parse enum string: RetransmissionPolicy: Rfc"},
        {"TimeUnit", timeUnit, "s", "ok:0"},
        {"TimeUnit", timeUnit, "ms", "ok:1"},
        {"TimeUnit", timeUnit, "us", "ok:2"},
        {"TimeUnit", timeUnit, "ns", "ok:3"},
        {"TimeUnit", timeUnit, "MS",
         "Failed to parse enum string: Failed to parse TimeUnit: MS. Valid units are: s, ms, us and ns."},
        {"TimeUnit", timeUnit, "", "Failed to parse enum string: Failed to parse TimeUnit: . Valid units are: s, ms, us and ns."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.parse(c.text), c.outcome) << c.enumeration << " '" << c.text << "'";
}

// These overloads let TextOutcome take converters that return strings as well as ToNanoseconds,
// which returns a number.
std::string AsText(const std::string& text) { return text; }
std::string AsText(std::int64_t value) { return std::to_string(value); }

// The text, or the additional information of the InvalidEnumException thrown.
template <class E, class F>
std::string TextOutcome(F convert, int value) {
    // what() is the server, the code and the additional info, separated by tabs.
    try {
        return AsText(convert(static_cast<E>(value)));
    } catch (const API::InvalidEnumException<E>& e) {
        EXPECT_EQ(e.GetCode(), "InvalidEnumException");
        EXPECT_EQ(e.GetServer(), "localhost");
        EXPECT_EQ(std::string(e.what()), "localhost\tInvalidEnumException\t" + e.GetAdditionalInfo());
        return "invalid:" + e.GetAdditionalInfo();
    }
}

// LinkStatus 3 has the text "Unknown" and is valid, while 4 is out of range. The additional info
// reads "API::<Type>: <value>", negatives included. ToNanoseconds maps ms (1) to 10^6 and s (0) to
// 10^9.
TEST(EnumerationText, KnownValuesHaveTextsAndOthersThrowWithTheTypeAndValue) {
    const struct {
        std::function<std::string(int)> convert;
        int value;
        std::string outcome;
    } cases[] = {
        {[](int v) { return TextOutcome<API::LinkStatus>(API::ConvertLinkStatusToString, v); }, 3, "Unknown"},
        {[](int v) { return TextOutcome<API::LinkStatus>(API::ConvertLinkStatusToString, v); }, 4,
         "invalid:API::LinkStatus: 4"},
        {[](int v) { return TextOutcome<API::LinkType>(API::ConvertLinkTypeToString, v); }, 1, "USB"},
        {[](int v) { return TextOutcome<API::LinkType>(API::ConvertLinkTypeToString, v); }, -3,
         "invalid:API::LinkType: -3"},
        {[](int v) { return TextOutcome<API::RetransmissionPolicy>(API::ConvertRetransmissionPolicyToString, v); }, 2,
         "FixedTiming"},
        {[](int v) { return TextOutcome<API::TimeUnit>(API::ConvertTimeUnitToString, v); }, 2, "us"},
        {[](int v) { return TextOutcome<API::TimeUnit>(API::ConvertTimeUnitToString, v); }, 4,
         "invalid:API::TimeUnit: 4"},
        {[](int v) { return TextOutcome<API::TimeUnit>(API::ToNanoseconds, v); }, 1, "1000000"},
        {[](int v) { return TextOutcome<API::TimeUnit>(API::ToNanoseconds, v); }, 0, "1000000000"},
        {[](int v) { return TextOutcome<API::TimeUnit>(API::ToNanoseconds, v); }, -1, "invalid:API::TimeUnit: -1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.convert(c.value), c.outcome) << c.value;
}

TEST(EnumerationText, StreamOperators) {
    std::ostringstream os;
    // An unnamed ResultDataType streams as "ResultDataType(7)" without throwing, whereas an
    // unnamed LinkType throws.
    os << API::ResultDataType::Interval << "," << static_cast<API::ResultDataType>(7) << "," << API::LinkType::USB;
    EXPECT_EQ(os.str(), "Interval,ResultDataType(7),USB");

    std::ostringstream untouched;
    EXPECT_THROW(untouched << static_cast<API::LinkType>(9), API::InvalidEnumException<API::LinkType>);
    EXPECT_EQ(untouched.str(), "") << "nothing is written for a value without text";
}

TEST(InvalidEnumException, OneByteEnumerationsPrintTheirValueAsANumber) {
    // The value 9 prints as "9", not as the character with code 9.
    const auto e = API::InvalidEnumerator(static_cast<TestEnums::ByteWide>(9));
    EXPECT_EQ(e.GetAdditionalInfo(), "TestEnums::ByteWide: 9");
}

TEST(InvalidEnumException, IsARuntimeErrorButNoAPIException) {
    bool caughtAsApi = false;
    // If InvalidEnumException derived from API::Exception, the inner catch would take it and set
    // caughtAsApi; instead it has to reach the runtime_error handler.
    try {
        try {
            throw API::InvalidEnumerator(API::LinkStatus{7});
        } catch (const API::Exception&) {
            caughtAsApi = true;
        }
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "localhost\tInvalidEnumException\tAPI::LinkStatus: 7");
    }
    EXPECT_FALSE(caughtAsApi);
}

}  // namespace
