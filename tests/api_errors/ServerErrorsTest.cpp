/*
 * Tests the server-side error classes. Each class records in typeNames the chain of names from the
 * top of its hierarchy below the root Exception down to itself, and can carry a message built from
 * a text or a number. The macro expansion checks each class in the list against its base.
 */
#include <gtest/gtest.h>

#include <set>

#include "flumen/communication/ServerErrors.h"

namespace C = Corvane::Communication;

namespace {

using Names = std::vector<std::string>;

// The root Exception has an empty chain. With an empty message, what() gives the class name.
TEST(ServerErrors, DefaultInstancesCarryTheirChainFromTheRootDown) {
    const struct {
        Names names;
        Names expected;
    } cases[] = {
        {C::TechnicalError().typeNames(), {"TechnicalError"}},
        {C::DomainError().typeNames(), {"DomainError"}},
        {C::ConfigError().typeNames(), {"DomainError", "ConfigError"}},
        {C::TCPConnectionAborted().typeNames(), {"DomainError", "TCPConnectionAborted"}},
        {C::RouterRequired().typeNames(), {"DomainError", "InitializationError", "RouterRequired"}},
        {C::PPPoEDiscoveryTimeout().typeNames(), {"DomainError", "InitializationError", "PPPoEDiscoveryTimeout"}},
        {C::ConfigAttemptedDuringRun().typeNames(), {"DomainError", "InProgressError", "ConfigAttemptedDuringRun"}},
        {C::BadIPv4Address().typeNames(), {"DomainError", "ConfigError", "BadIPAddress", "BadIPv4Address"}},
        {C::SystemError().typeNames(), {"DomainError", "ConfigError", "SystemError"}},
        {C::Exception().typeNames(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.names, c.expected);
    EXPECT_STREQ(C::BadIPv4Address().what(), "BadIPv4Address");
    EXPECT_EQ(C::BadIPv4Address().message(), "");
}

// Each class must end its chain with its own name, appear once in the list, and have a chain
// exactly one longer than its base's.
TEST(ServerErrors, EveryClassEndsItsChainWithItsOwnUniqueName) {
    std::set<std::string> seen;
#define FLUMEN_CHECK(Class, Base)                                            \
    {                                                                         \
        const C::Class e;                                                     \
        ASSERT_FALSE(e.typeNames().empty());                                  \
        EXPECT_EQ(e.typeNames().back(), #Class);                              \
        EXPECT_TRUE(seen.insert(#Class).second) << #Class << " twice";        \
        const C::Base& asBase = e;                                            \
        EXPECT_EQ(asBase.typeNames().size(), C::Base().typeNames().size() + 1) << #Class; \
    }
    FLUMEN_SERVER_ERRORS(FLUMEN_CHECK)
#undef FLUMEN_CHECK
}

// Numbers of each width become decimal text, including a uint32 above the int32 range.
TEST(ServerErrors, ValuesBecomeTheMessage) {
    const C::InvalidConfig zero(std::int32_t{0});
    EXPECT_EQ(zero.message(), "0");
    EXPECT_EQ(zero.typeNames(), (Names{"DomainError", "ConfigError", "InvalidConfig"}));
    EXPECT_EQ(C::InvalidConfig(std::int64_t{-5}).message(), "-5");
    const C::UnsupportedConfig text("Feature requires server >= 2.x");
    EXPECT_EQ(text.message(), "Feature requires server >= 2.x");
    EXPECT_EQ(text.typeNames(), (Names{"DomainError", "ConfigError", "UnsupportedConfig"}));
    EXPECT_EQ(C::Exception(std::uint32_t{4000000000u}).message(), "4000000000");
}

// Copying into the RPC base keeps the chain and message, and DHCPFailed is caught both as
// InitializationError and as that base.
TEST(ServerErrors, AreRPCErrorsThatCopyWhole) {
    const C::BadIPv6Address original("fe80::x");
    const Corvane::RPC::Exception copy = original;
    EXPECT_EQ(copy.typeNames(), original.typeNames());
    EXPECT_EQ(copy.message(), "fe80::x");
    EXPECT_THROW(throw C::DHCPFailed(), C::InitializationError);
    EXPECT_THROW(throw C::DHCPFailed(), Corvane::RPC::Exception);
}

}  // namespace
