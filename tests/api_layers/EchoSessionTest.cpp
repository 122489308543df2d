// The echo (ping) sessions of the IPv4 and IPv6 layers and their counters:
// what creation, the setters and the end of a session send, the identifier
// sequences, and the counters' snapshots, single, older and batched.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flumen/api/EchoIdentifier.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/ICMPEchoSession.h"
#include "flumen/api/ICMPEchoSessionInfo.h"
#include "flumen/api/ICMPProtocol.h"
#include "flumen/api/ICMPv6EchoSession.h"
#include "flumen/api/ICMPv6EchoSessionInfo.h"
#include "flumen/api/ICMPv6Protocol.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/communication/ICMPCommands.h"
#include "LayerFixture.h"

using namespace LayerTest;
using API::Detail::EchoFamily;

namespace {

namespace EchoCC = Corvane::Communication;

// Every echo command answered; sessions get ids 500 upwards, snapshots carry
// their session's id as time stamp and (1, 2, 3, 4).
// Without `snapshots` the server lacks the snapshot commands, as older ones do.
class EchoSessionsOn : public LayerFixture {
protected:
    // The layer protocols get ids 77 and 78. Each family's CreateSession handler captures this, so
    // session ids come from nextSession, one counter shared by both families. GetStats answers in
    // every fixture, while the snapshot commands are registered only when snapshots is true.
    explicit EchoSessionsOn(bool snapshots) {
        server.reply("IPv4.AddIPv4Protocol", Pack(RemoteId(77)));
        server.reply("IPv6.AddIPv6Protocol", Pack(RemoteId(78)));
        for (const char* family : {"ICMPv4", "ICMPv6"}) {
            server.on(std::string(family) + ".CreateSession",
                      [this](const RecursiveAttribute&) { return Pack(RemoteId(nextSession++)); });
            for (const char* command : {"DestroySession", "SetDestinationIP", "SetDataSize", "SetTTL",
                                        "SetTypeOfService", "SetHopLimit", "SetTrafficClass",
                                        "SetEchoLoopInterval", "SetEchoLoopCount", "SendEchoRequest", "ClearStats",
                                        "StartEchoLoop", "StopEchoLoop"})
                server.reply(std::string(family) + "." + command, Pack());
            // This is the older counters command. Its {9, 10, 11, 12} read back as Rx requests, Rx
            // replies, Tx requests and Tx replies, the same order the snapshot counts follow.
            server.reply(std::string(family) + ".GetStats", Pack(EchoCC::Detail::EchoSnapshot{9, 10, 11, 12}));
            if (!snapshots) continue;
            // A single snapshot carries its session's id as its time and the counts 1 to 4.
            server.on(std::string(family) + ".SessionInfo.GetCumulativeSnapshot", [](const RecursiveAttribute& a) {
                return Pack(EchoCC::Detail::EchoResult{FirstId(a), {1, 2, 3, 4}});
            });
            // The batch handler unpacks the session ids from the request and answers in the same
            // order with the counts 5 to 8. batchOffset and dropOneRecord are read at call time,
            // so a test can change them after construction.
            server.on(std::string(family) + ".SessionInfo.GetCumulativeSnapshot/Batch",
                      [this](const RecursiveAttribute& a) {
                          std::vector<EchoCC::Detail::EchoResult> results;
                          std::vector<RemoteId> ids;
                          Corvane::RPC::Detail::UnpackStructImpl(a, ids);
                          for (const RemoteId& id : ids)
                              results.push_back(EchoCC::Detail::EchoResult{id.asInt64() + batchOffset, {5, 6, 7, 8}});
                          // Dropping the last record leaves one record fewer than the ids asked
                          // for.
                          if (dropOneRecord) results.pop_back();
                          return Pack(results);
                      });
        }
    }

    // Builds a port with an IPv4 layer 3 and keeps its ICMP protocol. Clearing calls afterwards
    // leaves the tests only their own requests.
    void Open() {
        MakePort();
        ipv4 = port->Layer3IPv4Set()->ProtocolIcmpGet();
        server.clearCalls();
    }
    // A second port, of the IPv6 family (a port has one layer 3).
    API::ICMPv6Protocol& OpenIPv6() {
        // A port has one layer 3, so IPv6 needs a second port, with Ethernet II set at layer 2
        // before the IPv6 layer.
        port6 = port->ServerGet()->InterfaceGetByName("trunk-1-3")->PortCreate();
        port6->Layer2EthIISet();
        API::ICMPv6Protocol& protocol = *port6->Layer3IPv6Set()->ProtocolIcmpGet();
        server.clearCalls();
        return protocol;
    }

    // Shared by both families, so sessions get 500, 501 and so on in creation order across IPv4
    // and IPv6.
    std::int64_t nextSession = 500;
    // Added to each id in a batch answer, so records of a later refresh differ from earlier ones.
    std::int64_t batchOffset = 0;
    bool dropOneRecord = false;
    API::ICMPProtocol* ipv4 = nullptr;
    API::FlumenPort* port6 = nullptr;
};

class EchoSessions : public EchoSessionsOn {
protected:
    EchoSessions() : EchoSessionsOn(true) {}
};

class OlderEchoServer : public EchoSessionsOn {
protected:
    OlderEchoServer() : EchoSessionsOn(false) {}
};

}  // namespace

TEST_F(EchoSessions, IdentifiersFollowOneSequencePerFamilyAndWrap) {
    Open();
    // The IPv4 sequence starts at 65535 and the IPv6 one at 10; each family keeps its own.
    API::Detail::EchoIdentifierStartSet(EchoFamily::IPv4, 65535);
    API::Detail::EchoIdentifierStartSet(EchoFamily::IPv6, 10);
    EXPECT_EQ(ipv4->SessionAdd()->IdentifierGet(), 65535);
    // A given identifier travels as it is and leaves the sequence alone.
    for (int given : {70000, -1}) {
        server.clearCalls();
        // 70000 and -1 go out unchanged as the create request's 32-bit identifier.
        EXPECT_EQ(ipv4->SessionAdd(given)->IdentifierGet(), given);
        EXPECT_EQ(server.argumentsOf("ICMPv4.CreateSession").at(0).child(1).get_by_index<std::int32_t>(0), given);
    }
    // After 65535 the sequence wraps to 0; the given identifiers did not advance it.
    EXPECT_EQ(ipv4->SessionAdd()->IdentifierGet(), 0);
    EXPECT_EQ(API::Detail::NextEchoIdentifier(EchoFamily::IPv6), 10);
    // A creation that fails still used its identifier.
    server.fail("ICMPv4.CreateSession", {"ConfigError"}, "no");
    EXPECT_THROW(ipv4->SessionAdd(), API::ConfigError);
    EXPECT_EQ(API::Detail::NextEchoIdentifier(EchoFamily::IPv4), 2);
    EXPECT_EQ(ipv4->SessionGet().size(), 4u);
}

TEST_F(EchoSessions, ANewSessionSendsItsDefaultsAfterItsCreation) {
    Open();
    API::ICMPEchoSession& session = *ipv4->SessionAdd(7);
    // The create carries the identifier, then the defaults follow in this order: data size 56,
    // loop count, loop interval and TTL 255.
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"ICMPv4.CreateSession", {"7"}},
                                              {"ICMPv4.SetDataSize", {"56"}},
                                              {"ICMPv4.SetEchoLoopCount", {"?"}},
                                              {"ICMPv4.SetEchoLoopInterval", {"?"}},
                                              {"ICMPv4.SetTTL", {"255"}}}));
    // The create names the port as its parent through its first id.
    EXPECT_EQ(FirstId(server.argumentsOf("ICMPv4.CreateSession").at(0)), port->getRemoteId().asInt64());
    EXPECT_EQ(server.argumentsOf("ICMPv4.SetEchoLoopCount").at(0).child(1).get_by_index<std::int64_t>(0),
              INT64_MAX);
    EXPECT_EQ(session.getRemoteId(), RemoteId(500));
    EXPECT_EQ(session.TypeOfServiceGet(), 0);
    EXPECT_EQ(session.RemoteAddressGet(), "");
    // A default the server refuses ends the session again.
    server.fail("ICMPv4.SetTTL", {"ConfigError"}, "no");
    server.clearCalls();
    EXPECT_THROW(ipv4->SessionAdd(8), API::ConfigError);
    // Sent without waiting for its reply.
    EXPECT_TRUE(WaitUntil([this] { return Requests(server).back() == "ICMPv4.DestroySession"; }));
    EXPECT_EQ(ipv4->SessionGet().size(), 1u);
}

TEST_F(EchoSessions, SettersSendThenKeepAndKeepNothingRefused) {
    Open();
    API::ICMPEchoSession& v4 = *ipv4->SessionAdd(1);
    API::ICMPv6EchoSession& v6 = *OpenIPv6().SessionAdd(2);
    struct EchoSetter {
        std::string command;
        std::function<void()> set;
        std::function<std::int64_t()> get;
        std::int64_t expected;
    };
    const std::vector<EchoSetter> cases = {
        {"ICMPv4.SetDataSize", [&] { v4.DataSizeSet(100); }, [&] { return v4.DataSizeGet(); }, 100},
        {"ICMPv4.SetTTL", [&] { v4.TtlSet(3); }, [&] { return v4.TtlGet(); }, 3},
        {"ICMPv4.SetTypeOfService", [&] { v4.TypeOfServiceSet(4); }, [&] { return v4.TypeOfServiceGet(); }, 4},
        {"ICMPv4.SetEchoLoopInterval", [&] { v4.EchoLoopIntervalSet(5); }, [&] { return v4.EchoLoopIntervalGet(); }, 5},
        {"ICMPv4.SetEchoLoopCount", [&] { v4.EchoLoopCountSet(6); }, [&] { return v4.EchoLoopCountGet(); }, 6},
        {"ICMPv6.SetDataSize", [&] { v6.DataSizeSet(100); }, [&] { return v6.DataSizeGet(); }, 100},
        {"ICMPv6.SetHopLimit", [&] { v6.HopLimitSet(3); }, [&] { return v6.HopLimitGet(); }, 3},
        {"ICMPv6.SetTrafficClass", [&] { v6.TrafficClassSet(4); }, [&] { return v6.TrafficClassGet(); }, 4},
        {"ICMPv6.SetEchoLoopInterval", [&] { v6.EchoLoopIntervalSet(5); }, [&] { return v6.EchoLoopIntervalGet(); }, 5},
        {"ICMPv6.SetEchoLoopCount", [&] { v6.EchoLoopCountSet(6); }, [&] { return v6.EchoLoopCountGet(); }, 6},
    };
    for (const EchoSetter& c : cases) {
        // Each setter is first refused, to check that the old value stays. It is then accepted, to
        // check that exactly one request goes out and the value is stored.
        const std::int64_t before = c.get();
        server.fail(c.command, {"ConfigError"}, "refused");
        EXPECT_THROW(c.set(), API::ConfigError) << c.command;
        EXPECT_EQ(c.get(), before) << c.command << ": a refused value is not kept";
        server.reply(c.command, Pack());
        server.clearCalls();
        c.set();
        EXPECT_EQ(Requests(server), std::vector<std::string>{c.command});
        EXPECT_EQ(c.get(), c.expected) << c.command;
    }
}

TEST_F(EchoSessions, AddressesAreCheckedBeforeAnythingIsSentAndKeptAsGiven) {
    Open();
    API::ICMPEchoSession& v4 = *ipv4->SessionAdd(1);
    API::ICMPv6EchoSession& v6 = *OpenIPv6().SessionAdd(2);
    // Addresses are kept as typed; leading zeros and upper-case hex are not rewritten.
    v4.RemoteAddressSet("010.0.0.1");
    v6.RemoteAddressSet("2001:DB8::1");
    EXPECT_EQ(v4.RemoteAddressGet(), "010.0.0.1");
    EXPECT_EQ(v6.RemoteAddressGet(), "2001:DB8::1");
    server.clearCalls();
    // Each bad text raises BadIPAddress carrying that text; an IPv6 text is refused by the IPv4
    // session.
    for (const std::string text : {"1.2.3", "", "2001:db8::1"}) {
        try {
            v4.RemoteAddressSet(text);
            ADD_FAILURE() << text;
        } catch (const API::PrivateExceptions::BadIPAddress& e) {
            EXPECT_EQ(e.getInfo(), text);
        }
    }
    EXPECT_ANY_THROW(v6.RemoteAddressSet("10.0.0.1"));
    EXPECT_ANY_THROW(v6.RemoteAddressSet(""));
    // The checks run before any send, so no request left the client and the last good address is
    // kept.
    EXPECT_EQ(Requests(server), std::vector<std::string>{});
    EXPECT_EQ(v4.RemoteAddressGet(), "010.0.0.1");
}

TEST_F(EchoSessions, AProtocolEndsItsSessionsLastFirstEachAfterItsCounters) {
    Open();
    // The IPv4 sessions get 500 to 502 and the IPv6 ones 503 and 504; only session 501 has fetched
    // its counters.
    ipv4->SessionAdd(1);
    ipv4->SessionAdd(2)->SessionInfoGet();
    ipv4->SessionAdd(3);
    API::ICMPv6Protocol& v6 = OpenIPv6();
    v6.SessionAdd(4);
    API::ICMPv6EchoSession& other = *v6.SessionAdd(5);
    ipv4->SessionDestroy(*reinterpret_cast<API::ICMPEchoSession*>(&other));  // not one of its own: nothing
    server.clearCalls();
    API::FlumenServer& connection = *port->ServerGet();
    // Destroying each port ends its protocol's sessions newest first: 502, 501, 500, then 504,
    // 503.
    connection.PortDestroy(*port);
    connection.PortDestroy(*port6);
    // IPv4 destroys go out without waiting; the server sees them in order all the same.
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("ICMPv4.DestroySession").size() == 3; }));
    std::vector<std::int64_t> v4Order;
    for (const auto& a : server.argumentsOf("ICMPv4.DestroySession")) v4Order.push_back(FirstId(a));
    EXPECT_EQ(v4Order, (std::vector<std::int64_t>{502, 501, 500}));
    std::vector<std::int64_t> v6Order;
    for (const auto& a : server.argumentsOf("ICMPv6.DestroySession")) v6Order.push_back(FirstId(a));
    EXPECT_EQ(v6Order, (std::vector<std::int64_t>{504, 503}));
}

TEST_F(EchoSessions, CountersTakeTheirFirstSnapshotAndUseTheOlderCommandWhereItIsMissing) {
    Open();
    API::ICMPEchoSession& session = *ipv4->SessionAdd(1);
    server.clearCalls();
    // The counter object is made on the first call, with one snapshot; later calls return the same
    // object without a request.
    API::ICMPEchoSessionInfo& info = *session.SessionInfoGet();
    EXPECT_EQ(&info, session.SessionInfoGet());
    EXPECT_EQ(Requests(server), std::vector<std::string>{"ICMPv4.SessionInfo.GetCumulativeSnapshot"});
    // The snapshot's counts, with session id 500 as the refresh time.
    EXPECT_EQ((std::vector<std::int64_t>{info.RxEchoRequestsGet(), info.RxEchoRepliesGet(), info.TxEchoRequestsGet(),
                                         info.TxEchoRepliesGet(), info.RefreshTimestampGet()}),
              (std::vector<std::int64_t>{1, 2, 3, 4, 500}));
    const std::string description = info.DescriptionGet();
    EXPECT_NE(description.find("IGMPMemberSessionInfo"), std::string::npos) << description;
    for (const char* name : {"TxEchoRequests", "TxEchoReplies", "RxEchoRequests", "RxEchoReplies"})
        EXPECT_NE(description.find(name), std::string::npos) << name;
}

TEST_F(OlderEchoServer, CountersAreReadThroughGetStatsOnePerObject) {
    Open();
    API::ICMPv6Protocol& protocol = OpenIPv6();
    API::ICMPv6EchoSessionInfo& first = *protocol.SessionAdd(1)->SessionInfoGet();
    API::ICMPv6EchoSessionInfo& second = *protocol.SessionAdd(2)->SessionInfoGet();
    // GetStats returns {9, 10, 11, 12}, so Tx requests read 11. It carries no time, so the refresh
    // time stays 0.
    EXPECT_EQ(first.TxEchoRequestsGet(), 11);
    EXPECT_EQ(first.RefreshTimestampGet(), 0);
    // The warning is logged once per counter object, twice here.
    EXPECT_EQ(log.startingWith("Using a pre 2.3.x call command to update the ICMPv6 session statistics.  Please "
                               "update your server.").size(), 2u);
    server.clearCalls();
    // Refresh falls back as well, sending one GetStats per object instead of a batch.
    root->ResultsRefresh({&first, &second});
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"ICMPv6.GetStats", "ICMPv6.GetStats"}));
    EXPECT_EQ(second.RxEchoRepliesGet(), 10);
}

TEST_F(EchoSessions, ABatchedRefreshLandsRecordIInObjectIAndAWrongCountChangesNothing) {
    Open();
    std::vector<API::AbstractRefreshableResult*> results;
    std::vector<API::ICMPEchoSessionInfo*> infos;
    // Sessions 500, 501 and 502, with identifiers 0 to 2.
    for (int i = 0; i < 3; ++i) {
        infos.push_back(ipv4->SessionAdd(i)->SessionInfoGet());
        results.push_back(infos.back());
    }
    server.clearCalls();
    // One batch request answers all three. Record i carries id 500 + i and the counts 5 to 8, so
    // Tx requests read 7.
    root->ResultsRefresh(results);
    EXPECT_EQ(Requests(server), std::vector<std::string>{"ICMPv4.SessionInfo.GetCumulativeSnapshot/Batch"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(infos[i]->RefreshTimestampGet(), 500 + i);
        EXPECT_EQ(infos[i]->TxEchoRequestsGet(), 7);
    }
    // Records would now carry 1500 + i, but one is dropped. The count mismatch raises
    // TechnicalError, and every object keeps 500 + i.
    batchOffset = 1000;
    dropOneRecord = true;
    EXPECT_THROW(root->ResultsRefresh(results), API::TechnicalError);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(infos[i]->RefreshTimestampGet(), 500 + i);
}
