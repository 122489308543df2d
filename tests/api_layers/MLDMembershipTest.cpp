// The MLD host of the IPv6 layer and its listener sessions: what they send,
// and that the host goes before its sessions.
#include <string>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/api/MLDListenerSession.h"
#include "flumen/api/MLDProtocol.h"
#include "flumen/api/MLDSchedules.h"
#include "LayerFixture.h"

using namespace LayerTest;

namespace {

// Every create command answers the next id from nextMldId, so ids follow call order across all
// kinds of create.
class MLDHost : public LayerFixture {
protected:
    MLDHost() {
        // The IPv6 layer's creation answers remote id 78.
        server.reply("IPv6.AddIPv6Protocol", Pack(RemoteId(78)));
        for (const char* create : {"MLD.Create", "MLD.CreateSession", "MLD.CreateStartListeningSchedule",
                                   "MLD.CreateStopListeningSchedule", "MLD.CreateIPMulticastListenSchedule"})
            server.on(create, [this](const RecursiveAttribute&) { return Pack(RemoteId(nextMldId++)); });
        for (const char* command : {"MLD.Destroy", "MLD.DestroySession", "MLD.StartListening", "MLD.StopListening",
                                    "MLD.IPMulticastListen", "MLD.Schedule.SetFilterMode",
                                    "MLD.Schedule.SetSourceList", "Schedule.Destroy"})
            server.reply(command, Pack());
        // Replies are registered before MakePort. ProtocolMldGet sends MLD.Create, which takes id
        // 700, so sessions made later get 701, 702 and so on.
        MakePort();
        host = port->Layer3IPv6Set()->ProtocolMldGet();
        server.clearCalls();
    }

    // Advanced inside the create handler on each create request.
    std::int64_t nextMldId = 700;
    API::MLDProtocol* host = nullptr;
};

}  // namespace

// After the omitted id, the first text is "1" for the v1 session and "2" for the v2 one, and the
// group follows in full eight-group form.
TEST_F(MLDHost, SessionsCarryTheGroupInFullFormAndListen) {
    API::MLDv1MulticastListenerSession& v1 = *host->SessionV1Add("ff02::1");
    API::MLDv2MulticastListenerSession& v2 = *host->SessionV2Add("ff05::1:3");
    EXPECT_EQ(SentSince(), (std::vector<Sent>{
                               {"MLD.CreateSession", {"1", "ff02:0000:0000:0000:0000:0000:0000:0001"}},
                               {"MLD.CreateSession", {"2", "ff05:0000:0000:0000:0000:0000:0001:0003"}}}));
    EXPECT_EQ(v1.VersionGet(), API::MLDv1);
    EXPECT_EQ(v2.VersionGet(), API::MLDv2);
    EXPECT_EQ(&v1.GetMLDProtocol(), host);
    server.clearCalls();
    // A bad group, or any bad source in the list such as the IPv4 one, throws ParseError before
    // anything is sent.
    EXPECT_THROW(host->SessionV1Add("ff02::1::2"), Corvane::IPv6Address::ParseError);
    EXPECT_THROW(v2.MulticastListen(API::Include, {"2001:db8::1", "10.0.0.1"}), Corvane::IPv6Address::ParseError);
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
    // The source list is kept as given, uppercase included, not expanded like the group.
    v2.MulticastListen(API::Exclude, {"2001:DB8::1"});
    EXPECT_EQ(v2.SourceListGet(), std::vector<std::string>{"2001:DB8::1"});
    EXPECT_EQ(v2.SourceFilterModeGet(), API::Exclude);
    v1.StartListening();
    EXPECT_EQ(Requests(server).back(), "MLD.StartListening");
    // A v1 stop schedule's description names its type, while asking the v2 session for that v1
    // type throws TechnicalError.
    API::ChildObject<API::Schedule> stop(v1.createSchedule(typeid(API::MLDv1StopListening)));
    EXPECT_NE(stop->DescriptionGet().find("MLDv1StopListening"), std::string::npos);
    EXPECT_THROW(v2.createSchedule(typeid(API::MLDv1StopListening)), API::TechnicalError);
}

// Destroying the port sends MLD.Destroy for host 700 first, then the sessions newest first: 702,
// then 701. Only MLD requests are kept, each with its first id.
TEST_F(MLDHost, TheHostGoesFirstThenItsSessionsNewestFirst) {
    host->SessionV1Add("ff02::1");
    host->SessionV2Add("ff02::2");
    server.clearCalls();
    port->ServerGet()->PortDestroy(*port);
    std::vector<std::pair<std::string, std::int64_t>> sent;
    for (const auto& call : server.calls())
        if (call.name.starts_with("MLD.")) sent.emplace_back(call.name, FirstId(call.arguments));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"MLD.Destroy", 700}, {"MLD.DestroySession", 702}, {"MLD.DestroySession", 701}}));
}
