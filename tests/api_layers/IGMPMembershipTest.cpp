// The IGMP host of the IPv4 layer, its member sessions and their schedules:
// what they send, what they keep, the order in which they end, and the
// version and filter texts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/IGMPMemberSession.h"
#include "flumen/api/IGMPProtocol.h"
#include "flumen/api/IGMPSchedules.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/api/MulticastEnumerations.h"
#include "flumen/api/MulticastProtocolInfo.h"
#include "flumen/api/MulticastSessionInfo.h"
#include "LayerFixture.h"

using namespace LayerTest;

namespace {

// Every IGMP command answered; hosts, sessions and schedules get ids from 600.
class IGMPHost : public LayerFixture {
protected:
    // Registers an answer for every command the IGMP tests use before the port and host are made,
    // so the requests sent while building them are answered. The host is made by the first create
    // and so gets id 600.
    IGMPHost() {
        server.reply("IPv4.AddIPv4Protocol", Pack(RemoteId(77)));
        // All five create commands draw on the one counter. Ids therefore follow creation order
        // across kinds: host 600, then the first session 601, and so on, whatever each object is.
        for (const char* create : {"IGMP.Create", "IGMP.CreateSession", "IGMP.CreateJoinSchedule",
                                   "IGMP.CreateLeaveSchedule", "IGMP.CreateIPMulticastListenSchedule"})
            server.on(create, [this](const RecursiveAttribute&) { return Pack(RemoteId(nextId++)); });
        for (const char* command : {"IGMP.Destroy", "IGMP.DestroySession", "IGMP.Join", "IGMP.Leave",
                                    "IGMP.IPMulticastListen", "IGMP.Schedule.SetFilterMode",
                                    "IGMP.Schedule.SetSourceList", "Schedule.Destroy"})
            server.reply(command, Pack());
        MakePort();
        host = port->Layer3IPv4Set()->ProtocolIgmpGet();
        // Cleared so that SentSince and Addressed in each test show only the requests that test
        // caused.
        server.clearCalls();
    }

    // The requests since the last clear with the id each addressed.
    std::vector<std::pair<std::string, std::int64_t>> Addressed() const {
        std::vector<std::pair<std::string, std::int64_t>> sent;
        // RPC.Server.GetCommands is left out so the list holds only the commands under test. Each
        // entry pairs the command name with the first id found in its arguments.
        for (const auto& call : server.calls())
            if (call.name != "RPC.Server.GetCommands") sent.emplace_back(call.name, FirstId(call.arguments));
        return sent;
    }

    // Advanced by the create handlers each time they answer, so every created object gets a
    // distinct id.
    std::int64_t nextId = 600;
    API::IGMPProtocol* host = nullptr;
};

using IGMPAddressed = std::vector<std::pair<std::string, std::int64_t>>;

}  // namespace

TEST_F(IGMPHost, SessionsAreCreatedWithTheirVersionAndTheGroupAsUnderstood) {
    EXPECT_EQ(host->getRemoteId(), RemoteId(600));
    API::IGMPv1MemberSession& v1 = *host->SessionV1Add("235.000.0.01");
    API::IGMPv2MemberSession& v2 = *host->SessionV2Add("239.1.1.1");
    API::IGMPv3MemberSession& v3 = *host->SessionV3Add("10.0.0.1");  // the server judges multicast
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"IGMP.CreateSession", {"1", "235.0.0.1"}},
                                              {"IGMP.CreateSession", {"2", "239.1.1.1"}},
                                              {"IGMP.CreateSession", {"3", "10.0.0.1"}}}));
    EXPECT_EQ((std::vector<API::IGMPVersion>{v1.VersionGet(), v2.VersionGet(), v3.VersionGet()}),
              (std::vector<API::IGMPVersion>{API::IGMPv1, API::IGMPv2, API::IGMPv3}));
    EXPECT_EQ(v1.MulticastAddressGet(), "235.0.0.1");
    EXPECT_EQ(&v2.GetIGMPProtocol(), host);
    EXPECT_EQ(host->SessionGet().size(), 3u);
    // Each malformed address below throws ParseError before any request goes out, as the empty
    // SentSince after the loop confirms.
    server.clearCalls();
    for (const char* bad : {"235.0.0", "235.0.0.1x", ""})
        EXPECT_THROW(host->SessionV3Add(bad), Corvane::IPv4Address::ParseError) << bad;
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
    const std::string description = v3.DescriptionGet();
    // A fresh v3 session describes its filter mode as "include" and lists its SourceList
    // attribute.
    for (const char* attribute : {"MulticastAddress", "Version", "SourceFilterMode", "include", "SourceList"})
        EXPECT_NE(description.find(attribute), std::string::npos) << attribute;
}

TEST_F(IGMPHost, AListenKeepsWhatTheServerTookAndRefusesBeforeSending) {
    API::IGMPv3MemberSession& v3 = *host->SessionV3Add("239.1.1.1");
    server.clearCalls();
    v3.MulticastListen(API::Exclude, {"10.0.0.1", "010.000.000.002"});
    const auto sent = server.argumentsOf("IGMP.IPMulticastListen").at(0);
    EXPECT_EQ(sent.child(1).get_by_index<std::int32_t>(0), 0);
    EXPECT_EQ(sent.child(2).size(), 2u);
    EXPECT_EQ(sent.child(2).child(1).get_by_index<std::string>(0), "10.0.0.2");
    EXPECT_EQ(v3.SourceListGet(), (std::vector<std::string>{"10.0.0.1", "010.000.000.002"}));
    server.clearCalls();
    // An out-of-range filter value and a malformed source are both refused on the client. A server
    // refusal surfaces as ConfigError. None of the three changes the kept mode or sources, and
    // only the first listen ever reached the server.
    EXPECT_THROW(v3.MulticastListen(static_cast<API::MulticastSourceFilter>(2), {}),
                 API::PrivateExceptions::ParseEnumException);
    EXPECT_THROW(v3.MulticastListen(API::Include, {"10.0.0"}), Corvane::IPv4Address::ParseError);
    server.fail("IGMP.IPMulticastListen", {"ConfigError"}, "no");
    EXPECT_THROW(v3.MulticastListen(API::Include, {}), API::ConfigError);
    EXPECT_EQ(v3.SourceFilterModeGet(), API::Exclude);
    EXPECT_EQ(v3.SourceListGet().size(), 2u);
    EXPECT_EQ(server.argumentsOf("IGMP.IPMulticastListen").size(), 1u);
}

TEST_F(IGMPHost, SchedulesAreMadeForTheirKindOfSessionOnly) {
    API::IGMPv1MemberSession& v1 = *host->SessionV1Add("239.1.1.1");
    API::IGMPv3MemberSession& v3 = *host->SessionV3Add("239.1.1.2");
    server.clearCalls();
    // Ids here: v1 is 601 and v3 is 602. The join schedule becomes 603 and the listen schedule
    // 604. The listen schedule sends SetFilterMode to itself (604) straight after creation, while
    // the join schedule sends nothing more.
    API::ChildObject<API::Schedule> join(v1.createSchedule(typeid(API::IGMPJoin)));
    API::ChildObject<API::Schedule> listen(v3.createSchedule(typeid(API::IGMPIPMulticastListen)));
    EXPECT_EQ(Addressed(), (IGMPAddressed{{"IGMP.CreateJoinSchedule", 601},
                                          {"IGMP.CreateIPMulticastListenSchedule", 602},
                                          {"IGMP.Schedule.SetFilterMode", 604}}));
    EXPECT_NE(join->DescriptionGet().find("IgmpJoin"), std::string::npos);
    // A schedule obtained from createSchedule and held by a ChildObject does not appear in the
    // session's ScheduleGet.
    EXPECT_TRUE(v1.ScheduleGet().empty());
    struct Refusal {
        API::SchedulableObject* session;
        const std::type_info* type;
        std::string text;
    };
    // A schedule kind that does not match the session raises TechnicalError. Its text names the
    // session class and the requested type.
    for (const Refusal& c : {Refusal{&v3, &typeid(API::IGMPLeave), "IGMPv3MemberSession::createSchedule did not "
                                                                    "implement: API::IGMPLeave"},
                             Refusal{&v1, &typeid(API::IGMPIPMulticastListen),
                                     "IGMPv1MemberSession::createSchedule did not implement: "
                                     "API::IGMPIPMulticastListen"}}) {
        try {
            c.session->createSchedule(*c.type);
            ADD_FAILURE() << c.text;
        } catch (const API::TechnicalError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

TEST_F(IGMPHost, AListenScheduleWhoseFilterIsRefusedTakesItsServerSideDown) {
    API::IGMPv3MemberSession& v3 = *host->SessionV3Add("239.1.1.2");
    // Ids: v3 is 601 and the listen schedule 602. Because SetFilterMode fails, the constructor
    // throws. The schedule already made on the server is then destroyed, and the test polls for
    // that Destroy instead of expecting it at once.
    server.fail("IGMP.Schedule.SetFilterMode", {"ConfigError"}, "no");
    server.clearCalls();
    EXPECT_THROW(API::IGMPIPMulticastListen{v3}, API::ConfigError);
    ASSERT_TRUE(WaitUntil([this] { return !server.argumentsOf("Schedule.Destroy").empty(); }));
    EXPECT_EQ(Addressed().back(), (std::pair<std::string, std::int64_t>{"Schedule.Destroy", 602}));
    // A listen schedule keeps what the server took, the texts as given.
    server.reply("IGMP.Schedule.SetFilterMode", Pack());
    API::IGMPIPMulticastListen listen(v3);
    listen.MulticastSourcesSet({"010.000.0.1"});
    EXPECT_EQ(server.argumentsOf("IGMP.Schedule.SetSourceList").back().child(1).child(0).get_by_index<std::string>(0),
              "10.0.0.1");
    EXPECT_EQ(listen.MulticastSourcesGet(), std::vector<std::string>{"010.000.0.1"});
    // The bad filter is refused, and the schedule's filter stays at Exclude.
    EXPECT_THROW(listen.SourceFilterSet(static_cast<API::MulticastSourceFilter>(2)),
                 API::PrivateExceptions::ParseEnumException);
    EXPECT_EQ(listen.SourceFilterGet(), API::Exclude);
}

TEST_F(IGMPHost, TheHostEndsItsSessionsNewestFirstThenItself) {
    // Ids: host 600 and sessions 601, 602, 603. Session 602 is destroyed by hand, so destroying
    // the port ends 603 first, then 601, and the host last.
    host->SessionV1Add("239.1.1.1");
    API::IGMPv2MemberSession& older = *host->SessionV2Add("239.1.1.2");
    host->SessionV3Add("239.1.1.3");
    host->SessionDestroy(older);
    server.clearCalls();
    port->ServerGet()->PortDestroy(*port);
    ASSERT_TRUE(WaitUntil([this] { return !server.argumentsOf("IGMP.Destroy").empty(); }));
    IGMPAddressed igmp;
    // Only IGMP commands are compared; port-level requests also appear in the call list.
    for (const auto& entry : Addressed())
        if (entry.first.starts_with("IGMP.")) igmp.push_back(entry);
    EXPECT_EQ(igmp, (IGMPAddressed{{"IGMP.DestroySession", 603}, {"IGMP.DestroySession", 601},
                                   {"IGMP.Destroy", 600}}));
}

TEST(MulticastTexts, VersionsAndFiltersReadOnlyTheirExactTexts) {
    EXPECT_EQ(API::ParseIGMPVersion("2"), API::IGMPv2);
    EXPECT_EQ(API::IGMPVersionToString(API::IGMPv3), "3");
    EXPECT_EQ(API::ParseMLDVersion("1"), API::MLDv1);
    EXPECT_EQ(API::ParseMulticastFilter("exclude"), API::Exclude);
    // Only the exact digit text is accepted. Whitespace, prefixes, words and leading zeros are
    // each refused, and the info repeats the text after a fixed message.
    for (const char* text : {"4", "", " 1", "v1", "IGMPv1", "01"}) {
        try {
            API::ParseIGMPVersion(text);
            ADD_FAILURE() << text;
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            EXPECT_EQ(e.getInfo(), std::string("Not a valid IGMP version: ") + text);
        }
    }
    // Matching is case-sensitive: "Include" fails where "exclude" parses.
    EXPECT_THROW(API::ParseMulticastFilter("Include"), API::PrivateExceptions::ParseEnumException);
    // Converting an out-of-range value to text throws InvalidEnumException, a different type from
    // the parse errors.
    EXPECT_THROW(API::IGMPVersionToString(static_cast<API::IGMPVersion>(4)),
                 API::InvalidEnumException<API::IGMPVersion>);
}

TEST_F(IGMPHost, AScheduleThatOutlivesItsSessionIsDetachedAndSendsNothing) {
    API::IGMPv3MemberSession& v3 = *host->SessionV3Add("239.1.1.2");
    auto listen = std::make_unique<API::IGMPIPMulticastListen>(v3);
    API::ScheduleGroup& group = *root->ScheduleGroupCreate();
    group.MembersAdd(*listen);
    // Destroying the session detaches its schedule and removes it from every group it joined.
    host->SessionDestroy(v3);
    EXPECT_TRUE(listen->IsDetached());
    EXPECT_TRUE(group.MembersGet().empty());
    server.clearCalls();
    // Each call on a detached schedule throws TechnicalError on the client, so nothing is sent.
    EXPECT_THROW(listen->Start(), API::TechnicalError);
    EXPECT_THROW(listen->SourceFilterSet(API::Include), API::TechnicalError);
    EXPECT_THROW(listen->InitialTimeToWaitSet(5), API::TechnicalError);
    listen.reset();  // its owner frees it; the server ended it with the session
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
}

namespace {

// Counters objects answer with the map {100: own id, 200: 2 * own id}.
class IGMPCounters : public IGMPHost {
protected:
    // Adds counter objects to the IGMP answers. A single snapshot answers with the counters of the
    // object's own id. A batch answers with id + 1000 per object, so a batched refresh can be told
    // apart from the first snapshot.
    IGMPCounters() {
        for (const char* create : {"IGMP.ProtocolInfo.Create", "IGMP.SessionInfo.CreateMemberInfo"})
            server.on(create, [this](const RecursiveAttribute&) { return Pack(RemoteId(nextId++)); });
        for (const char* destroy : {"IGMP.ProtocolInfo.Destroy", "IGMP.SessionInfo.Destroy"})
            server.reply(destroy, Pack());
        for (const char* kind : {"IGMP.ProtocolInfo", "IGMP.SessionInfo"}) {
            server.on(std::string(kind) + ".GetCumulativeSnapshot",
                      [](const RecursiveAttribute& a) { return Pack(CountersOf(FirstId(a))); });
            server.on(std::string(kind) + ".GetCumulativeSnapshot/Batch", [this](const RecursiveAttribute& a) {
                std::vector<RemoteId> ids;
                Corvane::RPC::Detail::UnpackStructImpl(a, ids);
                std::vector<Corvane::Communication::Multicast::Result> results;
                for (const RemoteId& id : ids) results.push_back(CountersOf(id.asInt64() + 1000));
                // When shortBatch is set, the batch answer lacks its last result, which lets a
                // test check how a short reply is handled.
                if (shortBatch) results.pop_back();
                return Pack(results);
            });
        }
        // Must run after the handlers above are registered, so the rebuilt client sees the counter
        // commands.
        ReconnectForCommands();
    }

    // For id n the answer is n with the map {100: n, 200: 2n}. For example, 601 gives {100: 601,
    // 200: 1202}.
    static Corvane::Communication::Multicast::Result CountersOf(std::int64_t id) {
        Corvane::Communication::Multicast::CounterMap map;
        map[100] = id;
        map[200] = 2 * id;
        return {id, map};
    }

    // The client learned the command list before the counters commands were registered.
    void ReconnectForCommands() {
        // Every server is removed and a new port and host are made. The host therefore gets the
        // next id from nextId, not 600.
        root->ServerRemoveAll();
        MakePort();
        host = port->Layer3IPv4Set()->ProtocolIgmpGet();
        server.clearCalls();
    }

    bool shortBatch = false;
};

}  // namespace

TEST_F(IGMPCounters, CountersTakeAFirstSnapshotAndRefreshInBatchesAllOrNothing) {
    API::IGMPProtocolInfo& hostCounters = *host->ProtocolInfoGet();
    API::IGMPMemberSessionInfo& sessionCounters = *host->SessionV2Add("239.1.1.1")->SessionInfoGet();
    // Rx reads key 100, so after the first snapshot it equals the object's id. Tx reads key 200
    // (2n), and the refresh timestamp is the result's first field, n.
    EXPECT_EQ(hostCounters.RxGet(), hostCounters.getRemoteId().asInt64());
    EXPECT_EQ(sessionCounters.TxGet(), 2 * sessionCounters.RefreshTimestampGet());
    try {
        // Key 203 is absent from the fixture's map, so the getter throws naming that key.
        sessionCounters.TxVersion2LeavesGet();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Key not found in stats: 203");
    }
    server.clearCalls();
    // After a batched refresh, a session info with id n reads Rx n + 1000.
    root->ResultsRefresh({&sessionCounters, &hostCounters});
    EXPECT_EQ(sessionCounters.RxGet(), sessionCounters.getRemoteId().asInt64() + 1000);
    EXPECT_EQ(Requests(server).size(), 2u);
    // A batch answer one result short makes the whole refresh fail with TechnicalError, and the
    // previous values stay.
    shortBatch = true;
    const std::int64_t before = hostCounters.RxGet();
    EXPECT_THROW(root->ResultsRefresh({&hostCounters}), API::TechnicalError);
    EXPECT_EQ(hostCounters.RxGet(), before);
    const std::string description = hostCounters.DescriptionGet();
    EXPECT_NE(description.find("Refresh timestamp"), std::string::npos) << description;
}

TEST_F(IGMPCounters, CountersWhoseFirstSnapshotFailsAreDestroyedAgain) {
    server.fail("IGMP.ProtocolInfo.GetCumulativeSnapshot", {"ConfigError"}, "no");
    EXPECT_THROW(host->ProtocolInfoGet(), API::ConfigError);
    ASSERT_TRUE(WaitUntil([this] { return !server.argumentsOf("IGMP.ProtocolInfo.Destroy").empty(); }));
    // The protocol info is the next object created after the host, so its id is the host's plus
    // one.
    EXPECT_EQ(FirstId(server.argumentsOf("IGMP.ProtocolInfo.Destroy").at(0)), host->getRemoteId().asInt64() + 1);
}

TEST_F(IGMPCounters, DestroyTakesBackOnlyTheHeldCountersAndTheHostEndsThemBeforeItself) {
    API::IGMPv1MemberSession& session = *host->SessionV1Add("239.1.1.1");
    API::IGMPMemberSessionInfo& own = *session.SessionInfoGet();
    API::IGMPMemberSessionInfo& foreign = *host->SessionV1Add("239.1.1.2")->SessionInfoGet();
    // Each case pairs a destroy call that must be refused with the exact runtime_error text it
    // must raise.
    struct SlotRefusal {
        std::function<void()> call;
        std::string text;
    };
    const std::vector<SlotRefusal> refusals = {
        {[&] { session.SessionInfoDestroy(foreign); }, "IGMPMemberSession: IGMPMemberSessionInfo not registered."},
        {[&] { host->ProtocolInfoDestroy(*reinterpret_cast<API::IGMPProtocolInfo*>(&own)); },
         "API::ChildObject<API::IGMPProtocolInfo>*: value not set."},
    };
    for (const SlotRefusal& c : refusals) {
        try {
            c.call();
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
    // Creates the protocol info, so the destruction order below includes it.
    host->ProtocolInfoGet();
    server.clearCalls();
    port->ServerGet()->PortDestroy(*port);
    ASSERT_TRUE(WaitUntil([this] { return !server.argumentsOf("IGMP.Destroy").empty(); }));
    std::vector<std::string> igmp;
    for (const std::string& name : Requests(server))
        if (name.starts_with("IGMP.")) igmp.push_back(name);
    // Each session's info is destroyed just before its session. The protocol info is destroyed
    // after all sessions and before the host.
    EXPECT_EQ(igmp, (std::vector<std::string>{"IGMP.SessionInfo.Destroy", "IGMP.DestroySession",
                                              "IGMP.SessionInfo.Destroy", "IGMP.DestroySession",
                                              "IGMP.ProtocolInfo.Destroy", "IGMP.Destroy"}));
}
