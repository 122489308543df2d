/*
 * Checks the conversion of duration text into nanoseconds. An unsigned decimal number, optionally
 * followed by one lowercase unit, is scaled into a 64-bit count; other texts raise an
 * InvalidArgumentException with public name ConfigError and a message quoting the text. Further
 * tests cover turning the count into whole milliseconds, which must be exact and, for the int
 * form, fit 32 bits. They also cover the signed millisecond-to-nanosecond helpers, which refuse
 * any product beyond the int64 range.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/TimeConvertor.h"

namespace {

// The nanoseconds, or the message of the API error thrown.
std::string Outcome(const std::string& text) {
    try {
        return std::to_string(API::TimeConvertor(text).GetNanoseconds());
    } catch (const API::PrivateExceptions::InvalidArgumentException& e) {
        EXPECT_EQ(e.getPublicName(), "ConfigError");
        return e.getMessage();
    }
}

TEST(TimeConvertor, ReadsDigitsWithAUnitOrAloneAsNanoseconds) {
    // Units are ns, us, ms, s, m for minutes, d, and y for a 365-day year, so 1y = 365 × 86400 ×
    // 10^9 = 31536000000000000. 584y gives 18417024000000000000, still under 2^64−1, while 600y
    // exceeds it and is refused. Hours, capitals, fractions, signs and blanks are all refused.
    const struct {
        std::string text;
        std::string outcome;
    } cases[] = {
        {"0", "0"},
        {"250", "250"},
        {"0010", "10"},
        {"10ns", "10"},
        {"7us", "7000"},
        {"10ms", "10000000"},
        {"3s", "3000000000"},
        {"2m", "120000000000"},
        {"1d", "86400000000000"},
        {"1y", "31536000000000000"},
        {"18446744073709551615", "18446744073709551615"},
        {"584y", "18417024000000000000"},
        // Refused.
        {"10MS", "Invalid argument: 10MS"},
        {"5h", "Invalid argument: 5h"},
        {"1.5s", "Invalid argument: 1.5s"},
        {"-5s", "Invalid argument: -5s"},
        {"+5", "Invalid argument: +5"},
        {" 5s", "Invalid argument:  5s"},
        {"5s ", "Invalid argument: 5s "},
        {"ms", "Invalid argument: ms"},
        {"", "Invalid argument"},
        // A product beyond 64 bits would wrap to a wrong, small duration.
        {"600y", "Invalid argument: 600y"},
        {"18446744073709551615us", "Invalid argument: 18446744073709551615us"},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.text), c.outcome) << "'" << c.text << "'";
}

TEST(TimeConvertor, ANumberBeyondSixtyFourBitsIsANumberConversionError) {
    // A digit run beyond 2^64−1 fails inside boost::lexical_cast, even with a valid unit, so it
    // escapes as bad_lexical_cast rather than as the API error.
    EXPECT_THROW(API::TimeConvertor("18446744073709551616"), boost::bad_lexical_cast);
    EXPECT_THROW(API::TimeConvertor("18446744073709551616ms"), boost::bad_lexical_cast);
}

TEST(TimeConvertor, ConvertsToWholeMilliseconds) {
    EXPECT_EQ(API::TimeConvertor("3s").ToMillisecondsLong(), 3000);
    // 4294967295 ms, the largest 32-bit unsigned count, still converts.
    EXPECT_EQ(API::TimeConvertor("4294967295ms").ToMillisecondsInt(), 4294967295u);
    try {
        API::TimeConvertor("1500us").ToMillisecondsLong();
        FAIL();
    } catch (const API::PrivateExceptions::InvalidConfig& e) {
        // 1500us is 1500000 ns, not a whole number of milliseconds, and the message quotes the
        // nanoseconds.
        EXPECT_EQ(e.getMessage(), "Invalid config: 1500000");
    }
    EXPECT_THROW(API::TimeConvertor("1500us").ToMillisecondsInt(), API::PrivateExceptions::InvalidConfig)
        << "the whole-milliseconds test comes first";
    try {
        API::TimeConvertor("4294967296ms").ToMillisecondsInt();
        FAIL();
    } catch (const API::PrivateExceptions::OutOfRange& e) {
        // One past the 32-bit unsigned maximum is OutOfRange, and the message quotes the
        // millisecond count.
        EXPECT_EQ(e.getMessage(), "Value outside of allowed range: 4294967296");
    }
}

TEST(TimeConvertor, ConvertsMillisecondCountsWithinTheSignedRange) {
    EXPECT_EQ(API::TimeConvertor::MillisecondsIntToNanoseconds(-5), -5000000);
    // 9223372036854 ms gives 9223372036854000000 ns, the largest whole-millisecond product under
    // the int64 maximum of 9223372036854775807. One millisecond more overflows and is refused for
    // either sign.
    EXPECT_EQ(API::TimeConvertor::MillisecondsLongToNanoseconds(9223372036854), 9223372036854000000);
    EXPECT_EQ(API::TimeConvertor::MillisecondsLongToNanoseconds(-9223372036854), -9223372036854000000);
    for (std::int64_t bad : {9223372036855LL, -9223372036855LL}) {
        try {
            API::TimeConvertor::MillisecondsLongToNanoseconds(bad);
            ADD_FAILURE() << bad;
        } catch (const API::PrivateExceptions::InvalidArgumentException& e) {
            EXPECT_EQ(e.getMessage(), "Invalid argument: " + std::to_string(bad));
        }
    }
}

}  // namespace
