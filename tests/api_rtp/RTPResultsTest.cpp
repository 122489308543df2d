// The RTP session information: inbound results per source, replaced on every
// fetch; the outbound result, made once and refreshed; counter lookups.
#include "flumen/api/ErrorMessages.h"
#include "flumen/api/RTPInboundResult.h"
#include "flumen/api/RTPOutboundResult.h"
#include "flumen/api/RTPSessionInfo.h"
#include "SessionFixture.h"

using namespace SessionTest;
using API::RTPInboundResult;
using API::RTPProtocol;
using API::RTPSessionInfo;
using InId = Corvane::Communication::RTP::InboundResultId;
using OutId = Corvane::Communication::RTP::OutboundResultId;

namespace {

// A counter map with the ids and values given as they travel (lengths may differ).
Node Map(std::vector<std::int32_t> ids, std::vector<std::int64_t> values) {
    // The two lists are built independently, so tests can send ids and values of different
    // lengths.
    return List({Node(std::move(ids)), Node(std::move(values))});
}

}  // namespace

class RtpResults : public SessionTest::SessionTest {
protected:
    // Clears the requests of setup, so each test records only its own.
    RtpResults() : session(port->ProtocolRtpAdd()), info(session->SessionInfo()) { server.clearCalls(); }

    RTPProtocol* session;
    RTPSessionInfo* info;
};

TEST_F(RtpResults, CountersAreLookedUpByTheirFirstIdAndJitterReadsInSeconds) {
    server.reply("RTP.GetInboundResults",
                 List({Map({6, 1, 6, 12, 0, 99}, {40, 4294967297, 41, 1500000, 4294967295, 7})}));
    const auto sources = info->InboundResultGet();
    ASSERT_EQ(sources.size(), 1u);
    const RTPInboundResult& source = *sources[0];
    EXPECT_EQ(source.PacketsReceivedGet(), 40);
    EXPECT_EQ(source.MaxSequenceNumberGet(), 1);
    EXPECT_DOUBLE_EQ(source.InterArrivalJitterGet(), 0.0015);
    EXPECT_EQ(source.SSRCGet(), 4294967295);
    EXPECT_EQ(source.ParentGet(), info);

    try {
        // No id in the map matches this counter, so the read throws CounterUnavailable with the
        // counter's name.
        source.PriorRecievedGet();
        FAIL() << "no CounterUnavailable";
    } catch (const API::PrivateExceptions::CounterUnavailable& e) {
        EXPECT_EQ(e.GetAdditionalInfo(), "received_prior");
        EXPECT_EQ(API::GetErrorMessage(e.GetCode(), e.GetAdditionalInfo()), "The counter received_prior is unavailable");
    }
    const std::string description = info->DescriptionGet();
    // The description shows a missing counter as "(unavailable)" instead of throwing.
    EXPECT_NE(description.find("ReceivedPrior: (unavailable)"), std::string::npos) << description;
    EXPECT_NE(description.find("InterArrivalJitter: 0.0015"), std::string::npos) << description;
    EXPECT_EQ(description.find("PayloadBytes"), std::string::npos);
}

// The results held go before the request: a fetch that fails leaves none.
TEST_F(RtpResults, InboundResultsAreReplacedWholeByEachFetch) {
    // Two maps give two sources, each taking its SSRC from id 0.
    server.reply("RTP.GetInboundResults", List({Map({0}, {1}), Map({0}, {2})}));
    const auto first = info->InboundResultGet();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1]->SSRCGet(), 2);

    struct Failure {
        const char* name;
        std::function<void()> arm;
    };
    // Four kinds of failed fetch: a remote error, ids and values of different lengths, a map
    // without a values list, and something that is not a map.
    const Failure failures[] = {
        {"remote error", [this] { server.fail("RTP.GetInboundResults", {"DomainError"}, "gone"); }},
        {"arrays of different lengths", [this] { server.reply("RTP.GetInboundResults", List({Map({0, 6}, {3})})); }},
        {"map without values", [this] { server.reply("RTP.GetInboundResults", List({List({Node(Node::Int32List{0})})})); }},
        {"map of the wrong kind", [this] { server.reply("RTP.GetInboundResults", List({String("x")})); }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Both a direct read and a refresh are run against each failure.
        for (const auto& fetch : std::vector<std::function<void()>>{[this] { info->InboundResultGet(); },
                                                                    [this] { info->Refresh(); }}) {
            server.reply("RTP.GetInboundResults", List({Map({0}, {1}), Map({0}, {2})}));
            ASSERT_EQ(info->InboundResultGet().size(), 2u);
            failure.arm();
            EXPECT_ANY_THROW(fetch());
            EXPECT_TRUE(info->GetChildrenByType<RTPInboundResult>().empty());
        }
    }

    server.reply("RTP.GetInboundResults", List());
    // An empty reply leaves no sources and no children, because no outbound result has been made
    // yet either.
    EXPECT_TRUE(info->InboundResultGet().empty());
    EXPECT_TRUE(info->GetMetaDataChildren().empty());
}

TEST_F(RtpResults, TheOutboundResultIsMadeOnceAndRefreshedAfterTheInboundResults) {
    // Here id 120 is read as packets sent and 130 as octets sent; 140 is packets lost and is
    // missing.
    server.reply("RTP.GetOutboundResult", Map({120, 130}, {10, 1720}));
    API::RTPOutboundResult* outbound = info->OutboundResultGet();
    EXPECT_EQ(info->OutboundResultGet(), outbound);
    EXPECT_EQ(outbound->NumberOfPacketsSentGet(), 10);
    EXPECT_EQ(outbound->NumberOfOctetsSentGet(), 1720);
    EXPECT_THROW(outbound->NumberOfPacketsLostGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(Requests(server), std::vector<std::string>{"RTP.GetOutboundResult"});

    server.clearCalls();
    server.reply("RTP.GetOutboundResult", Map({120, 140}, {20, 1}));
    // A session refresh fetches inbound results, then the outbound result, and updates the same
    // outbound object in place.
    session->Refresh();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"RTP.GetInboundResults", "RTP.GetOutboundResult"}));
    EXPECT_EQ(outbound->NumberOfPacketsSentGet(), 20);
    EXPECT_EQ(outbound->NumberOfPacketsLostGet(), 1);

    // One id with two values makes the refresh throw, and the earlier counter values are kept.
    server.reply("RTP.GetOutboundResult", Map({120}, {30, 31}));
    EXPECT_ANY_THROW(outbound->Refresh());
    EXPECT_EQ(outbound->NumberOfPacketsSentGet(), 20);
}

TEST_F(RtpResults, AFailedFirstOutboundFetchKeepsNoResult) {
    server.fail("RTP.GetOutboundResult", {"DomainError"}, "not yet");
    EXPECT_THROW(info->OutboundResultGet(), API::DomainError);
    // The failed first fetch keeps no outbound child, so the next call fetches again.
    EXPECT_TRUE(info->GetMetaDataChildren().empty());
    server.reply("RTP.GetOutboundResult", Map({140}, {3}));
    EXPECT_EQ(info->OutboundResultGet()->NumberOfPacketsLostGet(), 3);
}

TEST_F(RtpResults, OutboundCountersMissingReadUnavailableWithTheirNames) {
    server.reply("RTP.GetOutboundResult", Map({}, {}));
    try {
        info->OutboundResultGet()->NumberOfPacketsLostGet();
        FAIL() << "no CounterUnavailable";
    } catch (const API::PrivateExceptions::CounterUnavailable& e) {
        // The outbound counter is named "NumberOfPacketsLost", while the inbound one above uses
        // "received_prior".
        EXPECT_EQ(e.GetAdditionalInfo(), "NumberOfPacketsLost");
    }
}
