/*
 * Tests the error-message table. GetErrorMessage takes a code and optional information and returns
 * the code's template with that information filled in, or returns the code itself when the code
 * has no row. Two further tests expand the exception-list macros to require a row for every API
 * and server error class, and an API class for every server error name.
 */
#include <gtest/gtest.h>

#include <set>

#include "flumen/api/ErrorMessages.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/communication/ServerErrors.h"

namespace {

// The cases show the rules: information replaces %s; with no information, a trailing ": %s" is
// dropped but a %s inside the text becomes (null); a template without %s gets ". Info: " plus the
// information; information containing %s is inserted literally.
TEST(ErrorMessages, FillTheTemplateWithOrWithoutItsInformation) {
    const struct {
        const char* code;
        const char* info;
        const char* message;
    } cases[] = {
        {"ConfigError", "I", "Config error: I"},
        {"ConfigError", "", "Config error"},
        {"RouterSolicitationFailed", "I", "Router solicitation failed. Info: I"},
        {"RouterSolicitationFailed", "", "Router solicitation failed"},
        {"ProtocolInUse", "", "Not allowed: Protocol (null) is in use"},
        {"ProtocolInUse", "PPP", "Not allowed: Protocol PPP is in use"},
        {"RouterRequired", "", "A router is required to reach (null)"},
        {"InvalidRequestSize", "10", "Invalid request size. Minimum request size is 10."},
        {"FlumenServerIncompatible", "host",
         "Flumen server 1.x is not compatible with 2.x client. Please update your server to 2.x.. Info: host"},
        {"CounterUnavailable", "PacketCount", "The counter PacketCount is unavailable"},
        {"ParseEnumException", "a %s b", "Failed to parse enum string: a %s b"},
        {"NotInTheTable", "I", "NotInTheTable. Info: I"},
        {"NotInTheTable", "", "NotInTheTable"},
        {"", "I", ". Info: I"},
        {"ScheduleAlreadyRunning", "", "ScheduleGroup is already running, can't add a scheduleObject"},
    };
    for (const auto& c : cases) EXPECT_EQ(API::GetErrorMessage(c.code, c.info), c.message) << c.code << "/" << c.info;
}

// With no information, the raw template is returned, %s and all.
TEST(ErrorMessages, ATemplateWithoutEntryIsItsCode) {
    EXPECT_EQ(API::GetErrorMessage("OutOfRange"), "Value outside of allowed range: %s");
    EXPECT_EQ(API::GetErrorMessage("outofrange"), "outofrange") << "codes are case-sensitive";
    // Only the exact two characters %s count as an argument.
    EXPECT_TRUE(API::ErrorMessageHasArgument("x %s"));
    EXPECT_FALSE(API::ErrorMessageHasArgument("x % s"));
}

// Expands the list macro with the same inserter for both of its entry kinds, collecting every
// class name.
std::set<std::string> ApiClassNames() {
    std::set<std::string> names;
#define FLUMEN_NAME(Class, Base) names.insert(#Class);
    FLUMEN_API_EXCEPTIONS(FLUMEN_NAME, FLUMEN_NAME)
#undef FLUMEN_NAME
    return names;
}

// Every class name must have its own row, so its message differs from the bare name.
TEST(ErrorMessages, EveryErrorClassHasItsOwnRow) {
    for (const auto& name : ApiClassNames()) EXPECT_NE(API::GetErrorMessage(name), name) << name;
#define FLUMEN_SERVER_NAME(Class, Base) EXPECT_NE(API::GetErrorMessage(#Class), #Class) << #Class;
    FLUMEN_SERVER_ERRORS(FLUMEN_SERVER_NAME)
#undef FLUMEN_SERVER_NAME
}

TEST(ErrorMessages, EveryServerErrorHasAnAPIClassOfTheSameName) {
    const auto apiNames = ApiClassNames();
#define FLUMEN_SERVER_NAME(Class, Base) EXPECT_TRUE(apiNames.count(#Class)) << #Class;
    FLUMEN_SERVER_ERRORS(FLUMEN_SERVER_NAME)
#undef FLUMEN_SERVER_NAME
}

}  // namespace
