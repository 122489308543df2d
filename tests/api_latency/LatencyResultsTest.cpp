// The results of both latency analysers against a scripted server: which
// counter each getter reads in either counter set, the getters that read 0
// for a missing counter, the basic sample's interval duration fallback, the
// history's merge of samples with their buckets, and batched refreshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"
#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/communication/TriggerTypes.h"
#include "ExtremeCounters.h"
#include "LatencyFixture.h"

using namespace LatencyTest;

namespace {

using Names = std::vector<std::string>;

// Every counter of a set with a value of its own: id * 10 + 1.
template <class Map, class Id>
Map EveryCounter(std::initializer_list<Id> ids) {
    // Each id in turn is assigned its enum value times ten plus one, so a repeated id keeps one
    // entry with the same value. For example, an id of 100 gives 1001, so a test can tell from the
    // value read which counter a getter used.
    Map map;
    for (Id id : ids) map[id] = static_cast<std::int64_t>(id) * 10 + 1;
    return map;
}

// Every basic counter is set at once, each to a different value. A getter mapped to the wrong
// counter therefore returns another id's value instead of failing quietly.
const LB::CounterMap kBasicCounters = EveryCounter<LB::CounterMap, LB::CounterId>(
    {LB::CounterId::PacketCount, LB::CounterId::ByteCount, LB::CounterId::Timestamp, LB::CounterId::TimestampFirst,
     LB::CounterId::TimestampLast, LB::CounterId::FramesizeMinimum, LB::CounterId::FramesizeMaximum,
     LB::CounterId::MinimumLatency, LB::CounterId::AverageLatency, LB::CounterId::MaximumLatency,
     LB::CounterId::Jitter, LB::CounterId::PacketCountInvalid, LB::CounterId::IntervalDuration});
// The distribution set adds resolution, range, bucket and below/above-range counters. In the first
// test the snapshot, the interval sample and the cumulative sample all read from this one map.
const LT::CounterMap kTrackerCounters = EveryCounter<LT::CounterMap, LT::CounterId>(
    {LT::CounterId::PacketCount, LT::CounterId::ByteCount, LT::CounterId::Timestamp, LT::CounterId::TimestampFirst,
     LT::CounterId::TimestampLast, LT::CounterId::FramesizeMinimum, LT::CounterId::FramesizeMaximum,
     LT::CounterId::MinimumLatency, LT::CounterId::AverageLatency, LT::CounterId::MaximumLatency,
     LT::CounterId::Jitter, LT::CounterId::Resolution, LT::CounterId::RangeMinimum, LT::CounterId::RangeMaximum,
     LT::CounterId::BucketWidth, LT::CounterId::BucketCount, LT::CounterId::PacketCountInvalid,
     LT::CounterId::PacketCountBelowMinimum, LT::CounterId::PacketCountAboveMaximum,
     LT::CounterId::IntervalDuration});

// One getter check: the getter's name for the failure message, a callable that reads one value
// from a result of type T, and the value that read must give.
template <class T>
struct Figure {
    const char* getter;
    std::function<std::int64_t(const T&)> read;
    // The value read from EveryCounter's map.
    std::int64_t expected;
};

// The figures both kinds of result read, in both counter sets: 210 and 220
// name different counters in the two sets.
template <class T, class Id>
std::vector<Figure<T>> SharedFigures(Id invalid) {
    // Expected values follow EveryCounter's rule, so 1201 means the getter must read the counter
    // whose id is 120. The valid count has no counter of its own: its expected value is 1001 less
    // the invalid counter's value. For example, an invalid id of 210 gives 1001 - 2101 = -1100, a
    // negative result that the getter passes through unchanged.
    return {
        {"TimestampGet", [](const T& r) { return r.TimestampGet(); }, 1201},
        {"TimestampFirstGet", [](const T& r) { return r.TimestampFirstGet(); }, 1301},
        {"TimestampLastGet", [](const T& r) { return r.TimestampLastGet(); }, 1401},
        {"PacketCountGet", [](const T& r) { return r.PacketCountGet(); }, 1001},
        {"ByteCountGet", [](const T& r) { return r.ByteCountGet(); }, 1101},
        {"FramesizeMinimumGet", [](const T& r) { return r.FramesizeMinimumGet(); }, 1501},
        {"FramesizeMaximumGet", [](const T& r) { return r.FramesizeMaximumGet(); }, 1601},
        {"LatencyMinimumGet", [](const T& r) { return r.LatencyMinimumGet(); }, 1701},
        {"LatencyAverageGet", [](const T& r) { return r.LatencyAverageGet(); }, 1801},
        {"LatencyMaximumGet", [](const T& r) { return r.LatencyMaximumGet(); }, 1901},
        {"JitterGet", [](const T& r) { return r.JitterGet(); }, 2001},
        {"PacketCountInvalidGet", [](const T& r) { return r.PacketCountInvalidGet(); },
         static_cast<std::int64_t>(invalid) * 10 + 1},
        {"PacketCountValidGet", [](const T& r) { return r.PacketCountValidGet(); },
         1001 - (static_cast<std::int64_t>(invalid) * 10 + 1)},
    };
}

template <class T>
std::vector<Figure<T>> DistributionFigures() {
    // This starts from the shared figures with the distribution set's invalid id, then appends the
    // getters only a distribution result has. The expected 2501 for the bucket count fits in 32
    // bits, so the low-32-bit reading tested below leaves it as is.
    std::vector<Figure<T>> figures = SharedFigures<T>(LT::CounterId::PacketCountInvalid);
    figures.insert(figures.end(), {
        {"RangeMinimumGet", [](const T& r) { return r.RangeMinimumGet(); }, 2201},
        {"RangeMaximumGet", [](const T& r) { return r.RangeMaximumGet(); }, 2301},
        {"BucketWidthGet", [](const T& r) { return r.BucketWidthGet(); }, 2401},
        {"BucketCountGet", [](const T& r) { return r.BucketCountGet(); }, 2501},
        {"PacketCountBelowMinimumGet", [](const T& r) { return r.PacketCountBelowMinimumGet(); }, 2701},
        {"PacketCountAboveMaximumGet", [](const T& r) { return r.PacketCountAboveMaximumGet(); }, 2801},
    });
    return figures;
}

template <class T>
void ExpectFigures(const T& result, const std::vector<Figure<T>>& figures) {
    // EXPECT_EQ does not stop the loop, so every figure is checked even after a mismatch. Each
    // failure is tagged with the getter's name, so one run reports every wrong mapping.
    for (const Figure<T>& figure : figures) EXPECT_EQ(figure.read(result), figure.expected) << figure.getter;
}

class LatencyResults : public LatencyServer {
protected:
    // LatencyRefreshes passes its template flag through here; the other fixtures take the default.
    explicit LatencyResults(bool batched = true) : LatencyServer(batched) {}
};

// Answers are set under remote ids 4000 and 5000 before the results are first read, so the first
// ResultGet and ResultHistoryGet return these counters. Each history holds one interval sample and
// one cumulative sample, both carrying the full counter map.
TEST_F(LatencyResults, EachResultReadsTheCountersOfItsOwnSet) {
    API::LatencyBasic& basic = NewBasic();
    API::LatencyDistribution& distribution = NewDistribution();
    // The refresh times 77 and 78 differ so the checks below show each snapshot took the answer of
    // its own analyser.
    setBasicResult(4000, LB::Result(77, kBasicCounters));
    setTrackerResult(5000, LT::Result(78, kTrackerCounters, {5, 6, 7}));
    queueBasicHistory(4000, LB::History(1, {kBasicCounters}, {kBasicCounters}));
    // The interval sample's buckets {1} and the cumulative sample's {2, 3} differ so the two lists
    // can be told apart when read back.
    queueTrackerHistory(5000, LT::ResultHistory(1, {kTrackerCounters}, {kTrackerCounters}, {{1}}, {{2, 3}}));

    const API::LatencyBasicResultSnapshot& basicSnapshot = *basic.ResultGet();
    ExpectFigures(basicSnapshot, SharedFigures<API::LatencyBasicResultSnapshot>(LB::CounterId::PacketCountInvalid));
    // The expected 2201 is this map's own interval-duration counter, so the value comes from the
    // map and not from the server fallback tested further down.
    EXPECT_EQ(basicSnapshot.IntervalDurationGet(), 2201);
    EXPECT_EQ(basicSnapshot.RefreshTimestampGet(), 77);
    const API::LatencyBasicResultData& basicSample = *basic.ResultHistoryGet()->IntervalGetByIndex(0);
    ExpectFigures(basicSample, SharedFigures<API::LatencyBasicResultData>(LB::CounterId::PacketCountInvalid));
    EXPECT_EQ(basicSample.IntervalDurationGet(), 2201);

    const API::LatencyDistributionResultSnapshot& trackerSnapshot = *distribution.ResultGet();
    ExpectFigures(trackerSnapshot, DistributionFigures<API::LatencyDistributionResultSnapshot>());
    EXPECT_EQ(trackerSnapshot.PacketCountBucketsGet(), (std::vector<std::int64_t>{5, 6, 7}));
    EXPECT_EQ(trackerSnapshot.RefreshTimestampGet(), 78);
    API::LatencyDistributionResultHistory& history = *distribution.ResultHistoryGet();
    ExpectFigures(*history.CumulativeGetByIndex(0), DistributionFigures<API::LatencyDistributionResultData>());
    // The distribution set numbers its interval-duration counter differently from the basic set,
    // hence 2901 here against 2201 above.
    EXPECT_EQ(history.CumulativeGetByIndex(0)->IntervalDurationGet(), 2901);
    EXPECT_EQ(history.CumulativeGetByIndex(0)->PacketCountBucketsGet(), (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(history.IntervalGetByIndex(0)->PacketCountBucketsGet(), (std::vector<std::int64_t>{1}));
}

TEST_F(LatencyResults, SizesAndTheBucketCountAreTheLow32BitsAndValidMayBeNegative) {
    API::LatencyDistribution& distribution = NewDistribution();
    setTrackerResult(5000, LT::Result(1, TrackerMap({{LT::CounterId::FramesizeMaximum, (std::int64_t{1} << 32) + 64},
                                                     {LT::CounterId::FramesizeMinimum, 0xFFFFFFFF},
                                                     {LT::CounterId::BucketCount, (std::int64_t{3} << 32) + 500},
                                                     {LT::CounterId::PacketCount, 2},
                                                     {LT::CounterId::PacketCountInvalid, 5}}),
                                    {}));
    const API::LatencyDistributionResultSnapshot& snapshot = *distribution.ResultGet();
    // Frame sizes and the bucket count keep only the low 32 bits, read as signed: (1 << 32) + 64
    // gives 64, 0xFFFFFFFF gives -1, and (3 << 32) + 500 gives 500. The valid count is not
    // clamped, so 2 packets less 5 invalid gives -3.
    EXPECT_EQ(snapshot.FramesizeMaximumGet(), 64);
    EXPECT_EQ(snapshot.FramesizeMinimumGet(), -1);
    EXPECT_EQ(snapshot.BucketCountGet(), 500);
    EXPECT_EQ(snapshot.PacketCountValidGet(), -3);
}

// The valid count (all frames less the invalid ones) of counters at the ends
// of the range, in a snapshot and in a history sample: the wrapped difference.
TEST_F(LatencyResults, TheValidCountOfExtremeCountersWraps) {
    API::LatencyBasic& basic = NewBasic();
    // This builds one sample from a row: its two values become the packet and invalid counts, plus
    // a given time. An interval duration is included so the basic sample never needs the server
    // fallback.
    auto counters = [](const ExtremeCounters::Pair& row, std::int64_t time) {
        return BasicMap({{LB::CounterId::PacketCount, row.a}, {LB::CounterId::PacketCountInvalid, row.b},
                         {LB::CounterId::Timestamp, time}, {LB::CounterId::IntervalDuration, 1}});
    };
    std::vector<LB::CounterMap> samples;
    // Each sample gets the time 1, 2, 3 and so on by its position, so no two samples share a time.
    // The history then keeps one interval sample per row, in row order, which the index in the
    // loop below relies on.
    for (const ExtremeCounters::Pair& row : ExtremeCounters::kPairs)
        samples.push_back(counters(row, static_cast<std::int64_t>(samples.size()) + 1));
    queueBasicHistory(4000, LB::History(1, samples, {}));
    // Both results are fetched once, after the history answer is queued. The loop then changes
    // only the snapshot's answer and refreshes the snapshot alone, while the history is read by
    // index.
    API::LatencyBasicResultSnapshot& snapshot = *basic.ResultGet();
    API::LatencyBasicResultHistory& history = *basic.ResultHistoryGet();
    std::size_t index = 0;
    for (const ExtremeCounters::Pair& row : ExtremeCounters::kPairs) {
        SCOPED_TRACE(row.name);
        // The snapshot's answer is replaced for each row before Refresh, so every check reads that
        // row's counts.
        setBasicResult(4000, LB::Result(1, counters(row, 1)));
        snapshot.Refresh();
        EXPECT_EQ(snapshot.PacketCountValidGet(), row.difference);
        EXPECT_EQ(history.IntervalGetByIndex(index++)->PacketCountValidGet(), row.difference);
    }
}

// What a missing counter does: the basic results and the distribution
// samples raise, the distribution snapshot reads three counters as 0.
TEST_F(LatencyResults, AMissingCounterRaisesExceptWhereTheDistributionSnapshotReadsZero) {
    API::LatencyBasic& basic = NewBasic();
    API::LatencyDistribution& distribution = NewDistribution();
    // Only a packet count and a time are set. The time lets the map serve as a history sample, and
    // the missing counters are what the checks probe.
    const LT::CounterMap packetsOnly = TrackerMap({{LT::CounterId::PacketCount, 8}, {LT::CounterId::Timestamp, 3}});
    setBasicResult(4000, LB::Result(1, BasicMap({{LB::CounterId::PacketCount, 8}})));
    setTrackerResult(5000, LT::Result(1, packetsOnly, {}));
    // No interval samples and one cumulative sample, paired with one empty bucket list so the
    // answer is well formed.
    queueTrackerHistory(5000, LT::ResultHistory(1, {}, {packetsOnly}, {}, {{}}));

    const API::LatencyBasicResultSnapshot& basicSnapshot = *basic.ResultGet();
    EXPECT_EQ(basicSnapshot.PacketCountGet(), 8);
    // Each of these basic getters raises the private CounterUnavailable. The valid count raises
    // too, since it is derived from the missing invalid count.
    for (auto read : std::vector<std::function<std::int64_t()>>{[&] { return basicSnapshot.PacketCountInvalidGet(); },
                                                               [&] { return basicSnapshot.PacketCountValidGet(); },
                                                               [&] { return basicSnapshot.IntervalDurationGet(); }})
        EXPECT_THROW(read(), API::PrivateExceptions::CounterUnavailable);
    // A missing counter outside those three raises a DomainError whose message names the counter,
    // here TimestampFirst.
    try {
        basicSnapshot.TimestampFirstGet();
        ADD_FAILURE() << "no error";
    } catch (const API::DomainError& e) {
        EXPECT_NE(std::string(e.what()).find("TimestampFirst"), std::string::npos) << e.what();
    }

    API::LatencyDistributionResultSnapshot& snapshot = *distribution.ResultGet();
    // Only the distribution snapshot reads a missing invalid, below-minimum or above-maximum count
    // as 0, so the valid count is 8 - 0 = 8. Its range and bucket count still raise.
    EXPECT_EQ(snapshot.PacketCountInvalidGet(), 0);
    EXPECT_EQ(snapshot.PacketCountValidGet(), 8);
    EXPECT_EQ(snapshot.PacketCountBelowMinimumGet(), 0);
    EXPECT_EQ(snapshot.PacketCountAboveMaximumGet(), 0);
    EXPECT_THROW(snapshot.RangeMinimumGet(), API::DomainError);
    EXPECT_THROW(snapshot.BucketCountGet(), API::DomainError);
    // The same missing counters raise in a history sample instead of reading 0, and so does the
    // interval duration the sample lacks. Its bucket list is the empty one that was sent.
    const API::LatencyDistributionResultData& sample = *distribution.ResultHistoryGet()->CumulativeLatestGet();
    EXPECT_THROW(sample.PacketCountInvalidGet(), API::DomainError);
    EXPECT_THROW(sample.PacketCountValidGet(), API::DomainError);
    EXPECT_THROW(sample.PacketCountBelowMinimumGet(), API::DomainError);
    EXPECT_THROW(sample.IntervalDurationGet(), API::DomainError);
    EXPECT_TRUE(sample.PacketCountBucketsGet().empty());

    // Clear drops the counters and buckets and zeroes the refresh time. The three counts still
    // read 0, but the valid count now raises because the packet count itself is gone.
    snapshot.Clear();
    EXPECT_EQ(snapshot.RefreshTimestampGet(), 0);
    EXPECT_EQ(snapshot.PacketCountInvalidGet(), 0);
    EXPECT_TRUE(snapshot.PacketCountBucketsGet().empty());
    EXPECT_THROW(snapshot.PacketCountValidGet(), API::DomainError);
}

TEST_F(LatencyResults, ABasicSampleWithoutItsIntervalAsksTheHistoryOnce) {
    API::LatencyBasic& basic = NewBasic();
    // Two interval samples with times only, so neither carries its interval duration.
    queueBasicHistory(4000, LB::History(1, {BasicMap({{LB::CounterId::Timestamp, 10}}),
                                            BasicMap({{LB::CounterId::Timestamp, 20}})},
                                        {}));
    API::LatencyBasicResultHistory& history = *basic.ResultHistoryGet();
    // Calls are cleared after the history is fetched, so the request list below holds only what
    // the two duration reads send.
    server.clearCalls();
    // The first read asks the server for the analyser's interval duration. The second sample
    // reuses that answer, so one request serves both samples.
    EXPECT_EQ(history.IntervalGetByIndex(0)->IntervalDurationGet(), kServerInterval);
    EXPECT_EQ(history.IntervalGetByIndex(1)->IntervalDurationGet(), kServerInterval);
    EXPECT_EQ(Requests(server), (Names{"Latency.Basic.GetIntervalDuration"}));
    // A sample's description still lists Interval.Duration even though the counter is absent from
    // its map.
    EXPECT_NE(history.IntervalGetByIndex(0)->DescriptionGet().find("Interval.Duration"), std::string::npos);
}

// Samples pair with the bucket lists of their position; a re-sent sample
// updates the one held, counters and buckets; an answer whose lists do not
// pair up, or with a sample without its time, is malformed and changes nothing.
TEST_F(LatencyResults, TheDistributionHistoryMergesSamplesWithTheirBuckets) {
    API::LatencyDistribution& distribution = NewDistribution();
    // The time keys a sample in the history, and the packet count tells versions of one sample
    // apart.
    auto at = [](std::int64_t time, std::int64_t packets) {
        return TrackerMap({{LT::CounterId::Timestamp, time}, {LT::CounterId::PacketCount, packets}});
    };
    // The answer at 100 holds interval samples at 10 and 20 with buckets {1} and {2}, and
    // cumulative samples with {1} and {3}. The answer at 200 re-sends 20 with new counts and adds
    // 30. The answer at 300 has an interval sample without a bucket list, and the answer at 400
    // has a cumulative sample without its Timestamp.
    queueTrackerHistory(5000, LT::ResultHistory(100, {at(10, 1), at(20, 2)}, {at(10, 1), at(20, 2)}, {{1}, {2}},
                                                {{1}, {3}}));
    queueTrackerHistory(5000, LT::ResultHistory(200, {at(20, 4), at(30, 5)}, {at(20, 6), at(30, 7)}, {{4}, {5}},
                                                {{6}, {7}}));
    queueTrackerHistory(5000, LT::ResultHistory(300, {at(40, 1)}, {at(40, 1)}, {}, {{1}}));
    queueTrackerHistory(5000, LT::ResultHistory(400, {at(40, 1)}, {TrackerMap({{LT::CounterId::PacketCount, 1}})},
                                                {{1}}, {{1}}));
    API::LatencyDistributionResultHistory& history = *distribution.ResultHistoryGet();
    // Kept to show that a later refresh updates this sample in place instead of replacing the
    // object.
    API::LatencyDistributionResultData* held = history.IntervalGetByIndex(1);
    // Of the two samples only the one at 10 is completed; the newest, at 20, is the running one
    // and is left out.
    EXPECT_EQ(history.IntervalCompletedGet().size(), 1u);
    EXPECT_EQ(history.CumulativeCompletedGet(), std::vector<API::LatencyDistributionResultData*>{
                                                    history.CumulativeGetByIndex(0)});

    // Merging the answer at 200 updates the sample at 20 (packets 2 to 4, buckets {2} to {4}) and
    // appends the one at 30, giving three interval samples at 10, 20 and 30.
    history.Refresh();
    EXPECT_EQ(history.IntervalLengthGet(), 3u);
    EXPECT_EQ(history.IntervalGetByIndex(1), held);
    EXPECT_EQ(held->PacketCountGet(), 4);
    EXPECT_EQ(held->PacketCountBucketsGet(), (std::vector<std::int64_t>{4}));
    // The cumulative sample at 30 is paired with the second cumulative bucket list of its answer,
    // {7}.
    EXPECT_EQ(history.CumulativeGetByTime(30)->PacketCountBucketsGet(), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(history.RefreshTimestampGet(), 200);

    // Each malformed answer throws MalformedReply and nothing of it is applied: both lengths stay
    // 3 and the refresh time stays 200. The two rounds consume the queued answers at 300 and 400
    // in turn.
    for (int malformed = 0; malformed < 2; ++malformed) {
        EXPECT_THROW(history.Refresh(), Corvane::Communication::MalformedReply);
        EXPECT_EQ(history.IntervalLengthGet(), 3u);
        EXPECT_EQ(history.CumulativeLengthGet(), 3u);
        EXPECT_EQ(history.RefreshTimestampGet(), 200);
    }
}

// Nothing is merged: a counter that the newer map lacks is gone.
TEST_F(LatencyResults, ASamplesUpdateReplacesItsCountersWhole) {
    // One sample of each kind with packet count 1; the distribution sample's buckets are {1, 2}.
    queueBasicHistory(4000, LB::History(1, {BasicMap({{LB::CounterId::Timestamp, 10},
                                                      {LB::CounterId::PacketCount, 1}})},
                                        {}));
    queueTrackerHistory(5000, LT::ResultHistory(1, {TrackerMap({{LT::CounterId::Timestamp, 10},
                                                               {LT::CounterId::PacketCount, 1}})},
                                                {}, {{1, 2}}, {}));
    API::LatencyBasicResultData& basic = *NewBasic().ResultHistoryGet()->IntervalGetByIndex(0);
    API::LatencyDistributionResultData& distribution = *NewDistribution().ResultHistoryGet()->IntervalGetByIndex(0);
    // Calls are cleared so the final check shows that update works on local data without asking
    // the server.
    server.clearCalls();
    // update takes the whole new map, so the byte count arrives and the packet count, absent from
    // it, is lost. The distribution's bucket list is replaced by {3} the same way.
    basic.update(BasicMap({{LB::CounterId::Timestamp, 10}, {LB::CounterId::ByteCount, 64}}));
    distribution.update(TrackerMap({{LT::CounterId::Timestamp, 10}, {LT::CounterId::ByteCount, 64}}), {3});
    EXPECT_EQ(basic.ByteCountGet(), 64);
    EXPECT_EQ(distribution.ByteCountGet(), 64);
    EXPECT_EQ(distribution.PacketCountBucketsGet(), std::vector<std::int64_t>{3});
    EXPECT_THROW(basic.PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_THROW(distribution.PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    // A sample taken from the interval list reports the Interval type.
    EXPECT_EQ(basic.TypeGet(), API::ResultDataType::Interval);
    EXPECT_TRUE(Requests(server).empty());
}

TEST_F(LatencyResults, CompletedSamplesLeaveOutTheRunningOne) {
    API::LatencyDistribution& distribution = NewDistribution();
    API::LatencyDistributionResultHistory& history = *distribution.ResultHistoryGet();
    // Before any answer with samples, both completed lists are empty.
    EXPECT_TRUE(history.IntervalCompletedGet().empty());
    EXPECT_TRUE(history.CumulativeCompletedGet().empty());
    // One interval sample with an empty bucket list, and no cumulative samples.
    queueTrackerHistory(5000, LT::ResultHistory(1, {TrackerMap({{LT::CounterId::Timestamp, 1}})}, {}, {{}}, {}));
    history.Refresh();
    // The lone sample is held but counts as the running one, so the completed list stays empty.
    EXPECT_EQ(history.IntervalGet().size(), 1u);
    EXPECT_TRUE(history.IntervalCompletedGet().empty());
}

TEST_F(LatencyResults, DescriptionsListTheirAttributes) {
    API::LatencyBasic& basic = NewBasic();
    API::LatencyDistribution& distribution = NewDistribution();
    setBasicResult(4000, LB::Result(1, kBasicCounters));
    setTrackerResult(5000, LT::Result(1, kTrackerCounters, {}));
    queueBasicHistory(4000, LB::History(1, {}, {kBasicCounters}));
    queueTrackerHistory(5000, LT::ResultHistory(1, {}, {kTrackerCounters}, {}, {{}}));
    // Collects attribute names in the order GetAttributeGetters yields them; every expected list
    // below is in name order.
    auto keys = [](const API::AbstractObject& object) {
        Names names;
        for (const auto& entry : object.GetAttributeGetters()) names.push_back(entry.first);
        return names;
    };
    // The names common to basic and distribution samples, sorted.
    const Names shared = {"ByteCount", "Framesize.Maximum", "Framesize.Minimum", "Interval.Duration", "Jitter",
                          "Latency.Average", "Latency.Maximum", "Latency.Minimum", "PacketCount",
                          "PacketCount.Invalid", "PacketCount.Valid", "Snapshot.Type", "Timestamp",
                          "Timestamp.First", "Timestamp.Last"};
    EXPECT_EQ(keys(*basic.ResultHistoryGet()->CumulativeLatestGet()), shared);
    Names distributionSample = shared;
    // Position 9 holds PacketCount.Invalid, so the two distribution-only names go just before it
    // and the list stays sorted.
    distributionSample.insert(distributionSample.begin() + 9, {"PacketCount.AboveMaximum", "PacketCount.BelowMinimum"});
    EXPECT_EQ(keys(*distribution.ResultHistoryGet()->CumulativeLatestGet()), distributionSample);

    // A snapshot has Refresh.Timestamp instead of Snapshot.Type. After the erase, position 11
    // holds Timestamp, so the new name sorts in just before it.
    Names basicSnapshot = shared;
    std::erase(basicSnapshot, "Snapshot.Type");
    basicSnapshot.insert(basicSnapshot.begin() + 11, "Refresh.Timestamp");
    EXPECT_EQ(keys(*basic.ResultGet()), basicSnapshot);
    // The distribution snapshot also lacks Interval.Duration. With both names removed, position 12
    // holds Timestamp, and the three new names sort in just before it. Bucket width and bucket
    // count are not in the list, so they are not attributes.
    Names trackerSnapshot = distributionSample;
    std::erase(trackerSnapshot, "Snapshot.Type");
    std::erase(trackerSnapshot, "Interval.Duration");
    trackerSnapshot.insert(trackerSnapshot.begin() + 12, {"Range.Maximum", "Range.Minimum", "Refresh.Timestamp"});
    EXPECT_EQ(keys(*distribution.ResultGet()), trackerSnapshot);
    // The description prints each attribute as "name: value"; 2801 is the above-maximum counter's
    // value from kTrackerCounters.
    const std::string description = distribution.ResultGet()->DescriptionGet();
    EXPECT_NE(description.find("PacketCount.AboveMaximum: 2801"), std::string::npos) << description;
}

namespace TR = Corvane::Communication::Trigger;

template <bool Batched>
class LatencyRefreshes : public LatencyResults {
protected:
    // Basic triggers beside the analysers, from id 6000: each answers with its
    // id as its packet count and as the time of its history.
    LatencyRefreshes() : LatencyResults(Batched) {
        // The next id lives in a shared_ptr so every copy of the handler counts from the same
        // 6000, taking one id per created trigger.
        auto next = std::make_shared<std::int64_t>(6000);
        server.on("Trigger.CreateBasic", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        for (const char* command : {"Trigger.SetFilter", "Trigger.ClearCounters", "Trigger.Destroy"})
            server.reply(command, Pack());
        server.reply("Trigger.GetIntervalDuration", Pack(kServerInterval));
        // A trigger's counter answer carries its id as both refresh time and packet count. Its
        // history answer carries the id as refresh time and has no samples.
        auto result = [](std::int64_t id) {
            return TR::Result(id, TR::CounterMap(std::map<TR::CounterId, std::int64_t>{{TR::CounterId::PacketCount, id}}));
        };
        auto history = [](std::int64_t id) { return TR::History(id, {}, {}); };
        server.on("Trigger.GetCounters", [result](const RecursiveAttribute& a) { return Pack(result(FirstId(a))); });
        server.on("Trigger.GetHistoryCounters",
                  [history](const RecursiveAttribute& a) { return Pack(history(FirstId(a))); });
        // Without batching the server has no /Batch trigger commands, so only the single commands
        // above can answer trigger requests.
        if (!Batched) return;
        // Each batch handler answers one record per id in the request, in request order.
        server.on("Trigger.GetCounters/Batch", [result](const RecursiveAttribute& a) {
            std::vector<TR::Result> records;
            for (std::int64_t id : BatchedIds(a)) records.push_back(result(id));
            return Pack(records);
        });
        server.on("Trigger.GetHistoryCounters/Batch", [history](const RecursiveAttribute& a) {
            std::vector<TR::History> records;
            for (std::int64_t id : BatchedIds(a)) records.push_back(history(id));
            return Pack(records);
        });
    }

    // Two analysers of each kind and a trigger with their six kinds of
    // result; each latency result's answer then changes.
    std::vector<API::AbstractRefreshableResult*> EveryKind() {
        // The results come in a fixed order: the trigger's two, then four for each of the two
        // analyser pairs, ten in all.
        std::vector<API::AbstractRefreshableResult*> results;
        API::TriggerBasic& trigger = *Port().RxTriggerBasicAdd();
        results.push_back(trigger.ResultGet());
        results.push_back(trigger.ResultHistoryGet());
        for (int i = 0; i < 2; ++i) {
            API::LatencyBasic& basic = NewBasic();
            API::LatencyDistribution& distribution = NewDistribution();
            results.push_back(basic.ResultGet());
            results.push_back(basic.ResultHistoryGet());
            results.push_back(distribution.ResultGet());
            results.push_back(distribution.ResultHistoryGet());
            // Each analyser's answers are keyed by its own remote id and carry that id as refresh
            // time, packet count and bucket. ExpectRefreshed can therefore check any result
            // against its parent's id.
            const std::int64_t basicId = basic.getRemoteId().asInt64();
            const std::int64_t trackerId = distribution.getRemoteId().asInt64();
            setBasicResult(basicId, LB::Result(basicId, BasicMap({{LB::CounterId::PacketCount, basicId}})));
            setTrackerResult(trackerId, LT::Result(trackerId, TrackerMap({{LT::CounterId::PacketCount, trackerId}}),
                                                   {trackerId}));
            // Each history holds one cumulative sample at time 1; the distribution's sample pairs
            // with the bucket list {id}.
            queueBasicHistory(basicId, LB::History(basicId, {}, {BasicMap({{LB::CounterId::Timestamp, 1}})}));
            queueTrackerHistory(trackerId, LT::ResultHistory(trackerId, {}, {TrackerMap({{LT::CounterId::Timestamp, 1}})},
                                                             {}, {{trackerId}}));
        }
        // Calls made while creating objects and fetching results are dropped, so the tests count
        // only the refresh requests.
        server.clearCalls();
        return results;
    }
    // Every result shows the answer of its own analyser.
    static void ExpectRefreshed(const std::vector<API::AbstractRefreshableResult*>& results) {
        for (API::AbstractRefreshableResult* result : results) {
            // The result's parent is its analyser or trigger, whose remote id is the value its
            // answer carried.
            const auto* owner = dynamic_cast<const Corvane::RPC::AbstractClientObject*>(result->ParentGet());
            const std::int64_t id = owner->getRemoteId().asInt64();
            // Each kind is checked through a value only its answer could have set: snapshots
            // through packet count or buckets, histories through refresh time or latest cumulative
            // buckets.
            if (auto* s = dynamic_cast<API::LatencyBasicResultSnapshot*>(result)) {
                EXPECT_EQ(s->PacketCountGet(), id);
            } else if (auto* t = dynamic_cast<API::LatencyDistributionResultSnapshot*>(result)) {
                EXPECT_EQ(t->PacketCountBucketsGet(), std::vector<std::int64_t>{id});
            } else if (auto* h = dynamic_cast<API::LatencyBasicResultHistory*>(result)) {
                EXPECT_EQ(h->RefreshTimestampGet(), id);
            } else if (auto* d = dynamic_cast<API::LatencyDistributionResultHistory*>(result)) {
                EXPECT_EQ(d->CumulativeLatestGet()->PacketCountBucketsGet(), std::vector<std::int64_t>{id});
            } else if (auto* ts = dynamic_cast<API::TriggerBasicResultSnapshot*>(result)) {
                EXPECT_EQ(ts->PacketCountGet(), id);
            } else if (auto* th = dynamic_cast<API::TriggerBasicResultHistory*>(result)) {
                EXPECT_EQ(th->RefreshTimestampGet(), id);
            } else {
                ADD_FAILURE() << "a result of another kind";
            }
        }
    }
};
using BatchedLatencyRefreshes = LatencyRefreshes<true>;
using SingleLatencyRefreshes = LatencyRefreshes<false>;

TEST_F(BatchedLatencyRefreshes, OneRequestRefreshesEveryResultOfAKind) {
    const std::vector<API::AbstractRefreshableResult*> results = EveryKind();
    root->ResultsRefresh(results);
    Names sent = Requests(server);
    // Sorting keeps the check independent of the order in which the kinds go out; six kinds give
    // six batch requests, one each.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (Names{"Latency.Basic.GetCounters/Batch", "Latency.Basic.GetHistoryCounters/Batch",
                           "Latency.Tracker.GetCounters/Batch", "Latency.Tracker.GetHistoryCounters/Batch",
                           "Trigger.GetCounters/Batch", "Trigger.GetHistoryCounters/Batch"}));
    // Both distribution analysers, 5000 and 5001, share the one tracker counters request.
    EXPECT_EQ(BatchedIds(server.argumentsOf("Latency.Tracker.GetCounters/Batch").at(0)),
              (std::vector<std::int64_t>{5000, 5001}));
    ExpectRefreshed(results);
}

TEST_F(SingleLatencyRefreshes, WithoutBatchesEachResultIsFetchedAlone) {
    const std::vector<API::AbstractRefreshableResult*> results = EveryKind();
    root->ResultsRefresh(results);
    // Without batches there is one request per result, so ten requests for ten results.
    EXPECT_EQ(Requests(server).size(), results.size());
    // Each of the two distribution histories sends its own history request.
    EXPECT_EQ(server.argumentsOf("Latency.Tracker.GetHistoryCounters").size(), 2u);
    ExpectRefreshed(results);
}

// A batch answer whose record does not pair its buckets changes no history of the batch.
TEST_F(BatchedLatencyRefreshes, AMalformedRecordChangesNoResultOfTheBatch) {
    API::LatencyDistribution& first = NewDistribution();
    API::LatencyDistribution& second = NewDistribution();
    std::vector<API::AbstractRefreshableResult*> histories = {first.ResultHistoryGet(), second.ResultHistoryGet()};
    // The record for 5000 pairs its cumulative sample with one bucket list. The record for 5001
    // has a cumulative sample but no bucket list, which makes the batch answer malformed.
    queueTrackerHistory(5000, LT::ResultHistory(50, {}, {TrackerMap({{LT::CounterId::Timestamp, 1}})}, {}, {{1}}));
    queueTrackerHistory(5001, LT::ResultHistory(60, {}, {TrackerMap({{LT::CounterId::Timestamp, 1}})}, {}, {}));
    EXPECT_THROW(root->ResultsRefresh(histories), Corvane::Communication::MalformedReply);
    // Even the well-formed first record is not applied: its history keeps refresh time 0 and no
    // cumulative samples.
    EXPECT_EQ(first.ResultHistoryGet()->RefreshTimestampGet(), 0);
    EXPECT_EQ(first.ResultHistoryGet()->CumulativeLengthGet(), 0u);
    EXPECT_EQ(second.ResultHistoryGet()->RefreshTimestampGet(), 0);
}

}  // namespace
