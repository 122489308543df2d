// The result histories of streams and frames, and the frame's snapshot,
// against a scripted server: one typed suite for both kinds. Merging the
// server's whole buffer (re-sent samples, malformed answers, batches),
// lookups, the sampling settings and their cache, the interval duration
// taken from the history, and the owner's result clear.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameResultSnapshot.h"
#include "flumen/api/StreamResultHistory.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/communication/MalformedReply.h"
#include "StreamFixture.h"

using namespace StreamTest;

namespace {

namespace CS = Corvane::Communication::Stream;
namespace CF = Corvane::Communication::Frame;

// Traits for the stream kind: each fixture type reads its owner, history and snapshot types,
// counter map and command names from here. Make returns the stream the factory creates.
struct StreamKind {
    using Owner = API::Stream;
    using History = API::StreamResultHistory;
    using Snapshot = API::StreamResultSnapshot;
    using Map = CS::CounterMap;
    static constexpr const char* kName = "Stream";
    static constexpr const char* kSnapshotCommand = "Stream.GetCounters";
    static Owner& Make(const std::function<API::Stream&()>& newStream) { return newStream(); }
};

// Traits for the frame kind: results hang on a frame, so Make first creates a new stream and then
// adds one frame to it through FrameAdd.
struct FrameKind {
    using Owner = API::Frame;
    using History = API::FrameResultHistory;
    using Snapshot = API::FrameResultSnapshot;
    using Map = CF::CounterMap;
    static constexpr const char* kName = "Frame";
    static constexpr const char* kSnapshotCommand = "Frame.GetCumulativeSnapshot";
    static Owner& Make(const std::function<API::Stream&()>& newStream) { return *newStream().FrameAdd(); }
};

// The interval duration the scripted server reports until a test changes intervalDuration. Samples
// and snapshots that carry no interval duration of their own are expected to read this value.
constexpr std::int64_t kServerInterval = 5000;

// Serves the result commands of one kind from scripts per object id: the
// next history answers (the last one repeats), the snapshot records, and the
// two sampling settings.
template <class Kind>
class TransmitResults : public StreamServer {
protected:
    using Map = typename Kind::Map;
    using Id = typename Map::key_type;
    using Record = Corvane::Communication::CounterHistory<Map>;
    using Result = Corvane::Communication::CounterSnapshot<Map>;

    // The single and batched commands read the same per-id scripts, so a batch and single requests
    // see the same answers. The mutex guards the scripts and the two settings, which the test body
    // also writes.
    TransmitResults() {
        // The single form answers for the first id in its arguments and moves that id's queue on
        // by one answer.
        server.on(Command(".GetHistoryCounters"), [this](const RecursiveAttribute& a) { return Pack(history(FirstId(a))); });
        server.on(Command(".GetHistoryCounters/Batch"), [this](const RecursiveAttribute& a) {
            std::vector<Record> records;
            // Ids are answered in the order they were sent, and each id's queue moves on once,
            // exactly as a single request would move it.
            for (const RemoteId& id : Ids(a)) records.push_back(history(id.asInt64()));
            return Pack(records);
        });
        server.on(Kind::kSnapshotCommand, [this](const RecursiveAttribute& a) { return Pack(snapshot(FirstId(a))); });
        server.on(std::string(Kind::kSnapshotCommand) + "/Batch", [this](const RecursiveAttribute& a) {
            std::vector<Result> records;
            for (const RemoteId& id : Ids(a)) records.push_back(snapshot(id.asInt64()));
            return Pack(records);
        });
        // Served from intervalDuration and bufferLength, which tests may change between calls, so
        // each request reads the current value.
        server.on(Command(".GetIntervalDuration"), [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(intervalDuration);
        });
        server.on(Command(".GetIntervalBufferLength"), [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(bufferLength);
        });
        // The setters answer empty and change neither server value. A later Get can therefore only
        // return a set value if the history cached it, which is what
        // SamplingSettingsAreAskedOnceUnlessUnknown relies on.
        server.reply(Command(".SetIntervalDuration"), Pack());
        server.reply(Command(".SetIntervalBufferLength"), Pack());
    }

    // Builds a command name from the kind's prefix: ".GetIntervalDuration" becomes
    // "Stream.GetIntervalDuration" or "Frame.GetIntervalDuration".
    static std::string Command(const std::string& suffix) { return Kind::kName + suffix; }
    // Unpacks a batch's argument list into remote ids. Tests also use it to check which ids a
    // batch request carried and in what order.
    static std::vector<RemoteId> Ids(const RecursiveAttribute& arguments) {
        std::vector<RemoteId> ids;
        Corvane::RPC::Detail::UnpackStructImpl(arguments, ids);
        return ids;
    }

    // A sample of `time` (none: without counter 120) with `packets` and,
    // when given, its interval duration.
    static Map Sample(std::optional<std::int64_t> time, std::int64_t packets = 0,
                      std::optional<std::int64_t> interval = std::nullopt) {
        Map map;
        // The packet count is always present, even when it is 0, so every sample has at least one
        // readable counter.
        map[Id::PacketCount] = packets;
        if (time) map[Id::Timestamp] = *time;
        if (interval) map[Id::IntervalDuration] = *interval;
        return map;
    }
    // Builds one sample per time, all with the same packet count: Samples({1, 2}, 4) gives two
    // samples, at times 1 and 2, each with 4 packets.
    static std::vector<Map> Samples(std::initializer_list<std::int64_t> times, std::int64_t packets = 0) {
        std::vector<Map> samples;
        for (std::int64_t time : times) samples.push_back(Sample(time, packets));
        return samples;
    }

    // Hides the kind: a frame owner gets a fresh stream of its own on every call.
    typename Kind::Owner& NewOwner() {
        return Kind::Make([this]() -> API::Stream& { return NewStream(); });
    }
    // Ids count from 2000 (streams) and 3000 (frames): the owner's id.
    static std::int64_t IdOf(const typename Kind::Owner& owner) { return owner.getRemoteId().asInt64(); }

    // Replaces the whole queue for this id, so any unconsumed earlier answers are dropped.
    void serve(std::int64_t id, std::vector<Record> answers) {
        std::lock_guard lock(mutex);
        histories[id] = std::deque<Record>(answers.begin(), answers.end());
    }
    void serveSnapshot(std::int64_t id, Result result) {
        std::lock_guard lock(mutex);
        snapshots[id] = std::move(result);
    }
    // The record's arguments are the refresh timestamp, the interval samples and then the
    // cumulative samples.
    Record history(std::int64_t id) {
        std::lock_guard lock(mutex);
        std::deque<Record>& answers = histories[id];
        // With no script, the answer has refresh timestamp equal to the id, no interval samples
        // and one cumulative sample at time 1. That is why fresh histories hold exactly one
        // cumulative sample.
        if (answers.empty()) return Record(id, {}, {Sample(1)});
        Record next = answers.front();
        // The last scripted answer is never popped, so every later refresh repeats it.
        if (answers.size() > 1) answers.pop_front();
        return next;
    }
    // Without a script, the snapshot has refresh timestamp and time both equal to the id, 7
    // packets and an interval duration of 1000. ResultClearSendsItsCommandThenEmptiesWhatExists
    // relies on the 7.
    Result snapshot(std::int64_t id) {
        std::lock_guard lock(mutex);
        auto it = snapshots.find(id);
        return it != snapshots.end() ? it->second : Result(id, Sample(id, 7, 1000));
    }

    // Guards histories, snapshots, intervalDuration and bufferLength between the server handlers
    // and the test body.
    std::mutex mutex;
    std::map<std::int64_t, std::deque<Record>> histories;
    std::map<std::int64_t, Result> snapshots;
    std::int64_t intervalDuration = kServerInterval;
    std::int64_t bufferLength = 10;
};

// Collects the timestamps of held samples in order, so they can be compared as a whole list.
template <class S>
std::vector<std::int64_t> Times(const std::vector<S*>& samples) {
    std::vector<std::int64_t> times;
    for (const S* sample : samples) times.push_back(sample->TimestampGet());
    return times;
}

template <class S>
std::vector<std::int64_t> Packets(const std::vector<S*>& samples) {
    std::vector<std::int64_t> packets;
    for (const S* sample : samples) packets.push_back(sample->PacketCountGet());
    return packets;
}

using Kinds = ::testing::Types<StreamKind, FrameKind>;
// Each TYPED_TEST below runs twice, once with StreamKind and once with FrameKind.
TYPED_TEST_SUITE(TransmitResults, Kinds);

}  // namespace

TYPED_TEST(TransmitResults, SuccessiveBuffersMergeWithoutDuplicatesAndAllOrNothing) {
    using Map = typename TestFixture::Map;
    struct Step {
        const char* what;
        // Each pair gives a sample's time and packet count. A missing time makes a sample without
        // the timestamp counter.
        std::vector<std::pair<std::optional<std::int64_t>, std::int64_t>> cumulative;  // (time, packets)
        // When true, the step's answer is expected to throw MalformedReply and to leave everything
        // as it was after the step before.
        bool malformed;
        std::vector<std::int64_t> times, packets;
        std::int64_t refreshed;
    };
    // Step i is scripted as answer i+1, and steps carrying the same time must reuse the held
    // sample. In step 4, the time-20 sample goes from 5 to 6 packets and time 30 is appended after
    // it.
    const std::vector<Step> steps = {
        {"first answer", {{10, 1}, {20, 2}}, false, {10, 20}, {1, 2}, 1},
        {"newest re-sent updates it in place", {{10, 1}, {20, 5}}, false, {10, 20}, {1, 5}, 2},
        // The server's closed samples do not change; one re-sent takes its own counters again.
        {"older re-sent adds nothing", {{10, 9}}, false, {10, 20}, {9, 5}, 3},
        {"newer appended", {{20, 6}, {30, 1}}, false, {10, 20, 30}, {9, 6, 1}, 4},
        {"a sample without its time changes nothing", {{30, 8}, {std::nullopt, 9}}, true, {10, 20, 30}, {9, 6, 1}, 4},
    };
    auto& owner = this->NewOwner();
    const std::int64_t id = TestFixture::IdOf(owner);
    std::vector<typename TestFixture::Record> answers;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<Map> samples;
        for (const auto& [time, packets] : steps[i].cumulative) samples.push_back(TestFixture::Sample(time, packets));
        // The refresh timestamp is i+1. The same list serves as both interval and cumulative
        // samples, so the interval packet counts must match the cumulative ones.
        answers.emplace_back(static_cast<std::int64_t>(i + 1), samples, samples);
    }
    this->serve(id, answers);
    auto* history = owner.ResultHistoryGet();
    auto* twenty = history->CumulativeGetByIndex(1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        // Step 0 needs no Refresh, because ResultHistoryGet already fetched and merged the first
        // answer.
        if (i > 0) {
            if (steps[i].malformed)
                EXPECT_THROW(history->Refresh(), Corvane::Communication::MalformedReply);
            else
                history->Refresh();
        }
        // In the malformed step, the valid time-30 sample in the same answer is not applied
        // either: packets stay 1 and the refresh timestamp stays 4.
        EXPECT_EQ(Times(history->CumulativeGet()), steps[i].times);
        EXPECT_EQ(Packets(history->CumulativeGet()), steps[i].packets);
        EXPECT_EQ(Packets(history->IntervalGet()), steps[i].packets);
        EXPECT_EQ(history->RefreshTimestampGet(), steps[i].refreshed);
        EXPECT_EQ(history->CumulativeGetByIndex(1), twenty);  // the same object throughout
    }
    EXPECT_EQ(history->IntervalGetByIndex(0)->TypeGet(), API::ResultDataType::Interval);
    EXPECT_EQ(history->CumulativeGetByIndex(0)->TypeGet(), API::ResultDataType::Cumulative);
    // Scripts an answer with no samples before DescriptionGet, so any refresh it makes brings in
    // no new sample.
    this->serve(id, {typename TestFixture::Record(9, {}, {})});
    EXPECT_EQ(history->DescriptionGet().find("PacketCount"), std::string::npos);  // samples are not listed
    // A held sample's parent is the history that merged it.
    EXPECT_EQ(twenty->ParentGet(), history);
}

TYPED_TEST(TransmitResults, LookupsFindExactlyWhatIsHeld) {
    using Record = typename TestFixture::Record;
    struct Case {
        std::vector<std::int64_t> intervals;
        // The three cases hold 0, 1 and 3 samples. With 10, 20 and 30, the latest interval is 20,
        // the one before the last, while the latest cumulative is 30. With a single sample, both
        // are 10.
        std::optional<std::int64_t> latest;  // the time IntervalLatestGet gives; none: OutOfRange
    };
    const std::vector<Case> cases = {{{}, std::nullopt}, {{10}, 10}, {{10, 20, 30}, 20}};
    for (const Case& c : cases) {
        auto& owner = this->NewOwner();
        std::vector<typename TestFixture::Map> samples;
        for (std::int64_t time : c.intervals) samples.push_back(TestFixture::Sample(time));
        // One answer with refresh timestamp 1, using the same times for interval and cumulative
        // samples.
        this->serve(TestFixture::IdOf(owner), {Record(1, samples, samples)});
        auto* history = owner.ResultHistoryGet();
        if (c.latest) {
            EXPECT_EQ(history->IntervalLatestGet()->TimestampGet(), *c.latest);
            EXPECT_EQ(history->CumulativeLatestGet()->TimestampGet(), c.intervals.back());
            // A lookup by exact time returns the same object as a lookup by index.
            EXPECT_EQ(history->IntervalGetByTime(c.intervals[0]), history->IntervalGetByIndex(0));
        } else {
            EXPECT_THROW(history->IntervalLatestGet(), API::PrivateExceptions::OutOfRange);
            EXPECT_THROW(history->CumulativeLatestGet(), API::PrivateExceptions::OutOfRange);
        }
        const std::size_t length = c.intervals.size();
        EXPECT_EQ(history->CumulativeLengthGet(), length);
        // An index equal to the length is already out of range; on the empty case that is index 0.
        EXPECT_THROW(history->CumulativeGetByIndex(length), API::PrivateExceptions::OutOfRange);
        EXPECT_THROW(history->IntervalGetByIndex(length), API::PrivateExceptions::OutOfRange);
        // 9 and 11 are never held, since the held times are only 10, 20 and 30. A time lookup
        // needs an exact match and finds no neighbour.
        for (std::int64_t off : {-1, 1})
            EXPECT_THROW(history->CumulativeGetByTime(10 + off), API::PrivateExceptions::OutOfRange);
    }
}

TYPED_TEST(TransmitResults, SamplingSettingsAreAskedOnceUnlessUnknown) {
    auto& owner = this->NewOwner();
    auto* history = owner.ResultHistoryGet();
    const std::string getDuration = TestFixture::Command(".GetIntervalDuration");
    const std::string getLength = TestFixture::Command(".GetIntervalBufferLength");
    // Clears the calls made while creating the history, so only the requests of the setting
    // getters are counted.
    this->server.clearCalls();
    EXPECT_EQ(history->SamplingIntervalDurationGet(), kServerInterval);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), kServerInterval);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 10);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 10);
    // One request per setting: the second read of each is answered from the cache.
    EXPECT_EQ(Requests(this->server), (std::vector<std::string>{getDuration, getLength}));

    // A buffer length of -1 is unknown: asked again until the server knows it.
    this->bufferLength = -1;
    // The server now also reports -1, and the local set of -1 leaves the value unknown, so each
    // Get must ask the server again.
    history->SamplingBufferLengthSet(-1);
    this->server.clearCalls();
    EXPECT_EQ(history->SamplingBufferLengthGet(), -1);
    EXPECT_EQ(history->SamplingBufferLengthGet(), -1);
    EXPECT_EQ(Requests(this->server), (std::vector<std::string>{getLength, getLength}));

    // A setting the server took is remembered and drops the samples (only the duration).
    EXPECT_EQ(history->CumulativeLengthGet(), 1u);
    history->SamplingBufferLengthSet(3);
    EXPECT_EQ(history->CumulativeLengthGet(), 1u);
    history->SamplingIntervalDurationSet(7);
    EXPECT_EQ(history->CumulativeLengthGet(), 0u);
    this->server.clearCalls();
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 7);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 3);
    // The server would still answer 5000 and -1, so returning 7 and 3 without any request proves
    // the values came from the cache.
    EXPECT_TRUE(Requests(this->server).empty());

    // A refused setting keeps the cache and the samples.
    history->Refresh();
    // A failure with the error path DomainError, ConfigError reaches the caller as
    // API::ConfigError.
    this->server.fail(TestFixture::Command(".SetIntervalDuration"), {"DomainError", "ConfigError"}, "no");
    this->server.fail(TestFixture::Command(".SetIntervalBufferLength"), {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(history->SamplingIntervalDurationSet(0), API::ConfigError);
    EXPECT_THROW(history->SamplingBufferLengthSet(0), API::ConfigError);
    EXPECT_EQ(history->SamplingIntervalDurationGet(), 7);
    EXPECT_EQ(history->SamplingBufferLengthGet(), 3);
    // The one sample is the one brought back by the Refresh just before the failures; neither
    // refused setting dropped it.
    EXPECT_EQ(history->CumulativeLengthGet(), 1u);

    // Clear is local.
    this->server.clearCalls();
    // Empties both the cumulative and the interval lists without any server request.
    history->Clear();
    EXPECT_EQ(history->CumulativeLengthGet() + history->IntervalLengthGet(), 0u);
    EXPECT_TRUE(Requests(this->server).empty());
}

TYPED_TEST(TransmitResults, AMissingIntervalDurationComesFromTheHistory) {
    using Record = typename TestFixture::Record;
    using Result = typename TestFixture::Result;
    auto& owner = this->NewOwner();
    const std::int64_t id = TestFixture::IdOf(owner);
    // The interval sample carries no interval duration; the cumulative sample carries 900 at the
    // same time 10.
    this->serve(id, {Record(1, {TestFixture::Sample(10)}, {TestFixture::Sample(10, 0, 900)})});
    // The snapshot has refresh timestamp 50, time 40 and 3 packets, with no interval duration, so
    // reading it needs a fill-in.
    this->serveSnapshot(id, Result(50, TestFixture::Sample(40, 3)));
    this->server.clearCalls();

    // The snapshot makes the history for it and asks its interval once.
    auto* snapshot = owner.ResultGet();
    // Order matters: first the snapshot, then the history that does not exist yet, then the one
    // interval-duration request whose result is cached for later reads.
    EXPECT_EQ(Requests(this->server),
              (std::vector<std::string>{std::string(TypeParam::kSnapshotCommand), TestFixture::Command(".GetHistoryCounters"),
                                        TestFixture::Command(".GetIntervalDuration")}));
    // The snapshot lacks its own interval duration and takes the server's 5000.
    EXPECT_EQ(snapshot->IntervalDurationGet(), kServerInterval);
    auto* history = owner.ResultHistoryGet();
    EXPECT_EQ(history->IntervalGetByIndex(0)->IntervalDurationGet(), kServerInterval);  // a sample without 170
    // A sample that carries its own interval duration keeps it instead of taking the server's.
    EXPECT_EQ(history->CumulativeGetByIndex(0)->IntervalDurationGet(), 900);
    this->server.clearCalls();
    snapshot->Refresh();
    // The history now exists and the duration is cached, so a refresh sends only the snapshot
    // command.
    EXPECT_EQ(Requests(this->server), (std::vector<std::string>{std::string(TypeParam::kSnapshotCommand)}));

    // A failing fill-in leaves the snapshot as it was; the error passes on.
    auto failing = [&](auto setUp) {
        // Each failure case runs its setup and then expects Refresh to throw. Afterwards the
        // snapshot must still show the first answer's 3 packets and refresh timestamp 50, not the
        // new answer's values.
        setUp();
        EXPECT_ANY_THROW(snapshot->Refresh());
        EXPECT_EQ(snapshot->PacketCountGet(), 3);
        EXPECT_EQ(snapshot->RefreshTimestampGet(), 50);
    };
    history->SamplingIntervalDurationSet(-1);  // unknown again: the next fill-in asks
    // The new answer, with refresh timestamp 60, time 55 and 4 packets, again lacks an interval
    // duration, so it needs the interval request that is made to fail next.
    this->serveSnapshot(id, Result(60, TestFixture::Sample(55, 4)));
    failing([&] {
        this->server.fail(TestFixture::Command(".GetIntervalDuration"), {"DomainError", "ConfigError"}, "gone");
    });
    typename TestFixture::Map full;
    // Sixteen counters under ids 1000 to 1015, with none of the counters Sample sets: no time, no
    // packet count and no interval duration.
    for (std::int32_t extra = 0; extra < 16; ++extra)
        full[static_cast<typename TestFixture::Id>(1000 + extra)] = extra;
    // With the duration cached as 8, this refresh needs no interval request, yet the answer made
    // of the full map is still expected to throw and leave the snapshot unchanged.
    history->SamplingIntervalDurationSet(8);
    this->serveSnapshot(id, Result(70, full));
    failing([] {});
}

TYPED_TEST(TransmitResults, ResultClearSendsItsCommandThenEmptiesWhatExists) {
    auto& owner = this->NewOwner();
    auto* history = owner.ResultHistoryGet();
    auto* snapshot = owner.ResultGet();
    this->server.fail(TestFixture::Command(".ClearCounters"), {"DomainError", "ConfigError"}, "busy");
    // A refused clear changes nothing locally: the history keeps its default sample and the
    // snapshot keeps its 7 packets.
    EXPECT_THROW(owner.ResultClear(), API::ConfigError);
    EXPECT_EQ(history->CumulativeLengthGet(), 1u);
    EXPECT_EQ(snapshot->PacketCountGet(), 7);

    this->server.reply(TestFixture::Command(".ClearCounters"), Pack());
    this->server.clearCalls();
    owner.ResultClear();
    // Exactly one request, the clear itself. Emptying the held results afterwards sends nothing
    // more.
    EXPECT_EQ(Requests(this->server), (std::vector<std::string>{TestFixture::Command(".ClearCounters")}));
    EXPECT_EQ(history->CumulativeLengthGet(), 0u);
    // After the clear, the snapshot holds no answer: its refresh timestamp reads 0 and every
    // counter read throws CounterUnavailable.
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 0);
    EXPECT_THROW(snapshot->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
}

TYPED_TEST(TransmitResults, ABatchRefreshesEveryResultOnceAndABadRecordChangesNone) {
    using Record = typename TestFixture::Record;
    std::vector<typename TypeParam::Owner*> owners = {&this->NewOwner(), &this->NewOwner()};
    // Holds both histories first, then both snapshots. The requests are expected in the same
    // order: the history batch, then the snapshot batch.
    std::vector<API::AbstractRefreshableResult*> results;
    for (auto* owner : owners) results.push_back(owner->ResultHistoryGet());
    for (auto* owner : owners) results.push_back(owner->ResultGet());
    // Each history answer has refresh timestamp 2 and two cumulative samples, at times 1 and 2,
    // each with 4 packets.
    for (auto* owner : owners)
        this->serve(TestFixture::IdOf(*owner), {Record(2, {}, TestFixture::Samples({1, 2}, 4))});
    this->server.clearCalls();
    // Four results are refreshed with two requests, one batch per result type.
    this->root->ResultsRefresh(results);
    EXPECT_EQ(Requests(this->server), (std::vector<std::string>{TestFixture::Command(".GetHistoryCounters/Batch"),
                                                                 std::string(TypeParam::kSnapshotCommand) + "/Batch"}));
    const std::vector<RemoteId> asked =
        TestFixture::Ids(this->server.argumentsOf(TestFixture::Command(".GetHistoryCounters/Batch")).at(0));
    // The batch carries the owners' ids in the order the results were listed.
    EXPECT_EQ(asked, (std::vector<RemoteId>{owners[0]->getRemoteId(), owners[1]->getRemoteId()}));
    EXPECT_EQ(owners[1]->ResultHistoryGet()->CumulativeLengthGet(), 2u);

    // One malformed record: neither history changes.
    auto* first = owners[0]->ResultHistoryGet();
    // Owner 0's record is valid and owner 1's lacks a time, so the whole batch is malformed.
    this->serve(TestFixture::IdOf(*owners[0]), {Record(3, {}, TestFixture::Samples({3}))});
    this->serve(TestFixture::IdOf(*owners[1]), {Record(3, {}, {TestFixture::Sample(std::nullopt)})});
    const std::vector<API::AbstractRefreshableResult*> histories(results.begin(), results.begin() + 2);
    EXPECT_THROW(this->root->ResultsRefresh(histories), Corvane::Communication::MalformedReply);
    // Owner 0's history keeps its two samples and refresh timestamp 2, even though its own record
    // was valid: the batch is applied whole or not at all.
    EXPECT_EQ(first->CumulativeLengthGet(), 2u);
    EXPECT_EQ(first->RefreshTimestampGet(), 2);
}

TYPED_TEST(TransmitResults, WithoutTheBatchedCommandEachHistoryIsFetchedAlone) {
    std::vector<std::string> listed = {"Server.GetInterfaces", "Port.Create", "Port.Destroy", "Stream.Create",
                                       "Stream.Destroy", "Frame.Create", "Frame.Destroy",
                                       TestFixture::Command(".GetHistoryCounters")};
    // The server lists the single history command but not its batch form, so ResultsRefresh must
    // fall back to one request per history.
    this->server.on("RPC.Server.GetCommands", [listed](const RecursiveAttribute&) { return Pack(listed); });
    std::vector<API::AbstractRefreshableResult*> results = {this->NewOwner().ResultHistoryGet(),
                                                            this->NewOwner().ResultHistoryGet()};
    this->server.clearCalls();
    this->root->ResultsRefresh(results);
    const std::string single = TestFixture::Command(".GetHistoryCounters");
    // One single request per history, with no batch request.
    EXPECT_EQ(Requests(this->server), (std::vector<std::string>{single, single}));
}

TYPED_TEST(TransmitResults, ASampleReadsOnlyItsLastCounters) {
    using Record = typename TestFixture::Record;
    using Id = typename TestFixture::Id;
    auto& owner = this->NewOwner();
    typename TestFixture::Map first = TestFixture::Sample(10, 4, 100);
    // 4294967295 is 2^32 − 1, the largest unsigned 32-bit value.
    first[Id::FramesizeMaximum] = 4294967295LL;
    first[Id::ByteCount] = 400;
    // Both answers use time 10, so the refresh updates the same sample. The second answer carries
    // only a time and 5 packets.
    this->serve(TestFixture::IdOf(owner),
                {Record(1, {first}, {first}), Record(2, {TestFixture::Sample(10, 5)}, {TestFixture::Sample(10, 5)})});
    auto* history = owner.ResultHistoryGet();
    auto* sample = history->CumulativeLatestGet();
    EXPECT_EQ(sample->FramesizeMaximumGet(), -1);  // the low 32 bits, signed
    // The caught exception must name the missing counter in getInfo. Reaching ADD_FAILURE means
    // the read returned a value instead of throwing.
    try {
        sample->FramesizeMinimumGet();
        ADD_FAILURE() << "a missing counter was read";
    } catch (const API::PrivateExceptions::CounterUnavailable& e) {
        EXPECT_EQ(e.getInfo(), "FramesizeMinimum");
    }
    const std::string description = sample->DescriptionGet();
    // A sample's description names its type and shows each missing counter as "(unavailable)"
    // instead of failing.
    EXPECT_NE(description.find("Snapshot.Type: Cumulative"), std::string::npos) << description;
    EXPECT_NE(description.find("Framesize.Minimum: (unavailable)"), std::string::npos) << description;

    // The same sample again: its counters are replaced, never merged.
    history->Refresh();
    // The refresh matched time 10, so the held object is kept rather than replaced.
    EXPECT_EQ(history->CumulativeLatestGet(), sample);
    EXPECT_EQ(sample->PacketCountGet(), 5);
    // The byte count from the first answer is gone and not merged in. The interval duration of 100
    // is gone too, so the sample falls back to the server's 5000.
    EXPECT_THROW(sample->ByteCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(sample->IntervalDurationGet(), kServerInterval);
}
