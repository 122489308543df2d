// The service information of a Rallyhub: the newer commands, the older type
// text and its splitting, the fallbacks and what the connection knows.
#include <gtest/gtest.h>

#include "flumen/api/RallyhubServiceInfo.h"
#include "RallyhubFixture.h"

using namespace ApiRallyhubTest;

using RallyhubServiceInformation = RallyhubTest;

// Answers come from all six newer commands, and each getter is read in two rounds. One GetType
// request against two GetManagementIPAddresses requests shows that the type is kept after the
// first read while the address list is fetched on every call.
TEST_F(RallyhubServiceInformation, UsesTheNewerCommandsAndCachesThem) {
    server.reply("RHDaemon.GetType", Pack(std::string("Rally Hub")));
    server.reply("RHDaemon.GetSeries", Pack(std::string("R100")));
    server.reply("RHDaemon.GetVersion", Pack(std::string("2.24.0")));
    server.reply("RHDaemon.GetMachineId", Pack(std::string("m-1")));
    server.reply("RHDaemon.GetServiceID", Pack(std::string("s-1")));
    server.reply("RHDaemon.GetManagementIPAddresses", Pack(std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    API::RallyhubServiceInfo* info = Connect()->ServiceInfoGet();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(info->TypeGet(), "Rally Hub");
        EXPECT_EQ(info->SeriesGet(), "R100");
        EXPECT_EQ(info->VersionGet(), "2.24.0");
        EXPECT_EQ(info->MachineIDGet(), "m-1");
        EXPECT_EQ(info->ServiceIDGet(), "s-1");
        EXPECT_EQ(info->ManagementIPAddressGet(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    }
    EXPECT_EQ(server.argumentsOf("RHDaemon.GetType").size(), 1u);
    EXPECT_EQ(server.argumentsOf("RHDaemon.GetManagementIPAddresses").size(), 2u);
    // Host, address and port come from the connection itself, so they match the scripted server
    // without any command.
    EXPECT_EQ(info->ConnectionHostGet(), server.host());
    EXPECT_EQ(info->ConnectionIPAddressGet(), server.host());
    EXPECT_EQ(info->ConnectionPortNumberGet(), server.port());
}

// Only GetType is answered here. The type is the text after the first word and its run of blanks:
// "T300   Rally hub" gives "Rally hub", and " Rallyhub" gives "Rallyhub". A text with no blank
// gives the whole text plus a parse warning, and "T300   " has nothing after its blanks, so the
// whole text is kept with a type warning.
TEST_F(RallyhubServiceInformation, AnOlderDaemonsTypeIsTheTextAfterTheFirstBlanks) {
    struct Case {
        std::string answer, type;
        const char* warning;
    };
    const Case cases[] = {
        {"T300 Rallyhub", "Rallyhub", nullptr},
        {"T300   Rally hub", "Rally hub", nullptr},
        {" Rallyhub", "Rallyhub", nullptr},
        {"Rallyhub", "Rallyhub", "Unable to parse Server type and series 'Rallyhub'"},
        {"T300   ", "T300   ", "Rallyhub type unavailable in type string 'T300   '"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Rallyhub, removed at its end, so no earlier answer is reused.
        server.reply("RHDaemon.GetType", Pack(c.answer));
        API::Rallyhub* hub = Connect();
        // The log is cleared after connecting, so only warnings raised while the service
        // information is read are counted.
        log.clear();
        API::RallyhubServiceInfo* info = hub->ServiceInfoGet();
        EXPECT_EQ(info->TypeGet(), c.type) << c.answer;
        EXPECT_EQ(info->SeriesGet(), "T300") << c.answer;
        // Without "RHDaemon.GetServiceID": the type and the connection's address.
        EXPECT_EQ(info->ServiceIDGet(), c.type + ":" + server.host()) << c.answer;
        const auto warnings = log.texts(Corvane::Logging::WARNING);
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u) << c.answer;
            EXPECT_EQ(warnings[0], c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << c.answer;
        }
        root->RallyhubRemove(*hub);
    }
}
