// The receivers of a port: what making, filtering, clearing and removing send
// for each kind, what a failure leaves behind, and the tag operations of the
// out-of-sequence analyser.
#include <gtest/gtest.h>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/FrameTagRx.h"
#include "flumen/api/OutOfSequenceResultHistory.h"
#include "flumen/api/OutOfSequenceResultSnapshot.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/api/TriggerSizeDistributionResultSnapshot.h"
#include "ReceiverFixture.h"

using namespace ReceiverTest;

namespace {

// One kind of receiver, as the tables below exercise it.
struct ReceiverKind {
    const char* family;  // the wire names' prefix, "Trigger." for example
    const char* create;
    std::function<API::Rx*(API::FlumenPort&)> add;
    std::function<std::size_t(API::FlumenPort&)> count;
    std::function<void(API::FlumenPort&, API::Rx&)> remove;
    // Its snapshot, made on first call: the refresh time stamp it holds.
    std::function<std::int64_t(API::Rx&)> snapshotTime;
    std::function<void(API::Rx&)> resultClear;
    bool clearsOnFilter;
    // Whether ResultClear empties the local results before the server's counters.
    bool clearsLocallyFirst;
};

const ReceiverKind kReceiverKinds[] = {
    {"Trigger.", "Trigger.CreateBasic", [](API::FlumenPort& p) -> API::Rx* { return p.RxTriggerBasicAdd(); },
     [](API::FlumenPort& p) { return p.RxTriggerBasicGet().size(); },
     [](API::FlumenPort& p, API::Rx& r) { p.RxTriggerBasicRemove(dynamic_cast<API::TriggerBasic&>(r)); },
     [](API::Rx& r) { return dynamic_cast<API::TriggerBasic&>(r).ResultGet()->RefreshTimestampGet(); },
     [](API::Rx& r) { dynamic_cast<API::TriggerBasic&>(r).ResultClear(); }, true, true},
    {"SizeDistribution.", "SizeDistribution.Create",
     [](API::FlumenPort& p) -> API::Rx* { return p.RxTriggerSizeDistributionAdd(); },
     [](API::FlumenPort& p) { return p.RxTriggerSizeDistributionGet().size(); },
     [](API::FlumenPort& p, API::Rx& r) {
         p.RxTriggerSizeDistributionRemove(dynamic_cast<API::TriggerSizeDistribution&>(r));
     },
     [](API::Rx& r) { return dynamic_cast<API::TriggerSizeDistribution&>(r).ResultGet()->RefreshTimestampGet(); },
     [](API::Rx& r) { dynamic_cast<API::TriggerSizeDistribution&>(r).ResultClear(); }, false, false},
    {"OutOfSequence.", "OutOfSequence.Create",
     [](API::FlumenPort& p) -> API::Rx* { return p.RxOutOfSequenceBasicAdd(); },
     [](API::FlumenPort& p) { return p.RxOutOfSequenceBasicGet().size(); },
     [](API::FlumenPort& p, API::Rx& r) { p.RxOutOfSequenceBasicRemove(dynamic_cast<API::OutOfSequence&>(r)); },
     [](API::Rx& r) { return dynamic_cast<API::OutOfSequence&>(r).ResultGet()->RefreshTimestampGet(); },
     [](API::Rx& r) { dynamic_cast<API::OutOfSequence&>(r).ResultClear(); }, true, false},
};

void PrintTo(const ReceiverKind& kind, std::ostream* out) { *out << kind.family; }

std::string Name(const ReceiverKind& kind, const char* command) { return std::string(kind.family) + command; }

class Receivers : public ReceiverServer, public ::testing::WithParamInterface<ReceiverKind> {
protected:
    Receivers() {
        // Every answer carries its interval duration: no fallback asks for a history.
        Put(&Records::triggers, 5000, CT::Result(7, CounterMapOf<CT::CounterMap>({{CT::CounterId::IntervalDuration, 1}})));
        Put(&Records::sizes, 5000, CSD::SizeDistributionCounters(7, {}, {}));
        Put(&Records::sequences, 5000,
            COS::Result(7, CounterMapOf<COS::CounterMap>({{COS::CounterId::IntervalDuration, 1}})));
    }
    bool DestroySent(const ReceiverKind& kind) {
        return WaitUntil([&] {
            const auto names = Requests(server);
            return std::find(names.begin(), names.end(), Name(kind, "Destroy")) != names.end();
        });
    }
};

TEST_P(Receivers, AreMadeWithTheEmptyFilterAndDestroyedWhenRemoved) {
    const ReceiverKind& kind = GetParam();
    API::Rx* receiver = nullptr;
    std::vector<std::string> expected = {kind.create, Name(kind, "SetFilter")};
    if (kind.clearsOnFilter) expected.push_back(Name(kind, "ClearCounters"));
    API::FlumenPort& port = Port();
    EXPECT_EQ(SentAfter([&] { receiver = kind.add(port); }), expected);
    RemoteId filtered;
    std::string filter = "unset";
    Corvane::RPC::Detail::UnpackStructImpl(server.argumentsOf(Name(kind, "SetFilter")).at(0), filtered, filter);
    EXPECT_EQ(filtered, RemoteId(5000));
    EXPECT_EQ(filter, "");
    EXPECT_EQ(FirstId(server.argumentsOf(kind.create).at(0)), 1000);  // the port's id
    EXPECT_EQ(SentAfter([&] { EXPECT_EQ(receiver->FilterGet(), ""); }), std::vector<std::string>{});
    EXPECT_EQ(kind.count(Port()), 1u);

    server.clearCalls();
    server.fail(Name(kind, "Destroy"), {"TechnicalError"}, "gone");
    kind.remove(Port(), *receiver);  // a failing destroy is not reported
    EXPECT_TRUE(DestroySent(kind));
    EXPECT_EQ(kind.count(Port()), 0u);
}

TEST_P(Receivers, AFailedCreationOrInitialisationLeavesNothing) {
    const ReceiverKind& kind = GetParam();
    Port();
    server.fail(kind.create, {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_EQ(SentAfter([&] { EXPECT_THROW(kind.add(Port()), API::ConfigError); }),
              std::vector<std::string>{kind.create});
    server.on(kind.create, [](const RecursiveAttribute&) { return Pack(RemoteId(6000)); });
    server.fail(Name(kind, "SetFilter"), {"DomainError", "ConfigError"}, "refused");
    server.clearCalls();
    EXPECT_THROW(kind.add(Port()), API::ConfigError);
    // The server's receiver made a moment before does not outlive its proxy.
    EXPECT_TRUE(DestroySent(kind));
    EXPECT_EQ(FirstId(server.argumentsOf(Name(kind, "Destroy")).at(0)), 6000);
    EXPECT_EQ(kind.count(Port()), 0u);
}

TEST_P(Receivers, FilterAndClearKeepTheirOrderAndAFailureItsState) {
    const ReceiverKind& kind = GetParam();
    API::Rx& receiver = *kind.add(Port());
    ASSERT_EQ(kind.snapshotTime(receiver), 7);
    // A cleared basic snapshot takes its interval duration from the history:
    // made and asked here, so that the clears below send only their own commands.
    if (auto* trigger = dynamic_cast<API::TriggerBasic*>(&receiver))
        trigger->ResultHistoryGet()->SamplingIntervalDurationGet();

    // A new filter: sent, kept, and for some kinds the results cleared.
    std::vector<std::string> expected = {Name(kind, "SetFilter")};
    if (kind.clearsOnFilter) expected.push_back(Name(kind, "ClearCounters"));
    EXPECT_EQ(SentAfter([&] { receiver.FilterSet("ether src 02:00:00:00:00:01"); }), expected);
    EXPECT_EQ(receiver.FilterGet(), "ether src 02:00:00:00:00:01");
    EXPECT_EQ(kind.snapshotTime(receiver), kind.clearsOnFilter ? 0 : 7);

    // A refused filter changes nothing.
    dynamic_cast<API::AbstractObject&>(receiver).Refresh();
    server.fail(Name(kind, "SetFilter"), {"DomainError", "ConfigError"}, "bad filter");
    EXPECT_THROW(receiver.FilterSet("nonsense"), API::ConfigError);
    EXPECT_EQ(receiver.FilterGet(), "ether src 02:00:00:00:00:01");
    EXPECT_EQ(kind.snapshotTime(receiver), 7);

    // A failing clear: the basic trigger has cleared locally before it asked the server.
    server.fail(Name(kind, "ClearCounters"), {"TechnicalError"}, "busy");
    EXPECT_THROW(kind.resultClear(receiver), API::TechnicalError);
    EXPECT_EQ(kind.snapshotTime(receiver), kind.clearsLocallyFirst ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(EachKind, Receivers, ::testing::ValuesIn(kReceiverKinds),
                         [](const auto& info) { return std::string(info.param.create).substr(0, 5); });

class ReceiverResultClear : public ReceiverServer {};

TEST_F(ReceiverResultClear, ABasicTriggersClearEmptiesTheHistoryItsSnapshotMadeToo) {
    API::TriggerBasic& trigger = *Port().RxTriggerBasicAdd();
    Put(&Records::triggers, 5000, CT::Result(7, CounterMapOf<CT::CounterMap>({{CT::CounterId::IntervalDuration, 1}})));
    trigger.ResultGet();
    // The history that the cleared snapshot needs for its interval duration
    // is fetched before the server clears: its samples are from before.
    const CT::CounterMap sample = CounterMapOf<CT::CounterMap>({{CT::CounterId::Timestamp, 5}});
    Put(&Records::triggerHistories, 5000, CT::History(9, {sample}, {sample}));
    EXPECT_EQ(SentAfter([&] { trigger.ResultClear(); }),
              (std::vector<std::string>{"Trigger.GetHistoryCounters", "Trigger.GetIntervalDuration",
                                        "Trigger.ClearCounters"}));
    EXPECT_EQ(trigger.ResultHistoryGet()->CumulativeLengthGet(), 0u);
    EXPECT_EQ(trigger.ResultHistoryGet()->IntervalLengthGet(), 0u);
    EXPECT_EQ(trigger.ResultGet()->IntervalDurationGet(), 1000);
    EXPECT_THROW(trigger.ResultGet()->PacketCountGet(), API::DomainError);
    // Neither result exists yet: only the server is cleared.
    API::OutOfSequence& analyser = *Port().RxOutOfSequenceBasicAdd();
    EXPECT_EQ(SentAfter([&] { analyser.ResultClear(); }), std::vector<std::string>{"OutOfSequence.ClearCounters"});
}

class OutOfSequenceTag : public ReceiverServer {};

TEST_F(OutOfSequenceTag, EveryTagOperationIsOneCommandOnTheAnalyser) {
    API::OutOfSequence& analyser = *Port().RxOutOfSequenceBasicAdd();
    API::FrameTagRx* tag = nullptr;
    EXPECT_EQ(SentAfter([&] { tag = analyser.FrameTagGet(); }), std::vector<std::string>{});
    EXPECT_EQ(tag, analyser.FrameTagGet());
    EXPECT_EQ(SentAfter([&] { analyser.FrameTagDefaultSet(); }),
              (std::vector<std::string>{"OutOfSequence.SetDefaultTagFormat", "OutOfSequence.SetDefaultTagMetrics",
                                        "OutOfSequence.SetDefaultTagPosition"}));
    // The position travels as the bits of an unsigned 32-bit value.
    EXPECT_EQ(SentAfter([&] { tag->PositionSet(4294967295u); }), std::vector<std::string>{"OutOfSequence.SetTagPosition"});
    EXPECT_EQ(tagPosition, -1);
    EXPECT_EQ(tag->PositionGet(), 4294967295u);
    EXPECT_EQ(tagId, RemoteId(5000));
    EXPECT_EQ(SentAfter([&] { EXPECT_EQ(tag->FormatGet()->FormatStringGet(), "SequenceNumber-0"); }),
              std::vector<std::string>{"OutOfSequence.GetTagFormat"});
    EXPECT_EQ(SentAfter([&] { EXPECT_EQ(tag->MetricsGet()->LengthGet(), 6u); }),
              std::vector<std::string>{"OutOfSequence.GetTagMetrics"});
    // A tag format of no known type is refused before anything is sent.
    EXPECT_EQ(SentAfter([&] {
                  EXPECT_THROW(analyser.SetTagFormat(packet::TagFormat(static_cast<packet::TagType>(7), 0)),
                               std::logic_error);
              }),
              std::vector<std::string>{});
    server.fail("OutOfSequence.SetTagMetrics", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(analyser.SetTagMetrics(packet::TagMetrics{8, 2}), API::ConfigError);
}

}  // namespace
