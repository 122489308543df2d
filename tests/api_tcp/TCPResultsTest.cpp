// The TCP view of an HTTP session: what its creation sends, its caches and
// states, the counter getters and description texts shared by the snapshot
// and the samples, single and batched refreshes, and the history's merges.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flumen/api/DataRate.h"
#include "flumen/api/Duration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/ResultsRefresh.h"
#include "ExtremeCounters.h"
#include "TcpFixture.h"

using namespace TcpTest;

namespace {

std::string DurationText(std::int64_t nanoseconds) {
    // Formats a Duration built from the given count the way the library's metadata does, so
    // expected description texts match the real output exactly.
    return API::MetaData::ToStringImpl(API::Duration(nanoseconds), API::MetaData::Identity<API::Duration>{});
}

// The text of one attribute line of a description.
bool Shows(const std::string& description, const std::string& name, const std::string& text) {
    // The match must run to the end of the line, so a text such as "5900" does not also match a
    // longer value such as "59000".
    return description.find(name + ": " + text + "\n") != std::string::npos;
}

// Returns the message of a CounterUnavailable thrown by the read, or "no error" if the read
// succeeds. Any other exception passes through.
std::string MissingName(const std::function<void()>& read) {
    try {
        read();
    } catch (const API::PrivateExceptions::CounterUnavailable& error) {
        return error.what();
    }
    return "no error";
}

using TcpResults = TcpServerTest;

TEST_F(TcpResults, TheViewIsMadeOnceWithItsSnapshotAndItsHistoryOnDemand) {
    API::HTTPSessionInfo& http = *NewClient().HttpSessionInfoGet();
    server.clearCalls();
    API::TCPSessionInfo& info = *http.TcpSessionInfoGet();
    // Getting the TCP view creates it on the server and immediately fetches its cumulative
    // snapshot; the history is not fetched yet.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.Create", "TCP.SessionInfo.GetCumulativeSnapshot"}));
    EXPECT_EQ(FirstId(server.argumentsOf("TCP.SessionInfo.Create").at(0)), 6000);
    EXPECT_EQ(FirstId(server.argumentsOf("TCP.SessionInfo.GetCumulativeSnapshot").at(0)), 8000);
    server.clearCalls();
    // The second get returns the same view and snapshot with no requests. The 77 comes from the
    // fixture's scripted snapshot answer, not from this test.
    EXPECT_EQ(http.TcpSessionInfoGet(), &info);
    EXPECT_EQ(info.ResultGet(), info.ResultGet());
    EXPECT_EQ(info.ResultGet()->RefreshTimestampGet(), 77);
    EXPECT_TRUE(Sent().empty());
    API::TCPResultHistory* history = info.ResultHistoryGet();
    EXPECT_EQ(info.ResultHistoryGet(), history);
    // The history is fetched only on its first get, and a repeated get sends nothing more. Its
    // refresh timestamp 5 comes from the fixture's scripted answer.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.GetCombinedSnapshotHistory"}));
    EXPECT_EQ(history->RefreshTimestampGet(), 5);

    // The TCP view has no remote destroy: it goes with the HTTP session information.
    server.clearCalls();
    http.Destroy();
    // Waits until the server has seen one call before reading the list, so the check does not race
    // the destroy request.
    ASSERT_TRUE(server.waitForCalls(1));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.Destroy"}));
}

TEST_F(TcpResults, AFailedFirstFetchLeavesNoViewAndTheNextRequestStartsAgain) {
    API::HTTPSessionInfo& http = *NewClient().HttpSessionInfoGet();
    server.fail("TCP.SessionInfo.GetCumulativeSnapshot", {"DomainError", "ConfigError"}, "not yet");
    // The failed snapshot fetch throws ConfigError and keeps no view.
    EXPECT_THROW(http.TcpSessionInfoGet(), API::ConfigError);
    AnswerSnapshot(TcpCounters());
    server.clearCalls();
    EXPECT_NE(http.TcpSessionInfoGet(), nullptr);
    // The next get sends Create again, proving the failed view was discarded rather than cached.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.Create", "TCP.SessionInfo.GetCumulativeSnapshot"}));
}

TEST_F(TcpResults, AFailedFirstHistoryFetchLeavesNoHistory) {
    API::TCPSessionInfo& info = NewInfo();
    server.fail("TCP.SessionInfo.GetCombinedSnapshotHistory", {"DomainError", "ConfigError"}, "not yet");
    EXPECT_THROW(info.ResultHistoryGet(), API::ConfigError);
    // The history answer has refresh timestamp 6 and one sample at time 100 in each list.
    AnswerHistory(TI::History(6, {TcpSample(100, 1)}, {TcpSample(100, 1)}));
    server.clearCalls();
    EXPECT_EQ(info.ResultHistoryGet()->CumulativeLengthGet(), 1u);
    // Only the history request is sent: the view itself was kept, and only the history was never
    // stored.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.GetCombinedSnapshotHistory"}));
}

TEST_F(TcpResults, TheStateIsAskedEachTimeAndTheSettingsOnce) {
    API::TCPSessionInfo& info = NewInfo();
    struct StateCase {
        std::int32_t answer;
        API::TCPConnectionState state;
        bool logged;
    };
    // Answers 5 and 11 map to states without logging. Answers 0 and 12 both read as CLOSED and log
    // an error naming the number.
    for (const StateCase& row : {StateCase{5, API::TCPConnectionState::ESTABLISHED, false},
                                 StateCase{11, API::TCPConnectionState::TIME_WAIT, false},
                                 StateCase{0, API::TCPConnectionState::CLOSED, true},
                                 StateCase{12, API::TCPConnectionState::CLOSED, true}}) {
        SCOPED_TRACE(row.answer);
        // The log is cleared per row, so each row checks only its own error line.
        log.clear();
        server.reply("TCP.SessionInfo.GetConnectionState", Pack(row.answer));
        EXPECT_EQ(info.ConnectionStateGet(), row.state);
        EXPECT_EQ(log.contains(Corvane::Logging::ERROR, "Invalid connection state: " + std::to_string(row.answer)),
                  row.logged);
    }

    server.reply("TCP.SessionInfo.GetCongestionAvoidanceAlgorithm", Pack(std::string("cubic")));
    // The algorithm name "cubic" is refused with InvalidCongestionAvoider and is not cached, so
    // the next read asks the server again.
    EXPECT_THROW(info.CongestionAvoidanceAlgorithmGet(), API::PrivateExceptions::InvalidCongestionAvoider);
    server.reply("TCP.SessionInfo.GetCongestionAvoidanceAlgorithm", Pack(std::string("SACK-with-Cubic")));
    server.clearCalls();
    // The loop runs twice. After the first pass the segment size answer changes to 9000, but the
    // second pass still reads 1460, which proves the setting is cached. The connection state is
    // asked on every read.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(info.ConnectionStateGet(), API::TCPConnectionState::CLOSED);
        EXPECT_EQ(info.CongestionAvoidanceAlgorithmGet(), API::TCPCongestionAvoidanceAlgorithm::SackWithCubic);
        EXPECT_EQ(info.MaximumSegmentSizeGet(), 1460);
        EXPECT_FALSE(info.PragueIsEnabled());
        server.reply("TCP.SessionInfo.GetMaximumSegmentSize", Pack(std::int32_t{9000}));
    }
    // The connection state appears twice and every setting only once.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.GetConnectionState",
                                                "TCP.SessionInfo.GetCongestionAvoidanceAlgorithm",
                                                "TCP.SessionInfo.GetMaximumSegmentSize", "TCP.SessionInfo.IsPragueEnabled",
                                                "TCP.SessionInfo.GetConnectionState"}));
    const std::string description = info.DescriptionGet();
    // The description shows the algorithm in lower case and Prague as 0.
    EXPECT_TRUE(Shows(description, "CongestionAvoidanceAlgorithm", "sack-with-cubic"));
    EXPECT_TRUE(Shows(description, "PragueEnabled", "0"));
}

TEST_F(TcpResults, SumsReadTheirFirstCounterFirstAndNameTheFirstMissing) {
    API::TCPResultSnapshot& snapshot = *NewInfo().ResultGet();
    // Each total adds two counters: Rx 1600 + 1700 = 3300, and retransmissions 2900 + 3000 = 5900.
    EXPECT_EQ(snapshot.RxByteCountTotalGet(), 1600 + 1700);
    EXPECT_EQ(snapshot.TxByteCountTotalGet(), 1800 + 1900);
    EXPECT_EQ(snapshot.RetransmissionCountTotalGet(), 2900 + 3000);
    EXPECT_EQ(snapshot.TimestampGet(), 1000);
    EXPECT_EQ(snapshot.TimeSnapshotRequested(), 1200);
    EXPECT_EQ(snapshot.RoundTripTimeAverageGet(), 3120);

    struct Missing {
        std::vector<TcpId> without;
        std::function<void(const API::TCPResultSnapshot&)> read;
        const char* name;
    };
    // When both counters of a sum are missing, the error names the first one read: RxHeaderBytes
    // for Rx and RxtFast for retransmissions.
    const std::vector<Missing> missing = {
        {{TcpId::RxHeaderBytes}, [](auto& s) { s.RxByteCountTotalGet(); }, "RxHeaderBytes"},
        {{TcpId::RxPayloadBytes}, [](auto& s) { s.RxByteCountTotalGet(); }, "RxPayloadBytes"},
        {{TcpId::RxHeaderBytes, TcpId::RxPayloadBytes}, [](auto& s) { s.RxByteCountTotalGet(); }, "RxHeaderBytes"},
        {{TcpId::TxPayloadBytes}, [](auto& s) { s.TxByteCountTotalGet(); }, "TxPayloadBytes"},
        {{TcpId::RxtFast, TcpId::RxtExpired}, [](auto& s) { s.RetransmissionCountTotalGet(); }, "RxtFast"},
        {{TcpId::RxtExpired}, [](auto& s) { s.RetransmissionCountTotalGet(); }, "RxtExpired"},
        {{TcpId::TimeSnapshotCreated}, [](auto& s) { s.TimestampGet(); }, "TimeSnapshotCreated"},
        {{TcpId::ConnectionState}, [](auto& s) { s.ConnectionStateGet(); }, "ConnectionState"},
    };
    for (const Missing& row : missing) {
        SCOPED_TRACE(row.name);
        // The answer carries refresh timestamp 99 and lacks the row's counters. The previous row's
        // missing counters come back with it.
        AnswerSnapshot(TcpCounters(row.without), 99);
        snapshot.Refresh();
        EXPECT_EQ(MissingName([&] { row.read(snapshot); }), std::string("The counter ") + row.name + " is unavailable");
        // The time stamp of the answer is another value, always there.
        EXPECT_EQ(snapshot.RefreshTimestampGet(), 99);
    }

    // The state is passed on unchecked; a later answer makes a counter readable again.
    AnswerSnapshot(TcpCounters({}, {{TcpId::ConnectionState, 99}}));
    // The raw state 99 reads back as is, without the check and log that the view's
    // ConnectionStateGet applies.
    snapshot.Refresh();
    EXPECT_EQ(static_cast<std::int32_t>(snapshot.ConnectionStateGet()), 99);
    EXPECT_EQ(snapshot.TimestampGet(), 1000);
    // update replaces the counters directly. The refresh timestamp stays 77, the value from the
    // last refresh.
    snapshot.update(TcpCounters({TcpId::TimeSnapshotCreated}));
    EXPECT_THROW(snapshot.TimestampGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(snapshot.RefreshTimestampGet(), 77);
}

// Sums and times after the first sample of counters at the ends of the range
// read the wrapped sum or difference.
TEST_F(TcpResults, FiguresOfExtremeCountersWrap) {
    API::TCPResultSnapshot& snapshot = *NewInfo().ResultGet();
    for (const ExtremeCounters::Pair& row : ExtremeCounters::kPairs) {
        SCOPED_TRACE(row.name);
        // The same pair feeds the Tx byte sum, the retransmission sum and the receive time.
        // TimeLastReceived is a and TimeFirstSnapshotCreated is b, so Rx.Time.Last shows a − b.
        AnswerSnapshot(TcpCounters({}, {{TcpId::TxHeaderBytes, row.a}, {TcpId::TxPayloadBytes, row.b},
                                        {TcpId::RxtFast, row.a}, {TcpId::RxtExpired, row.b},
                                        {TcpId::TimeLastReceived, row.a}, {TcpId::TimeFirstSnapshotCreated, row.b}}));
        snapshot.Refresh();
        EXPECT_EQ(snapshot.TxByteCountTotalGet(), row.sum);
        EXPECT_EQ(snapshot.RetransmissionCountTotalGet(), row.sum);
        const std::string description = snapshot.DescriptionGet();
        EXPECT_TRUE(Shows(description, "RetransmissionCount.Total", std::to_string(row.sum))) << description;
        // The receive time is shown relative to the first snapshot, and it wraps just as the sums
        // do.
        EXPECT_TRUE(Shows(description, "Rx.Time.Last", DurationText(row.difference))) << description;
    }
}

TEST_F(TcpResults, DescriptionsShowTimesSinceTheFirstSampleAndGuardTheFins) {
    API::TCPResultSnapshot& snapshot = *NewInfo().ResultGet();
    struct TextCase {
        TcpMap counters;
        const char* attribute;
        std::string text;
    };
    // Rx.Time.Last is TimeLastReceived − TimeFirstSnapshotCreated: 350 − 100 = 250 and 40 − 100 =
    // −60. A missing FIN time shows "(not available)" when its count is 0 and "(unavailable)" when
    // it is 1. The 1500 − 1100 case implies a default first-snapshot time of 1100, equal to the
    // TimeLastReceived that makes the rate "(unknown)".
    const std::vector<TextCase> cases = {
        {TcpCounters({}, {{TcpId::TimeFirstSnapshotCreated, 100}, {TcpId::TimeLastReceived, 350}}), "Rx.Time.Last",
         DurationText(250)},
        {TcpCounters({}, {{TcpId::TimeFirstSnapshotCreated, 100}, {TcpId::TimeLastReceived, 40}}), "Rx.Time.Last",
         DurationText(-60)},
        {TcpCounters({TcpId::TimeFinSent, TcpId::TimeFirstSnapshotCreated}, {{TcpId::NumFinSent, 0}}),
         "Time.FinSent", "(not available)"},
        {TcpCounters({TcpId::TimeFinSent}, {{TcpId::NumFinSent, 1}}), "Time.FinSent", "(unavailable)"},
        {TcpCounters({}, {{TcpId::NumFinReceived, 2}, {TcpId::TimeFinReceived, 1500}}), "Time.FinReceived",
         DurationText(1500 - 1100)},
        {TcpCounters({TcpId::TimeFirstSnapshotCreated}), "Time.SynSent", "(unavailable)"},
        {TcpCounters({}, {{TcpId::TimeLastReceived, 1100}}), "Rx.ByteCount.Rate", "(unknown)"},
        {TcpCounters({TcpId::RxHeaderBytes}), "Rx.ByteCount.Rate", "(unavailable)"},
        {TcpCounters(), "Cumulative/Interval", "Cumulative"},
        {TcpCounters(), "RetransmissionCount.Total", "5900"},
        {TcpCounters(), "Timestamp", "1000"},
    };
    // Each case shows only the answer's own counters. After the last case, TimestampSynSentGet
    // reads the default counters and returns the absolute 3700, not a time relative to the first
    // snapshot.
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.attribute);
        AnswerSnapshot(row.counters);
        const std::string description = snapshot.DescriptionGet();
        EXPECT_TRUE(Shows(description, row.attribute, row.text)) << description;
    }
    // The getters return the absolute time stamps.
    EXPECT_EQ(snapshot.TimestampSynSentGet(), 3700);
}

TEST_F(TcpResults, BatchedRefreshesAskOnceWhenTheServerListsTheBatchAndOneByOneOtherwise) {
    // The batch handler answers each id with refresh timestamp equal to the id and a sample at
    // time id × 2 with value 1. The second view's id 8001 therefore gives 16002.
    server.on("TCP.SessionInfo.GetCumulativeSnapshot/Batch", [](const RecursiveAttribute& arguments) {
        std::vector<RemoteId> ids;
        Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(ids));
        std::vector<TI::Snapshot> answers;
        for (const RemoteId& id : ids) answers.emplace_back(id.asInt64(), TcpSample(id.asInt64() * 2, 1));
        return Pack(answers);
    });
    API::TCPResultSnapshot& first = *NewInfo().ResultGet();
    API::TCPResultSnapshot& second = *NewInfo().ResultGet();
    API::TCPResultHistory& history = *NewInfo().ResultHistoryGet();
    server.clearCalls();
    // The two snapshots share one batch request. The history is of another type and is fetched
    // with its own single command.
    API::Detail::RefreshResultsByOwner({&first, &history, &second});
    std::vector<std::string> sent = Sent();
    // Sorted because the test does not fix the order between result types.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"TCP.SessionInfo.GetCombinedSnapshotHistory",
                                              "TCP.SessionInfo.GetCumulativeSnapshot/Batch"}));
    EXPECT_EQ(first.RefreshTimestampGet(), 8000);
    EXPECT_EQ(second.TimestampGet(), 16002);

    // A wrong number of answers changes no snapshot.
    server.reply("TCP.SessionInfo.GetCumulativeSnapshot/Batch", Pack(std::vector<TI::Snapshot>{}));
    // Two snapshots get an empty answer list, so the count mismatch throws and neither snapshot
    // keeps anything.
    EXPECT_ANY_THROW(API::Detail::RefreshResultsByOwner({&first, &second}));
    EXPECT_EQ(first.RefreshTimestampGet(), 8000);
}

TEST_F(TcpResults, WithoutTheBatchEachSnapshotIsRefreshedInOrder) {
    API::TCPResultSnapshot& first = *NewInfo().ResultGet();
    API::TCPResultSnapshot& second = *NewInfo().ResultGet();
    server.clearCalls();
    // No batch handler is registered here, so each snapshot is fetched alone in the order listed:
    // 8001 for the second view first, then 8000.
    API::Detail::RefreshResultsByOwner({&second, &first});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.GetCumulativeSnapshot",
                                                "TCP.SessionInfo.GetCumulativeSnapshot"}));
    const auto arguments = server.argumentsOf("TCP.SessionInfo.GetCumulativeSnapshot");
    EXPECT_EQ(FirstId(arguments.at(0)), 8001);
    EXPECT_EQ(FirstId(arguments.at(1)), 8000);
}

TEST_F(TcpResults, RepeatedWholeBuffersMergeWithoutDuplicates) {
    // The answer has refresh timestamp 10, interval values 1 and 2, and cumulative values 10 and
    // 20, at times 100 and 200.
    AnswerHistory(TI::History(10, {TcpSample(100, 1), TcpSample(200, 2)}, {TcpSample(100, 10), TcpSample(200, 20)}));
    API::TCPResultHistory& history = *NewInfo().ResultHistoryGet();
    ASSERT_EQ(history.CumulativeLengthGet(), 2u);
    // The time-200 sample is the running one. The next answer grows it, and the test checks that
    // the object is kept.
    API::TCPResultData* running = history.CumulativeLatestGet();
    // The latest interval is the one at 100, the one before the last.
    EXPECT_EQ(history.IntervalLatestGet()->TimestampGet(), 100);

    // The server's buffer again, its running sample grown, one new sample.
    AnswerHistory(TI::History(20, {TcpSample(100, 1), TcpSample(200, 5), TcpSample(300, 1)},
                              {TcpSample(100, 10), TcpSample(200, 50), TcpSample(300, 60)}));
    history.Refresh();
    EXPECT_EQ(history.CumulativeLengthGet(), 3u);
    EXPECT_EQ(history.IntervalLengthGet(), 3u);
    // Time 200 is matched and updated in place: the same object now reads 50.
    EXPECT_EQ(history.CumulativeGetByTime(200), running);
    EXPECT_EQ(running->RxSegmentCountTotalGet(), 50);
    EXPECT_EQ(history.CumulativeGetByIndex(2), history.CumulativeLatestGet());
    // The latest interval is now time 200's, with value 5, not the newly appended 300.
    EXPECT_EQ(history.IntervalLatestGet()->RxSegmentCountTotalGet(), 5);
    EXPECT_EQ(history.RefreshTimestampGet(), 20);
    EXPECT_THROW(history.CumulativeGetByIndex(3), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history.CumulativeGetByTime(250), API::PrivateExceptions::OutOfRange);

    // A sample without its time stamp makes the answer malformed: nothing changes.
    AnswerHistory(TI::History(30, {TcpSample(400, 1)}, {TcpSample(400, 1), TcpMap{}}));
    // The cumulative list holds an empty map without a time, so the whole answer is rejected and
    // the valid sample at 400 is not merged either.
    EXPECT_ANY_THROW(history.Refresh());
    EXPECT_EQ(history.CumulativeLengthGet(), 3u);
    EXPECT_EQ(history.IntervalLengthGet(), 3u);
    EXPECT_EQ(history.RefreshTimestampGet(), 20);

    // A description refreshes first.
    AnswerHistory(TI::History(20, {TcpSample(300, 1)}, {TcpSample(300, 60)}));
    // The description refreshes first, so it shows refresh timestamp 20 from the answer just
    // scripted. A buffer length of 10 comes from the fixture.
    const std::string description = history.DescriptionGet();
    EXPECT_TRUE(Shows(description, "Refresh timestamp", "20"));
    EXPECT_TRUE(Shows(description, "Sampling buffer length", "10"));
    server.clearCalls();
    history.SamplingBufferLengthSet(5);
    // Setting the buffer length keeps the samples, while setting the interval duration drops all
    // of them.
    EXPECT_EQ(history.CumulativeLengthGet(), 3u);
    history.SamplingIntervalDurationSet(2000);
    EXPECT_EQ(history.CumulativeLengthGet(), 0u);
    EXPECT_EQ(history.SamplingIntervalDurationGet(), 2000);
    EXPECT_EQ(history.SamplingBufferLengthGet(), 5);
    // Only the two setters are sent. The reads after them are answered from the cache.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.SessionInfo.SetIntervalBufferLength",
                                                "TCP.SessionInfo.SetIntervalDuration"}));
    EXPECT_THROW(history.CumulativeLatestGet(), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history.IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
}

TEST_F(TcpResults, SamplesDescribeThemselvesWithTheSharedTable) {
    TcpMap sample = TcpCounters({TcpId::RxtExpired});
    // The answer has refresh timestamp 10, no interval samples and one cumulative sample that
    // lacks RxtExpired.
    AnswerHistory(TI::History(10, {}, {sample}));
    API::TCPResultHistory& history = *NewInfo().ResultHistoryGet();
    API::TCPResultData& data = *history.CumulativeLatestGet();
    // A sample uses the same sums as the snapshot: 1600 + 1700 = 3300.
    EXPECT_EQ(data.RxByteCountTotalGet(), 3300);
    // The slow retransmission count reads RxtExpired alone, so its absence is reported under that
    // name.
    EXPECT_EQ(MissingName([&] { data.RetransmissionCountSlowGet(); }), "The counter RxtExpired is unavailable");
    const std::string description = data.DescriptionGet();
    EXPECT_TRUE(Shows(description, "RetransmissionCount.Slow", "(unavailable)"));
    EXPECT_TRUE(Shows(description, "Tx.SegmentCount", "1500"));
    // Unlike the snapshot, whose description has a Cumulative/Interval line, a sample's
    // description has none.
    EXPECT_EQ(description.find("Cumulative/Interval"), std::string::npos);
    // The history's description does not list its samples.
    EXPECT_EQ(history.DescriptionGet().find("TCPResultData"), std::string::npos);
    // Giving the sample full counters makes RxtExpired readable again: 3000.
    data.update(TcpCounters());
    EXPECT_EQ(data.RetransmissionCountSlowGet(), 3000);
}

}  // namespace
