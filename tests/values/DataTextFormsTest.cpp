/*
 * Checks the text forms of DataSize, Duration and DataRate and their numeric getters. Sizes print
 * in power-of-two units and durations in the largest unit that fits, both with two decimals. A
 * final test checks that these forms use a full stop even when the global locale uses a decimal
 * comma.
 */
#include <gtest/gtest.h>

#include <locale>
#include <sstream>

#include "flumen/api/DataRate.h"
#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"

namespace {

TEST(DataSize, PrintsInPowerOfTwoUnits) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 B"},           {1023, "1023 B"},       {1024, "1.00 KiB"},
                 {1536, "1.50 KiB"},   {1048575, "1024.00 KiB"}, {1048576, "1.00 MiB"},
                 {1073741824, "1.00 GiB"}, {5905580032, "5.50 GiB"}, {-4096, "-4096 B"}};
    // Under 1024 bytes the count prints as a whole number of B, and from 1024 it prints in KiB
    // with two decimals. 1048575 stays in KiB and rounds to "1024.00", so the unit is chosen
    // before rounding. Negative sizes stay in bytes.
    for (const auto& c : cases) EXPECT_EQ(API::DataSize(c.bytes).toString(), c.text) << c.bytes;
    std::ostringstream os;
    os << API::DataSize(2048);
    EXPECT_EQ(os.str(), "2.00 KiB");
}

TEST(Duration, PrintsInTheLargestFittingUnit) {
    const struct {
        std::int64_t nanoseconds;
        const char* text;
    } cases[] = {{0, "0.00ns"},         {999, "999.00ns"},          {1000, "1.00us"},   {1500, "1.50us"},
                 {1234567, "1.23ms"},   {1000000000, "1.00s"},      {90000000000, "90.00s"}, {-5, "-5.00ns"}};
    // 1234567 ns becomes 1.23ms; seconds are the largest unit, so 90 s is not shown in minutes,
    // and negative values stay in nanoseconds.
    for (const auto& c : cases) EXPECT_EQ(API::Duration(c.nanoseconds).toString(), c.text) << c.nanoseconds;
}

TEST(SizesAndDurations, CompareAsSignedCounts) {
    EXPECT_LT(API::DataSize(-1), API::DataSize(0));
    EXPECT_EQ(API::Duration(5), API::Duration(5));
    EXPECT_DOUBLE_EQ(API::Duration(1500).MicrosecondsGet(), 1.5);
    EXPECT_DOUBLE_EQ(API::DataSize(1536).KibiBytesGet(), 1.5);
}

TEST(DataRate, SpeedsAndTextForm) {
    const struct {
        std::int64_t bytes;
        std::int64_t nanoseconds;
        const char* text;
        double byteRate;
        double bitRate;
    } cases[] = {
        {1024, 1000000000, "1.00 KiB/s", 1024, 8192},
        {1500, 500000000, "2.93 KiB/s", 3000, 24000},
        {125000000, 1000000000, "119.21 MiB/s", 125000000, 1000000000},
        {0, 1000000000, "0.00 B/s", 0, 0},
        {100, 0, "(unknown)", 100, 800},
        {100, -1000000000, "(unknown)", -100, -800},
        {3LL << 30, 1000000000, "3.00 GiB/s", 3221225472.0, 25769803776.0},
    };
    // The rate is bytes per second and the bit rate is eight times that: 1500 B over 0.5 s gives
    // 3000 B/s, which is 2.93 KiB/s. With a zero or negative duration the text is "(unknown)", yet
    // the getters still return 100 and -100 for those cases.
    for (const auto& c : cases) {
        const API::DataRate rate(API::DataSize(c.bytes), API::Duration(c.nanoseconds));
        EXPECT_EQ(rate.toString(), c.text) << c.bytes << "/" << c.nanoseconds;
        EXPECT_DOUBLE_EQ(rate.ByteRateGet(), c.byteRate);
        EXPECT_DOUBLE_EQ(rate.byterate(), c.byteRate);
        EXPECT_DOUBLE_EQ(rate.BitRateGet(), c.bitRate);
        EXPECT_DOUBLE_EQ(rate.bitrate(), c.bitRate);
    }
    const API::DataRate gigabit(API::DataSize(125000000), API::Duration(1000000000));
    // The bit-rate getters use decimal units: 10^9 bit/s is 10^6 kbps and 1 Gbps.
    EXPECT_DOUBLE_EQ(gigabit.KbpsGet(), 1e6);
    EXPECT_DOUBLE_EQ(gigabit.MbpsGet(), 1e3);
    EXPECT_DOUBLE_EQ(gigabit.GbpsGet(), 1.0);
}

// A process-wide locale with a decimal comma, as a host program may install.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(DataTextForms, UseAFullStopWhateverTheProcessLocale) {
    // The previous locale is restored before the checks, so later tests run under it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string duration = API::Duration(1500).toString();
    const std::string size = API::DataSize(1500000).toString();
    const std::string small = API::DataSize(1000).toString();
    std::locale::global(previous);
    EXPECT_EQ(duration, "1.50us");
    // 1500000 B divided by 1048576 gives 1.43 MiB; the 1000 B case shows that no thousands
    // separator appears.
    EXPECT_EQ(size, "1.43 MiB");
    EXPECT_EQ(small, "1000 B");
}

}  // namespace
