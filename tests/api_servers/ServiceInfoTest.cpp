// The service information of a test server: the newer commands, the older
// combined type text and its splitting, the fallbacks, caching, and what the
// connection itself knows.
#include <gtest/gtest.h>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenServerServiceInfo.h"
#include "ServerFixture.h"

using namespace ApiServersTest;

using ServiceInformation = ServerTest;

// With both the newer commands and the older Server.GetType scripted, the newer ones answer. Each
// is asked once, even though VersionGet is called twice, and GetType is never sent.
TEST_F(ServiceInformation, UsesTheNewerCommandsWhenTheServerHasBoth) {
    server.reply("Server.GetServiceType", Pack(std::string("FlumenServer")));
    server.reply("Server.GetSeries", Pack(std::string("S 1000")));
    server.reply("Server.GetType", Pack(std::string("Old Type")));
    server.reply("Server.GetVersion", Pack(std::string("2.24.1")));
    server.reply("Server.GetMachineId", Pack(std::string("m-1")));
    server.reply("Server.GetServiceID", Pack(std::string("s-1")));
    API::FlumenServerServiceInfo* info = Connect()->ServiceInfoGet();
    EXPECT_EQ(info->TypeGet(), "FlumenServer");
    EXPECT_EQ(info->SeriesGet(), "S 1000");
    EXPECT_EQ(info->VersionGet(), "2.24.1");
    EXPECT_EQ(info->MachineIDGet(), "m-1");
    EXPECT_EQ(info->ServiceIDGet(), "s-1");
    EXPECT_EQ(info->VersionGet(), "2.24.1");
    for (const char* command : {"Server.GetServiceType", "Server.GetSeries", "Server.GetVersion",
                                "Server.GetMachineId", "Server.GetServiceID"})
        EXPECT_EQ(server.argumentsOf(command).size(), 1u) << command;
    EXPECT_TRUE(server.argumentsOf("Server.GetType").empty());
}

// The text splits at its first space, and the series loses the run of spaces that follows: "Flumen
// Series Two" gives "Flumen" and "Series Two". A tab is not a split point, so the whole text
// serves as both, with a warning. Only trailing spaces give the series UNKNOWN, also with a
// warning.
TEST_F(ServiceInformation, SplitsTheOlderTypeTextAtTheFirstBlank) {
    struct Case {
        std::string answer, type, series;
        bool warns;
    };
    const Case cases[] = {
        {"Flumen  Series Two", "Flumen", "Series Two", false},
        {"Flumen\tTab", "Flumen\tTab", "Flumen\tTab", true},
        {"Flumen   ", "Flumen", "UNKNOWN", true},
    };
    // Only one of the newer commands: the older one is used for both.
    server.reply("Server.GetServiceType", Pack(std::string("unused")));
    for (const Case& c : cases) {
        server.reply("Server.GetType", Pack(c.answer));
        API::FlumenServer* connection = Connect();
        // Cleared after connecting, so only the getters' requests and warnings are counted.
        log.clear();
        server.clearCalls();
        EXPECT_EQ(connection->ServiceInfoGet()->SeriesGet(), c.series) << c.answer;
        EXPECT_EQ(connection->ServiceInfoGet()->TypeGet(), c.type) << c.answer;
        // One Server.GetType answer serves both getters.
        EXPECT_EQ(Requests(server), (std::vector<std::string>{"Server.GetType"})) << c.answer;
        EXPECT_EQ(log.texts(Corvane::Logging::WARNING).size(), c.warns ? 1u : 0u) << c.answer;
        // Removing the connection lets the next case's Connect start with nothing kept.
        root->ServerRemove(*connection);
    }
}

// An empty answer gives "" to both getters, and each getter warns. The type's empty answer is not
// reused by SeriesGet, which asks once itself. Repeated calls ask nothing more, so GetType is sent
// twice in all.
TEST_F(ServiceInformation, AnEmptyTypeTextIsAskedAgainByTheOtherGetterOnly) {
    server.reply("Server.GetType", Pack(std::string()));
    API::FlumenServerServiceInfo* info = Connect()->ServiceInfoGet();
    EXPECT_EQ(info->TypeGet(), "");
    EXPECT_EQ(info->SeriesGet(), "");
    EXPECT_EQ(info->TypeGet(), "");
    EXPECT_EQ(info->SeriesGet(), "");
    EXPECT_EQ(server.argumentsOf("Server.GetType").size(), 2u);
    EXPECT_EQ(log.texts(Corvane::Logging::WARNING).size(), 2u);
}

TEST_F(ServiceInformation, FallsBackToTheConnectionAddress) {
    server.reply("Server.GetType", Pack(std::string("Flumen X")));
    API::FlumenServerServiceInfo* info = Connect()->ServiceInfoGet();
    EXPECT_EQ(info->ConnectionHostGet(), "127.0.0.1");
    EXPECT_EQ(info->ConnectionIPAddressGet(), "127.0.0.1");
    EXPECT_EQ(info->ConnectionPortNumberGet(), server.port());
    EXPECT_EQ(info->ManagementIPAddressGet(), (std::vector<std::string>{"127.0.0.1"}));
    EXPECT_EQ(info->MachineIDGet(), "127.0.0.1");
    EXPECT_EQ(info->ServiceIDGet(), "Flumen:127.0.0.1");
    const auto& attributes = info->GetAttributeGetters();
    // The attribute getters give texts: the port number in decimal, and the series "X" split from
    // "Flumen X".
    EXPECT_EQ(attributes.at("Connection.PortNumber")(), std::to_string(server.port()));
    EXPECT_EQ(attributes.at("Management.IPAddress")(), "127.0.0.1");
    EXPECT_EQ(attributes.at("Series")(), "X");
    EXPECT_EQ(info->ParentGet(), root->ServerGet()[0]);
}

// A failed request is not kept, so the second call asks again. Its answer is kept, so the third
// call sends nothing: two requests in all.
TEST_F(ServiceInformation, AFailedQuestionIsAskedAgainAndAnAnswerOnlyOnce) {
    server.fail("Server.GetVersion", {"TechnicalError"}, "not yet");
    API::FlumenServerServiceInfo* info = Connect()->ServiceInfoGet();
    EXPECT_THROW(info->VersionGet(), API::TechnicalError);
    server.reply("Server.GetVersion", Pack(std::string("2.24.0")));
    EXPECT_EQ(info->VersionGet(), "2.24.0");
    EXPECT_EQ(info->VersionGet(), "2.24.0");
    EXPECT_EQ(server.argumentsOf("Server.GetVersion").size(), 2u);
}

// A name that resolves gives its IPv4 address. A name that does not resolve comes back unchanged,
// and so does "::1".
TEST(HostResolution, GivesTheIPv4AddressOrTheHostItself) {
    EXPECT_EQ(API::ServiceInfo::ResolveHostname("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(API::ServiceInfo::ResolveHostname("localhost"), "127.0.0.1");
    EXPECT_EQ(API::ServiceInfo::ResolveHostname("no-such-host.invalid"), "no-such-host.invalid");
    EXPECT_EQ(API::ServiceInfo::ResolveHostname("::1"), "::1");
}
