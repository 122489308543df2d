// The generic result blocks as a family with one counter map uses them: a
// family declared with nothing but its commands and counters gets its
// snapshot (figures replaced on refresh and Clear), its history (merge without
// duplicates, cached sampling settings) and its batched refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flumen/api/CounterResultData.h"
#include "flumen/api/CounterResultSnapshot.h"
#include "flumen/api/ResultHistoryImpl.h"
#include "flumen/api/ResultsRefresh.h"
#include "PortStandIn.h"

// ---- the family ----------------------------------------------------------------

namespace Corvane::Communication::GaugeTest {
namespace Trigger = Corvane::Communication::Trigger;
// The scripted server below answers requests named after these commands, such as
// "GaugeTest.GetCounters". Each command takes the remote id; the setters also take the new value.
struct GetCounters : RPC::Command<Trigger::Result, RPC::RemoteId> {};
struct GetHistoryCounters : RPC::Command<Trigger::History, RPC::RemoteId> {};
struct GetIntervalDuration : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalDuration : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
struct GetIntervalBufferLength : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct SetIntervalBufferLength : RPC::Command<void, RPC::RemoteId, std::int64_t> {};
}  // namespace Corvane::Communication::GaugeTest

namespace GaugeFamily {

namespace CC = Corvane::Communication;
using CounterMap = CC::Trigger::CounterMap;
using CounterId = CC::Trigger::CounterId;

// Static counters are shared by every test in the file, so each test resets `made` or `finalized`
// just before the step it measures.
class GaugeResultData : public API::CounterResultData<CounterMap> {
public:
    GaugeResultData(API::AbstractObject& owner, CounterMap counters, API::ResultDataType type)
        : CounterResultData(owner, "GaugeResult", std::move(counters), type) {
        ++made;
    }
    ~GaugeResultData() override { finalized.push_back(TypeGet()); }
    // How many samples were made: a merge makes only those it appends.
    static inline int made = 0;
    // The kinds of the samples destroyed, in order.
    static inline std::vector<API::ResultDataType> finalized;
    // After a snapshot's Clear the map no longer holds these ids, and the getter throws
    // CounterUnavailable, as the first snapshot test checks.
    std::int64_t PacketCountGet() const { return Counter(CounterId::PacketCount); }
    std::int64_t TimestampGet() const { return Counter(CounterId::Timestamp); }
};

// The constructor calls RefreshImpl, so a new snapshot already holds the server's figures and has
// sent one GetCounters. The first test's count of 2 is that call plus its one explicit Refresh.
class GaugeResultSnapshot
    : public API::CounterResultSnapshot<GaugeResultSnapshot, CC::GaugeTest::GetCounters, GaugeResultData> {
public:
    GaugeResultSnapshot(API::AbstractObject& owner, Corvane::RPC::Client& client, Corvane::RPC::RemoteId id)
        : CounterResultSnapshot(owner, "GaugeResult", client, std::move(id)) {
        RefreshImpl();
    }
    std::int64_t PacketCountGet() const { return DataGet().PacketCountGet(); }
};

using GaugeSampling = API::SamplingCommands<CC::GaugeTest::GetIntervalDuration, CC::GaugeTest::SetIntervalDuration,
                                            CC::GaugeTest::GetIntervalBufferLength,
                                            CC::GaugeTest::SetIntervalBufferLength, true>;

// The history's constructor also fetches right away, so `make` returns it already holding the
// buffer's samples.
class GaugeResultHistory : public API::ResultHistoryImpl<GaugeResultHistory, CC::GaugeTest::GetHistoryCounters,
                                                         GaugeResultData, GaugeSampling> {
public:
    GaugeResultHistory(API::AbstractObject& owner, Corvane::RPC::Client& client, Corvane::RPC::RemoteId id)
        : ResultHistoryImpl(owner, "GaugeResultHistory", client, std::move(id), "Gauge History") {
        RefreshImpl();
    }
};

}  // namespace GaugeFamily

// ---- the tests -------------------------------------------------------------------

using namespace GaugeFamily;
using PortTest::RecursiveAttribute;

namespace {

// Builds a sample holding only a time stamp and a packet count. The time is what the history
// merges on, and the packet count shows whether a held sample took new counters.
CounterMap At(std::int64_t time, std::int64_t packets) {
    return CounterMap(
        std::map<CounterId, std::int64_t>{{CounterId::Timestamp, time}, {CounterId::PacketCount, packets}});
}

// Each handler reads `refresh`, `packets` and `buffer` under `mutex`, and the tests change them
// under the same lock before a refresh.
struct GaugeSite : ::testing::Test {
    GaugeSite() {
        server.on("GaugeTest.GetCounters", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Corvane::RPC::Pack(CC::Trigger::Result(refresh, At(refresh, packets)));
        });
        // The batched handler sends one identical result per id it receives. Every snapshot in a
        // batch therefore gets the same figures, and a count mismatch cannot arise here.
        server.on("GaugeTest.GetCounters/Batch", [this](const RecursiveAttribute& a) {
            std::lock_guard lock(mutex);
            const std::size_t count = PortTest::BatchIds(a).size();
            return Corvane::RPC::Pack(
                std::vector<CC::Trigger::Result>(count, CC::Trigger::Result(refresh, At(refresh, packets))));
        });
        server.on("GaugeTest.GetHistoryCounters", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Corvane::RPC::Pack(buffer);
        });
        // Fixed answers of 7 and 3 are what the caching test expects the first getter calls to
        // return.
        server.reply("GaugeTest.GetIntervalDuration", Corvane::RPC::Pack(std::int64_t{7}));
        server.reply("GaugeTest.SetIntervalDuration", Corvane::RPC::Pack());
        server.reply("GaugeTest.GetIntervalBufferLength", Corvane::RPC::Pack(std::int64_t{3}));
        server.reply("GaugeTest.SetIntervalBufferLength", Corvane::RPC::Pack());
        connection = std::make_unique<PortTest::Connection>(root, server);
        owner = std::make_unique<PortTest::StandInPort>(*connection, connection->getClient(), 8);
    }
    // The results were built on `*owner`, so they are destroyed before it.
    ~GaugeSite() override {
        results.clear();
        owner.reset();
    }
    // The result is owned by `results` until the fixture is destroyed; the returned pointer is
    // valid until then.
    template <class R>
    R* make() {
        results.emplace_back(std::make_unique<R>(*owner, connection->getClient(), owner->getRemoteId()));
        return static_cast<R*>(results.back().get());
    }
    // Counts every recorded call of the named request since the server was made.
    std::size_t sent(const std::string& name) const { return server.argumentsOf(name).size(); }

    Corvane::Testing::ScriptedServer server;
    std::mutex mutex;
    std::int64_t refresh = 1;
    std::int64_t packets = 10;
    // The history starts with two interval and two cumulative samples at times 1 and 2.
    CC::Trigger::History buffer{5, {At(1, 1), At(2, 2)}, {At(1, 1), At(2, 2)}};
    PortTest::Root root;
    std::unique_ptr<PortTest::Connection> connection;
    std::unique_ptr<PortTest::StandInPort> owner;
    std::vector<std::unique_ptr<API::AbstractRefreshableResult>> results;
};

}  // namespace

// The refresh time of 1 comes from the first field of the server's Result, which is `refresh`.
TEST_F(GaugeSite, ASnapshotReplacesItsFiguresOnRefreshAndClear) {
    GaugeResultSnapshot* snapshot = make<GaugeResultSnapshot>();
    EXPECT_EQ(snapshot->PacketCountGet(), 10);
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 1);
    // Only the address is kept, to show that Refresh swaps in a new data object rather than
    // updating this one.
    const GaugeResultData* first = &snapshot->DataGet();
    // The figures are not part of the snapshot's description.
    EXPECT_TRUE(snapshot->GetMetaDataChildren().empty());
    EXPECT_EQ(first->ParentGet(), snapshot);

    {
        std::lock_guard lock(mutex);
        refresh = 2;
        packets = 20;
    }
    snapshot->Refresh();
    EXPECT_EQ(snapshot->PacketCountGet(), 20);
    EXPECT_NE(&snapshot->DataGet(), first);

    // Clear sends no request: the count stays at the 2 made by construction and Refresh, the
    // refresh time falls to 0 and no counter remains.
    snapshot->Clear();
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 0);
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(sent("GaugeTest.GetCounters"), 2u);
}

// Three snapshots of the same owner go out as one batched GetCounters request, and the answer's 33
// packets reach each of them.
TEST_F(GaugeSite, SnapshotsRefreshInOneBatch) {
    std::vector<API::AbstractRefreshableResult*> batch;
    for (int i = 0; i < 3; ++i) batch.push_back(make<GaugeResultSnapshot>());
    {
        std::lock_guard lock(mutex);
        packets = 33;
    }
    API::Detail::RefreshResultsByOwner(batch);
    EXPECT_EQ(sent("GaugeTest.GetCounters/Batch"), 1u);
    for (auto* result : batch) EXPECT_EQ(static_cast<GaugeResultSnapshot*>(result)->PacketCountGet(), 33);
}

// The initial cumulative list is times 1 and 2, and `running` is the sample at 2. The new buffer
// updates that object in place to 5 packets and appends 3 to both lists. IntervalLatestGet still
// reports 2, not the newest 3.
TEST_F(GaugeSite, AHistoryMergesWithoutDuplicatesAndCachesItsSampling) {
    GaugeResultHistory* history = make<GaugeResultHistory>();
    EXPECT_EQ(history->CumulativeLengthGet(), 2u);
    GaugeResultData* running = history->CumulativeLatestGet();
    {
        std::lock_guard lock(mutex);
        buffer = CC::Trigger::History(6, {At(2, 5), At(3, 6)}, {At(1, 1), At(2, 5), At(3, 6)});
    }
    history->Refresh();
    EXPECT_EQ(history->CumulativeLengthGet(), 3u);
    EXPECT_EQ(history->IntervalLengthGet(), 3u);
    EXPECT_EQ(running->PacketCountGet(), 5);
    EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), 2);

    // The second duration read is served from the cache, leaving one request. The setters update
    // the cache without a new get. Setting the duration also empties the cumulative list, while
    // setting the buffer length has no shown effect on it.
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 7);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 7);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 3);
    EXPECT_EQ(sent("GaugeTest.GetIntervalDuration"), 1u);
    history->SamplingIntervalDurationSet(9);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 9);
    EXPECT_EQ(sent("GaugeTest.GetIntervalDuration"), 1u);
    EXPECT_EQ(history->CumulativeLengthGet(), 0u);
    history->SamplingBufferLengthSet(4);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 4);
    EXPECT_EQ(sent("GaugeTest.GetIntervalBufferLength"), 1u);
}

// Traced against held times 1 and 2: time 0 is older than the first held sample and is dropped,
// time 1 matches, time 2 updates `running` to 5 packets, and time 3 is new. Only time 3 needs
// objects, one per list, so `made` is 2.
TEST_F(GaugeSite, AMergeMakesObjectsOnlyForTheSamplesItAppends) {
    GaugeResultHistory* history = make<GaugeResultHistory>();
    GaugeResultData* running = history->CumulativeLatestGet();
    GaugeResultData::made = 0;
    {
        std::lock_guard lock(mutex);
        // Older than any held (dropped), held alike, held with new counters, new.
        buffer = CC::Trigger::History(6, {At(0, 9), At(1, 1), At(2, 5), At(3, 6)},
                                      {At(0, 9), At(1, 1), At(2, 5), At(3, 6)});
    }
    history->Refresh();
    EXPECT_EQ(GaugeResultData::made, 2);
    EXPECT_EQ(history->CumulativeLengthGet(), 3u);
    EXPECT_EQ(history->CumulativeGetByTime(2), running);
    EXPECT_EQ(running->PacketCountGet(), 5);
    // Index 0 is still the sample at 1, because the dropped time 0 was never put in front.
    EXPECT_EQ(history->IntervalGetByIndex(0)->TimestampGet(), 1);

    GaugeResultData::made = 0;
    history->Refresh();  // the same buffer again: nothing to make, nothing to change
    EXPECT_EQ(GaugeResultData::made, 0);
    EXPECT_EQ(history->IntervalLengthGet(), 3u);
}

// `finalized` records the cumulative samples' destruction before the interval ones. Both lists are
// then empty.
TEST_F(GaugeSite, ClearDropsTheCumulativeSamplesFirst) {
    GaugeResultHistory* history = make<GaugeResultHistory>();
    GaugeResultData::finalized.clear();
    history->Clear();
    using Kind = API::ResultDataType;
    EXPECT_EQ(GaugeResultData::finalized,
              (std::vector<Kind>{Kind::Cumulative, Kind::Cumulative, Kind::Interval, Kind::Interval}));
    EXPECT_EQ(history->CumulativeLengthGet(), 0u);
    EXPECT_EQ(history->IntervalLengthGet(), 0u);
}

// Each case builds a new history holding times 10 to 80 in both lists. Times that fall between
// held ones (15, 35, 55) or before the first (5) are neither inserted nor appended. For the "with
// holes" case, 20, 60 and 80 take 2 packets, and 85 and 95 are appended to both lists, so `made`
// is 4.
TEST_F(GaugeSite, AMergePlacesEachSampleByItsTimeWhereverItFallsInALongHistory) {
    // Held: 10, 20, ..., 80, each with 1 packet; an answer's samples carry 2.
    struct Case {
        const char* name;
        std::vector<std::int64_t> answer;
        std::vector<std::int64_t> updated;  // held samples that take the answer's counters
        std::vector<std::int64_t> appended;
    };
    const Case cases[] = {
        {"the newest re-sent and one more", {70, 80, 90}, {70, 80}, {90}},
        {"older than all, then the oldest", {5, 10}, {10}, {}},
        {"between held ones", {15, 35, 55}, {}, {}},
        {"with holes", {20, 60, 80, 85, 95}, {20, 60, 80}, {85, 95}},
        {"out of order", {60, 30, 70}, {60, 30, 70}, {}},
        {"everything held", {10, 20, 30, 40, 50, 60, 70, 80}, {10, 20, 30, 40, 50, 60, 70, 80}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CounterMap> held;
        for (std::int64_t time = 10; time <= 80; time += 10) held.push_back(At(time, 1));
        std::vector<CounterMap> answer;
        for (std::int64_t time : c.answer) answer.push_back(At(time, 2));
        {
            std::lock_guard lock(mutex);
            buffer = CC::Trigger::History(1, held, held);
        }
        GaugeResultHistory* history = make<GaugeResultHistory>();
        // Copies the held pointers so that, after the merge, each position can be checked to hold
        // the same object.
        const std::vector<GaugeResultData*> before = history->IntervalGet();
        {
            std::lock_guard lock(mutex);
            buffer = CC::Trigger::History(2, answer, answer);
        }
        GaugeResultData::made = 0;
        history->Refresh();

        EXPECT_EQ(GaugeResultData::made, 2 * static_cast<int>(c.appended.size()));
        std::vector<std::int64_t> times, updated;
        for (GaugeResultData* sample : history->IntervalGet()) {
            times.push_back(sample->TimestampGet());
            // A held sample counts as updated when it now shows 2 packets. The bound of 80 leaves
            // out appended samples, which also carry 2.
            if (sample->PacketCountGet() == 2 && sample->TimestampGet() <= 80) updated.push_back(sample->TimestampGet());
        }
        std::vector<std::int64_t> expected = {10, 20, 30, 40, 50, 60, 70, 80};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(times, expected);
        // Updates are gathered in list order, while the "out of order" case lists them as answered
        // (60, 30, 70), so the expectation is sorted.
        std::vector<std::int64_t> expectedUpdates = c.updated;
        std::sort(expectedUpdates.begin(), expectedUpdates.end());
        EXPECT_EQ(updated, expectedUpdates);
        // Held samples keep their identity; each time is found where it is.
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(history->IntervalGetByIndex(i), before[i]);
        for (std::int64_t time : expected) EXPECT_EQ(history->CumulativeGetByTime(time)->TimestampGet(), time);
        // Time 45 lies between held samples and 1000 lies past the newest. Lookup by time needs an
        // exact match, so both throw OutOfRange.
        EXPECT_THROW(history->CumulativeGetByTime(45), API::PrivateExceptions::OutOfRange);
        EXPECT_THROW(history->CumulativeGetByTime(1000), API::PrivateExceptions::OutOfRange);
    }
}
