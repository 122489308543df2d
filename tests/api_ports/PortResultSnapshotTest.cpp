// A port's receive counter sets and its snapshot: counter getters and missing
// counters, the derived counters of all frames with their repair warnings,
// refresh in place, Clear, and answers that fail or are malformed.
#include <gtest/gtest.h>

#include "flumen/api/FlumenPortResultRxData.h"
#include "flumen/api/MetaDataPlainTextPrinter.h"
#include "ExtremeCounters.h"
#include "LogCapture.h"
#include "PortStandIn.h"

using namespace PortTest;
using API::FlumenPortResultRxData;
using Corvane::Testing::LogCapture;
using Corvane::Testing::ScriptedServer;

namespace {

// The derivation's warnings are compared as exact strings. kOldServerTwoBlanks differs from
// kOldServer only by a second blank after the first sentence. The cases below expect one spelling
// or the other, so the two must stay distinct.
constexpr const char* kOldServer = "An old server version is detected! Please update your server!";
constexpr const char* kOldServerTwoBlanks = "An old server version is detected!  Please update your server!";
// Expected when the unicast and broadcast time stamps differ. The derived map then keeps the
// unicast one, so 5 against 7 gives 5.
constexpr const char* kBadTimestamp =
    "Invalid unicast/broadcast timestamp received, selecting unicast timestamp. Please update your server!";
// Expected when both interval durations are 0 or when they differ. The unicast value is kept, so 3
// against 4 gives 3.
constexpr const char* kBadInterval =
    "Invalid unicast/broadcast interval duration received, selecting unicast interval duration. Please update your "
    "server!";

// The name of the counter a getter's CounterUnavailable names.
template <class F>
std::string MissingCounter(F getter) {
    // A getter that throws CounterUnavailable yields the counter name from getInfo, after its
    // public category is checked to be DomainError. A getter that returns normally yields a text
    // that matches no counter name, so the comparison fails visibly. Any other exception escapes
    // and fails the test.
    try {
        getter();
    } catch (const API::PrivateExceptions::CounterUnavailable& e) {
        EXPECT_EQ(e.getPublicName(), "DomainError");
        return e.getInfo();
    }
    return "(none missing)";
}

// make builds each set with new under root and hands ownership to a ChildObject in handles. The
// raw pointer it returns is used for the rest of the test body; the default type is RxUnicast.
struct RxDataFixture : ::testing::Test {
    PortTest::Root root;
    FlumenPortResultRxData* make(CounterMap counters, FlumenPortResultRxData::CounterType type =
                                                          FlumenPortResultRxData::RxUnicast) {
        handles.emplace_back(new FlumenPortResultRxData(root, type, std::move(counters)));
        return handles.back().Get();
    }
    // Declared after root, so it is destroyed before root. The sets go away while their parent
    // still exists.
    std::vector<API::ChildObject<FlumenPortResultRxData>> handles;
};

}  // namespace

TEST_F(RxDataFixture, GettersReadTheirCountersAndNameTheMissingOne) {
    // FramesizeMaximum is 2^32 - 1, which does not fit in a signed 32-bit value. IntervalDuration
    // is 10^10, which needs more than 32 bits. Together they show that only the frame size getter
    // narrows its counter.
    FlumenPortResultRxData* full = make(Map({{CounterId::PacketCount, 1000},
                                             {CounterId::ByteCount, 60000},
                                             {CounterId::Timestamp, 7},
                                             {CounterId::TimestampFirst, 3},
                                             {CounterId::TimestampLast, 6},
                                             {CounterId::FramesizeMinimum, 60},
                                             {CounterId::FramesizeMaximum, 4294967295LL},
                                             {CounterId::IntervalDuration, 10000000000LL}}));
    EXPECT_EQ(full->PacketCountGet(), 1000);
    EXPECT_EQ(full->ByteCountGet(), 60000);
    // Four CRC bytes per frame are added: 60000 + 4 * 1000 = 64000.
    EXPECT_EQ(full->ByteCountWithCRCGet(), 64000);
    EXPECT_EQ(full->TimestampGet(), 7);
    EXPECT_EQ(full->TimestampFirstGet(), 3);
    EXPECT_EQ(full->TimestampLastGet(), 6);
    EXPECT_EQ(full->FramesizeMinimumGet(), 60);
    EXPECT_EQ(full->FramesizeMaximumGet(), -1);  // the low 32 bits, signed
    // Kept at full 64-bit width, unlike the frame size maximum above.
    EXPECT_EQ(full->IntervalDurationGet(), 10000000000LL);

    FlumenPortResultRxData* bytesOnly = make(Map({{CounterId::ByteCount, 10}}));
    EXPECT_EQ(bytesOnly->ByteCountGet(), 10);
    // The CRC total needs both counters. With ByteCount present, the missing one it names is
    // PacketCount.
    EXPECT_EQ(MissingCounter([&] { bytesOnly->ByteCountWithCRCGet(); }), "PacketCount");

    FlumenPortResultRxData* empty = make({});
    // Each getter on an empty set names its own counter. The CRC total names ByteCount, so
    // ByteCount is looked up before PacketCount.
    const std::vector<std::pair<std::string, std::function<void()>>> getters = {
        {"PacketCount", [&] { empty->PacketCountGet(); }},
        {"ByteCount", [&] { empty->ByteCountGet(); }},
        {"ByteCount", [&] { empty->ByteCountWithCRCGet(); }},
        {"Timestamp", [&] { empty->TimestampGet(); }},
        {"TimestampFirst", [&] { empty->TimestampFirstGet(); }},
        {"TimestampLast", [&] { empty->TimestampLastGet(); }},
        {"FramesizeMinimum", [&] { empty->FramesizeMinimumGet(); }},
        {"FramesizeMaximum", [&] { empty->FramesizeMaximumGet(); }},
        {"IntervalDuration", [&] { empty->IntervalDurationGet(); }},
    };
    for (const auto& [name, getter] : getters) EXPECT_EQ(MissingCounter(getter), name);
}

// The bytes with four CRC bytes per frame, of counters at the ends of the range: wrapped.
TEST_F(RxDataFixture, TheByteCountWithCRCOfExtremeCountersWraps) {
    using ExtremeCounters::kMax;
    using ExtremeCounters::kMin;
    // One input pair and the CRC total expected for it.
    struct Row {
        std::int64_t bytes;
        std::int64_t packets;
        std::int64_t withCRC;
    };
    // Each row expects bytes + 4 * packets reduced modulo 2^64, never saturated or rejected. For
    // example, -1 bytes and -1 frames give -1 - 4 = -5. The rows with kMax and kMin expect the
    // wrapped two's-complement result.
    for (const Row& row : {Row{kMax, 1, kMin + 3}, Row{kMin, -1, kMax - 3}, Row{0, kMax, -4}, Row{0, kMin, 0},
                           Row{-1, -1, -5}}) {
        // Tags any failure with the row's inputs, since all rows share one loop.
        SCOPED_TRACE(std::to_string(row.bytes) + " bytes, " + std::to_string(row.packets) + " frames");
        EXPECT_EQ(make(Map({{CounterId::PacketCount, row.packets}, {CounterId::ByteCount, row.bytes}}))
                      ->ByteCountWithCRCGet(),
                  row.withCRC);
    }
}

// A counter that is not in the map is printed as "(unavailable)" instead of making the description
// throw. The set's type appears under "Counter.Type".
TEST_F(RxDataFixture, DescriptionShowsMissingCountersAsUnavailable) {
    FlumenPortResultRxData* set = make(Map({{CounterId::PacketCount, 5}}), FlumenPortResultRxData::RxAll);
    const std::string text = set->DescriptionGet();
    EXPECT_NE(text.find("Counter.Type"), std::string::npos);
    EXPECT_NE(text.find("RxAll"), std::string::npos);
    EXPECT_NE(text.find("PacketCount"), std::string::npos);
    EXPECT_NE(text.find("(unavailable)"), std::string::npos);
    // at throws if no getter is registered under that name, so these lines also check that the
    // names exist.
    EXPECT_EQ(set->GetAttributeGetters().at("PacketCount")(), "5");
    EXPECT_EQ(set->GetAttributeGetters().at("Counter.Type")(), "RxAll");
}

TEST_F(RxDataFixture, SetResultsKeepsTheTypeAndIdentity) {
    FlumenPortResultRxData* set = make(Map({{CounterId::PacketCount, 5}}), FlumenPortResultRxData::RxBroadcast);
    // SetResults swaps in the new counters but keeps the type given at construction.
    set->SetResults(Map({{CounterId::PacketCount, 9}}));
    EXPECT_EQ(set->PacketCountGet(), 9);
    EXPECT_EQ(set->CounterTypeGet(), FlumenPortResultRxData::RxBroadcast);
}

TEST(CounterType, Texts) {
    EXPECT_EQ(API::ConvertCounterType(FlumenPortResultRxData::RxBroadcast), "RxBroadcast");
    EXPECT_EQ(API::ConvertCounterType(FlumenPortResultRxData::RxUnicast), "RxUnicast");
    EXPECT_EQ(API::ConvertCounterType(FlumenPortResultRxData::RxAll), "RxAll");
    // A value outside the three enumerators maps to "UNKNOWN" rather than throwing.
    EXPECT_EQ(API::ConvertCounterType(static_cast<FlumenPortResultRxData::CounterType>(7)), "UNKNOWN");
}

// ---- the counters of all frames -------------------------------------------

namespace {

// Only the listed expected entries are checked; other entries in the derived map are ignored. The
// warnings must match exactly, in count and order.
struct DerivationCase {
    const char* name;
    CounterMap unicast;
    CounterMap broadcast;
    std::vector<std::pair<CounterId, std::int64_t>> expected;  // in the derived map
    std::vector<CounterId> absent;                               // not in the derived map
    std::vector<std::string> warnings;                           // in order
};

}  // namespace

TEST(PortCounterDerivation, RepairsAndWarnsAsDocumented) {
    // Packet and byte counts are summed, as in 10 + 5 = 15 and 600 + 300 = 900. For minima and
    // maxima, the smaller minimum and larger maximum are taken, or the one side that has the
    // counter. A counter that neither side has stays absent. A missing broadcast map or
    // broadcast-only time stamp gives one two-blank warning. Three basic counters missing from
    // both maps are set to 0, with one warning each. Sums wrap: INT64_MAX + 1 gives INT64_MIN.
    const std::vector<DerivationCase> cases = {
        {"sums and unicast-only extremes",
         Map({{CounterId::PacketCount, 10},
              {CounterId::ByteCount, 600},
              {CounterId::Timestamp, 5},
              {CounterId::FramesizeMinimum, 64},
              {CounterId::FramesizeMaximum, 128},
              {CounterId::IntervalDuration, 100}}),
         Map({{CounterId::PacketCount, 5}, {CounterId::ByteCount, 300}, {CounterId::Timestamp, 5}}),
         {{CounterId::PacketCount, 15},
          {CounterId::ByteCount, 900},
          {CounterId::Timestamp, 5},
          {CounterId::FramesizeMinimum, 64},
          {CounterId::FramesizeMaximum, 128},
          {CounterId::IntervalDuration, 100}},
         {CounterId::TimestampFirst, CounterId::TimestampLast},
         {}},
        {"smaller minimum and larger maximum of the two",
         Map({{CounterId::PacketCount, 1},
              {CounterId::ByteCount, 1},
              {CounterId::Timestamp, 9},
              {CounterId::TimestampFirst, 3},
              {CounterId::TimestampLast, 8},
              {CounterId::FramesizeMinimum, 64},
              {CounterId::FramesizeMaximum, 100},
              {CounterId::IntervalDuration, 7}}),
         Map({{CounterId::PacketCount, 1},
              {CounterId::ByteCount, 1},
              {CounterId::Timestamp, 9},
              {CounterId::TimestampFirst, 2},
              {CounterId::TimestampLast, 9},
              {CounterId::FramesizeMinimum, 60},
              {CounterId::FramesizeMaximum, 90},
              {CounterId::IntervalDuration, 7}}),
         {{CounterId::TimestampFirst, 2},
          {CounterId::TimestampLast, 9},
          {CounterId::FramesizeMinimum, 60},
          {CounterId::FramesizeMaximum, 100},
          {CounterId::IntervalDuration, 7}},
         {},
         {}},
        {"broadcast only for an extreme",
         Map({{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 4},
              {CounterId::IntervalDuration, 7}}),
         Map({{CounterId::Timestamp, 4}, {CounterId::FramesizeMinimum, 70}}),
         {{CounterId::FramesizeMinimum, 70}},
         {CounterId::FramesizeMaximum},
         {}},
        {"only the unicast map",
         Map({{CounterId::PacketCount, 3},
              {CounterId::ByteCount, 180},
              {CounterId::Timestamp, 11},
              {CounterId::IntervalDuration, 7}}),
         {},
         {{CounterId::PacketCount, 3}, {CounterId::ByteCount, 180}, {CounterId::Timestamp, 11},
          {CounterId::IntervalDuration, 7}},
         {},
         {kOldServerTwoBlanks}},
        {"neither map has the basic counters",
         Map({{CounterId::IntervalDuration, 7}}),
         {},
         {{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 0}},
         {},
         {kOldServer, kOldServer, kOldServer}},
        {"time stamps that disagree",
         Map({{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 5},
              {CounterId::IntervalDuration, 7}}),
         Map({{CounterId::Timestamp, 7}}),
         {{CounterId::Timestamp, 5}},
         {},
         {kBadTimestamp}},
        {"broadcast time stamp only",
         Map({{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 0},
              {CounterId::IntervalDuration, 7}}),
         Map({{CounterId::Timestamp, 7}}),
         {{CounterId::Timestamp, 7}},
         {},
         {kOldServerTwoBlanks}},
        {"interval durations of 0",
         Map({{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 5},
              {CounterId::IntervalDuration, 0}}),
         Map({{CounterId::Timestamp, 5}, {CounterId::IntervalDuration, 0}}),
         {{CounterId::IntervalDuration, 0}},
         {},
         {kBadInterval}},
        {"interval durations that disagree",
         Map({{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 5},
              {CounterId::IntervalDuration, 3}}),
         Map({{CounterId::Timestamp, 5}, {CounterId::IntervalDuration, 4}}),
         {{CounterId::IntervalDuration, 3}},
         {},
         {kBadInterval}},
        {"counters that would overflow wrap",
         Map({{CounterId::PacketCount, INT64_MAX}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 5},
              {CounterId::IntervalDuration, 3}}),
         Map({{CounterId::PacketCount, 1}, {CounterId::Timestamp, 5}}),
         {{CounterId::PacketCount, INT64_MIN}},
         {},
         {}},
    };
    // Each case is run on its own, with its own log capture and counter of sampling requests.
    for (const DerivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so each case starts with its own capture at WARNING level.
        LogCapture log(Corvane::Logging::WARNING);
        int samplingAsked = 0;
        // The callable supplies a sampling interval when one is needed. Every case has an
        // IntervalDuration in its unicast map, even when it is 0, so the callable must never run.
        const auto maps = API::Detail::FlumenPortResultCounterSets::Derive(Port::Snapshot{c.unicast, c.broadcast}, [&] {
            ++samplingAsked;
            return std::int64_t{42};
        });
        for (const auto& [id, value] : c.expected) {
            // ASSERT returns from the whole test when an entry is missing, before the dereference
            // on the next line.
            ASSERT_NE(maps.all.find(id), nullptr) << static_cast<int>(id);
            EXPECT_EQ(*maps.all.find(id), value) << static_cast<int>(id);
        }
        for (CounterId id : c.absent) EXPECT_EQ(maps.all.find(id), nullptr) << static_cast<int>(id);
        EXPECT_EQ(log.texts(Corvane::Logging::WARNING), c.warnings);
        // An interval duration of 0 is repaired with a warning, not by asking for the sampling
        // interval.
        EXPECT_EQ(samplingAsked, 0);
    }
}

TEST(PortCounterDerivation, AMissingIntervalDurationIsTheSamplingInterval) {
    int asked = 0;
    // Sample(5) carries an interval of 1000, so the callable is not called.
    const auto maps = API::Detail::FlumenPortResultCounterSets::Derive(Sample(5), [&] { return ++asked, 0; });
    EXPECT_EQ(asked, 0);
    Port::Snapshot noInterval{Map({{CounterId::PacketCount, 0}, {CounterId::ByteCount, 0}, {CounterId::Timestamp, 5}}),
                              {}};
    LogCapture log(Corvane::Logging::WARNING);
    // Neither map has IntervalDuration here, so Derive calls the callable exactly once and stores
    // its 250.
    const auto repaired = API::Detail::FlumenPortResultCounterSets::Derive(noInterval, [&] {
        ++asked;
        return std::int64_t{250};
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(*repaired.all.find(CounterId::IntervalDuration), 250);
    // Derived in ascending id order.
    EXPECT_EQ(repaired.all.keyAt(0), CounterId::PacketCount);
    EXPECT_EQ(repaired.all.keyAt(repaired.all.size() - 1), CounterId::IntervalDuration);
    (void)maps;
}

// ---- the snapshot -----------------------------------------------------------

TEST(PortResultSnapshot, FetchesOnceWhenMadeAndRefreshesInPlace) {
    PortFixture site;
    // The refresh time stamp is 111 and the sample is taken at 50, with 10 unicast packets (600
    // bytes) and an interval of 1000.
    site.portServer.setResult(3, Port::Result(111, Sample(50, 10)));
    StandInPort& port = site.port(3);
    // Creating the snapshot fetches the counters once, with the port id as the only argument.
    API::FlumenPortResultSnapshot* snapshot = port.ResultGet();
    EXPECT_EQ(site.requests(), (std::vector<std::string>{"Port.GetCounters"}));
    EXPECT_EQ(Id(site.server.argumentsOf("Port.GetCounters").at(0)), 3);
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 111);
    EXPECT_EQ(snapshot->TimestampGet(), 50);
    EXPECT_EQ(snapshot->IntervalDurationGet(), 1000);
    EXPECT_EQ(snapshot->RxUnicastGet()->PacketCountGet(), 10);
    // The combined count is 10 unicast + 0 broadcast packets.
    EXPECT_EQ(snapshot->RxAllGet()->PacketCountGet(), 10);
    // The answer carried an interval, so the history was never needed and never made.
    EXPECT_FALSE(port.HasHistory());

    // Kept so the checks below can show that Refresh updates these same objects rather than
    // replacing them.
    FlumenPortResultRxData* unicast = snapshot->RxUnicastGet();
    FlumenPortResultRxData* all = snapshot->RxAllGet();
    site.portServer.setResult(3, Port::Result(222, Sample(60, 25)));
    snapshot->Refresh();
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 222);
    EXPECT_EQ(snapshot->RxUnicastGet(), unicast);
    EXPECT_EQ(snapshot->RxAllGet(), all);
    EXPECT_EQ(unicast->PacketCountGet(), 25);
    // 25 packets * 60 bytes from Sample, plus 0 broadcast bytes.
    EXPECT_EQ(all->ByteCountGet(), 1500);

    // The description refreshes first and lists unicast, broadcast, all.
    const std::string text = snapshot->DescriptionGet();
    // Three requests in all: one at creation, one from Refresh and one from DescriptionGet's own
    // refresh.
    EXPECT_EQ(site.requests().size(), 3u);
    const auto unicastAt = text.find("RxUnicast"), broadcastAt = text.find("RxBroadcast"), allAt = text.find("RxAll");
    EXPECT_LT(unicastAt, broadcastAt);
    EXPECT_LT(broadcastAt, allAt);
}

// Port 4 gets PortServer's default answer, with 4 unicast packets.
TEST(PortResultSnapshot, ClearReplacesTheSetsByEmptyOnesAndSendsNothing) {
    PortFixture site;
    StandInPort& port = site.port(4);
    API::FlumenPortResultSnapshot* snapshot = port.ResultGet();
    FlumenPortResultRxData* before = snapshot->RxUnicastGet();
    // Counted now, so that Clear can be shown to send no request.
    const std::size_t sent = site.requests().size();

    snapshot->Clear();
    EXPECT_EQ(site.requests().size(), sent);
    // After Clear the refresh time stamp reads 0.
    EXPECT_EQ(snapshot->RefreshTimestampGet(), 0);
    // Clear puts new set objects in place rather than emptying the old ones.
    EXPECT_NE(snapshot->RxUnicastGet(), before);
    // The snapshot's own time stamp is read from the counters, so it is missing after Clear.
    EXPECT_EQ(MissingCounter([&] { snapshot->TimestampGet(); }), "Timestamp");
    EXPECT_EQ(MissingCounter([&] { snapshot->RxAllGet()->PacketCountGet(); }), "PacketCount");
    // Still unicast, broadcast, all below the snapshot.
    std::vector<std::string> types;
    // Clear keeps three children, in the same order as before. The cast to a reference throws if
    // any child is of another type.
    for (API::MetaData* child : snapshot->GetMetaDataChildren())
        types.push_back(API::ConvertCounterType(dynamic_cast<FlumenPortResultRxData&>(*child).CounterTypeGet()));
    EXPECT_EQ(types, (std::vector<std::string>{"RxUnicast", "RxBroadcast", "RxAll"}));

    snapshot->Refresh();
    // The default answer for port 4 has 4 packets, so Refresh fills the new sets again.
    EXPECT_EQ(snapshot->RxUnicastGet()->PacketCountGet(), 4);
}

TEST(PortResultSnapshot, AMissingIntervalDurationComesFromThePortsHistory) {
    PortFixture site;
    // Neither map has IntervalDuration, so deriving the counters needs the sampling interval.
    site.portServer.setResult(5, Port::Result(1, Port::Snapshot{Map({{CounterId::PacketCount, 1},
                                                                      {CounterId::ByteCount, 1},
                                                                      {CounterId::Timestamp, 9}}),
                                                                 Map({{CounterId::Timestamp, 9}})}));
    StandInPort& port = site.port(5);
    API::FlumenPortResultSnapshot* snapshot = port.ResultGet();
    // The snapshot reached the history through the callback StandInPort passes in, which made the
    // history.
    EXPECT_TRUE(port.HasHistory());
    // This is PortServer's stored interval duration, reported by Port.GetIntervalDuration.
    EXPECT_EQ(snapshot->RxAllGet()->IntervalDurationGet(), 1000000000);
    // After the counters come the history's fetch at its creation, then the interval duration
    // request.
    EXPECT_EQ(site.requests(), (std::vector<std::string>{"Port.GetCounters", "Port.GetHistoryCounters",
                                                         "Port.GetIntervalDuration"}));
}

TEST(PortResultSnapshot, AFailedOrMalformedAnswerChangesNothing) {
    PortFixture site;
    // Refresh time stamp 10 and 2 unicast packets are the state each bad answer must leave
    // untouched.
    site.portServer.setResult(6, Port::Result(10, Sample(20, 2)));
    StandInPort& port = site.port(6);
    API::FlumenPortResultSnapshot* snapshot = port.ResultGet();

    struct Case {
        const char* name;
        std::function<RecursiveAttribute(const RecursiveAttribute&)> handler;
    };
    const std::vector<Case> cases = {
        {"remote error",
         [](const RecursiveAttribute&) -> RecursiveAttribute {
             // The categories are translated into an exception on the client side, so Refresh
             // throws.
             throw Corvane::RPC::Exception({"DomainError", "ConfigError"}, "no port");
         }},
        {"ids and values of different lengths",
         [](const RecursiveAttribute&) {
             // The map is sent as a list of ids and a list of values, here of lengths 2 and 1. The
             // result holds a time stamp list and then a snapshot holding that one map.
             RecursiveAttribute::Children map;
             map.emplace_back(RecursiveAttribute::Int32List{100, 110});
             map.emplace_back(RecursiveAttribute::Int64List{1});
             RecursiveAttribute::Children snapshot;
             snapshot.emplace_back(std::move(map));
             RecursiveAttribute::Children result;
             result.emplace_back(RecursiveAttribute::Int64List{99});
             result.emplace_back(std::move(snapshot));
             return RecursiveAttribute(std::move(result));
         }},
        {"a time stamp of the wrong kind",
         [](const RecursiveAttribute&) {
             // The time stamp arrives as a string list, where the other answers have a 64-bit
             // integer list.
             RecursiveAttribute::Children result;
             result.emplace_back(RecursiveAttribute::StringList{"soon"});
             return RecursiveAttribute(std::move(result));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This handler replaces PortServer's for the rest of the test, so the cases run one after
        // another against the same snapshot.
        site.server.on("Port.GetCounters", c.handler);
        EXPECT_ANY_THROW(snapshot->Refresh());
        // Each failed Refresh leaves the earlier refresh time stamp and counters in place.
        EXPECT_EQ(snapshot->RefreshTimestampGet(), 10);
        EXPECT_EQ(snapshot->RxUnicastGet()->PacketCountGet(), 2);
    }
}

TEST(PortResultSnapshot, AFailingFirstFetchMakesNoSnapshot) {
    PortFixture site;
    // The error is translated to API::ConfigError through the connection's RemoteErrorTranslator.
    site.server.fail("Port.GetCounters", {"DomainError", "ConfigError"}, "no port");
    StandInPort& port = site.port(7);
    // The snapshot's constructor throws, so StandInPort stores nothing. A later ResultGet would
    // try again.
    EXPECT_THROW(port.ResultGet(), API::ConfigError);
    // No child was left under the port by the failed construction.
    EXPECT_TRUE(port.GetMetaDataChildren().empty());
}
