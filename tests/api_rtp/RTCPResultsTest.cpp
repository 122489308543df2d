// The RTCP session information: made anew by each request or refresh of the
// session, fetching the reports (which accumulate) and the sent count once.
#include "flumen/api/RTCPInboundReceiverDetails.h"
#include "flumen/api/RTCPInboundResult.h"
#include "flumen/api/RTCPOutboundResult.h"
#include "flumen/api/RTCPSessionInfo.h"
#include "SessionFixture.h"

using namespace SessionTest;
using API::RTCPProtocol;
using API::RTCPSessionInfo;

namespace {

// A report record with the SSRC, the first `fields` elements and the given blocks.
Node Report(std::int64_t ssrc, std::size_t fields = 18, Node::Children blocks = {}) {
    // The elements sit in the order a record is read. Index 3 (2048) is the octets sent, index 6
    // (16) the last sender report microseconds and index 8 (0.5) the timestamp increment. Eight
    // strings and the block list follow, so the full record has 1 + 7 + 1 + 8 + 1 = 18 elements.
    Node::Children all = {Int64(ssrc), Int64(11), Int64(12), Int64(2048), Int64(14), Int64(15), Int64(16), Int64(17),
                          Double(0.5)};
    for (const char* text : {"cname", "name", "email", "phone", "loc", "tool", "note", "priv"}) all.push_back(String(text));
    all.push_back(List(std::move(blocks)));
    // Shrinking to the first `fields` elements gives a short record. With 9, only the SSRC, the
    // seven integers and the double are kept, so the strings and the block list are absent and
    // must read as their defaults.
    all.resize(fields);
    return List(std::move(all));
}

// A receiver block of eight elements. Index 3 (0.25) is read as the fraction lost and the last
// element (1.5) as the average transmission delay.
Node Block(std::int64_t ssrc) {
    return List({Int64(ssrc), Int64(2), Int64(3), Double(0.25), Int64(5), Int64(6), Int64(7), Double(1.5)});
}

}  // namespace

class RtcpResults : public SessionTest::SessionTest {
protected:
    // `port` is already set here because the base fixture's constructor runs before this member
    // initializer.
    RtcpResults() : session(port->ProtocolRtcpAdd()) {
        // One new report and a growing sent count per fetch.
        server.on("RTCP.GetInboundResults", [this](const Node&) { return List({Report(++reports)}); });
        // The sent count follows the reports counter, so a reports fetch followed by a count fetch
        // pairs them. For example, the first fetch pair gives SSRC 1 and count 101, and the third
        // gives SSRC 3 and count 103.
        server.on("RTCP.GetOutboundResult", [this](const Node&) { return List({Int64(100 + reports)}); });
        // Drops the requests recorded while the session was added, so each test sees only the
        // requests it causes itself.
        server.clearCalls();
    }

    // Reduces the held inbound results to their SSRCs in order, so that append-versus-replace
    // behaviour can be compared as a plain vector.
    std::vector<std::int64_t> Ssrcs(RTCPSessionInfo* info) {
        std::vector<std::int64_t> ssrcs;
        for (auto* report : info->InboundResultsGet()) ssrcs.push_back(report->SSRCGet());
        return ssrcs;
    }
    // Counts the session's information objects. Tests use it to show that a new information
    // replaces the old one rather than joining it.
    std::size_t InfoChildren() { return session->GetChildrenByType<RTCPSessionInfo>().size(); }

    RTCPProtocol* session;
    // Incremented once per reports fetch. It is both the SSRC of the next report and the base of
    // the next sent count.
    std::int64_t reports = 0;
};

TEST_F(RtcpResults, EachRequestMakesANewInformationThatFetchesReportsThenTheSentCount) {
    RTCPSessionInfo* first = session->SessionInfo();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"RTCP.GetInboundResults", "RTCP.GetOutboundResult"}));
    EXPECT_EQ(Ssrcs(first), std::vector<std::int64_t>{1});
    EXPECT_EQ(first->OutboundResultsGet()->NumberOfPacketsSentGet(), 101);
    EXPECT_EQ(&first->GetRTCPProtocol(), session);

    RTCPSessionInfo* second = session->SessionInfo();
    EXPECT_NE(second, first);
    EXPECT_EQ(InfoChildren(), 1u);
    EXPECT_EQ(session->GetMetaDataChildren(), std::vector<API::MetaData*>{second});
    EXPECT_EQ(Ssrcs(second), std::vector<std::int64_t>{2});
}

TEST_F(RtcpResults, ReportsAccumulateOverRefreshesOfTheInformation) {
    RTCPSessionInfo* info = session->SessionInfo();
    const std::int32_t before = info->OutboundResultsGet()->ObjectIdGet();
    info->Refresh();
    info->Refresh();
    EXPECT_EQ(Ssrcs(info), (std::vector<std::int64_t>{1, 2, 3}));
    // Reports are appended on refresh, but the outbound result is a new object each time, so its
    // id changes.
    EXPECT_NE(info->OutboundResultsGet()->ObjectIdGet(), before);
    EXPECT_EQ(info->OutboundResultsGet()->NumberOfPacketsSentGet(), 103);
    // Three appended reports plus the single current outbound result.
    EXPECT_EQ(info->GetMetaDataChildren().size(), 4u);
}

// A refresh from above makes a new session information, which the same walk
// then refreshes as the session's child: it starts with two fetches.
TEST_F(RtcpResults, ARefreshFromAboveMakesAnInformationThatFetchesTwice) {
    struct Case {
        const char* name;
        std::function<void()> refresh;
    };
    const Case cases[] = {
        {"session refresh", [this] { session->Refresh(); }},
        {"session description", [this] { session->DescriptionGet(); }},
        {"port refresh", [this] { port->Refresh(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearCalls();
        const std::int64_t before = reports;
        c.refresh();
        std::vector<std::string> fetches = Requests(server);
        // Only the order of the two results fetches is checked here, so the capture-id lookups
        // mixed into these refreshes are removed first.
        std::erase(fetches, "RTCP.GetInboundCaptureId");
        EXPECT_EQ(fetches, (std::vector<std::string>{"RTCP.GetInboundResults", "RTCP.GetOutboundResult",
                                                     "RTCP.GetInboundResults", "RTCP.GetOutboundResult"}));
        ASSERT_EQ(InfoChildren(), 1u);
        // The new information fetched once when it was made and once more when the same refresh
        // reached it as the session's child, so it holds the next two SSRCs.
        EXPECT_EQ(Ssrcs(session->GetChildrenByType<RTCPSessionInfo>()[0]),
                  (std::vector<std::int64_t>{before + 1, before + 2}));
    }
    RTCPSessionInfo* info = session->GetChildrenByType<RTCPSessionInfo>()[0];
    info->Refresh();
    // A later refresh of that information adds a third report to the two it started with.
    EXPECT_EQ(Ssrcs(info).size(), 3u);
}

TEST_F(RtcpResults, AFailedFetchKeepsThePreviousInformation) {
    RTCPSessionInfo* info = session->SessionInfo();
    struct Case {
        const char* name;
        std::string command;
    };
    for (const Case& c : {Case{"reports", "RTCP.GetInboundResults"}, Case{"sent count", "RTCP.GetOutboundResult"}}) {
        SCOPED_TRACE(c.name);
        // Only the named command fails; the other still answers, so each case covers a failure at
        // a different step of the fetch.
        server.fail(c.command, {"DomainError"}, "later");
        EXPECT_THROW(session->SessionInfo(), API::DomainError);
        EXPECT_THROW(session->Refresh(), API::DomainError);
        // Neither a failed request nor a failed refresh replaces the information made before the
        // loop.
        EXPECT_EQ(session->GetMetaDataChildren(), std::vector<API::MetaData*>{info});
        // Restores working answers to both commands so the next case begins from a good server.
        server.on("RTCP.GetInboundResults", [this](const Node&) { return List({Report(++reports)}); });
        server.on("RTCP.GetOutboundResult", [this](const Node&) { return List({Int64(100 + reports)}); });
    }
    // In a refresh of the information itself, reports already appended stay.
    server.fail("RTCP.GetOutboundResult", {"DomainError"}, "later");
    API::RTCPOutboundResult* outbound = info->OutboundResultsGet();
    EXPECT_THROW(info->Refresh(), API::DomainError);
    // The reports fetch succeeded and appended SSRC 3 before the count failed, so the information
    // now holds two reports while its outbound result stays the old object.
    EXPECT_EQ(Ssrcs(info).size(), 2u);
    EXPECT_EQ(info->OutboundResultsGet(), outbound);
}

TEST_F(RtcpResults, RecordsAreReadFieldByFieldAndShortOnesKeepTheirDefaults) {
    server.on("RTCP.GetInboundResults", [](const Node&) {
        // Four records: a full one, one cut to 9 elements, one with two receiver blocks, and an
        // empty one.
        return List({Report(1), Report(2, 9), Report(3, 18, {Block(7), Block(8)}), List()});
    });
    // An empty reply to the count leaves the sent count at 0.
    server.reply("RTCP.GetOutboundResult", List());
    RTCPSessionInfo* info = session->SessionInfo();
    const auto reports = info->InboundResultsGet();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(info->OutboundResultsGet()->NumberOfPacketsSentGet(), 0);

    const API::RTCPInboundResult& full = *reports[0];
    EXPECT_EQ(full.RemoteOctetsSentGet(), 2048);
    EXPECT_DOUBLE_EQ(full.RemoteRtpTimeStampIncrementGet(), 0.5);
    EXPECT_EQ(full.RemoteCNameGet(), "cname");
    EXPECT_EQ(full.RemotePrivGet(), "priv");
    EXPECT_TRUE(full.ReceiverDetailsGet().empty());

    // The 9-element record still carries its numeric fields, while its strings fall back to empty.
    EXPECT_EQ(reports[1]->LastSenderReportTimevalUsecGet(), 16);
    EXPECT_EQ(reports[1]->RemoteCNameGet(), "");
    EXPECT_EQ(reports[1]->RemoteNoteGet(), "");

    const auto blocks = reports[2]->ReceiverDetailsGet();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->SSRCGet(), 7);
    EXPECT_EQ(blocks[1]->SSRCGet(), 8);
    EXPECT_DOUBLE_EQ(blocks[1]->RemoteFractionLossGet(), 0.25);
    EXPECT_DOUBLE_EQ(blocks[1]->RemoteAverageTransmissionDelayGet(), 1.5);
    EXPECT_EQ(blocks[1]->ParentGet(), reports[2]);

    // A record with no elements keeps SSRC 0.
    EXPECT_EQ(reports[3]->SSRCGet(), 0);

    server.clearCalls();
    const std::string description = reports[2]->DescriptionGet();
    // The description is built from the values already held, with no request to the server.
    EXPECT_TRUE(Requests(server).empty());
    for (const char* line : {"RemoteOctetsSent: 2.00 KiB", "RemoteRtpTimeStampIncrement: 0.5", "ReceiverDetails: {",
                             "RemoteFractionLoss: 0.25", "RemotePriv: priv"})
        EXPECT_NE(description.find(line), std::string::npos) << line << "\n" << description;
    // The text "17" appears nowhere, so the value at index 7 of the record is not shown in the
    // description.
    EXPECT_EQ(description.find("17"), std::string::npos) << description;
}

TEST_F(RtcpResults, ARecordOfTheWrongShapeFailsTheWholeFetch) {
    server.reply("RTCP.GetInboundResults", List({List({String("not a number")})}));
    // One element of the wrong kind throws std::bad_cast out of the request, and no information
    // object is kept.
    EXPECT_THROW(session->SessionInfo(), std::bad_cast);
    EXPECT_EQ(InfoChildren(), 0u);
}
