// The getters of a multi-session sample, the snapshot's and the history's
// fetches, merges and batches, and the order in which a client's results end.
#include <gtest/gtest.h>

#include <functional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/ResultsRefresh.h"
#include "flumen/communication/MalformedReply.h"
#include "HttpMultiFixture.h"

using namespace HttpMultiTest;

namespace {

// The reply must be scripted before ResultGet, because a new client's snapshot fetches its
// counters as soon as it is made.
class HttpMultiResults : public HttpMultiServerTest {
protected:
    // The client's snapshot over `counters`.
    API::HTTPMultiResultSnapshot& SnapshotOver(const MultiMap& counters) {
        server.reply("HTTP.MultiClient.GetCumulativeSnapshot", Pack(counters));
        return *NewMultiClient().ResultGet();
    }
};

// What one getter of a sample returns, or the counter it names when it raises.
struct GetterKindCase {
    const char* name;
    MultiMap counters;
    // Reads one value from the sample; flags are widened to int64 so that every row compares the
    // same way.
    std::function<std::int64_t(const API::HTTPMultiCounters&)> get;
    std::int64_t expected;      // when `missing` is empty
    std::string missing;        // the counter named by CounterUnavailable
};

// A plain getter raises on a missing counter. A rate names its first missing input, bytes before
// duration. A gated timestamp gives its fallback when the gate counter is zero, raises when the
// gate or the time is missing, and returns the time otherwise.
std::vector<GetterKindCase> GetterKindCases() {
    using R = const API::HTTPMultiCounters&;
    // Round-trip getters take the fallback only for zero, so -5 comes back as -5. A repeated id
    // gives its first value to the typed getter but its last to the debug lookup. An unknown id is
    // found as CounterId(999), and names are matched with their letter case.
    return {
        {"plain", MultiCounters({{250, 9}}), [](R r) { return r.TxByteCountGet(); }, 9, ""},
        {"plain missing", MultiCounters({}), [](R r) { return r.TimestampGet(); }, 0, "Timestamp"},
        {"flag", MultiCounters({{120, 2}}), [](R r) { return std::int64_t{r.FinishedGet()}; }, 1, ""},
        {"rate missing bytes first", MultiCounters({{210, 5}}), [](R r) { return r.RxSpeedGet().SizeGet().BytesGet(); },
         0, "RxBytes"},
        {"rate missing duration", MultiCounters({{300, 5}}), [](R r) { return r.TcpRxSpeedGet().SizeGet().BytesGet(); },
         0, "RxDurationTCP"},
        {"gate missing", MultiCounters({{220, 5}}), [](R r) { return r.RxTimestampFirstGet(-1); }, 0, "RxBytes"},
        {"gate zero", MultiCounters({{200, 0}}), [](R r) { return r.RxTimestampFirstGet(-1); }, -1, ""},
        {"gate open, time missing", MultiCounters({{200, 4}}), [](R r) { return r.RxTimestampFirstGet(-1); }, 0,
         "RxTimeFirst"},
        {"TCP gate is the segments", MultiCounters({{360, 0}, {350, 99}}),
         [](R r) { return r.TcpTxTimestampLastGet(-3); }, -3, ""},
        {"gate open", MultiCounters({{310, 1}, {340, 77}}), [](R r) { return r.TcpRxTimestampLastGet(-3); }, 77, ""},
        {"round trip zero", MultiCounters({{400, 0}}), [](R r) { return r.RoundTripTimeAverageGet(-2); }, -2, ""},
        {"round trip negative", MultiCounters({{410, -5}}), [](R r) { return r.RoundTripTimeMinimumGet(-2); }, -5, ""},
        {"round trip missing", MultiCounters({}), [](R r) { return r.RoundTripTimeMaximumGet(-2); }, 0,
         "MaximumRoundTripTime"},
        {"first of a repeated id", MultiCounters({{200, 5}, {200, 7}}), [](R r) { return r.RxByteCountGet(); }, 5, ""},
        {"debug: last of a repeated id", MultiCounters({{200, 5}, {200, 7}}),
         [](R r) { return r.DebugCountersGetByName("RxBytes"); }, 7, ""},
        {"debug: unknown id", MultiCounters({{999, 3}}), [](R r) { return r.DebugCountersGetByName("CounterId(999)"); },
         3, ""},
        {"debug: letter case counts", MultiCounters({{200, 1}}), [](R r) { return r.DebugCountersGetByName("rxbytes"); },
         0, "rxbytes"},
    };
}

// Each row gets a fresh client and snapshot. Rows naming a missing counter must raise
// CounterUnavailable carrying exactly that name.
TEST_F(HttpMultiResults, EachGetterKindReadsItsCountersSo) {
    for (const GetterKindCase& row : GetterKindCases()) {
        SCOPED_TRACE(row.name);
        const API::HTTPMultiResultSnapshot& snapshot = SnapshotOver(row.counters);
        if (row.missing.empty()) {
            EXPECT_EQ(row.get(snapshot), row.expected);
            continue;
        }
        try {
            row.get(snapshot);
            ADD_FAILURE() << "no error";
        } catch (const API::PrivateExceptions::CounterUnavailable& error) {
            EXPECT_EQ(error.GetAdditionalInfo(), row.missing);
        }
    }
}

// A zero duration makes the rate show as unknown in the description instead of raising. The debug
// names keep the counters' order and repeats, and a missing counter shows as (unavailable).
TEST_F(HttpMultiResults, ARateOverNoTimeIsUnknownAndTheNamesFollowTheMap) {
    API::HTTPMultiResultSnapshot& snapshot = SnapshotOver(MultiCounters({{200, 4096}, {210, 0}, {200, 1}, {999, 3}}));
    EXPECT_NE(snapshot.DescriptionGet().find("RxSpeed: (unknown)"), std::string::npos);
    EXPECT_EQ(snapshot.DebugCountersNamesGet(),
              (std::vector<std::string>{"RxBytes", "RxDuration", "RxBytes", "CounterId(999)"}));
    EXPECT_NE(snapshot.DescriptionGet().find("TxByteCount: (unavailable)"), std::string::npos);
}

TEST_F(HttpMultiResults, TheSnapshotFetchesWhenMadeAndEachRefreshReplacesTheMapWhole) {
    API::HTTPMultiClient& client = NewMultiClient();
    server.reply("HTTP.MultiClient.GetCumulativeSnapshot", Pack(MultiCounters({{200, 1}, {550, 4}})));
    server.clearCalls();
    // ResultGet fetches once, when the snapshot is made; a second call returns the same object and
    // sends nothing.
    API::HTTPMultiResultSnapshot* snapshot = client.ResultGet();
    EXPECT_EQ(client.ResultGet(), snapshot);
    EXPECT_EQ(Sent(), std::vector<std::string>{"HTTP.MultiClient.GetCumulativeSnapshot"});
    const std::int64_t madeAt = snapshot->RefreshTimestampGet();
    EXPECT_GT(madeAt, 0);

    server.reply("HTTP.MultiClient.GetCumulativeSnapshot", Pack(MultiCounters({{200, 2}})));
    // A refresh swaps in the whole new map, so a counter absent from the reply becomes unavailable
    // instead of keeping its old value.
    client.Refresh();
    EXPECT_EQ(snapshot->RxByteCountGet(), 2);
    EXPECT_EQ(snapshot->DebugCountersNamesGet(), std::vector<std::string>{"RxBytes"});
    EXPECT_THROW(snapshot->DebugCountersGetByName("SessionsActive"), API::PrivateExceptions::CounterUnavailable);
    EXPECT_GE(snapshot->RefreshTimestampGet(), madeAt);

    const std::int64_t before = snapshot->RefreshTimestampGet();
    // A failed refresh raises and leaves both the counters and the refresh time as they were.
    server.fail("HTTP.MultiClient.GetCumulativeSnapshot", {"TechnicalError"}, "lost");
    EXPECT_THROW(snapshot->Refresh(), API::TechnicalError);
    EXPECT_EQ(snapshot->RxByteCountGet(), 2);
    EXPECT_EQ(snapshot->RefreshTimestampGet(), before);

    API::HTTPMultiClient& other = NewMultiClient();
    // With the failure still scripted, a new client's first ResultGet raises. A later call fetches
    // again and succeeds, so the failure left nothing cached.
    EXPECT_THROW(other.ResultGet(), API::TechnicalError);
    server.reply("HTTP.MultiClient.GetCumulativeSnapshot", Pack(MultiSample(1, 1)));
    EXPECT_NE(other.ResultGet(), nullptr);
}

// Each record is built from its owner's id, and the expected RxByteCount values, 4000 + i and
// 5000, mirror those ids, so they check that every record reached its own result. Sorting the log
// checks only which commands went out: one per owner kind.
TEST_F(HttpMultiResults, ABatchSendsOneCommandPerOwnerKindInTheOrderOfTheResults) {
    ServeBatch<MultiMap>("HTTP.MultiClient.GetCumulativeSnapshot/Batch",
                         [](std::int64_t id) { return MultiSample(1, id); });
    ServeBatch<MultiMap>("HTTP.MultiServer.GetCumulativeSnapshot/Batch",
                         [](std::int64_t id) { return MultiSample(1, id); });
    std::vector<API::AbstractRefreshableResult*> results;
    for (int i = 0; i < 3; ++i) results.push_back(NewMultiClient().ResultGet());
    results.push_back(NewMultiServer().ResultGet());
    server.clearCalls();
    API::Detail::RefreshResultsByOwner(results);
    std::vector<std::string> sent = Sent();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"HTTP.MultiClient.GetCumulativeSnapshot/Batch",
                                              "HTTP.MultiServer.GetCumulativeSnapshot/Batch"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<API::HTTPMultiResultSnapshot*>(results[i])->RxByteCountGet(), 4000 + i);
    EXPECT_EQ(dynamic_cast<API::HTTPMultiResultSnapshot*>(results[3])->RxByteCountGet(), 5000);
}

TEST_F(HttpMultiResults, ABatchWithTheWrongNumberOfRecordsChangesNothing) {
    // The count is shared so that the handler sees each new value. A reply of 1 or 3 records for 2
    // results raises TechnicalError with both counts in its message.
    auto answers = std::make_shared<std::size_t>(1);
    server.on("HTTP.MultiClient.GetCumulativeSnapshot/Batch", [answers](const RecursiveAttribute&) {
        return Pack(std::vector<MultiMap>(*answers, MultiSample(1, 99)));
    });
    std::vector<API::AbstractRefreshableResult*> results = {NewMultiClient().ResultGet(), NewMultiClient().ResultGet()};
    for (std::size_t count : {1u, 3u}) {
        *answers = count;
        try {
            API::Detail::RefreshResultsByOwner(results);
            ADD_FAILURE() << count;
        } catch (const API::TechnicalError& error) {
            EXPECT_NE(std::string(error.what()).find("HTTP.MultiClient.GetCumulativeSnapshot/Batch: " +
                                                     std::to_string(count) + " records for 2 results"),
                      std::string::npos);
        }
        // Neither wrong count changes a result: each still holds the value it read when it was
        // made.
        for (auto* result : results)
            EXPECT_EQ(dynamic_cast<API::HTTPMultiResultSnapshot*>(result)->RxByteCountGet(), 4096);
    }
}

// Without a batch command, each result is fetched by its own command, in the order of the list.
TEST_F(HttpMultiResults, WithoutTheBatchCommandEachResultIsFetchedAlone) {
    std::vector<API::AbstractRefreshableResult*> results = {NewMultiClient().ResultGet(), NewMultiClient().ResultGet(),
                                                            NewMultiClient().ResultHistoryGet()};
    server.clearCalls();
    API::Detail::RefreshResultsByOwner(results);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.MultiClient.GetCumulativeSnapshot",
                                                "HTTP.MultiClient.GetCumulativeSnapshot",
                                                "HTTP.MultiClient.GetHistory"}));
}

TEST_F(HttpMultiResults, TheHistoryMergesTheServersWholeBufferWithoutDuplicates) {
    API::HTTPMultiClient& client = NewMultiClient();
    // History arguments are the refresh time, then the interval samples, then the cumulative
    // samples. MultiSample(t, n) is a sample at time t with n received bytes, as the checks below
    // bear out.
    server.reply("HTTP.MultiClient.GetHistory",
                 Pack(MC::History(10, {MultiSample(1, 5), MultiSample(2, 6)}, {MultiSample(1, 5), MultiSample(2, 11)})));
    API::HTTPMultiResultHistory* history = client.ResultHistoryGet();
    EXPECT_EQ(history->CumulativeLengthGet(), 2u);
    EXPECT_EQ(history->RefreshTimestampGet(), 10);
    EXPECT_NE(history->DescriptionGet().find("RefreshTimestamp: 10\n"), std::string::npos) << history->DescriptionGet();
    API::HTTPMultiResultData* second = history->CumulativeGetByIndex(1);

    // The buffer moved on: the running sample 2 grew, sample 3 began, sample 1 left it.
    server.reply("HTTP.MultiClient.GetHistory",
                 Pack(MC::History(20, {MultiSample(2, 8), MultiSample(3, 1)}, {MultiSample(2, 13), MultiSample(3, 14)})));
    // Samples merge by time. Sample 2 is updated in the same object, sample 3 is appended and
    // sample 1 stays, so three remain, with the newest at index 2.
    history->Refresh();
    EXPECT_EQ(history->CumulativeLengthGet(), 3u);
    EXPECT_EQ(history->CumulativeGetByIndex(1), second);
    EXPECT_EQ(second->RxByteCountGet(), 13);
    EXPECT_EQ(history->CumulativeGetByTime(3)->RxByteCountGet(), 14);
    EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), 3);
    EXPECT_EQ(history->CumulativeLatestGet(), history->CumulativeGetByIndex(2));
    EXPECT_THROW(history->CumulativeGetByTime(4), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->CumulativeGetByIndex(3), API::PrivateExceptions::OutOfRange);

    // A sample without its time stamp spoils the whole answer.
    server.reply("HTTP.MultiClient.GetHistory",
                 Pack(MC::History(30, {MultiSample(4, 1)}, {MultiSample(4, 20), MultiCounters({{200, 1}})})));
    EXPECT_THROW(history->Refresh(), Corvane::Communication::MalformedReply);
    EXPECT_EQ(history->CumulativeLengthGet(), 3u);
    EXPECT_EQ(history->IntervalLengthGet(), 3u);
    EXPECT_EQ(history->RefreshTimestampGet(), 20);

    // Clear empties both lists but keeps the refresh time, and asking for the latest interval then
    // raises OutOfRange.
    history->Clear();
    EXPECT_EQ(history->CumulativeLengthGet(), 0u);
    EXPECT_TRUE(history->IntervalGet().empty());
    EXPECT_EQ(history->RefreshTimestampGet(), 20);
    EXPECT_THROW(history->IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
}

TEST_F(HttpMultiResults, ARemovedClientSendsItsDestroyThenEndsItsHistoryThenItsSnapshot) {
    API::HTTPMultiClient& client = NewMultiClient();
    client.ResultGet();
    client.ResultHistoryGet();
    server.clearCalls();
    // Empties the log so that only the removal's finalizing lines are checked.
    log.clear();
    // Removal sends only Destroy, which the test waits for. The log then shows the history
    // finalized before the snapshot.
    Port().ProtocolHttpMultiClientRemove(client);
    ASSERT_TRUE(server.waitForCalls(1));
    EXPECT_EQ(Sent(), std::vector<std::string>{"HTTP.MultiClient.Destroy"});
    EXPECT_EQ(log.startingWith("Finalizing API::ChildObject<API::HTTPMultiResult"),
              (std::vector<std::string>{"Finalizing API::ChildObject<API::HTTPMultiResultHistory>*",
                                        "Finalizing API::ChildObject<API::HTTPMultiResultSnapshot>*"}));
}

TEST_F(HttpMultiResults, DestroyingAnUnreachableClientRaisesNothing) {
    API::HTTPMultiClient& client = NewMultiClient();
    client.ResultGet();
    // With the connections dropped, removing the client must still not raise.
    server.dropConnections();
    EXPECT_NO_THROW(Port().ProtocolHttpMultiClientRemove(client));
}

}  // namespace
