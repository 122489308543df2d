// The two latency analysers of a port against a scripted server: what their
// creation sends and how it fails, what a filter change and a result clear do
// to each kind, the distribution's range, and taking a transmit tag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InstanceCounter.h"
#include "flumen/api/Frame.h"
#include "flumen/api/FrameTagRx.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"
#include "BindingReferrer.h"
#include "flumen/communication/MalformedReply.h"
#include "LatencyFixture.h"

using namespace LatencyTest;

namespace {

using Names = std::vector<std::string>;

// Adds the frame-side tag commands to the latency server, so tests can hand a stream frame's
// transmit tags to the analysers.
class LatencyAnalysers : public LatencyServer {
protected:
    LatencyAnalysers() {
        server.reply("Frame.EnableTag", Pack());
        server.reply("Frame.GetTagPosition", Pack(std::int32_t{12}));
        // The format reply echoes the type asked for in the second argument, so a sequence-number
        // tag comes back as a sequence-number format with 1 as its second field.
        server.on("Frame.GetTagFormat", [](const RecursiveAttribute& a) {
            return Pack(packet::TagFormat(static_cast<packet::TagType>(SecondArgument<std::int32_t>(a)), 1));
        });
        // Position 12 and metrics {10, 2} are the values that the tag tests later expect to see
        // forwarded to an analyser.
        server.reply("Frame.GetTagMetrics", Pack(packet::TagMetrics{10, 2}));
    }
    // The requests from now on.
    void Mark() {
        // Port() runs first so that connecting and creating the port happen before the calls are
        // cleared; after Mark, Since() holds only the test's own requests.
        Port();
        server.clearCalls();
    }
    Names Since() { return Requests(server); }
};

TEST_F(LatencyAnalysers, CreatingEachKindSendsItsOwnSequence) {
    Mark();
    API::LatencyBasic& basic = NewBasic();
    // A basic analyser is created in these three steps, in this order, and its filter starts as
    // the empty text sent in SetFilter.
    EXPECT_EQ(Since(), (Names{"Latency.Basic.Create", "Latency.Basic.SetFilter", "Latency.Basic.ClearCounters"}));
    // This checks the first id in the Create request, not the 4000 that the server answers with.
    EXPECT_EQ(FirstId(server.argumentsOf("Latency.Basic.Create").at(0)), 1000);
    EXPECT_EQ(SecondArgument<std::string>(server.argumentsOf("Latency.Basic.SetFilter").at(0)), "");
    EXPECT_EQ(basic.FilterGet(), "");

    // The range has to be scripted before creating, because creation reads it; the range reads
    // below are then answered from the cache, which is why they send no request.
    server.reply("Latency.Tracker.GetRange", Pack(std::vector<std::int64_t>{20, 3000}));
    server.clearCalls();
    API::LatencyDistribution& distribution = NewDistribution();
    EXPECT_EQ(Since(), (Names{"Latency.Tracker.Create", "Latency.Tracker.GetRange", "Latency.Tracker.SetFilter"}));
    // GetRange goes to 5000, the id that the Tracker Create handler returns for the first
    // distribution.
    EXPECT_EQ(FirstId(server.argumentsOf("Latency.Tracker.GetRange").at(0)), 5000);
    server.clearCalls();
    EXPECT_EQ(distribution.RangeGet(), (API::LatencyDistributionRange{20, 3000}));
    EXPECT_EQ(distribution.RangeMinimumGet(), 20);
    EXPECT_EQ(distribution.RangeMaximumGet(), 3000);
    EXPECT_EQ(distribution.FilterGet(), "");
    EXPECT_TRUE(Since().empty());
    EXPECT_EQ(Port().RxLatencyBasicGet(), std::vector<API::LatencyBasic*>{&basic});
    EXPECT_EQ(Port().RxLatencyDistributionGet(), std::vector<API::LatencyDistribution*>{&distribution});
}

// One way for creation to fail: script makes a single step fail, distribution picks the kind that
// is created, and sent is the full request list, including the Destroy for an object the server
// already made.
struct CreationFailure {
    const char* name;
    std::function<void(ScriptedServer&)> script;
    bool distribution;
    Names sent;
};

// Every failure after Create leaves no server object behind and no analyser on the port.
TEST_F(LatencyAnalysers, AFailedCreationLeavesNothingBehind) {
    // A failed Create ends without Destroy, because no server object exists yet; each later
    // failure ends with Destroy, and a GetRange reply of three values instead of a minimum and
    // maximum also makes creation throw.
    const std::vector<CreationFailure> cases = {
        {"basic Create", [](ScriptedServer& s) { s.fail("Latency.Basic.Create", {"DomainError"}, "no"); }, false,
         {"Latency.Basic.Create"}},
        {"basic SetFilter", [](ScriptedServer& s) { s.fail("Latency.Basic.SetFilter", {"DomainError"}, "no"); },
         false, {"Latency.Basic.Create", "Latency.Basic.SetFilter", "Latency.Basic.Destroy"}},
        {"basic ClearCounters",
         [](ScriptedServer& s) { s.fail("Latency.Basic.ClearCounters", {"DomainError"}, "no"); }, false,
         {"Latency.Basic.Create", "Latency.Basic.SetFilter", "Latency.Basic.ClearCounters", "Latency.Basic.Destroy"}},
        {"distribution Create", [](ScriptedServer& s) { s.fail("Latency.Tracker.Create", {"DomainError"}, "no"); },
         true, {"Latency.Tracker.Create"}},
        {"distribution GetRange",
         [](ScriptedServer& s) { s.fail("Latency.Tracker.GetRange", {"DomainError"}, "no"); }, true,
         {"Latency.Tracker.Create", "Latency.Tracker.GetRange", "Latency.Tracker.Destroy"}},
        {"distribution GetRange of three values",
         [](ScriptedServer& s) { s.reply("Latency.Tracker.GetRange", Pack(std::vector<std::int64_t>{1, 2, 3})); },
         true, {"Latency.Tracker.Create", "Latency.Tracker.GetRange", "Latency.Tracker.Destroy"}},
        {"distribution SetFilter",
         [](ScriptedServer& s) { s.fail("Latency.Tracker.SetFilter", {"DomainError"}, "no"); }, true,
         {"Latency.Tracker.Create", "Latency.Tracker.GetRange", "Latency.Tracker.SetFilter",
          "Latency.Tracker.Destroy"}},
    };
    // The port is made once, before the loop, so its requests are never counted in a case.
    Mark();
    for (const CreationFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure is scripted before clearing, so Since() holds exactly the creation's
        // requests.
        c.script(server);
        server.clearCalls();
        if (c.distribution) EXPECT_ANY_THROW(NewDistribution());
        else EXPECT_ANY_THROW(NewBasic());
        // The Destroy may reach the server after the exception, so the test waits until as many
        // requests as expected have arrived before comparing them.
        EXPECT_TRUE(WaitUntil([&] { return Since().size() >= c.sent.size(); }));
        EXPECT_EQ(Since(), c.sent);
        EXPECT_TRUE(Port().RxLatencyBasicGet().empty());
        EXPECT_TRUE(Port().RxLatencyDistributionGet().empty());
        // Back to a server that accepts everything.
        server.reply("Latency.Basic.SetFilter", Pack());
        server.reply("Latency.Tracker.SetFilter", Pack());
        server.reply("Latency.Basic.ClearCounters", Pack());
        server.reply("Latency.Tracker.GetRange", Pack(std::vector<std::int64_t>{0, 1000000000}));
        server.on("Latency.Basic.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(4000)); });
        server.on("Latency.Tracker.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(5000)); });
    }
}

// One operation on one kind of analyser: act runs it on the basic or the distribution analyser,
// and sent lists the requests it makes.
struct ResultEffect {
    const char* name;
    bool distribution;
    std::function<void(API::LatencyBasic&, API::LatencyDistribution&)> act;
    Names sent;
    // Whether the results held here were emptied.
    bool cleared;
};

// What a filter change and a result clear send, and what they do to the
// snapshot and the history held here, for each kind.
TEST_F(LatencyAnalysers, FilterChangeAndResultClearTreatEachKindAsItsOwn) {
    // The basic analyser clears its counters on every filter change, even to the same text, and on
    // a result clear; the distribution sends a single command and keeps what it holds.
    const std::vector<ResultEffect> cases = {
        {"basic FilterSet", false, [](auto& b, auto&) { b.FilterSet("udp"); },
         {"Latency.Basic.SetFilter", "Latency.Basic.ClearCounters"}, true},
        {"basic FilterSet with the same text", false, [](auto& b, auto&) { b.FilterSet(""); },
         {"Latency.Basic.SetFilter", "Latency.Basic.ClearCounters"}, true},
        {"basic ResultClear", false, [](auto& b, auto&) { b.ResultClear(); }, {"Latency.Basic.ClearCounters"}, true},
        {"distribution FilterSet", true, [](auto&, auto& d) { d.FilterSet("udp"); }, {"Latency.Tracker.SetFilter"},
         false},
        {"distribution ResultClear", true, [](auto&, auto& d) { d.ResultClear(); }, {"Latency.Tracker.Reset"}, false},
    };
    for (const ResultEffect& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes fresh analysers that take the next ids from the counting Create
        // handlers, so the scripts below use the ids read back rather than fixed numbers.
        API::LatencyBasic& basic = NewBasic();
        API::LatencyDistribution& distribution = NewDistribution();
        const std::int64_t basicId = basic.getRemoteId().asInt64();
        const std::int64_t trackerId = distribution.getRemoteId().asInt64();
        setBasicResult(basicId, LB::Result(7, BasicMap({{LB::CounterId::PacketCount, 3}})));
        setTrackerResult(trackerId, LT::Result(7, TrackerMap({{LT::CounterId::PacketCount, 3}}), {3}));
        queueBasicHistory(basicId, LB::History(9, {}, {BasicMap({{LB::CounterId::Timestamp, 1}})}));
        queueTrackerHistory(trackerId, LT::ResultHistory(9, {}, {TrackerMap({{LT::CounterId::Timestamp, 1}})}, {}, {{}}));
        // Results and histories are fetched before clearing, so when act runs each analyser holds
        // a snapshot with packet count 3 and a history of length 1.
        API::LatencyBasicResultSnapshot* basicSnapshot = basic.ResultGet();
        API::LatencyBasicResultHistory* basicHistory = basic.ResultHistoryGet();
        API::LatencyDistributionResultSnapshot* trackerSnapshot = distribution.ResultGet();
        API::LatencyDistributionResultHistory* trackerHistory = distribution.ResultHistoryGet();
        server.clearCalls();

        c.act(basic, distribution);
        EXPECT_EQ(Since(), c.sent);
        if (c.distribution) {
            EXPECT_EQ(trackerSnapshot->PacketCountGet(), 3);
            EXPECT_EQ(trackerHistory->CumulativeLengthGet(), 1u);
        } else if (c.cleared) {
            // A clear keeps the same snapshot object but empties it: the count throws DomainError,
            // the refresh timestamp reads 0 and the history length drops to 0.
            EXPECT_EQ(basic.ResultGet(), basicSnapshot);
            EXPECT_THROW(basicSnapshot->PacketCountGet(), API::DomainError);
            EXPECT_EQ(basicSnapshot->RefreshTimestampGet(), 0);
            EXPECT_EQ(basicHistory->CumulativeLengthGet(), 0u);
        }
    }
}

TEST_F(LatencyAnalysers, ARefusedFilterChangesNeitherTheCacheNorTheResults) {
    API::LatencyBasic& basic = NewBasic();
    API::LatencyDistribution& distribution = NewDistribution();
    basic.FilterSet("tcp");
    distribution.FilterSet("tcp");
    // 4000 is the id of the first basic analyser, the one made above.
    setBasicResult(4000, LB::Result(7, BasicMap({{LB::CounterId::PacketCount, 3}})));
    API::LatencyBasicResultSnapshot* snapshot = basic.ResultGet();
    // Both filter commands now fail with these error names, which the client reports as
    // API::ConfigError, as the checks below expect.
    server.fail("Latency.Basic.SetFilter", {"DomainError", "ConfigError"}, "bad filter");
    server.fail("Latency.Tracker.SetFilter", {"DomainError", "ConfigError"}, "bad filter");
    server.clearCalls();
    EXPECT_THROW(basic.FilterSet("(("), API::ConfigError);
    EXPECT_THROW(distribution.FilterSet("(("), API::ConfigError);
    // A refused change sends only SetFilter, with no ClearCounters after it.
    EXPECT_EQ(Since(), (Names{"Latency.Basic.SetFilter", "Latency.Tracker.SetFilter"}));
    // The cached filter, the fetched count and the description all keep the accepted text "tcp".
    EXPECT_EQ(basic.FilterGet(), "tcp");
    EXPECT_EQ(distribution.FilterGet(), "tcp");
    EXPECT_EQ(snapshot->PacketCountGet(), 3);
    EXPECT_EQ(basic.DescriptionGet().find("Filter: tcp") != std::string::npos, true) << basic.DescriptionGet();
}

TEST_F(LatencyAnalysers, TheRangeIsCachedAndTheBucketFiguresAreAskedEveryTime) {
    API::LatencyDistribution& distribution = NewDistribution();
    server.clearCalls();
    // RangeSet sends SetRange with the id, minimum and maximum, and the cached range takes the new
    // values, so RangeGet needs no request.
    distribution.RangeSet(100, 5000);
    EXPECT_EQ(distribution.RangeGet(), (API::LatencyDistributionRange{100, 5000}));
    RemoteId id;
    std::int64_t minimum = 0, maximum = 0;
    Corvane::RPC::Detail::UnpackStructImpl(server.argumentsOf("Latency.Tracker.SetRange").at(0), id, minimum, maximum);
    EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(std::int64_t{100}, std::int64_t{5000}));

    // When the server refuses, RangeSet throws ConfigError and the cache keeps 100 to 5000.
    server.fail("Latency.Tracker.SetRange", {"DomainError", "ConfigError", "InvalidConfig"}, "LAT001");
    EXPECT_THROW(distribution.RangeSet(5000, 100), API::ConfigError);
    EXPECT_EQ(distribution.RangeGet(), (API::LatencyDistributionRange{100, 5000}));

    server.clearCalls();
    // The bucket figures are not cached: two width reads send two requests, while RangeMaximumGet
    // is served from the cached range and sends none.
    EXPECT_EQ(distribution.BucketWidthGet(), 1000000);
    EXPECT_EQ(distribution.BucketWidthGet(), 1000000);
    EXPECT_EQ(distribution.BucketCountGet(), 1000);
    EXPECT_EQ(distribution.RangeMaximumGet(), 5000);
    EXPECT_EQ(Since(), (Names{"Latency.Tracker.GetBucketWidth", "Latency.Tracker.GetBucketWidth",
                              "Latency.Tracker.GetBucketCount"}));
}

TEST_F(LatencyAnalysers, TagOperationsAreOneCommandEachAndThePositionKeepsItsBits) {
    API::LatencyBasic& basic = NewBasic();
    // The server answers -2 as a signed 32-bit value; the analyser returns it as unsigned
    // 4294967294, which is 2^32 - 2, the same bits.
    server.reply("Latency.Basic.GetTagPosition", Pack(std::int32_t{-2}));
    server.clearCalls();
    // 2147483648 is 2^31, one past the int32 maximum, and it goes out as -2147483648 with the same
    // bits.
    basic.SetTagPosition(2147483648u);
    EXPECT_EQ(basic.GetTagPosition(), 4294967294u);
    EXPECT_EQ(basic.GetTagPosition(), 4294967294u);
    EXPECT_EQ(SecondArgument<std::int32_t>(server.argumentsOf("Latency.Basic.SetTagPosition").at(0)),
              std::int32_t(-2147483647 - 1));
    // FrameTagDefaultSet sends the three default setters: format, then metrics, then position.
    basic.FrameTagDefaultSet();
    EXPECT_EQ(Since(), (Names{"Latency.Basic.SetTagPosition", "Latency.Basic.GetTagPosition",
                              "Latency.Basic.GetTagPosition", "Latency.Basic.SetDefaultTagFormat",
                              "Latency.Basic.SetDefaultTagMetrics", "Latency.Basic.SetDefaultTagPosition"}));
    EXPECT_THROW(basic.SetTagFormat(packet::TagFormat(static_cast<packet::TagType>(5), 0)), std::logic_error);
}

// The basic analyser refuses a sequence-number tag before anything is sent;
// the distribution passes any tag's settings to the server as they are. A
// time-stamp tag goes through the receive tag (basic) or straight to the
// server (distribution), and then the receive tag reads its settings again.
TEST_F(LatencyAnalysers, EachKindTakesItsTags) {
    API::LatencyBasic& basic = NewBasic();
    API::LatencyDistribution& distribution = NewDistribution();
    // The frame's sequence and time transmit tags are taken once and handed to both kinds below.
    API::Frame& frame = *NewStream().FrameAdd();
    API::FrameTagTx& sequence = *frame.FrameTagSequenceGet();
    API::FrameTagTx& time = *frame.FrameTagTimeGet();
    server.clearCalls();
    // The message of the exception is inspected, so the refusal is caught by type instead of with
    // EXPECT_THROW.
    try {
        basic.FrameTagSet(sequence);
        ADD_FAILURE() << "a sequence-number tag was taken";
    } catch (const API::PrivateExceptions::InvalidArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("FrameTag is of incorrect Type"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Since().empty());

    // Each setting is read from the frame and forwarded at once, in pairs: format, metrics, then
    // position.
    distribution.FrameTagSet(sequence);
    EXPECT_EQ(Since(), (Names{"Frame.GetTagFormat", "Latency.Tracker.SetTagFormat", "Frame.GetTagMetrics",
                              "Latency.Tracker.SetTagMetrics", "Frame.GetTagPosition",
                              "Latency.Tracker.SetTagPosition"}));
    // The forwarded format is the one Frame.GetTagFormat echoed, and the metrics and position are
    // the frame replies scripted in the fixture constructor.
    EXPECT_EQ(SecondArgument<packet::TagFormat>(server.argumentsOf("Latency.Tracker.SetTagFormat").at(0)),
              packet::TagFormat(packet::TagType::SequenceNumber, 1));
    EXPECT_EQ(SecondArgument<packet::TagMetrics>(server.argumentsOf("Latency.Tracker.SetTagMetrics").at(0)),
              (packet::TagMetrics{10, 2}));
    EXPECT_EQ(SecondArgument<std::int32_t>(server.argumentsOf("Latency.Tracker.SetTagPosition").at(0)), 12);
    server.clearCalls();

    // The basic analyser reads all three frame settings first, then the receive tag's format, and
    // only then sends its three setters.
    basic.FrameTagSet(time);
    EXPECT_EQ(Since(), (Names{"Frame.GetTagFormat", "Frame.GetTagMetrics", "Frame.GetTagPosition",
                              "Latency.Basic.GetTagFormat", "Latency.Basic.SetTagFormat",
                              "Latency.Basic.SetTagMetrics", "Latency.Basic.SetTagPosition"}));

    // Reading the format once before the change lets the last check show that setting a tag makes
    // the next read ask the server again.
    API::FrameTagRx* receiveTag = distribution.FrameTagGet();
    receiveTag->FormatGet();
    server.clearCalls();
    distribution.FrameTagSet(time);
    // Format and metrics are the transmit tag's kept objects; the position is read each time.
    EXPECT_EQ(Since(), (Names{"Latency.Tracker.SetTagFormat", "Latency.Tracker.SetTagMetrics", "Frame.GetTagPosition",
                              "Latency.Tracker.SetTagPosition"}));
    // The position is the frame's 12, not the 0 that the analyser's own GetTagPosition answers.
    EXPECT_EQ(SecondArgument<std::int32_t>(server.argumentsOf("Latency.Tracker.SetTagPosition").at(0)), 12);
    server.clearCalls();
    receiveTag->FormatGet();
    EXPECT_EQ(Since(), (Names{"Latency.Tracker.GetTagFormat"}));
}

TEST_F(LatencyAnalysers, EarlierDistributionSnapshotsStayForTheirHolders) {
    API::LatencyDistribution& distribution = NewDistribution();
    // 5000 is the id of the first distribution.
    setTrackerResult(5000, LT::Result(7, TrackerMap({{LT::CounterId::PacketCount, 3}}), {1, 2}));
    API::LatencyDistributionResultSnapshot* first = distribution.ResultGet();  // a native caller keeps it
    setTrackerResult(5000, LT::Result(8, TrackerMap({{LT::CounterId::PacketCount, 5}}), {4}));
    API::LatencyDistributionResultSnapshot* second = distribution.ResultGet();
    Corvane::Testing::BindingReferrer held;
    second->SetBackReference(&held);  // a binding took it
    setTrackerResult(5000, LT::Result(9, TrackerMap({{LT::CounterId::PacketCount, 9}}), {}));
    API::LatencyDistributionResultSnapshot* third = distribution.ResultGet();
    // Each ResultGet built a new snapshot, and each snapshot kept the values it was fetched with.
    EXPECT_EQ(first->PacketCountGet(), 3);
    EXPECT_EQ(first->PacketCountBucketsGet(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(second->PacketCountGet(), 5);
    EXPECT_EQ(third->PacketCountGet(), 9);
    // Only the newest is refreshed with the analyser.
    setTrackerResult(5000, LT::Result(10, TrackerMap({{LT::CounterId::PacketCount, 11}}), {}));
    distribution.Refresh();
    EXPECT_EQ(first->PacketCountGet(), 3);
    EXPECT_EQ(second->PacketCountGet(), 5);
    EXPECT_EQ(third->PacketCountGet(), 11);

    // Once the binding let go of its snapshot, the next one releases it; the native caller's stays.
    held.referred = false;
    distribution.ResultGet();
    EXPECT_TRUE(held.objectDestroyed);
    EXPECT_EQ(first->PacketCountGet(), 3);
    EXPECT_EQ(third->PacketCountGet(), 11);
    // The history is one object held by the analyser and returned unchanged on every call.
    EXPECT_EQ(distribution.ResultHistoryGet(), distribution.ResultHistoryGet());

    // The analyser's end releases the rest.
    Port().RxLatencyDistributionRemove(distribution);
    // After the removal neither pointer is a live instance.
    EXPECT_FALSE(API::IsLiveInstance(first));
    EXPECT_FALSE(API::IsLiveInstance(third));
}

TEST_F(LatencyAnalysers, RemovingAnAnalyserDestroysItOnTheServer) {
    API::LatencyBasic& basic = NewBasic();
    API::LatencyDistribution& distribution = NewDistribution();
    basic.ResultGet();
    distribution.ResultGet();
    server.clearCalls();
    // Removing sends one Destroy per analyser, in removal order; the test waits because the
    // Destroys may arrive after the calls return.
    Port().RxLatencyBasicRemove(basic);
    Port().RxLatencyDistributionRemove(distribution);
    EXPECT_TRUE(WaitUntil([&] { return Since().size() >= 2; }));
    EXPECT_EQ(Since(), (Names{"Latency.Basic.Destroy", "Latency.Tracker.Destroy"}));
    EXPECT_TRUE(Port().RxLatencyBasicGet().empty());
    EXPECT_TRUE(Port().RxLatencyDistributionGet().empty());
}

}  // namespace
