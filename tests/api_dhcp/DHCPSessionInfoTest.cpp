// The session information of the DHCP clients: made with its first snapshot,
// nothing kept when its creation or snapshot fails, snapshots replaced whole
// by a refresh (a malformed one keeps the last), exact keys, the lease
// details asked at each call, and the descriptions.
#include "flumen/api/DHCPv4SessionInfo.h"
#include "flumen/api/DHCPv6SessionInfo.h"
#include "flumen/api/ExceptionTree.h"
#include "DhcpFixture.h"

using namespace DhcpTest;

namespace {

// Fixture whose StartInfo scripts the DHCPv4 lease-detail replies, connects both ports and fetches
// both DHCP protocol objects; tests script the session stats with SetStats, before StartInfo or
// before the session info is first fetched.
class DhcpSessionInfos : public DhcpFixture {
protected:
    // Registers the replies before StartServingAll, because Start connects with the commands
    // registered so far; the closing clearCalls leaves only the session-info requests for the
    // tests to count.
    void StartInfo() {
        server.reply("DHCPv4.SessionInfo.GetSiAddr", Pack(std::string("10.0.0.5")));
        // An empty relay address; the description test replaces this reply with a failure after
        // StartInfo.
        server.reply("DHCPv4.SessionInfo.GetGiAddr", Pack(std::string("")));
        server.reply("DHCPv4.SessionInfo.GetDHCPServerAddr", Pack(std::string("10.0.0.1")));
        server.reply("DHCPv4.SessionInfo.GetLeaseTime", Pack(std::int64_t{3600000000000}));
        // Packed as a 32-bit -2 so the test can check that the sign survives the getter.
        server.reply("DHCPv4.SessionInfo.GetTransactionID", Pack(std::int32_t{-2}));
        // Packed with 54 before 51; the comparison in the test does not depend on order because
        // std::map sorts its keys.
        server.reply("DHCPv4.SessionInfo.GetDHCPOptions",
                     Pack(std::map<std::int64_t, std::string>{{54, "10.0.0.1"}, {51, "3600"}}));
        StartServingAll();
        dhcp4 = ipv4->ProtocolDhcpGet();
        dhcp6 = ipv6->ProtocolDhcpGet();
        server.clearCalls();
    }

    API::DHCPv4Protocol* dhcp4 = nullptr;
    API::DHCPv6Protocol* dhcp6 = nullptr;
};

// Extra matches no getter, and the DHCPv4 description in the description test leaves it out, so
// descriptions list a fixed set of counters rather than every reported key.
const std::map<std::string, std::int64_t> kDhcpV4Counters = {
    {"Rx", 2},
    {"Tx", 3},
    {"Discover.Timestamp.Last", 11},
    {"Offer.Timestamp.Last", 12},
    {"Request.Timestamp.Last", 13},
    {"Ack.Timestamp.Last", 14},
    {"Extra", 99},
};

}  // namespace

TEST_F(DhcpSessionInfos, MadeOnceWithItsFirstSnapshot) {
    SetStats("DHCPv4", {123, kDhcpV4Counters});
    StartInfo();
    // The first fetch sends two requests: CreateSessionInfo with the protocol id 88 from the
    // fixture's DHCPv4.Create reply, then GetCurrentStats with the new session id 501.
    API::DHCPv4SessionInfo* info = dhcp4->DHCPv4SessionInfoGet();
    // A second fetch returns the same object and sends nothing, which keeps the request count at
    // two.
    EXPECT_EQ(dhcp4->DHCPv4SessionInfoGet(), info);
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"DHCPv4.SessionInfo.CreateSessionInfo",
                                                          "DHCPv4.SessionInfo.GetCurrentStats"}));
    EXPECT_EQ(FirstId(server.argumentsOf("DHCPv4.SessionInfo.CreateSessionInfo")[0]), 88);
    EXPECT_EQ(FirstId(server.argumentsOf("DHCPv4.SessionInfo.GetCurrentStats")[0]), 501);
    EXPECT_EQ(info->getRemoteId(), RemoteId(501));
    EXPECT_EQ(info->RefreshTimestampGet(), 123);
    EXPECT_EQ(info->RxGet(), 2);
    EXPECT_EQ(info->TxGet(), 3);
    EXPECT_EQ(info->DiscoverTimestampLastGet(), 11);
    EXPECT_EQ(info->OfferTimestampLastGet(), 12);
    EXPECT_EQ(info->RequestTimestampLastGet(), 13);
    EXPECT_EQ(info->AckTimestampLastGet(), 14);
    // The counter getters send no requests; they read the snapshot taken at creation.
    EXPECT_EQ(server.callNames().size(), 2u);  // the getters read the snapshot

    // The lease details are asked each time.
    EXPECT_EQ(info->SiAddrGet(), "10.0.0.5");
    EXPECT_EQ(info->DHCPServerAddrGet(), "10.0.0.1");
    EXPECT_EQ(info->LeaseTimeGet(), 3600000000000);
    EXPECT_EQ(info->TransactionIDGet(), -2);  // widened with its sign
    EXPECT_EQ(info->DHCPOptionGet(), (std::map<std::int64_t, std::string>{{51, "3600"}, {54, "10.0.0.1"}}));
    EXPECT_EQ(info->DHCPOptionGet().size(), 2u);
    // Two DHCPOptionGet calls produce two requests, so each call asks the server again.
    EXPECT_EQ(server.argumentsOf("DHCPv4.SessionInfo.GetDHCPOptions").size(), 2u);
}

// A failure carrying the chain DomainError, ConfigError, InvalidConfig surfaces as InvalidConfig.
// The metadata child count stays the same, so no half-built info is attached, and the next fetch
// starts over.
TEST_F(DhcpSessionInfos, AFailedCreationOrSnapshotKeepsNothing) {
    server.fail("DHCPv4.SessionInfo.CreateSessionInfo", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    server.fail("DHCPv6.SessionInfo.GetCurrentStats", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    StartInfo();
    // Counted before the failing fetches so that anything left behind would show up as an extra
    // child.
    const std::size_t children4 = dhcp4->GetMetaDataChildren().size();
    const std::size_t children6 = dhcp6->GetMetaDataChildren().size();
    EXPECT_THROW(dhcp4->DHCPv4SessionInfoGet(), API::PrivateExceptions::InvalidConfig);
    EXPECT_THROW(dhcp6->DHCPv6SessionInfoGet(), API::PrivateExceptions::InvalidConfig);
    EXPECT_EQ(dhcp4->GetMetaDataChildren().size(), children4);
    EXPECT_EQ(dhcp6->GetMetaDataChildren().size(), children6);

    // With creation now answered, the DHCPv4 fetch creates again. DHCPv6 also creates a second
    // time, because its first creation succeeded but the stats request failed, and nothing from
    // that attempt was kept.
    server.reply("DHCPv4.SessionInfo.CreateSessionInfo", Pack(RemoteId(502)));
    SetStats("DHCPv6", {5, {{"Tx", 1}}});
    EXPECT_EQ(dhcp4->DHCPv4SessionInfoGet()->getRemoteId(), RemoteId(502));
    EXPECT_EQ(dhcp6->DHCPv6SessionInfoGet()->TxGet(), 1);
    EXPECT_EQ(server.argumentsOf("DHCPv4.SessionInfo.CreateSessionInfo").size(), 2u);
    EXPECT_EQ(server.argumentsOf("DHCPv6.SessionInfo.CreateSessionInfo").size(), 2u);
}

TEST_F(DhcpSessionInfos, ARefreshReplacesTheSnapshotWhole) {
    SetStats("DHCPv6", {1, {{"Rx", 1}, {"Tx", 1}, {"Reply.Timestamp.Last", 40}}});
    StartInfo();
    API::DHCPv6SessionInfo* info = dhcp6->DHCPv6SessionInfoGet();
    EXPECT_EQ(info->ReplyTimestampLastGet(), 40);

    // Read again only on refresh; a key gone from the report is gone; keys are exact.
    SetStats("DHCPv6", {2, {{"Rx", 5}, {"tx", 6}}});
    // The new stats are not read yet; getters keep returning the old snapshot until a refresh.
    EXPECT_EQ(info->RxGet(), 1);
    // Refreshing the protocol also refreshes the session info it made.
    dhcp6->Refresh();
    EXPECT_EQ(info->RxGet(), 5);
    EXPECT_EQ(info->RefreshTimestampGet(), 2);
    // The key that the new report dropped now throws CounterUnavailable, and the message names
    // that key.
    try {
        info->ReplyTimestampLastGet();
        ADD_FAILURE();
    } catch (const API::PrivateExceptions::CounterUnavailable& e) {
        EXPECT_EQ(std::string(e.what()), "The counter Reply.Timestamp.Last is unavailable");
    }
    // The new report has tx, not Tx, and keys are matched case-sensitively, so Tx is unavailable.
    EXPECT_THROW(info->TxGet(), API::PrivateExceptions::CounterUnavailable);

    // A malformed report (keys and values of different counts) keeps the last.
    server.reply("DHCPv6.SessionInfo.GetCurrentStats",
                 Pack(std::pair{std::int64_t{3}, std::pair{std::vector<std::string>{"Rx", "Tx"},
                                                           std::vector<std::int64_t>{9}}}));
    // Two keys against one value is rejected with runtime_error, and the previous snapshot (Rx 5,
    // timestamp 2) stays in place.
    EXPECT_THROW(info->Refresh(), std::runtime_error);
    EXPECT_EQ(info->RxGet(), 5);
    EXPECT_EQ(info->RefreshTimestampGet(), 2);
}

// Lines are sorted by label, which puts DHCPServer between Ack and Discover. A missing counter
// prints (unavailable), and a failing lease detail prints its error message in parentheses.
// LeaseTime 3600000000000 prints as 3600.00s, i.e. divided by 10^9 with two decimals. The DHCPv6
// description has no lease lines.
TEST_F(DhcpSessionInfos, DescriptionsInNameOrder) {
    std::map<std::string, std::int64_t> counters = kDhcpV4Counters;
    counters.erase("Offer.Timestamp.Last");
    SetStats("DHCPv4", {123, counters});
    SetStats("DHCPv6", {7, {{"Rx", 1}, {"Tx", 2}, {"Solicit.Timestamp.Last", 3}, {"Advertise.Timestamp.Last", 4},
                            {"Request.Timestamp.Last", 5}, {"Reply.Timestamp.Last", 6}}});
    StartInfo();
    // Scripted after start; this works because lease details are requested each time the
    // description is built.
    server.fail("DHCPv4.SessionInfo.GetGiAddr", {"DomainError", "ConfigError", "InvalidConfig"}, "no relay");
    API::DHCPv4SessionInfo* info4 = dhcp4->DHCPv4SessionInfoGet();
    EXPECT_EQ(info4->DescriptionGet(),
              "DHCPv4SessionInfo: {\n"
              "  Ack.Timestamp.Last: 14\n"
              "  DHCPServer: 10.0.0.1\n"
              "  Discover.Timestamp.Last: 11\n"
              "  GiAddr: (Error: Invalid config: no relay)\n"
              "  LeaseTime: 3600.00s\n"
              "  Offer.Timestamp.Last: (unavailable)\n"
              "  Refresh timestamp: 123\n"
              "  Request.Timestamp.Last: 13\n"
              "  Rx: 2\n"
              "  SiAddr: 10.0.0.5\n"
              "  TransactionID: -2\n"
              "  Tx: 3\n"
              "}\n");
    EXPECT_EQ(dhcp6->DHCPv6SessionInfoGet()->DescriptionGet(),
              "DHCPv6SessionInfo: {\n"
              "  Advertise.Timestamp.Last: 4\n"
              "  Refresh timestamp: 7\n"
              "  Reply.Timestamp.Last: 6\n"
              "  Request.Timestamp.Last: 5\n"
              "  Rx: 1\n"
              "  Solicit.Timestamp.Last: 3\n"
              "  Tx: 2\n"
              "}\n");
}
