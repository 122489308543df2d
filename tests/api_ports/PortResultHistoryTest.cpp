// A port's result history: merging the server's whole buffer on every refresh
// without duplicates, samples that arrive out of order, malformed answers,
// lookups, and the sampling settings.
#include <gtest/gtest.h>

#include "flumen/api/FlumenPortResultData.h"
#include "LogCapture.h"
#include "PortStandIn.h"

using namespace PortTest;
using API::FlumenPortResultData;
using Corvane::Testing::LogCapture;

namespace {

// Every snapshot gets the same packet count, 0 unless a value is given.
std::vector<Port::Snapshot> Samples(std::initializer_list<std::int64_t> times, std::int64_t packets = 0) {
    std::vector<Port::Snapshot> samples;
    for (std::int64_t time : times) samples.push_back(Sample(time, packets));
    return samples;
}

// Lists the time stamps in list order so that whole lists can be compared.
std::vector<std::int64_t> Times(const std::vector<FlumenPortResultData*>& samples) {
    std::vector<std::int64_t> times;
    for (const FlumenPortResultData* sample : samples) times.push_back(sample->TimestampGet());
    return times;
}

// Port 1's history fetches when the port is made, which `requests()` shows right after `make`. The
// first answer must therefore be set before the port exists; `serve` only affects later refreshes.
struct HistoryFixture : ::testing::Test {
    PortFixture site;
    StandInPort* port = nullptr;
    API::FlumenPortResultHistory* history = nullptr;

    // A history of port 1 whose first answer is `first`.
    void make(Port::History first) {
        site.portServer.setHistory(1, std::move(first));
        port = &site.port(1);
        history = port->ResultHistoryGet();
    }
    void serve(Port::History answer) { site.portServer.setHistory(1, std::move(answer)); }
};

}  // namespace

// Three answers: 10 and 20, then 20 and 30 with 7 packets, then 20 and 30 with 9. Each time is
// kept once. The sample at 20 and its RxAll set stay the same objects, now showing 9.
TEST_F(HistoryFixture, RepeatedWholeBuffersAppendOnlyNewSamplesAndUpdateTheRunningOnes) {
    make(Port::History(100, Samples({10, 20}), Samples({10, 20})));
    EXPECT_EQ(site.requests(), (std::vector<std::string>{"Port.GetHistoryCounters"}));
    EXPECT_EQ(history->RefreshTimestampGet(), 100);
    EXPECT_EQ(Times(history->IntervalGet()), (std::vector<std::int64_t>{10, 20}));
    FlumenPortResultData* running = history->CumulativeGetByTime(20);
    API::FlumenPortResultRxData* runningAll = running->RxAllGet();

    // The server's buffer moves on: 20 closed with more packets, 30 is running.
    serve(Port::History(200, Samples({20, 30}, 7), Samples({20, 30}, 7)));
    history->Refresh();
    serve(Port::History(300, Samples({20, 30}, 9), Samples({20, 30}, 9)));
    history->Refresh();

    EXPECT_EQ(history->RefreshTimestampGet(), 300);
    EXPECT_EQ(Times(history->CumulativeGet()), (std::vector<std::int64_t>{10, 20, 30}));
    EXPECT_EQ(Times(history->IntervalGet()), (std::vector<std::int64_t>{10, 20, 30}));
    // Updated in place: the same objects show the new counters.
    EXPECT_EQ(history->CumulativeGetByTime(20), running);
    EXPECT_EQ(running->RxAllGet(), runningAll);
    EXPECT_EQ(runningAll->PacketCountGet(), 9);
    // Sets first asked for after an update show the newest counters.
    EXPECT_EQ(history->CumulativeGetByTime(30)->RxAllGet()->PacketCountGet(), 9);
    EXPECT_EQ(history->CumulativeGetByIndex(0)->RxUnicastGet()->PacketCountGet(), 0);
    EXPECT_EQ(history->IntervalGetByIndex(0)->TypeGet(), API::ResultDataType::Interval);
    EXPECT_EQ(history->CumulativeGetByIndex(0)->TypeGet(), API::ResultDataType::Cumulative);
}

// The held times are 20 and 30. The answer's 10 is older than the first held sample, so it is
// dropped with a warning naming both times. The answer's 20 still takes the 4 packets.
TEST_F(HistoryFixture, SamplesOlderThanTheHeldOnesAreDroppedWithAWarning) {
    make(Port::History(1, {}, Samples({20, 30})));
    {
        LogCapture log(Corvane::Logging::WARNING);
        serve(Port::History(2, {}, Samples({10, 20, 30}, 4)));
        history->Refresh();
        EXPECT_EQ(log.texts(Corvane::Logging::WARNING),
                  (std::vector<std::string>{"FlumenPort History: Cannot insert received snapshot @ 10[ns] before "
                                            "first stored snapshot @ 20[ns]"}));
    }
    EXPECT_EQ(Times(history->CumulativeGet()), (std::vector<std::int64_t>{20, 30}));
    EXPECT_EQ(history->CumulativeGetByTime(20)->RxUnicastGet()->PacketCountGet(), 4);

    // The interval list was empty, so 10 and 30 are appended. The later 20 falls between 10 and
    // the newest stored 30. It is refused with a differently worded warning, while the refresh
    // time still advances to 4.
    serve(Port::History(3, Samples({10, 30}), {}));
    history->Refresh();
    {
        LogCapture log(Corvane::Logging::WARNING);
        serve(Port::History(4, Samples({20}), {}));
        history->Refresh();
        EXPECT_EQ(log.texts(Corvane::Logging::WARNING),
                  (std::vector<std::string>{
                      "FlumenPort History: Cannot insert received snapshot @ 20[ns] before stored snapshot @ 30[ns]"}));
    }
    EXPECT_EQ(Times(history->IntervalGet()), (std::vector<std::int64_t>{10, 30}));
    EXPECT_EQ(history->RefreshTimestampGet(), 4);
}

// After 30 is stored, the later 10 is older and dropped. The repeated 30 and 40 merge into single
// samples.
TEST_F(HistoryFixture, AnAnswerOutOfOrderWithinItselfNeverDuplicates) {
    make(Port::History(1, {}, Samples({30, 10, 30, 40, 40})));
    EXPECT_EQ(Times(history->CumulativeGet()), (std::vector<std::int64_t>{30, 40}));
}

// The third cumulative snapshot has a time stamp only in its second map. The whole answer is
// refused with an error naming the request. The refresh time, both lists and the held sample's
// counters are all unchanged, so checking precedes any change.
TEST_F(HistoryFixture, ASampleWithoutItsTimeStampRefusesTheWholeAnswer) {
    make(Port::History(1, Samples({10}), Samples({10})));
    FlumenPortResultData* held = history->CumulativeLatestGet();
    std::vector<Port::Snapshot> cumulative = Samples({10, 20}, 5);
    cumulative.push_back(Port::Snapshot{Map({{CounterId::PacketCount, 1}}), Map({{CounterId::Timestamp, 30}})});
    serve(Port::History(2, Samples({20}, 5), cumulative));

    try {
        history->Refresh();
        FAIL() << "a sample without a time stamp was accepted";
    } catch (const Corvane::Communication::MalformedReply& e) {
        EXPECT_NE(std::string(e.what()).find("Port.GetHistoryCounters"), std::string::npos);
    }
    EXPECT_EQ(history->RefreshTimestampGet(), 1);
    EXPECT_EQ(Times(history->IntervalGet()), (std::vector<std::int64_t>{10}));
    EXPECT_EQ(Times(history->CumulativeGet()), (std::vector<std::int64_t>{10}));
    EXPECT_EQ(held->RxUnicastGet()->PacketCountGet(), 0);
}

TEST_F(HistoryFixture, AFailingSampleChangesNothingEither) {
    make(Port::History(1, {}, Samples({10})));
    // Neither map has an interval duration, and the sampling interval cannot be read.
    Port::Snapshot noInterval{Map({{CounterId::PacketCount, 1}, {CounterId::ByteCount, 1}, {CounterId::Timestamp, 20}}),
                              {}};
    serve(Port::History(2, Samples({20}), {noInterval}));
    site.server.fail("Port.GetIntervalDuration", {"DomainError", "ConfigError"}, "no sampling");
    LogCapture quiet(Corvane::Logging::CRITICAL);
    // The failing GetIntervalDuration surfaces from Refresh as ConfigError. The refresh time stays
    // 1 and both lists keep their sizes.
    EXPECT_THROW(history->Refresh(), API::ConfigError);
    EXPECT_EQ(history->RefreshTimestampGet(), 1);
    EXPECT_EQ(history->IntervalLengthGet(), 0u);
    EXPECT_EQ(history->CumulativeLengthGet(), 1u);
}

TEST_F(HistoryFixture, LookupsByIndexTimeAndLatest) {
    make(Port::History(1, Samples({1, 2, 3}), Samples({1, 2, 3})));
    // With samples 1, 2 and 3, the latest interval is 2 while the latest cumulative is 3.
    EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), 2);
    EXPECT_EQ(history->CumulativeLatestGet()->TimestampGet(), 3);
    EXPECT_EQ(history->CumulativeGetByIndex(2)->TimestampGet(), 3);
    EXPECT_EQ(history->IntervalGetByTime(1)->TimestampGet(), 1);
    EXPECT_EQ(history->CumulativeLengthGet(), 3u);

    const std::vector<std::pair<const char*, std::function<void()>>> outOfRange = {
        {"index at the length", [&] { history->CumulativeGetByIndex(3); }},
        {"interval index at the length", [&] { history->IntervalGetByIndex(3); }},
        {"time between samples", [&] { history->CumulativeGetByTime(2 /*exists*/ + 100); }},
        {"interval time between samples", [&] { history->IntervalGetByTime(-1); }},
    };
    for (const auto& [name, lookup] : outOfRange) {
        SCOPED_TRACE(name);
        EXPECT_THROW(lookup(), API::PrivateExceptions::OutOfRange);
    }

    // Clear empties both lists but keeps the refresh time of 1. Latest and index lookups then
    // throw OutOfRange. After a refresh with a single interval sample, that sample is the latest.
    history->Clear();
    EXPECT_EQ(history->RefreshTimestampGet(), 1);
    EXPECT_TRUE(history->CumulativeGet().empty());
    EXPECT_THROW(history->CumulativeLatestGet(), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
    EXPECT_THROW(history->CumulativeGetByIndex(0), API::PrivateExceptions::OutOfRange);

    serve(Port::History(9, Samples({5}), {}));
    history->Refresh();
    EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), 5);  // the only one
}

// The sample's parent is the history, but it is not a metadata child. The history's description
// therefore omits it while still listing the sampling settings.
TEST_F(HistoryFixture, SamplesAreNotPartOfTheHistorysDescription) {
    make(Port::History(1, Samples({1}), Samples({1})));
    FlumenPortResultData* sample = history->CumulativeLatestGet();
    EXPECT_EQ(sample->ParentGet(), history);
    EXPECT_TRUE(history->GetMetaDataChildren().empty());
    const std::string text = history->DescriptionGet();
    EXPECT_EQ(text.find("FlumenPortResultData"), std::string::npos);
    EXPECT_NE(text.find("Sampling.BufferLength"), std::string::npos);
    // The sample's own description lists its three sets.
    const std::string sampleText = sample->DescriptionGet();
    EXPECT_NE(sampleText.find("Snapshot.Type"), std::string::npos);
    EXPECT_NE(sampleText.find("Cumulative"), std::string::npos);
    EXPECT_NE(sampleText.find("RxAll"), std::string::npos);
}

TEST_F(HistoryFixture, SamplingSettings) {
    make(Port::History(1, Samples({1, 2}), Samples({1, 2})));
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 1000000000);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 10);

    // Changing the buffer length keeps the held samples.
    history->SamplingBufferLengthSet(3);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 3);
    EXPECT_EQ(history->CumulativeLengthGet(), 2u);

    // A refused interval keeps the samples; an accepted one drops them.
    EXPECT_THROW(history->SamplingIntervalDurationSet(-5), API::ConfigError);
    EXPECT_EQ(history->CumulativeLengthGet(), 2u);
    history->SamplingIntervalDurationSet(500);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 500);
    EXPECT_EQ(history->CumulativeLengthGet(), 0u);
    EXPECT_EQ(history->IntervalLengthGet(), 0u);
    EXPECT_EQ(history->RefreshTimestampGet(), 1);

    // Nothing is cached: every getter asks.
    std::vector<std::string> names = site.requests();
    // The duration and buffer length were each read twice, and each read sent a request. The
    // buffer length is read through Port.GetIntervalCount.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Port.GetIntervalDuration"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Port.GetIntervalCount"), 2);
}

// The history starts empty. Refresh t serves t, t+1 and t+2: the first adds three times, and each
// later one adds only t+2. That gives times 1 to 22, more than the buffer length the server
// reports, still sorted and with no duplicates.
TEST_F(HistoryFixture, ManyRefreshesKeepEverySample) {
    make(Port::History(0, {}, {}));
    // A buffer of three samples that moves by one each refresh.
    for (std::int64_t t = 1; t <= 20; ++t) {
        serve(Port::History(t, {}, Samples({t, t + 1, t + 2}, t)));
        history->Refresh();
    }
    EXPECT_EQ(history->CumulativeLengthGet(), 22u);
    EXPECT_GT(static_cast<std::int64_t>(history->CumulativeLengthGet()), history->SamplingBufferLengthGet());
    const std::vector<std::int64_t> times = Times(history->CumulativeGet());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end());
}
