/*
 * Tests the API exception hierarchy. Each class sets its code, its public name (its own for public
 * classes, a base's name for classes in PrivateExceptions) and a message from the template table,
 * plus optional information. Further tests cover the setters that rebuild the message, catching
 * through every base, copying into a public base, and expanding the class-list macro to check both
 * groups of names.
 */
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/LinkStatus.h"
#include "flumen/communication/FrameTypes.h"

namespace PE = API::PrivateExceptions;

namespace {

// A bare exception has empty fields and the server localhost, and what() is just the server name.
TEST(APIException, ABareOneIsTheLocalHostsName) {
    const API::Exception bare;
    EXPECT_EQ(bare.GetCode(), "");
    EXPECT_EQ(bare.getInfo(), "");
    EXPECT_EQ(bare.getPublicName(), "");
    EXPECT_EQ(bare.GetServer(), "localhost");
    EXPECT_STREQ(bare.what(), "localhost");

    // Before any name is set, the message has the server-TAB-information form.
    const API::Exception fromValue(42);
    EXPECT_EQ(fromValue.getMessage(), "localhost\t42") << "no name set yet";
    // An enumerator passed as the value becomes its name as the information.
    EXPECT_EQ(API::Exception(Corvane::Communication::Frame::CounterId::IntervalDuration).getInfo(), "IntervalDuration");
}

// The last setPublicName wins. setPrivateName sets the code and the message from the table.
// setServer leaves the message unchanged, and setInfo rebuilds what() with the information.
TEST(APIException, SettersRebuildTheMessageWithoutTheServer) {
    API::Exception e;
    e.setPublicName("DomainError");
    e.setPublicName("ConfigError");
    e.setPrivateName("OutOfRange");
    EXPECT_EQ(e.getPublicName(), "ConfigError");
    EXPECT_EQ(e.GetCode(), "OutOfRange");
    EXPECT_EQ(e.getMessage(), "Value outside of allowed range");
    e.setServer("server-7");
    EXPECT_EQ(e.GetServer(), "server-7");
    EXPECT_EQ(e.getMessage(), "Value outside of allowed range");
    e.setInfo("12");
    EXPECT_STREQ(e.what(), "Value outside of allowed range: 12");
}

// What one class gives without and with information.
struct ClassCase {
    const char* name;
    std::function<API::Exception()> bare;
    std::function<API::Exception(const std::string&)> withInfo;
    const char* publicName;
    const char* bareMessage;
    const char* infoMessage;  // with information "I"
};

// Wraps the constructors in lambdas so that each row builds a fresh E both bare and with
// information.
template <class E>
ClassCase Case(const char* name, const char* publicName, const char* bareMessage, const char* infoMessage) {
    return {name, [] { return E(); }, [](const std::string& info) { return E(info); }, publicName, bareMessage,
            infoMessage};
}

// Private classes report a base's public name; for example, OutOfRange reports ConfigError and
// CounterUnavailable reports DomainError.
TEST(ExceptionTree, CodePublicNameAndMessageFollowTheClass) {
    const ClassCase cases[] = {
        Case<API::ConfigError>("ConfigError", "ConfigError", "Config error", "Config error: I"),
        Case<API::FlumenServerUnreachable>("FlumenServerUnreachable", "FlumenServerUnreachable",
                                           "Failed to connect with the Flumen server",
                                           "Failed to connect with the Flumen server: I"),
        Case<API::FlumenServerIncompatible>(
            "FlumenServerIncompatible", "FlumenServerIncompatible",
            "Flumen server 1.x is not compatible with 2.x client. Please update your server to 2.x.",
            "Flumen server 1.x is not compatible with 2.x client. Please update your server to 2.x.. Info: I"),
        Case<API::TCPConnectionTimeout>("TCPConnectionTimeout", "TCPConnectionTimeout",
                                        "TCP connection attempt timed out",
                                        "TCP connection attempt timed out. Info: I"),
        Case<API::RouterRequired>("RouterRequired", "RouterRequired", "A router is required to reach (null)",
                                  "A router is required to reach I"),
        Case<PE::OutOfRange>("OutOfRange", "ConfigError", "Value outside of allowed range",
                             "Value outside of allowed range: I"),
        Case<PE::BadIPv6Address>("BadIPv6Address", "ConfigError", "Bad IPv6 address", "Bad IPv6 address: I"),
        Case<PE::CounterUnavailable>("CounterUnavailable", "DomainError", "The counter (null) is unavailable",
                                     "The counter I is unavailable"),
        Case<PE::NotImplemented>("NotImplemented", "TechnicalError", "Not implemented", "Not implemented: I"),
        Case<PE::PPPoEDiscoveryTimeout>("PPPoEDiscoveryTimeout", "InitializationError", "PPPoE discovery timed out",
                                        "PPPoE discovery timed out. Info: I"),
        Case<PE::ConfigAttemptedDuringRun>("ConfigAttemptedDuringRun", "InProgressError",
                                           "Config attempted during run", "Config attempted during run. Info: I"),
        Case<PE::ScheduleNotPrepared>("ScheduleNotPrepared", "ConfigError",
                                      "You must prepare the ScheduleGroup before trying to start it",
                                      "You must prepare the ScheduleGroup before trying to start it. Info: I"),
    };
    // Each bare instance has no information and server localhost; with information "I", getMessage
    // and what() agree.
    for (const auto& c : cases) {
        const API::Exception bare = c.bare();
        EXPECT_EQ(bare.GetCode(), c.name);
        EXPECT_EQ(bare.getPublicName(), c.publicName) << c.name;
        EXPECT_EQ(bare.getMessage(), c.bareMessage) << c.name;
        EXPECT_EQ(bare.getInfo(), "");
        EXPECT_EQ(bare.GetServer(), "localhost");
        const API::Exception withInfo = c.withInfo("I");
        EXPECT_EQ(withInfo.getInfo(), "I");
        EXPECT_EQ(withInfo.getMessage(), c.infoMessage) << c.name;
        EXPECT_STREQ(withInfo.what(), c.infoMessage);
    }
}

// Numbers become their decimal text, and the largest int64 is kept exactly.
TEST(ExceptionTree, ValuesBecomeTheirTextAsInformation) {
    EXPECT_EQ(PE::InvalidConfig(-5).getMessage(), "Invalid config: -5");
    EXPECT_EQ(PE::InvalidConfig(std::int64_t{9223372036854775807}).getInfo(), "9223372036854775807");
    EXPECT_EQ(PE::CounterUnavailable(Corvane::Communication::Frame::CounterId::PacketCount).getMessage(),
              "The counter PacketCount is unavailable");
    EXPECT_EQ(API::UnsupportedFeature("Frame Field Modifiers").getMessage(),
              "Feature not supported by Flumen server: Frame Field Modifiers");
}

// The same thrown private exception is caught by each of these handlers, from its closest base up
// to std::runtime_error.
TEST(ExceptionTree, HandlersOfEveryBaseCatchAPrivateClass) {
    const auto throwIt = [] { throw PE::BadIPv6Address("fe80::1::1"); };
    EXPECT_THROW(throwIt(), PE::BadIPAddress);
    EXPECT_THROW(throwIt(), API::ConfigError);
    EXPECT_THROW(throwIt(), API::DomainError);
    EXPECT_THROW(throwIt(), API::Exception);
    EXPECT_THROW(throwIt(), RemoteException);
    EXPECT_THROW(throwIt(), std::runtime_error);

    // The inner DomainError handler does not catch BadCastException, so the exception reaches the
    // outer TechnicalError handler.
    bool caughtAsDomain = false;
    try {
        try {
            throw PE::BadCastException("x");
        } catch (const API::DomainError&) {
            caughtAsDomain = true;
        }
    } catch (const API::TechnicalError& e) {
        EXPECT_EQ(e.getPublicName(), "TechnicalError");
    }
    EXPECT_FALSE(caughtAsDomain) << "technical errors are no domain errors";
}

// Copying into the public base keeps the code, public name, server and message.
TEST(ExceptionTree, ACopyKeepsEveryField) {
    PE::BadIPv4Address original("1.2.3");
    original.setServer("srv");
    const API::ConfigError asPublic = original;  // what a translator keeps of a private error
    EXPECT_EQ(asPublic.GetCode(), "BadIPv4Address");
    EXPECT_EQ(asPublic.getPublicName(), "ConfigError");
    EXPECT_EQ(asPublic.GetServer(), "srv");
    EXPECT_EQ(asPublic.getMessage(), "Bad IPv4 address: 1.2.3");
}

// Only public entries are expanded; the exact set comparison means that any public class added to
// the list must be added to this set as well.
TEST(ExceptionTree, ThePublicClassesAreThoseWithAPythonCounterpart) {
    std::set<std::string> publicNames;
#define FLUMEN_PUBLIC_NAME(Class, Base) publicNames.insert(API::Class().getPublicName());
#define FLUMEN_SKIP(Class, Base)
    FLUMEN_API_EXCEPTIONS(FLUMEN_PUBLIC_NAME, FLUMEN_SKIP)
#undef FLUMEN_SKIP
#undef FLUMEN_PUBLIC_NAME
    const std::set<std::string> python = {
        "TechnicalError",       "DomainError",        "ConfigError",          "InitializationError",
        "InProgressError",      "AddressResolutionFailed", "DHCPFailed",      "RouterRequired",
        "RouterSolicitationFailed", "TCPAlreadyConnected", "TCPConnectionRefused", "TCPConnectionTimeout",
        "TCPConnectionResetByPeer", "TCPConnectionAborted", "PortNumberAlreadyUsed", "FlumenServerUnreachable",
        "RallyhubUnreachable",  "FlumenServerIncompatible", "UnsupportedFeature", "ResponseTimeout"};
    EXPECT_EQ(publicNames, python);
}

TEST(ExceptionTree, PrivateClassesSurfaceUnderAPublicName) {
    std::set<std::string> surfaced;
#define FLUMEN_SKIP(Class, Base)
// For each private class, the code is its own name, the public name differs from it, and the
// dynamic type demangles to the namespace-qualified class.
#define FLUMEN_PRIVATE_NAME(Class, Base)                                          \
    {                                                                              \
        const PE::Class e;                                                         \
        EXPECT_EQ(e.GetCode(), #Class);                                            \
        EXPECT_NE(e.getPublicName(), #Class);                                      \
        surfaced.insert(e.getPublicName());                                        \
        EXPECT_EQ(API::Demangle(typeid(e).name()), "API::PrivateExceptions::" #Class); \
    }
    FLUMEN_API_EXCEPTIONS(FLUMEN_SKIP, FLUMEN_PRIVATE_NAME)
#undef FLUMEN_PRIVATE_NAME
#undef FLUMEN_SKIP
    EXPECT_EQ(surfaced, (std::set<std::string>{"TechnicalError", "DomainError", "ConfigError", "InitializationError",
                                               "InProgressError"}));
}

// A cast negative value still reports the enumeration name and the number, and what() has the
// localhost-TAB-code-TAB-information form.
TEST(InvalidEnumException, NamesTheEnumerationAndTheValue) {
    const auto e = API::InvalidEnumerator(static_cast<API::LinkStatus>(-7));
    EXPECT_EQ(e.GetCode(), "InvalidEnumException");
    EXPECT_EQ(e.GetAdditionalInfo(), "API::LinkStatus: -7");
    EXPECT_STREQ(e.what(), "localhost\tInvalidEnumException\tAPI::LinkStatus: -7");
    EXPECT_EQ(API::Demangle(typeid(e).name()), "API::InvalidEnumException<API::LinkStatus>");
}

}  // namespace
