// The results of the receivers: counters as the server reported them (missing
// ones named, frame sizes of 32 bits, the size map replaced), the interval
// duration taken from the history, merges of whole history buffers, and one
// batched refresh over every result class.
#include <gtest/gtest.h>

#include <vector>

#include "flumen/api/Flumen.h"
#include "flumen/api/OutOfSequenceResultHistory.h"
#include "flumen/api/OutOfSequenceResultSnapshot.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/api/TriggerSizeDistributionResultSnapshot.h"
#include "ExtremeCounters.h"
#include "ReceiverFixture.h"

using namespace ReceiverTest;

namespace {

using TId = CT::CounterId;
using SId = COS::CounterId;

// The name a counter-unavailable error of `call` carries, or "" when it raises none.
template <class Call>
std::string MissingCounter(Call call) {
    // Only a CounterUnavailable is caught and turned into the counter's name; any other exception
    // leaves this helper, and a call that returns normally yields "".
    try {
        call();
    } catch (const API::PrivateExceptions::CounterUnavailable& error) {
        return error.getInfo();
    }
    return "";
}

// Runs every test against the fixture's scripted server, with batched refreshes unless a subclass
// passes false.
class ReceiverResults : public ReceiverServer {
protected:
    explicit ReceiverResults(bool batched = true) : ReceiverServer(batched) {}
};

TEST_F(ReceiverResults, CountersReadAsReportedWithMissingOnesNamed) {
    // 4294967295 is 2^32 - 1, so FramesizeMaximumGet reading -1 shows the 32-bit frame size is
    // read back as signed. IntervalDuration is present, so no fallback request is needed.
    Put(&Records::triggers, 5000,
        CT::Result(70, CounterMapOf<CT::CounterMap>({{TId::PacketCount, 5},
                                                     {TId::Timestamp, 60},
                                                     {TId::FramesizeMinimum, 150},
                                                     {TId::FramesizeMaximum, 4294967295LL},
                                                     {TId::IntervalDuration, 9}})));
    // The snapshot is made from the record just put for 5000: 70 is the Result's refresh time,
    // while 60 is its Timestamp counter.
    API::TriggerBasicResultSnapshot& basic = *Port().RxTriggerBasicAdd()->ResultGet();
    EXPECT_EQ(basic.RefreshTimestampGet(), 70);
    EXPECT_EQ(basic.TimestampGet(), 60);
    EXPECT_EQ(basic.FramesizeMaximumGet(), -1);
    EXPECT_EQ(basic.FramesizeMinimumGet(), 150);
    // Counters absent from the map raise CounterUnavailable named after the counter, not the
    // getter.
    EXPECT_EQ(MissingCounter([&] { basic.TimestampFirstGet(); }), "TimestampFirst");
    EXPECT_EQ(MissingCounter([&] { basic.ByteCountGet(); }), "ByteCount");
    EXPECT_NE(basic.DescriptionGet().find("(unavailable)"), std::string::npos);

    // Refresh time 3, an empty counter map apart from PacketCount, and buckets {64: 2, 100: 3}
    // keyed by frame size.
    Put(&Records::sizes, 5001,
        CSD::SizeDistributionCounters(3, CounterMapOf<CSD::CounterMap>({{CSD::CounterId::PacketCount, 5}}),
                                      {{64, 2}, {100, 3}}));
    API::TriggerSizeDistribution& trigger = *Port().RxTriggerSizeDistributionAdd();
    API::TriggerSizeDistributionResultSnapshot& sizes = *trigger.ResultGet();
    EXPECT_EQ(sizes.PacketCountGet(100), 3);
    // A second record under the same id, read by the explicit Refresh below.
    Put(&Records::sizes, 5001, CSD::SizeDistributionCounters(4, {}, {{64, 5}}));
    sizes.Refresh();
    // The size map is replaced, not merged.
    EXPECT_EQ(sizes.PacketCountGet(100), 0);
    // The old bucket for 100 reads 0 and 64 reads the new 5 rather than 2 + 5 = 7.
    EXPECT_EQ(sizes.PacketCountGet(64), 5);
    EXPECT_EQ(MissingCounter([&] { sizes.PacketCountBelowMinimumGet(); }), "PacketCountBelowMinimum");

    // valid is PacketCount minus InvalidSequenceCount, unclamped: 10 - 3 = 7 and 2 - 5 = -3.
    // missing is the name the getter's error carries. With both counters absent, PacketCount is
    // named, so it is checked first.
    struct ValidCase {
        std::map<SId, std::int64_t> counters;
        std::int64_t valid;
        const char* missing;
    };
    // Each ExtremeCounters pair carries its own precomputed difference, so the table needs no
    // arithmetic here.
    std::vector<ValidCase> cases = {
        {{{SId::PacketCount, 10}, {SId::InvalidSequenceCount, 3}}, 7, ""},
        {{{SId::PacketCount, 2}, {SId::InvalidSequenceCount, 5}}, -3, ""},
        {{{SId::InvalidSequenceCount, 5}}, 0, "PacketCount"},
        {{}, 0, "PacketCount"},
        {{{SId::PacketCount, 2}}, 0, "InvalidSequenceCount"},
    };
    // Counters at the ends of the range: the wrapped difference.
    for (const ExtremeCounters::Pair& row : ExtremeCounters::kPairs)
        cases.push_back({{{SId::PacketCount, row.a}, {SId::InvalidSequenceCount, row.b}}, row.difference, ""});
    API::OutOfSequenceResultSnapshot& sequence = *Port().RxOutOfSequenceBasicAdd()->ResultGet();
    for (const ValidCase& c : cases) {
        // A copy, so the table is left untouched. IntervalDuration 1 lets each refresh skip the
        // interval-duration fallback request.
        auto counters = c.counters;
        counters[SId::IntervalDuration] = 1;
        Put(&Records::sequences, 5002, COS::Result(1, CounterMapOf<COS::CounterMap>(counters)));
        sequence.Refresh();
        // When the getter throws, the inner EXPECT_EQ never compares and only the name is checked.
        // When it returns, its value is compared and "" must match the case's empty name.
        EXPECT_EQ(MissingCounter([&] { EXPECT_EQ(sequence.PacketCountValidGet(), c.valid); }), c.missing);
    }
    // This counter's error name, "MissingPacketCount", differs from the getter's word order.
    EXPECT_EQ(MissingCounter([&] { sequence.PacketCountMissingGet(); }), "MissingPacketCount");
}

TEST_F(ReceiverResults, AMissingIntervalDurationIsAskedOnceAndAFailureChangesNothing) {
    API::TriggerBasic& trigger = *Port().RxTriggerBasicAdd();
    // The record has no IntervalDuration, so the first ResultGet must fetch the history and then
    // ask the server for the interval.
    Put(&Records::triggers, 5000, CT::Result(7, CounterMapOf<CT::CounterMap>({{TId::PacketCount, 1}})));
    API::TriggerBasicResultSnapshot* snapshot = nullptr;
    EXPECT_EQ(SentAfter([&] { snapshot = trigger.ResultGet(); }),
              (std::vector<std::string>{"Trigger.GetCounters", "Trigger.GetHistoryCounters",
                                        "Trigger.GetIntervalDuration"}));
    // 1000 is the server's GetIntervalDuration answer, not a counter.
    EXPECT_EQ(snapshot->IntervalDurationGet(), 1000);
    // Once the history knows its interval, a later refresh sends only the counters request.
    EXPECT_EQ(SentAfter([&] { snapshot->Refresh(); }), std::vector<std::string>{"Trigger.GetCounters"});

    API::OutOfSequence& analyser = *Port().RxOutOfSequenceBasicAdd();
    Put(&Records::sequences, 5001, COS::Result(7, CounterMapOf<COS::CounterMap>({{SId::PacketCount, 1}})));
    server.fail("OutOfSequence.GetIntervalDuration", {"TechnicalError"}, "busy");
    // The failing fallback makes ResultGet throw. The next ResultGet, after the handler below
    // answers 50, succeeds.
    EXPECT_THROW(analyser.ResultGet(), API::TechnicalError);
    server.on("OutOfSequence.GetIntervalDuration", [](const RecursiveAttribute&) { return Pack(std::int64_t{50}); });
    API::OutOfSequenceResultSnapshot& sequence = *analyser.ResultGet();
    EXPECT_EQ(sequence.IntervalDurationGet(), 50);

    // A later answer whose fallback fails keeps the whole previous record.
    analyser.ResultHistoryGet()->SamplingIntervalDurationSet(-1);  // known no longer
    // A newer record with time 8 and 2 packets. Because the interval was set to -1, refreshing
    // needs the fallback again, which fails.
    Put(&Records::sequences, 5001, COS::Result(8, CounterMapOf<COS::CounterMap>({{SId::PacketCount, 2}})));
    server.fail("OutOfSequence.GetIntervalDuration", {"TechnicalError"}, "busy");
    EXPECT_THROW(sequence.Refresh(), API::TechnicalError);
    // Time, count and interval all stay at the first answer's 7, 1 and 50; nothing of record 8 is
    // taken in part.
    EXPECT_EQ(sequence.RefreshTimestampGet(), 7);
    EXPECT_EQ(sequence.PacketCountGet(), 1);
    EXPECT_EQ(sequence.IntervalDurationGet(), 50);
    Put(&Records::triggers, 5000, CT::Result(9, CounterMapOf<CT::CounterMap>({{TId::PacketCount, 3}})));
    trigger.ResultHistoryGet()->SamplingIntervalDurationSet(-1);
    server.fail("Trigger.GetIntervalDuration", {"TechnicalError"}, "busy");
    // The same rule holds for the trigger snapshot made at the start of the test.
    EXPECT_THROW(snapshot->Refresh(), API::TechnicalError);
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 7);
    EXPECT_EQ(snapshot->PacketCountGet(), 1);
}

TEST_F(ReceiverResults, HistoriesMergeRepeatedWholeBuffersWithoutDuplicates) {
    // Every sample carries IntervalDuration 10, so none needs the history's fallback.
    auto sample = [](std::int64_t time, std::int64_t packets) {
        return CounterMapOf<CT::CounterMap>(
            {{TId::Timestamp, time}, {TId::PacketCount, packets}, {TId::IntervalDuration, 10}});
    };
    // Refresh time 20, with two interval samples and two cumulative samples at time stamps 1 and
    // 2.
    Put(&Records::triggerHistories, 5000, CT::History(20, {sample(1, 1), sample(2, 1)}, {sample(1, 1), sample(2, 2)}));
    API::TriggerBasicResultHistory& history = *Port().RxTriggerBasicAdd()->ResultHistoryGet();
    // The pointer is held across refreshes to show that a merged sample keeps its object.
    API::TriggerBasicResultData* running = history.CumulativeLatestGet();
    // The buffer moved on: sample 2 closed with more frames, sample 3 began.
    Put(&Records::triggerHistories, 5000,
        CT::History(30, {sample(2, 3), sample(3, 1)}, {sample(2, 4), sample(3, 5)}));
    history.Refresh();
    // The same buffer twice adds nothing. Samples at time stamps already held (2, and 3 after the
    // first refresh) are updated, so the length is 3, not 5 or 7.
    history.Refresh();
    EXPECT_EQ(history.CumulativeLengthGet(), 3u);
    EXPECT_EQ(history.IntervalLengthGet(), 3u);
    // Time stamp 2's cumulative sample is the same object, now at index 1, and reads the newer
    // count of 4.
    EXPECT_EQ(history.CumulativeGetByIndex(1), running);
    EXPECT_EQ(running->PacketCountGet(), 4);
    // 3 is the count of the time-stamp-2 interval sample in the newer buffer.
    EXPECT_EQ(history.IntervalLatestGet()->PacketCountGet(), 3);
    EXPECT_EQ(history.RefreshTimestampGet(), 30);

    // A sample without its time stamp is a malformed answer: nothing changes.
    Put(&Records::triggerHistories, 5000,
        CT::History(40, {sample(4, 1)}, {sample(4, 6), CounterMapOf<CT::CounterMap>({{TId::PacketCount, 7}})}));
    // Sample 4 alone is well formed, yet the whole refresh is rejected, so the length and refresh
    // time stay at 3 and 30.
    EXPECT_THROW(history.Refresh(), std::exception);
    EXPECT_EQ(history.CumulativeLengthGet(), 3u);
    EXPECT_EQ(history.RefreshTimestampGet(), 30);

    // The analyser's history names its interval "Sampling.Duration"; its
    // samples without a duration ask the history.
    const COS::CounterMap bare = CounterMapOf<COS::CounterMap>({{SId::Timestamp, 5}});
    Put(&Records::sequenceHistories, 5001, COS::History(6, {bare}, {bare}));
    API::OutOfSequenceResultHistory& sequence = *Port().RxOutOfSequenceBasicAdd()->ResultHistoryGet();
    // With no IntervalDuration in the sample, it reads the server's answer, 1000.
    EXPECT_EQ(sequence.CumulativeLatestGet()->IntervalDurationGet(), 1000);
    const std::string description = sequence.DescriptionGet();
    EXPECT_NE(description.find("Sampling.Duration"), std::string::npos);
    // The description must not use the trigger history's "Sampling.IntervalDuration" name.
    EXPECT_EQ(description.find("Sampling.IntervalDuration"), std::string::npos);
}

// The five result classes of one server, refreshed together.
class ReceiverBatch : public ReceiverResults, public ::testing::WithParamInterface<bool> {
protected:
    // The suite parameter chooses batched or single requests for every refresh.
    ReceiverBatch() : ReceiverResults(GetParam()) {}

    // The braced list is evaluated left to right, so receivers are made in the order trigger,
    // analyser, size distribution. That matches the ids 5000, 5001 and 5002 that PutAll writes to.
    // The returned order is what Times relies on.
    std::vector<API::AbstractRefreshableResult*> AllResults() {
        API::TriggerBasic& trigger = *Port().RxTriggerBasicAdd();
        API::OutOfSequence& analyser = *Port().RxOutOfSequenceBasicAdd();
        return {trigger.ResultGet(), trigger.ResultHistoryGet(), Port().RxTriggerSizeDistributionAdd()->ResultGet(),
                analyser.ResultGet(), analyser.ResultHistoryGet()};
    }
    void PutAll(std::int64_t time) {
        // IntervalDuration 1 in both snapshot records keeps fallback requests out of the sent
        // names.
        Put(&Records::triggers, 5000, CT::Result(time, CounterMapOf<CT::CounterMap>({{TId::IntervalDuration, 1}})));
        Put(&Records::triggerHistories, 5000, CT::History(time, {}, {}));
        Put(&Records::sizes, 5002, CSD::SizeDistributionCounters(time, {}, {}));
        Put(&Records::sequences, 5001, COS::Result(time, CounterMapOf<COS::CounterMap>({{SId::IntervalDuration, 1}})));
        Put(&Records::sequenceHistories, 5001, COS::History(time, {}, {}));
    }
    // The casts are positional and must follow AllResults' order.
    static std::vector<std::int64_t> Times(const std::vector<API::AbstractRefreshableResult*>& results) {
        return {dynamic_cast<API::TriggerBasicResultSnapshot*>(results[0])->RefreshTimestampGet(),
                dynamic_cast<API::TriggerBasicResultHistory*>(results[1])->RefreshTimestampGet(),
                dynamic_cast<API::TriggerSizeDistributionResultSnapshot*>(results[2])->RefreshTimestampGet(),
                dynamic_cast<API::OutOfSequenceResultSnapshot*>(results[3])->RefreshTimestampGet(),
                dynamic_cast<API::OutOfSequenceResultHistory*>(results[4])->RefreshTimestampGet()};
    }
};

TEST_P(ReceiverBatch, OneRefreshReachesEveryResultClass) {
    // Records at time 1 are put before the results exist, so creating them reads time 1. The
    // records at time 2 can only reach them through the single ResultsRefresh.
    PutAll(1);
    const auto results = AllResults();
    PutAll(2);
    const std::vector<std::string> names = SentAfter([&] { root->ResultsRefresh(results); });
    std::vector<std::string> expected = {"Trigger.GetCounters", "Trigger.GetHistoryCounters",
                                         "SizeDistribution.GetCounters", "OutOfSequence.GetCounters",
                                         "OutOfSequence.GetHistoryCounters"};
    if (GetParam())
        for (std::string& name : expected) name += "/Batch";
    // Only the set of requests is checked; the order is not asserted, hence both sides are sorted.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // All five results, one of each class, take time 2 from one call.
    EXPECT_EQ(Times(results), (std::vector<std::int64_t>{2, 2, 2, 2, 2}));
}

TEST_P(ReceiverBatch, AnAnswerOfTheWrongLengthChangesNoResult) {
    if (!GetParam()) GTEST_SKIP() << "only batched answers can be of the wrong length";
    PutAll(1);
    const auto results = AllResults();
    PutAll(2);
    // With extraRecord set, a batched answer carries one record more than was asked for.
    extraRecord = true;
    // Each result is refreshed alone; all five refreshes must throw, and no result may take time
    // 2.
    for (API::AbstractRefreshableResult* result : results)
        EXPECT_THROW(root->ResultsRefresh({result}), API::TechnicalError);
    EXPECT_EQ(Times(results), (std::vector<std::int64_t>{1, 1, 1, 1, 1}));
}

// The bool parameter becomes the readable test names "Batched" and "Single".
INSTANTIATE_TEST_SUITE_P(BatchedOrNot, ReceiverBatch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Batched" : "Single"; });

}  // namespace
