/*
 * Checks the range-checked integer wrappers. Construction inside the bounds succeeds, and
 * construction outside throws InvalidConfig whose message is the refused number. Packing sends the
 * bare integer in a one-element list of its own width. Unpacking a reply applies the same range
 * check and leaves the old value in place when it fails, while a list of the wrong width is a type
 * error.
 */
#include <gtest/gtest.h>

#include <limits>

#include "flumen/communication/RangedValue.h"
#include "flumen/rpc/Pack.h"

using namespace Corvane::Communication;
using Corvane::RPC::RecursiveAttribute;

namespace {

// Returns "accepted" when construction succeeds, otherwise the error's message. It also checks
// that the error reports all three type names, so callers may catch it under any of them.
template <class Ranged>
std::string Refusal(typename Ranged::value_type value) {
    try {
        Ranged r(value);
        return "accepted";
    } catch (const InvalidConfig& e) {
        EXPECT_EQ(e.typeNames(), (std::vector<std::string>{"DomainError", "ConfigError", "InvalidConfig"}));
        return e.message();
    }
}

TEST(RangedValue, AcceptsItsBoundsAndRefusesWhatLiesOutside) {
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(Refusal<PositiveInt32>(1), "accepted");
    EXPECT_EQ(Refusal<PositiveInt32>(kMax32), "accepted");
    EXPECT_EQ(Refusal<PositiveInt32>(0), "0");
    EXPECT_EQ(Refusal<PositiveInt32>(-5), "-5");
    EXPECT_EQ(Refusal<NonNegativeInt32>(0), "accepted");
    EXPECT_EQ(Refusal<NonNegativeInt32>(-1), "-1");
    EXPECT_EQ(Refusal<PositiveInt64>(kMax64), "accepted");
    EXPECT_EQ(Refusal<PositiveInt64>(0), "0");
    // Even the int64 minimum appears digit for digit in the message.
    EXPECT_EQ(Refusal<PositiveInt64>(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(RangedValueWire, TravelsAsTheBareIntegerOfItsWidth) {
    EXPECT_EQ(Corvane::RPC::Pack(PositiveInt32(80)), RecursiveAttribute(RecursiveAttribute::Int32List{80}));
    EXPECT_EQ(Corvane::RPC::Pack(PositiveInt64(80)), RecursiveAttribute(RecursiveAttribute::Int64List{80}));
    PositiveInt32 port;
    Corvane::RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int32List{8080}), port);
    EXPECT_EQ(static_cast<std::int32_t>(port), 8080);
}

TEST(RangedValueWire, AnOutOfRangeReplyIsRefused) {
    PositiveInt32 port(9);
    EXPECT_THROW(Corvane::RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int32List{0}), port), InvalidConfig);
    // The failed unpack leaves the earlier 9.
    EXPECT_EQ(port.get(), 9);
    PositiveInt64 duration(9);
    EXPECT_THROW(Corvane::RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int64List{-1}), duration), InvalidConfig);
    // A 32-bit list does not unpack into a 64-bit value. The width must match, and a mismatch
    // surfaces as std::bad_cast rather than as a range error.
    EXPECT_THROW(Corvane::RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int32List{5}), duration), std::bad_cast);
}

TEST(RangedValueWire, LongAndLongLongBehaveAlike) {
    using LongRanged = RangedValue<long, 1L, std::numeric_limits<long>::max()>;
    using LongLongRanged = RangedValue<long long, 1LL, std::numeric_limits<long long>::max()>;
    // long and long long must pack alike only where they share a size, so elsewhere the test is
    // skipped.
    if (sizeof(long) != sizeof(long long)) GTEST_SKIP() << "long is narrower than long long here";
    EXPECT_EQ(Corvane::RPC::Pack(LongRanged(42L)), Corvane::RPC::Pack(LongLongRanged(42LL)));
    LongRanged a;
    LongLongRanged b;
    Corvane::RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int64List{7}), a);
    Corvane::RPC::Unpack(RecursiveAttribute(RecursiveAttribute::Int64List{7}), b);
    EXPECT_EQ(static_cast<long>(a), 7L);
    EXPECT_EQ(static_cast<long long>(b), 7LL);
    EXPECT_THROW(LongRanged(0L), InvalidConfig);
    EXPECT_THROW(LongLongRanged(0LL), InvalidConfig);
}

}  // namespace
