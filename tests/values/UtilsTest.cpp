/*
 * Checks the API string and system helpers through their visible results: hex text to bytes and
 * back, in-place search and replace, lower-casing, blank tests, type-name demangling, the
 * user@host identity and RegexHelper match lists. Table-driven cases pair an input with its
 * expected result and print the input on failure. Hex conversion errors are folded into a prefixed
 * string chosen by exception type, so one table covers successes and both failure kinds.
 */
#include <gtest/gtest.h>

#include <regex.h>

#include <memory>
#include <typeinfo>

#include "flumen/api/DataRate.h"
#include "flumen/api/RegexHelper.h"
#include "flumen/api/Utils.h"

namespace {

struct HexCase {
    std::string text;
    std::string outcome;  // the bytes as hex, or the error message
};

// Returns "bytes:" plus the hex of the result, "length:" plus the message for
// std::invalid_argument, or "digits:" plus the message for std::out_of_range, so each case
// compares a single string.
std::string HexOutcome(const std::string& text) {
    try {
        std::uint8_t* raw = nullptr;
        const std::int32_t count = API::ConvertStringToByteString(text, &raw);
        // Takes ownership of the returned array at once so it is released with delete[] when the
        // function returns.
        std::unique_ptr<std::uint8_t[]> owned(raw);
        EXPECT_NE(raw, nullptr) << "an array is handed back even for no bytes";
        return "bytes:" + API::ToHexString(raw, static_cast<std::size_t>(count));
    } catch (const std::invalid_argument& e) {
        return std::string("length:") + e.what();
    } catch (const std::out_of_range& e) {
        return std::string("digits:") + e.what();
    }
}

TEST(HexText, ConvertsToBytesOrSaysWhyNot) {
    // Odd length is reported before bad digits: "zzz" gets the length message while "zz" gets the
    // digits one. A newline is not skipped as a blank, so "00\n11\n" fails on digits, which
    // matches IsSpace('\n') being false below.
    const HexCase cases[] = {
        {"0x01 0x02\t0xff", "bytes:0102ff"},
        {"0A0b", "bytes:0a0b"},
        {"00x1", "bytes:01"},
        {"", "bytes:"},
        {"  ", "bytes:"},
        {"0x", "bytes:"},
        {"00112233445566778899", "bytes:00112233445566778899"},
        {"0X01", "digits:Byte string contains non-hexadecimal characters: 0X01"},
        {"abc", "length:Byte string length is not an even number: abc"},
        {" abc ", "length:Byte string length is not an even number:  abc "},
        {"zz", "digits:Byte string contains non-hexadecimal characters: zz"},
        {"zzz", "length:Byte string length is not an even number: zzz"},
        {"00\n11\n", "digits:Byte string contains non-hexadecimal characters: 00\n11\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexOutcome(c.text), c.outcome) << "'" << c.text << "'";
}

TEST(HexText, BytesPrintAsTwoLowerCaseDigitsEach) {
    EXPECT_EQ(API::ToHexString(std::uint8_t{10}), "0a");
    EXPECT_EQ(API::ToHexString(std::vector<std::uint8_t>{0, 171, 16}), "00ab10");
    EXPECT_EQ(API::ToHexString(std::vector<std::uint8_t>{}), "");
}

// Each case expects scanning to resume after the inserted replacement. "aaa" with "a" to "aa"
// gives six a's instead of looping. "aaa" with "aa" to "b" replaces left to right without overlap,
// giving "ba". An empty search leaves the text unchanged.
TEST(Text, SearchAndReplaceNeverRescansWhatItInserted) {
    const struct {
        std::string text, search, replacement, result;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},
        {"x%sy", "%s", "%s%s", "x%s%sy"},
        {"abc", "", "y", "abc"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        API::SearchAndReplace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.search;
    }
}

TEST(Text, LowerCaseBlanksAndTypeNames) {
    EXPECT_EQ(API::StringToLower("MiXeD 123"), "mixed 123");
    EXPECT_TRUE(API::IsSpace(' '));
    EXPECT_TRUE(API::IsSpace('\t'));
    EXPECT_FALSE(API::IsSpace('\n'));
    EXPECT_EQ(API::Demangle(typeid(API::DataRate).name()), "API::DataRate");
    EXPECT_EQ(API::Demangle("not a mangled name"), "not a mangled name");
    EXPECT_EQ(API::Demangle(nullptr), "");
}

TEST(Identity, UserAtHost) {
    const std::string identity = API::IdentifyUser();
    const auto at = identity.find('@');
    ASSERT_NE(at, std::string::npos);
    // The identity is split at its first '@', so this check holds only while the user name itself
    // has no '@'.
    EXPECT_EQ(identity.substr(0, at), API::GetCurrentUserName());
    EXPECT_EQ(identity.substr(at + 1), API::GetHostName());
    EXPECT_FALSE(API::GetHostName().empty());
}

TEST(RegexHelper, ReturnsTheWholeMatchAndGroupsUpToTheFirstUnmatchedOne) {
    const RegexHelper time("^([0-9]+)(ns|ms|s)$", REG_EXTENDED | REG_ICASE);
    // With 16 slots the whole match comes back plus both groups. One slot keeps only the whole
    // match, zero slots give an empty list, and a failed match also gives an empty list.
    EXPECT_EQ(time.getMatches("10ms", 16), (std::vector<std::string>{"10ms", "10", "ms"}));
    EXPECT_EQ(time.getMatches("10MS", 16), (std::vector<std::string>{"10MS", "10", "MS"}));
    EXPECT_EQ(time.getMatches("10ms", 1), (std::vector<std::string>{"10ms"}));
    EXPECT_EQ(time.getMatches("10ms", 0), (std::vector<std::string>{}));
    EXPECT_EQ(time.getMatches("10 ms", 16), (std::vector<std::string>{}));
    EXPECT_EQ(time.getMatches("10ms", 4000000000u).size(), 3u) << "a huge slot count costs nothing";
    EXPECT_TRUE(time.matches("3s"));
    EXPECT_FALSE(time.matches("3h"));

    // Matching "b" leaves group 1 unused, so the list stops before it and omits group 2 even
    // though that group matched.
    const RegexHelper optional("^(a)?(b)$", REG_EXTENDED);
    EXPECT_EQ(optional.getMatches("b", 3), (std::vector<std::string>{"b"}));
}

TEST(RegexHelper, APatternThatDoesNotCompileIsRefused) {
    try {
        // The constructor must throw std::runtime_error for the unbalanced parenthesis; reaching
        // FAIL() means nothing was thrown.
        RegexHelper bad("(", REG_EXTENDED | REG_ICASE);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to compile the regular expression.");
    }
}

}  // namespace
