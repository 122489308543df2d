// The HTTP session's result history and its samples against a scripted
// server: merging the server's whole buffer on every refresh, lookups, the
// cached sampling settings, clearing, batched refresh, and the figures and
// description of one sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/HTTPResultHistory.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/ResultsRefresh.h"
#include "flumen/communication/MalformedReply.h"
#include "HttpFixture.h"

using namespace HttpTest;

namespace {

using HistoryRecord = CH::SessionInfo::History;
using HistoryMap = CH::SessionInfo::CounterMap;

// A sample of `time` (none: without counter 120) that sent `bytes` of payload.
HistoryMap HistorySample(std::optional<std::int64_t> time, std::int64_t bytes = 0) {
    // The sample holds only the counters HttpCounters builds from the payload byte count, plus the
    // creation time when one is given.
    HistoryMap map = HttpCounters({{HttpCounterId::TxPayloadBytes, bytes}});
    // Without a time, the sample has no TimeSnapshotCreated counter, and the merge test expects
    // such an answer to be refused as malformed.
    if (time) map[HttpCounterId::TimeSnapshotCreated] = *time;
    return map;
}

// The result has one sample per time, in the order given, each with 0 payload bytes.
std::vector<HistoryMap> HistorySamples(std::initializer_list<std::int64_t> times) {
    std::vector<HistoryMap> samples;
    for (std::int64_t time : times) samples.push_back(HistorySample(time));
    return samples;
}

// The timestamps are collected in list order, so a whole list can be compared against expected
// times.
std::vector<std::int64_t> SampleTimes(const std::vector<API::HTTPResultData*>& samples) {
    std::vector<std::int64_t> times;
    for (const API::HTTPResultData* sample : samples) times.push_back(sample->TimestampGet());
    return times;
}

// Serves the history per session information from a script (the last answer
// repeats) and the two sampling settings.
class HttpHistories : public HttpServerTest {
protected:
    // History requests are answered from per-session-information scripts. Both sampling settings
    // have fixed answers (700 and 10), and both setters are accepted.
    HttpHistories() {
        server.on("HTTP.SessionInfo.GetCombinedSnapshotHistory",
                  [this](const RecursiveAttribute& a) { return Pack(next(FirstId(a))); });
        server.on("HTTP.SessionInfo.GetIntervalDuration", [](const RecursiveAttribute&) { return Pack(std::int64_t{700}); });
        server.on("HTTP.SessionInfo.GetBufferLength", [](const RecursiveAttribute&) { return Pack(std::int64_t{10}); });
        server.reply("HTTP.SessionInfo.SetIntervalDuration", Pack());
        server.reply("HTTP.SessionInfo.SetIntervalBufferLength", Pack());
    }

    // Call before the first connection: the server then lists the batched command.
    void serveBatches(std::optional<std::size_t> answerCount = std::nullopt) {
        // The batched handler unpacks the list of ids and takes one record per id from the same
        // scripts. When answerCount is given, the list is resized to it, for example 1 record for
        // 2 ids.
        server.on("HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch", [this, answerCount](const RecursiveAttribute& a) {
            std::vector<RemoteId> ids;
            Corvane::RPC::Detail::UnpackTuple(a, std::tie(ids));
            std::vector<HistoryRecord> records;
            for (const RemoteId& id : ids) records.push_back(next(id.asInt64()));
            if (answerCount) records.resize(*answerCount);
            return Pack(records);
        });
    }

    // This replaces any script held for that session-information id. The script's first answer is
    // served first.
    void serve(std::int64_t sessionInfo, std::vector<HistoryRecord> answers) {
        std::lock_guard lock(mutex_);
        scripts_[sessionInfo] = std::deque<HistoryRecord>(answers.begin(), answers.end());
    }

    // The script is set up before ResultHistoryGet, because making the history fetches the first
    // answer straight away.
    API::HTTPResultHistory& ClientHistory(std::vector<HistoryRecord> answers) {
        API::HTTPClient& client = NewClient();
        serve(client.HttpSessionInfoGet()->getRemoteId().asInt64(), std::move(answers));
        return *client.ResultHistoryGet();
    }

private:
    // Each call takes the front answer but keeps the last one, so the last answer repeats. An id
    // with no script gets an empty record whose first field is the id.
    HistoryRecord next(std::int64_t id) {
        std::lock_guard lock(mutex_);
        std::deque<HistoryRecord>& answers = scripts_[id];
        if (answers.empty()) return HistoryRecord(id, {}, {});
        HistoryRecord answer = answers.front();
        if (answers.size() > 1) answers.pop_front();
        return answer;
    }

    // The handlers and the test body both read and write scripts_, and this lock serialises them.
    std::mutex mutex_;
    std::map<std::int64_t, std::deque<HistoryRecord>> scripts_;
};

}  // namespace

TEST_F(HttpHistories, RepeatedWholeBuffersMergeWithoutDuplicatesAndAllOrNothing) {
    struct Step {
        const char* what;
        std::vector<std::pair<std::optional<std::int64_t>, std::int64_t>> samples;  // (time, bytes)
        bool malformed;
        std::vector<std::int64_t> times, bytes;
    };
    // Traced in order: {10,20}; then 20's bytes go from 2 to 5 in place; then 20 becomes 6 and 30
    // is added; then the older sample 5 is dropped and 30 is updated to 2; finally an answer
    // holding one sample without a time is refused as a whole, so 30 keeps its 2 bytes.
    const std::vector<Step> steps = {
        {"first answer: a closed and a running sample", {{10, 1}, {20, 2}}, false, {10, 20}, {1, 2}},
        {"the running sample updated in place", {{10, 1}, {20, 5}}, false, {10, 20}, {1, 5}},
        {"closed, followed by a new running one", {{10, 1}, {20, 6}, {30, 1}}, false, {10, 20, 30}, {1, 6, 1}},
        {"a repeated older sample is dropped", {{5, 9}, {30, 2}}, false, {10, 20, 30}, {1, 6, 2}},
        {"a sample without its time changes nothing", {{30, 8}, {std::nullopt, 9}}, true, {10, 20, 30}, {1, 6, 2}},
    };
    std::vector<HistoryRecord> answers;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<HistoryMap> samples;
        for (const auto& [time, bytes] : steps[i].samples) samples.push_back(HistorySample(time, bytes));
        // Step i's answer has refresh timestamp i+1 and the same samples in both lists.
        answers.emplace_back(static_cast<std::int64_t>(i + 1), samples, samples);
    }
    // Making the history already takes the first answer, so step 0 is checked without calling
    // Refresh.
    API::HTTPResultHistory& history = ClientHistory(answers);
    // The sample at time 20 is held by pointer here. The check below then shows the same object is
    // updated in place, never replaced.
    API::HTTPResultData* twenty = history.IntervalGetByIndex(1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        if (i > 0 && steps[i].malformed) {
            EXPECT_THROW(history.Refresh(), Corvane::Communication::MalformedReply);
        } else if (i > 0) {
            history.Refresh();
        }
        for (const auto& list : {history.CumulativeGet(), history.IntervalGet()}) {
            EXPECT_EQ(SampleTimes(list), steps[i].times);
            std::vector<std::int64_t> bytes;
            for (const API::HTTPResultData* sample : list) bytes.push_back(sample->TxByteCountPayloadGet());
            EXPECT_EQ(bytes, steps[i].bytes);
        }
        EXPECT_EQ(history.IntervalGetByIndex(1), twenty);
        // A good step takes the answer's timestamp, i+1. The malformed step keeps the previous
        // one, i, so the last step reads 4.
        EXPECT_EQ(history.RefreshTimestampGet(), static_cast<std::int64_t>(steps[i].malformed ? i : i + 1));
    }
    EXPECT_EQ(history.CumulativeGetByIndex(0)->TypeGet(), API::ResultDataType::Cumulative);
    EXPECT_EQ(history.IntervalGetByIndex(0)->TypeGet(), API::ResultDataType::Interval);
}

TEST_F(HttpHistories, TheHistoryIsMadeOnceAndFetchedWhenMade) {
    API::HTTPClient& client = NewClient();
    API::HTTPSessionInfo* info = client.HttpSessionInfoGet();
    // When the first fetch fails, ResultHistoryGet throws, and the history is not kept.
    server.fail("HTTP.SessionInfo.GetCombinedSnapshotHistory", {"TechnicalError"}, "busy");
    EXPECT_THROW(client.ResultHistoryGet(), API::TechnicalError);
    server.on("HTTP.SessionInfo.GetCombinedSnapshotHistory",
              [](const RecursiveAttribute&) { return Pack(HistoryRecord(3, HistorySamples({10}), HistorySamples({10}))); });
    server.clearCalls();
    // The next call fetches again, with one command.
    API::HTTPResultHistory* history = client.ResultHistoryGet();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.GetCombinedSnapshotHistory"}));
    // The request carries the session information's id, 6000.
    EXPECT_EQ(FirstId(server.argumentsOf("HTTP.SessionInfo.GetCombinedSnapshotHistory").at(0)), 6000);
    EXPECT_EQ(history->CumulativeLengthGet(), 1u);
    server.clearCalls();
    // The session information returns the same history object with no new fetch, and the history
    // points back to it.
    EXPECT_EQ(info->ResultHistoryGet(), history);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(history->GetHTTPSessionInfo(), info);

    // Under the server's names; printing asks for the uncached settings once.
    const std::string description = history->DescriptionGet();
    EXPECT_NE(description.find("Refresh timestamp: 3"), std::string::npos) << description;
    // The interval is printed with two decimals and "ns": 700 becomes "700.00ns".
    EXPECT_NE(description.find("Sampling interval duration: 700.00ns"), std::string::npos) << description;
    EXPECT_NE(description.find("Sampling buffer length: 10"), std::string::npos) << description;
    server.clearCalls();
    // A later description fetches the history again but doesn't ask for the settings again.
    history->DescriptionGet();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.GetCombinedSnapshotHistory"}));

    API::HTTPServer& httpServer = NewHttpServer();
    // On the HTTP server, asking by the name "id" directly or through that session's information
    // gives the same history.
    EXPECT_EQ(httpServer.ResultHistoryGet("id"), httpServer.HttpSessionInfoGet("id")->ResultHistoryGet());
}

TEST_F(HttpHistories, LatestIndexAndTimeLookups) {
    // The scripted answers come in this order: empty, one sample at 10, then three samples at 10,
    // 20 and 30.
    API::HTTPResultHistory& history = ClientHistory({HistoryRecord(1, {}, {}),
                                                     HistoryRecord(2, HistorySamples({10}), HistorySamples({10})),
                                                     HistoryRecord(3, HistorySamples({10, 20, 30}), HistorySamples({10, 20, 30}))});
    // On an empty history, both latest lookups raise OutOfRange.
    EXPECT_THROW(history.IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history.CumulativeLatestGet(), API::PrivateExceptions::OutOfRange);
    EXPECT_TRUE(history.IntervalGet().empty());

    history.Refresh();
    EXPECT_EQ(history.IntervalLatestGet()->TimestampGet(), 10);
    EXPECT_EQ(history.CumulativeLatestGet()->TimestampGet(), 10);

    history.Refresh();
    EXPECT_EQ(history.IntervalLatestGet()->TimestampGet(), 20);  // the last one still runs
    EXPECT_EQ(history.CumulativeLatestGet()->TimestampGet(), 30);
    // Lookups by time need an exact timestamp. 21 and 19 match no sample, so they raise OutOfRange
    // just as index 3 does past the end.
    EXPECT_EQ(history.CumulativeGetByTime(20), history.CumulativeGetByIndex(1));
    EXPECT_EQ(history.IntervalGetByTime(30), history.IntervalGetByIndex(2));
    EXPECT_EQ(history.IntervalLengthGet(), 3u);
    EXPECT_THROW(history.CumulativeGetByIndex(3), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history.IntervalGetByIndex(3), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history.CumulativeGetByTime(21), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history.IntervalGetByTime(19), API::PrivateExceptions::OutOfRange);
}

TEST_F(HttpHistories, SamplingSettingsAreCachedAndANewIntervalDropsTheSamplesOnlyWhenAccepted) {
    API::HTTPResultHistory& history =
        ClientHistory({HistoryRecord(4, HistorySamples({10, 20}), HistorySamples({10, 20}))});
    server.clearCalls();
    // Two reads of the buffer length send one command. The answer is cached, like the interval
    // duration.
    EXPECT_EQ(history.SamplingBufferLengthGet(), 10);
    EXPECT_EQ(history.SamplingBufferLengthGet(), 10);
    EXPECT_EQ(history.SamplingIntervalDurationGet(), 700);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.GetBufferLength",
                                                "HTTP.SessionInfo.GetIntervalDuration"}));
    // An accepted buffer length is sent and cached, but the samples stay.
    history.SamplingBufferLengthSet(5);
    EXPECT_EQ(HttpSecondArgument<std::int64_t>(server.argumentsOf("HTTP.SessionInfo.SetIntervalBufferLength").at(0)), 5);
    EXPECT_EQ(history.CumulativeLengthGet(), 2u);

    server.fail("HTTP.SessionInfo.SetIntervalDuration", {"InvalidConfig"}, "too short");
    server.fail("HTTP.SessionInfo.SetIntervalBufferLength", {"InvalidConfig"}, "too short");
    // Both setters are refused with a value of 0 here. The lists keep their two samples.
    EXPECT_ANY_THROW(history.SamplingIntervalDurationSet(0));
    EXPECT_ANY_THROW(history.SamplingBufferLengthSet(0));
    EXPECT_EQ(history.CumulativeLengthGet(), 2u);
    EXPECT_EQ(history.IntervalLengthGet(), 2u);

    server.reply("HTTP.SessionInfo.SetIntervalDuration", Pack());
    server.clearCalls();
    // Once accepted, a new interval empties both lists and caches 2000. The buffer length stays
    // cached at 5, and only the set command is sent.
    history.SamplingIntervalDurationSet(2000);
    EXPECT_EQ(history.CumulativeLengthGet(), 0u);
    EXPECT_EQ(history.IntervalLengthGet(), 0u);
    EXPECT_EQ(history.SamplingIntervalDurationGet(), 2000);
    EXPECT_EQ(history.SamplingBufferLengthGet(), 5);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"HTTP.SessionInfo.SetIntervalDuration"}));
    // Emptying the lists leaves the refresh timestamp at 4.
    EXPECT_EQ(history.RefreshTimestampGet(), 4);

    history.Refresh();  // what the server then holds comes back
    EXPECT_EQ(history.CumulativeLengthGet(), 2u);
    // Clear empties the lists locally and doesn't reset the refresh timestamp either.
    history.Clear();
    EXPECT_EQ(history.IntervalLengthGet(), 0u);
    EXPECT_EQ(history.RefreshTimestampGet(), 4);
}

namespace {

// A case has a name, whether the server offers the batched command, and an optional length to cut
// the batch answer to.
struct HistoryBatchCase {
    const char* what;
    bool batches;
    std::optional<std::size_t> answerCount;
};

class HttpHistoryBatches : public HttpHistories, public ::testing::WithParamInterface<HistoryBatchCase> {};

}  // namespace

// There are three kinds: batched; not offered, so one fetch per history; and batched but with one
// record for two histories.
INSTANTIATE_TEST_SUITE_P(Kinds, HttpHistoryBatches,
                         ::testing::Values(HistoryBatchCase{"Batched", true, std::nullopt},
                                           HistoryBatchCase{"OneByOne", false, std::nullopt},
                                           HistoryBatchCase{"WrongLength", true, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(HttpHistoryBatches, ABatchedRefreshMergesEveryHistoryAllOrNothingOrFallsBackToSingleRefreshes) {
    const HistoryBatchCase& c = GetParam();
    // The batched command must be served before the first connection, or the client won't see it
    // listed.
    if (c.batches) serveBatches(c.answerCount);
    API::HTTPClient& client = NewClient();
    API::HTTPServer& httpServer = NewHttpServer();
    // 6000 is the client's session information and 6500 the server's "id" session. Each gets an
    // empty first answer with timestamp 1 and then a record with samples.
    serve(6000, {HistoryRecord(1, {}, {}), HistoryRecord(2, HistorySamples({10, 20}), {})});
    serve(6500, {HistoryRecord(1, {}, {}), HistoryRecord(3, {}, HistorySamples({30}))});
    API::HTTPResultHistory* first = client.ResultHistoryGet();
    API::HTTPResultHistory* second = httpServer.ResultHistoryGet("id");
    server.clearCalls();
    const std::vector<API::AbstractRefreshableResult*> results = {first, second};
    // A batch answer of the wrong length raises a TechnicalError naming the command and both
    // counts. Neither history changes, and both keep timestamp 1.
    if (c.answerCount) {
        try {
            root->ResultsRefresh(results);
            ADD_FAILURE() << "no error";
        } catch (const API::TechnicalError& error) {
            EXPECT_NE(std::string(error.what()).find(
                          "HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch: 1 records for 2 results"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_EQ(first->RefreshTimestampGet(), 1);
        EXPECT_EQ(second->RefreshTimestampGet(), 1);
        EXPECT_TRUE(first->IntervalGet().empty());
        return;
    }
    root->ResultsRefresh(results);
    const std::vector<std::string> batched = {"HTTP.SessionInfo.GetCombinedSnapshotHistory/Batch"};
    const std::vector<std::string> single = {"HTTP.SessionInfo.GetCombinedSnapshotHistory",
                                             "HTTP.SessionInfo.GetCombinedSnapshotHistory"};
    // One batched command replaces the two single fetches, and the merged results are the same
    // either way.
    EXPECT_EQ(Sent(), c.batches ? batched : single);
    EXPECT_EQ(SampleTimes(first->IntervalGet()), (std::vector<std::int64_t>{10, 20}));
    EXPECT_EQ(SampleTimes(second->CumulativeGet()), (std::vector<std::int64_t>{30}));
    // Each history takes its own record's refresh timestamp: 2 and 3.
    EXPECT_EQ(first->RefreshTimestampGet(), 2);
    EXPECT_EQ(second->RefreshTimestampGet(), 3);
}

TEST_F(HttpHistories, SampleFiguresReadTheirCountersByKind) {
    using Id = HttpCounterId;
    using Sample = const API::HTTPResultData&;
    const HistoryMap counters = HttpCounters({{Id::TimeSnapshotCreated, 1000}, {Id::IntervalDuration, 250},
                                               {Id::TxHeaderBytes, 300}, {Id::TxPayloadBytes, 500},
                                               {Id::RxHeaderBytes, 100}, {Id::RxPayloadBytes, 400},
                                               {Id::TimeFirstReceived, 200}, {Id::TimeLastReceived, 700},
                                               {Id::MinimumLatency, 0}});
    // This copies the full counter map without the listed ids, so each row can take away just the
    // counters it needs missing.
    auto without = [&counters](std::initializer_list<Id> ids) {
        HistoryMap map;
        for (const auto entry : counters)
            if (std::find(ids.begin(), ids.end(), entry.First) == ids.end()) map[entry.First] = entry.Second;
        return map;
    };
    // Nothing was sent: both send byte counters are 0 and the map has no send times.
    const HistoryMap nothingSent = HttpCounters({{Id::TimeSnapshotCreated, 1}, {Id::TxHeaderBytes, 0}, {Id::TxPayloadBytes, 0}});
    // The byte part of a DataRate is read here, and the duration part in nanoseconds by the next
    // lambda.
    auto bytes = [](const API::DataRate& rate) { return rate.SizeGet().BytesGet(); };
    auto over = [](const API::DataRate& rate) { return rate.DurationGet().NanosecondsGet(); };
    struct Row {
        const char* what;
        HistoryMap counters;
        std::function<std::int64_t(Sample)> read;
        std::optional<std::int64_t> cumulative, interval;  // none: raises CounterUnavailable for `missing`
        const char* missing = "";
    };
    // Traced figures: send total is header 300 plus payload 500, so 800. A cumulative receive rate
    // is measured over the packet times, 700-200=500, and an interval over IntervalDuration, 250.
    // With both send counters missing, the header is the one named. A present latency of 0 returns
    // 0 instead of the default. Absent average and jitter return their defaults, -1 and -2. The
    // time stamps give 1000+700=1700. A zero send total gives 0 bytes over 0ns without asking for
    // send times.
    const std::vector<Row> rows = {
        {"send total", counters, [](Sample s) { return s.TxByteCountTotalGet(); }, 800, 800},
        {"receive total", counters, [](Sample s) { return s.RxByteCountTotalGet(); }, 500, 500},
        {"payload missing", without({Id::TxPayloadBytes}), [](Sample s) { return s.TxByteCountTotalGet(); },
         std::nullopt, std::nullopt, "TxPayloadBytes"},
        {"both missing: the header named", without({Id::TxPayloadBytes, Id::TxHeaderBytes}),
         [](Sample s) { return s.TxByteCountTotalGet(); }, std::nullopt, std::nullopt, "TxHeaderBytes"},
        {"receive rate bytes", counters, [bytes](Sample s) { return bytes(s.RxByteCountRateGet()); }, 500, 500},
        {"receive rate over packet times or the interval", counters,
         [over](Sample s) { return over(s.RxByteCountRateGet()); }, 500, 250},
        {"an interval without its duration", without({Id::IntervalDuration}),
         [over](Sample s) { return over(s.RxByteCountRateGet()); }, 500, std::nullopt, "IntervalDuration"},
        {"send rate without packet times", counters, [over](Sample s) { return over(s.TxByteCountRateGet()); },
         std::nullopt, 250, "TimeLastSent"},
        {"a zero total reads no time", nothingSent,
         [bytes, over](Sample s) { return bytes(s.TxByteCountRateGet()) + over(s.TxByteCountRateGet()); }, 0, 0},
        {"latency present as 0", counters, [](Sample s) { return s.LatencyMinimumGet(-1); }, 0, 0},
        {"latency absent", counters, [](Sample s) { return s.LatencyAverageGet(-1) + s.JitterGet(-2); }, -3, -3},
        {"time stamps", counters, [](Sample s) { return s.TimestampGet() + s.RxTimestampLastGet(); }, 1700, 1700},
        {"first sent missing", counters, [](Sample s) { return s.TxTimestampFirstGet(); }, std::nullopt,
         std::nullopt, "TimeFirstSent"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row uses a new client whose one record holds the same map in both lists, so the
        // cumulative and interval readings come from identical counters.
        API::HTTPResultHistory& history = ClientHistory({HistoryRecord(1, {row.counters}, {row.counters})});
        const std::pair<const API::HTTPResultData*, std::optional<std::int64_t>> expectations[] = {
            {history.CumulativeLatestGet(), row.cumulative}, {history.IntervalLatestGet(), row.interval}};
        for (const auto& [sample, expected] : expectations) {
            if (expected) {
                EXPECT_EQ(row.read(*sample), *expected);
                // Once the expected value is compared, the error check below is skipped.
                continue;
            }
            try {
                row.read(*sample);
                ADD_FAILURE() << "no error";
            } catch (const API::PrivateExceptions::CounterUnavailable& error) {
                EXPECT_EQ(std::string(error.what()), std::string("The counter ") + row.missing + " is unavailable");
            }
        }
    }
}

TEST_F(HttpHistories, AverageSpeedFollowsThePayloadBySideAndMethod) {
    using Id = HttpCounterId;
    // There are 100 payload bytes sent and 200 received, both over the same 10ns.
    const HistoryMap counters =
        HttpCounters({{Id::TimeSnapshotCreated, 10}, {Id::IntervalDuration, 10}, {Id::TxHeaderBytes, 0},
                      {Id::TxPayloadBytes, 100}, {Id::TimeFirstSent, 0}, {Id::TimeLastSent, 10},
                      {Id::RxHeaderBytes, 0}, {Id::RxPayloadBytes, 200}, {Id::TimeFirstReceived, 0},
                      {Id::TimeLastReceived, 10}});
    server.on("HTTP.SessionInfo.GetCombinedSnapshotHistory",
              [counters](const RecursiveAttribute&) { return Pack(HistoryRecord(1, {counters}, {counters})); });
    API::HTTPClient& client = NewClient();
    API::HTTPServer& httpServer = NewHttpServer();
    struct Row {
        const char* method;
        std::int64_t clientBytes;  // 0: refused with the method's value
        std::int64_t serverBytes;
    };
    // The average speed follows the direction of the payload by method. Under GET the client
    // counts the 200 bytes received and the server the 100 sent. PUT is the other way round. POST
    // is refused with InvalidEnumException.
    for (const Row& row : {Row{"GET", 200, 100}, Row{"PUT", 100, 200}, Row{"POST", 0, 0}}) {
        SCOPED_TRACE(row.method);
        server.reply("HTTP.SessionInfo.GetMethod", Pack(std::string(row.method)));
        // Destroying the session information on both sides makes each row's histories come from
        // new session information, and those read that row's scripted method.
        client.HttpSessionInfoDestroy();
        httpServer.HttpSessionInfoDestroy("id");
        for (API::HTTPResultHistory* history : {client.ResultHistoryGet(), httpServer.ResultHistoryGet("id")}) {
            // This tells which side's expected byte count applies to the current history.
            const bool onClient = history == client.ResultHistoryGet();
            for (const API::HTTPResultData* sample : {history->CumulativeLatestGet(), history->IntervalLatestGet()}) {
                if (row.clientBytes == 0) {
                    EXPECT_THROW(sample->AverageDataSpeedGet(), API::InvalidEnumException<API::HTTPRequestMethod>);
                    continue;
                }
                EXPECT_EQ(sample->AverageDataSpeedGet().SizeGet().BytesGet(),
                          onClient ? row.clientBytes : row.serverBytes);
            }
        }
    }
}

TEST_F(HttpHistories, TheDescriptionShowsPacketTimesAfterTheFirstSample) {
    using Id = HttpCounterId;
    // The cumulative sample is made at 1000. The first snapshot was at 400, the first send at 900,
    // the last send counter is 0, and no bytes were sent.
    const HistoryMap counters = HttpCounters({{Id::TimeSnapshotCreated, 1000}, {Id::TimeFirstSnapshotCreated, 400},
                                              {Id::TimeFirstSent, 900}, {Id::TimeLastSent, 0},
                                              {Id::TxHeaderBytes, 0}, {Id::TxPayloadBytes, 0}});
    API::HTTPResultHistory& history = ClientHistory({HistoryRecord(1, {counters}, {counters})});
    const std::string description = history.CumulativeLatestGet()->DescriptionGet();
    // Send times are printed from the first snapshot: 900-400 gives 500.00ns. A last-send counter
    // of 0 prints "(not available)", and a zero byte count gives an unknown rate.
    for (const char* expected : {"Tx.Time.First: 500.00ns", "Tx.Time.Last: (not available)",
                                 "Tx.ByteCount.Rate: (unknown)", "Tx.ByteCount: 0 B", "Latency.Minimum: 0.00ns"})
        EXPECT_NE(description.find(expected), std::string::npos) << expected << "\n" << description;
    // Counters missing from the map print "(unavailable)", and so does the average speed that
    // depends on them.
    for (const char* unavailable : {"Rx.Time.First", "Rx.ByteCount.Header", "Average dataspeed"})
        EXPECT_NE(description.find(std::string(unavailable) + ": (unavailable)"), std::string::npos)
            << unavailable << "\n" << description;
    EXPECT_EQ(history.DescriptionGet().find("Tx.Time.First"), std::string::npos);  // samples are not children
}
