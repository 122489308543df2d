// Translation of remote errors into API exceptions: one table of cases, run
// for a test-server connection and for a Rallyhub connection, then the same
// translation installed into a live client.
#include <gtest/gtest.h>

#include <typeinfo>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/RemoteErrorTranslator.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/rpc/Demangle.h"
#include "TestConnections.h"
#include "TestObjects.h"

using namespace ApiModelTest;
using API::Detail::RemoteErrorTranslator;

namespace {

// What an API exception shows of itself.
struct Seen {
    std::string type;
    std::string code;
    std::string publicName;
    std::string info;
    std::string message;
    std::string server;
};

// The type is taken from the dynamic type, so a caught API::Exception reports its concrete class,
// e.g. "API::ConfigError".
Seen Describe(const API::Exception& e) {
    return {Corvane::RPC::Demangle(typeid(e).name()), e.GetCode(), e.getPublicName(), e.getInfo(), e.getMessage(),
            e.GetServer()};
}

// The translator must throw an API::Exception. If it returns instead, the test fails here and an
// empty Seen is returned, so every field check after it fails too.
Seen Translate(const RemoteErrorTranslator& translator, const Corvane::RPC::Exception& error) {
    try {
        translator.translate_and_rethrow_rpc_exception(error);
    } catch (const API::Exception& e) {
        return Describe(e);
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

// A connection as its owner sets it up: host text and unreachable class.
struct Side {
    const char* name;
    std::string host;
    // Sets the translator up for this side's unreachable class.
    void (*initialize)(RemoteErrorTranslator&, Corvane::RPC::Client&);
    std::string unreachableType;
    std::string unreachableMessage;
};

// Turns the template argument into a plain function pointer, so each Side entry can carry its
// unreachable class.
template <class Unreachable>
void InitializeFor(RemoteErrorTranslator& translator, Corvane::RPC::Client& client) {
    translator.Initialize<Unreachable>(client);
}

// The two sides differ only in host, unreachable class and that class's message prefix; every test
// of the table runs for both.
const Side kSides[] = {
    {"test server", "server.example", &InitializeFor<API::FlumenServerUnreachable>, "API::FlumenServerUnreachable",
     "Failed to connect with the Flumen server: "},
    {"Rallyhub", "hub.example", &InitializeFor<API::RallyhubUnreachable>, "API::RallyhubUnreachable",
     "Failed to connect with the Rallyhub: "},
};

// A translator set up on a client of a scripted server, for one side.
class Translation : public ::testing::Test {
protected:
    Corvane::Testing::ScriptedServer server;
    // The client points at the scripted server's host and port; every translator made by the
    // fixture is initialised on this one client.
    Corvane::RPC::Client client{server.host(), server.port(), 5};
    // Each translator lives in its own unique_ptr, so references returned by make stay valid while
    // the vector grows.
    std::vector<std::unique_ptr<RemoteErrorTranslator>> translators;

    RemoteErrorTranslator& make(const Side& side) {
        translators.push_back(std::make_unique<RemoteErrorTranslator>(side.host));
        side.initialize(*translators.back(), client);
        return *translators.back();
    }
    // Finalize takes the translation off the client after each test, so installed translation does
    // not carry over from one test to the next.
    void TearDown() override { RemoteErrorTranslator::Finalize(client); }
};

}  // namespace

TEST_F(Translation, TableOfRemoteChains) {
    struct Case {
        std::vector<std::string> chain;
        std::string message;
        // "*" stands for the side's unreachable class.
        std::string type, code, publicName, info, apiMessage;
        std::string warning;  // the WARNING record, if any
    };
    const Case cases[] = {
        {{"DomainError", "ConfigError", "BadIPAddress", "BadIPv4Address"}, "10.0.0.300",
         "API::PrivateExceptions::BadIPv4Address", "BadIPv4Address", "ConfigError", "10.0.0.300",
         "Bad IPv4 address: 10.0.0.300", ""},
        {{"DomainError", "InProgressError", "ConfigAttemptedDuringRun"}, "m",
         "API::PrivateExceptions::ConfigAttemptedDuringRun", "ConfigAttemptedDuringRun", "InProgressError", "m",
         "Config attempted during run. Info: m", ""},
        {{"TechnicalError"}, "disk", "API::TechnicalError", "TechnicalError", "TechnicalError", "disk",
         "Technical error: disk", ""},
        // A known base with an unknown leaf: the nearest known base; the leaf is kept nowhere.
        {{"DomainError", "ConfigError", "BrandNewError"}, "m", "API::ConfigError", "ConfigError", "ConfigError", "m",
         "Config error: m", ""},
        // Names are matched exactly.
        {{"DomainError", "configerror"}, "m", "API::DomainError", "DomainError", "DomainError", "m",
         "Domain error: m", ""},
        {{"technicalerror"}, "m", "API::TechnicalError", "TechnicalError", "TechnicalError", "technicalerror (m)",
         "Technical error: technicalerror (m)", "No exception dispatcher for name=technicalerror value=m"},
        // A fully unknown chain reports its last name.
        {{"Strange", "Stranger"}, "odd", "API::TechnicalError", "TechnicalError", "TechnicalError", "Stranger (odd)",
         "Technical error: Stranger (odd)", "No exception dispatcher for name=Stranger value=odd"},
        // A malformed error without names: its message alone.
        {{}, "bare", "API::TechnicalError", "TechnicalError", "TechnicalError", "bare", "Technical error: bare",
         "No exception dispatcher for name= value=bare"},
        // The connection's own errors.
        {{"ConnectionError"}, "127.0.0.1:9002", "*", "*", "*", "127.0.0.1:9002", "*127.0.0.1:9002", ""},
        {{"ConnectionError", "ConnectionTimeout"}, "h:1", "*", "*", "*", "h:1", "*h:1", ""},
        {{"UnknownCommand"}, "Port.Start", "API::UnsupportedFeature", "UnsupportedFeature", "UnsupportedFeature",
         "Port.Start. Please update your server.",
         "Feature not supported by Flumen server: Port.Start. Please update your server.", ""},
        // Messages are carried as they are.
        {{"DomainError", "ConfigError"}, "", "API::ConfigError", "ConfigError", "ConfigError", "", "Config error", ""},
        {{"DomainError", "ConfigError"}, "a %s b", "API::ConfigError", "ConfigError", "ConfigError", "a %s b",
         "Config error: a %s b", ""},
    };
    for (const Side& side : kSides) {
        RemoteErrorTranslator& translator = make(side);
        // The table holds 54 entries, two more than the 52 server error classes counted in the
        // next test.
        ASSERT_EQ(translator.table().size(), 54u);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(side.name) + ": " + (c.chain.empty() ? "(no names)" : c.chain.back()));
            // Drops the five characters of "API::", e.g. "API::RallyhubUnreachable" becomes
            // "RallyhubUnreachable".
            const std::string unreachableName = side.unreachableType.substr(5);
            // Only a leading '*' is replaced, and the rest is kept: "*h:1" on the Rallyhub side
            // becomes "Failed to connect with the Rallyhub: h:1". Empty text is returned as it is.
            auto side_ = [&](const std::string& text, const std::string& replacement) {
                return !text.empty() && text[0] == '*' ? replacement + text.substr(1) : text;
            };
            // A capture per case, so the warning check sees only this one translation.
            LogCapture log(Corvane::Logging::WARNING);
            const Seen seen = Translate(translator, Corvane::RPC::Exception(c.chain, c.message));
            EXPECT_EQ(seen.type, side_(c.type, side.unreachableType));
            EXPECT_EQ(seen.code, side_(c.code, unreachableName));
            EXPECT_EQ(seen.publicName, side_(c.publicName, unreachableName));
            EXPECT_EQ(seen.info, c.info);
            EXPECT_EQ(seen.message, side_(c.apiMessage, side.unreachableMessage));
            // The server field is always the translator's host, whatever the error carried.
            EXPECT_EQ(seen.server, side.host);
            EXPECT_EQ(log.texts(Corvane::Logging::WARNING),
                      c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        }
    }
}

// FLUMEN_SERVER_ERRORS lists every server error class; each is raised locally and must come out as
// the API class of the same name, public or private.
TEST_F(Translation, EveryServerErrorClassBecomesTheApiClassOfItsName) {
    RemoteErrorTranslator& translator = make(kSides[0]);
    std::size_t count = 0;
    auto check = [&](const Corvane::RPC::Exception& error, const std::string& name) {
        SCOPED_TRACE(name);
        ++count;
        const Seen seen = Translate(translator, error);
        EXPECT_TRUE(seen.type == "API::" + name || seen.type == "API::PrivateExceptions::" + name) << seen.type;
        EXPECT_EQ(seen.code, name);
        EXPECT_EQ(seen.info, "detail");
    };
// Each list entry (Class, Base) becomes one check call; Base is unused.
#define FLUMEN_CHECK_SERVER_ERROR(Class, Base) \
    check(Corvane::Communication::Class("detail"), Corvane::Communication::Class::kName);
    FLUMEN_SERVER_ERRORS(FLUMEN_CHECK_SERVER_ERROR)
#undef FLUMEN_CHECK_SERVER_ERROR
    EXPECT_EQ(count, 52u);
}

// Registering ConfigError again replaces its handler rather than adding one, so the table size
// stays at 54.
TEST_F(Translation, ARepeatedRegistrationReplacesTheHandler) {
    RemoteErrorTranslator& translator = make(kSides[0]);
    translator.register_exception<Corvane::Communication::ConfigError, API::InitializationError>();
    EXPECT_EQ(translator.table().size(), 54u);
    EXPECT_EQ(Translate(translator, Corvane::Communication::ConfigError("m")).type, "API::InitializationError");
}

TEST_F(Translation, ALocallyRaisedServerErrorTranslatesLikeARemoteOne) {
    RemoteErrorTranslator& translator = make(kSides[0]);
    // A server error built locally, not received over the wire, still gets the translator's host;
    // its argument 0 becomes the info "0".
    const Seen seen = Translate(translator, Corvane::Communication::InvalidConfig(0));
    EXPECT_EQ(seen.type, "API::PrivateExceptions::InvalidConfig");
    EXPECT_EQ(seen.info, "0");
    EXPECT_EQ(seen.server, "server.example");
}

// The mapper works on the exception currently being handled. With none, or with one that is not an
// RPC error, it returns, and the caller rethrows the original; an RPC error it throws as the API
// class.
TEST_F(Translation, TheMapperTranslatesRpcErrorsOnlyAndNeedsAHandler) {
    RemoteErrorTranslator& translator = make(kSides[0]);
    const Corvane::RPC::ExceptionMapper mapper = translator.Mapper();
    EXPECT_NO_THROW(mapper());  // outside a handler: nothing to translate
    try {
        throw std::runtime_error("while unpacking");
    } catch (...) {
        EXPECT_NO_THROW(mapper());  // returns: the caller rethrows the original
    }
    try {
        throw Corvane::RPC::Exception({"DomainError"}, "m");
    } catch (...) {
        EXPECT_THROW(mapper(), API::DomainError);
    }
}

// The mapper is copied out of the translator and keeps working after the translator is destroyed.
TEST_F(Translation, TheMapperOutlivesItsTranslator) {
    Corvane::RPC::ExceptionMapper mapper;
    {
        RemoteErrorTranslator translator("gone.example");
        mapper = translator.Mapper();
    }
    try {
        throw Corvane::RPC::Exception({"TechnicalError"}, "late");
    } catch (...) {
        EXPECT_THROW(mapper(), API::TechnicalError);
    }
}

// The translation installed into a client, on the roads by which the client hands errors to it.
class InstalledTranslation : public ::testing::Test {
protected:
    // Poke always fails with a BadMACAddress chain, and GetCounter always answers 5.
    InstalledTranslation() {
        server.fail("ModelTest.Poke", {"DomainError", "ConfigError", "BadMACAddress"}, "zz:zz");
        server.reply("ModelTest.GetCounter", Corvane::RPC::Pack(std::int64_t{5}));
        connectionHolder = std::make_unique<Connection>(&root, API::Detail::ClientOwnerKind::FlumenServer, server);
    }
    Corvane::Testing::ScriptedServer server;
    Root root;
    // Connected after the commands are registered, so that it learns them.
    std::unique_ptr<Connection> connectionHolder;
    Connection& connection() { return *connectionHolder; }
    const RemoteId id{1};
};

TEST_F(InstalledTranslation, ARemoteErrorArrivesAsTheApiClass) {
    connection().InstallTranslation<API::FlumenServerUnreachable>();
    try {
        connection().getClient().send<ModelTest::Poke>(id);
        FAIL();
    } catch (const API::PrivateExceptions::BadMACAddress& e) {
        EXPECT_EQ(e.getInfo(), "zz:zz");
        EXPECT_EQ(e.GetServer(), server.host());
    }
}

// GetLevel is not in the command list the server gives, so the client refuses it as an unsupported
// feature and no call reaches the server.
TEST_F(InstalledTranslation, AnUnlistedCommandIsAnUnsupportedFeatureAndNothingIsSent) {
    connection().InstallTranslation<API::FlumenServerUnreachable>();
    // Earlier traffic, such as the connection learning the commands, is cleared, so the empty
    // check below covers only this send.
    server.clearCalls();
    try {
        connection().getClient().send<ModelTest::GetLevel>(id);
        FAIL();
    } catch (const API::UnsupportedFeature& e) {
        EXPECT_EQ(e.getInfo(), "ModelTest.GetLevel. Please update your server.");
    }
    EXPECT_TRUE(server.calls().empty());
}

TEST_F(InstalledTranslation, ALostConnectionMakesLaterCallsUnreachable) {
    connection().InstallTranslation<API::RallyhubUnreachable>();
    EXPECT_EQ(connection().getClient().send<ModelTest::GetCounter>(id), 5);
    server.dropConnections();
    // The first call after the drop may still find the socket open; the
    // calls after it find the connection gone.
    bool unreachable = false;
    // Errors other than the unreachable class count as the socket not yet closed; the test retries
    // up to 50 times, 10 ms apart, which allows about half a second.
    for (int attempt = 0; attempt < 50 && !unreachable; ++attempt) {
        try {
            connection().getClient().send<ModelTest::GetCounter>(id);
        } catch (const API::RallyhubUnreachable& e) {
            unreachable = true;
            // The info is "host:port" of the lost server, as in the table's ConnectionError cases.
            EXPECT_EQ(e.getInfo(), server.host() + ":" + std::to_string(server.port()));
            EXPECT_EQ(e.GetServer(), server.host());
        } catch (const std::exception&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(unreachable);
}

TEST_F(InstalledTranslation, AfterFinalizeErrorsPassUntranslated) {
    connection().InstallTranslation<API::FlumenServerUnreachable>();
    // Finalize takes the translation off the client, so the remote error arrives as the raw RPC
    // exception, whose what() is the chain's leaf name.
    RemoteErrorTranslator::Finalize(connection().getClient());
    try {
        connection().getClient().send<ModelTest::Poke>(id);
        FAIL();
    } catch (const API::Exception&) {
        FAIL() << "translated";
    } catch (const Corvane::RPC::Exception& e) {
        EXPECT_STREQ(e.what(), "BadMACAddress");
    }
}
