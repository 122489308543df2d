// The modifiers of frames and streams against a scripted server: field
// modifiers (creation, read-backs, the probe, one per frame), frame size
// modifiers (bounds, command order, replacement, the counts per size), stream
// size modifiers over their frames, changes and replacements that failed
// part-way, timing modifiers, and destroys that name another object.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FrameFieldModifierIncremental.h"
#include "flumen/api/FrameFieldModifierRandom.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameSizeModifierGrowing.h"
#include "flumen/api/FrameSizeModifierRandom.h"
#include "flumen/api/FrameSizeModifierResultSnapshot.h"
#include "flumen/api/MultipleBurstModifier.h"
#include "flumen/api/NormalDistributionTimingModifier.h"
#include "flumen/api/StreamGrowingSizeModifier.h"
#include "flumen/api/StreamRandomSizeModifier.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/rpc/ReplyWait.h"
#include "ScopedWaitHook.h"
#include "StreamFixture.h"

using namespace StreamTest;
namespace CF = Corvane::Communication::Frame;

namespace {

// The arguments of a request after the object's id.
template <class... T>
std::tuple<T...> ModifierArguments(const RecursiveAttribute& arguments) {
    RemoteId id;
    std::tuple<T...> values;
    std::apply([&](auto&... v) { Corvane::RPC::Detail::UnpackStructImpl(arguments, id, v...); }, values);
    return values;
}

using GrowingValues = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
using RandomValues = std::tuple<std::int64_t, std::int64_t>;

// The values of a modifier command after the object's id, whatever their number.
std::vector<std::int64_t> ValuesAfterId(const RecursiveAttribute& arguments) {
    const auto& fields = arguments.elements<RecursiveAttribute>();
    std::vector<std::int64_t> values(fields.size() - 1);
    for (std::size_t i = 1; i < fields.size(); ++i) Corvane::RPC::Unpack(fields[i], values[i - 1]);
    return values;
}

GrowingValues SentGrowing(const RecursiveAttribute& arguments) {
    return ModifierArguments<std::int64_t, std::int64_t, std::int64_t, std::int64_t>(arguments);
}
RandomValues SentRandom(const RecursiveAttribute& arguments) {
    return ModifierArguments<std::int64_t, std::int64_t>(arguments);
}

const std::vector<std::string> kIncrementalReads = {
    "FrameModifier.GetFieldModifierOffset",       "FrameModifier.GetFieldModifierLength",
    "FrameModifier.GetFieldModifierInitialValue", "FrameModifier.GetFieldModifierMinimumValue",
    "FrameModifier.GetFieldModifierMaximumValue", "FrameModifier.GetFieldModifierValueStep"};

// A server whose field modifiers keep their value range ordered, whose port
// takes frames of up to `largestFrame` bytes and whose frames report `record`
// as their size counts.
class Modifiers : public StreamServer {
protected:
    // `randomFieldModifiers`: whether the server offers random field modifiers.
    explicit Modifiers(bool randomFieldModifiers = true) {
        auto nextModifier = std::make_shared<std::int64_t>(5000);
        for (const char* add : {"FrameModifier.AddIncrementalFieldModifier", "FrameModifier.AddRandomFieldModifier"})
            if (randomFieldModifiers || std::string(add).find("Random") == std::string::npos)
                server.on(add, [nextModifier](const RecursiveAttribute&) { return Pack(RemoteId((*nextModifier)++)); });
        server.on("FrameModifier.GetFieldModifierOffset", [](const RecursiveAttribute&) { return Pack(std::int32_t{14}); });
        server.on("FrameModifier.GetFieldModifierLength", [](const RecursiveAttribute&) { return Pack(std::int32_t{2}); });
        server.on("FrameModifier.GetFieldModifierInitialValue", [this](const RecursiveAttribute&) { return Pack(value(0)); });
        server.on("FrameModifier.GetFieldModifierMinimumValue", [this](const RecursiveAttribute&) { return Pack(value(1)); });
        server.on("FrameModifier.GetFieldModifierMaximumValue", [this](const RecursiveAttribute&) { return Pack(value(2)); });
        server.on("FrameModifier.GetFieldModifierValueStep", [](const RecursiveAttribute&) { return Pack(std::int64_t{1}); });
        // A new minimum pulls the maximum and the initial value up with it.
        server.on("FrameModifier.SetFieldModifierMinimumValue", [this](const RecursiveAttribute& a) {
            const std::int64_t minimum = SecondArgument<std::int64_t>(a);
            std::lock_guard lock(mutex);
            range[1] = minimum;
            range[2] = std::max(range[2], minimum);
            range[0] = std::max(range[0], minimum);
            return Pack();
        });
        for (const char* command : {"FrameModifier.SetFieldModifierOffset", "FrameModifier.SetFieldModifierLength",
                                    "FrameModifier.SetFieldModifierValueStep", "FrameModifier.DestroyFieldModifier"})
            server.reply(command, Pack());
        for (const char* command : kModifierCommands) Take(command);
        server.on("Port.GetMaximumMDL", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(largestFrame);
        });
        server.on("Frame.GetFrameSizeModifierResult", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex);
            return Pack(record);
        });
        server.on("Frame.GetFrameSizeModifierResult/Batch", [this](const RecursiveAttribute& a) {
            std::vector<RemoteId> ids;
            Corvane::RPC::Detail::UnpackStructImpl(a, ids);
            std::lock_guard lock(mutex);
            return Pack(std::vector<CF::FrameSizeModifierResult>(ids.size(), record));
        });
        server.reply("Frame.GetHistoryCounters", Pack(CF::History()));
        server.reply("Frame.GetIntervalDuration", Pack(std::int64_t{250}));
        server.reply("Frame.GetIntervalBufferLength", Pack(std::int64_t{10}));
    }

    std::int64_t value(int which) {
        std::lock_guard lock(mutex);
        return range[which];
    }
    API::Frame& NewFrame() { return *NewStream().FrameAdd(); }
    std::vector<std::string> SentAfter(const std::function<void()>& action) {
        server.clearCalls();
        action();
        return Requests(server);
    }
    enum class Failure { Interrupted, Refused };

    // Runs `change`, whose `nth` request of `command` (counted from 1 from
    // now on) fails: refused by the server (ConfigError), or broken off as
    // Ctrl-C does while it waits for the answer, which is held back until
    // then and comes too late (the server took the request).
    void Fail(Failure failure, const std::string& command, int nth, const std::function<void()>& change) {
        auto requests = std::make_shared<int>(0);
        const bool interrupt = failure == Failure::Interrupted;
        if (interrupt && nth == 1) server.hold(command);
        Take(command, [this, command, nth, interrupt, requests] {
            ++*requests;
            if (!interrupt && *requests == nth) throw Corvane::Communication::InvalidConfig("refused");
            if (interrupt && *requests == nth - 1) server.hold(command);  // the next request's answer
        });
        if (interrupt) {
            Corvane::Testing::ScopedWaitHook stop([this, command] { return server.heldCount(command) == 0; });
            EXPECT_THROW(change(), Corvane::RPC::CallInterrupted);
        } else {
            EXPECT_THROW(change(), API::ConfigError);
        }
        server.release(command);
        Take(command);
    }

    // A modifier command that the server took, as the object it names holds it.
    struct Held {
        std::string command;
        std::vector<std::int64_t> values;
    };
    // What the server holds for a stream (its timing) or a frame (its sizes).
    Held HeldBy(std::int64_t id) {
        std::lock_guard lock(mutex);
        return held[id];
    }

    static constexpr const char* kModifierCommands[] = {
        "Frame.SetGrowingSizeModifier", "Frame.SetRandomSizeModifier", "Stream.SetMultipleBurstModifier",
        "Stream.SetNormalDistributionModifier"};

    std::mutex mutex;
    std::map<std::int64_t, Held> held;
    std::int64_t range[3] = {5, 0, 100};  // initial value, minimum, maximum
    std::int32_t largestFrame = 9000;
    CF::FrameSizeModifierResult record;

private:
    // The server takes the modifier command unless `first` throws.
    void Take(const std::string& command, std::function<void()> first = [] {}) {
        server.on(command, [this, command, first](const RecursiveAttribute& arguments) {
            first();
            std::lock_guard lock(mutex);
            held[FirstId(arguments)] = {command, ValuesAfterId(arguments)};
            return Pack();
        });
    }
};

// Field modifiers

TEST_F(Modifiers, AFieldModifierIsAddedAndReadBackAndAFrameTakesOnlyOne) {
    API::Frame& frame = NewFrame();
    std::vector<std::string> expected = {"FrameModifier.AddIncrementalFieldModifier"};
    expected.insert(expected.end(), kIncrementalReads.begin(), kIncrementalReads.end());
    API::FrameFieldModifierIncremental* modifier = nullptr;
    EXPECT_EQ(SentAfter([&] { modifier = frame.ModifierFieldIncrementalAdd(); }), expected);
    EXPECT_EQ(FirstId(server.argumentsOf("FrameModifier.AddIncrementalFieldModifier").at(0)), 3000);
    EXPECT_EQ(std::make_tuple(modifier->OffsetGet(), modifier->LengthGet(), modifier->InitialValueGet(),
                              modifier->MinimumGet(), modifier->MaximumGet(), modifier->StepGet()),
              std::make_tuple(14, 2, std::int64_t{5}, std::int64_t{0}, std::int64_t{100}, std::int64_t{1}));

    // The server moved the other values: the getters tell what it holds.
    EXPECT_EQ(SentAfter([&] { modifier->MinimumSet(200); }),
              (std::vector<std::string>{"FrameModifier.SetFieldModifierMinimumValue",
                                        "FrameModifier.GetFieldModifierInitialValue",
                                        "FrameModifier.GetFieldModifierMinimumValue",
                                        "FrameModifier.GetFieldModifierMaximumValue"}));
    EXPECT_EQ(std::make_tuple(modifier->InitialValueGet(), modifier->MinimumGet(), modifier->MaximumGet()),
              std::make_tuple(std::int64_t{200}, std::int64_t{200}, std::int64_t{200}));

    for (auto add : {std::function<void()>([&] { frame.ModifierFieldIncrementalAdd(); }),
                     std::function<void()>([&] { frame.ModifierFieldRandomAdd(); })}) {
        server.clearCalls();
        try {
            add();
            ADD_FAILURE() << "a second field modifier was taken";
        } catch (const Corvane::Communication::UnsupportedConfig& e) {
            EXPECT_EQ(e.message(), "Multiple Frame Field Modifiers");
        }
        EXPECT_TRUE(Requests(server).empty());
    }
    EXPECT_EQ(frame.ModifierFieldIncrementalGet(), std::vector<API::FrameFieldModifierIncremental*>{modifier});
    EXPECT_TRUE(frame.ModifierFieldRandomGet().empty());
    EXPECT_EQ(frame.ModifierFieldGet<API::FrameFieldModifier>(), modifier);
}

TEST_F(Modifiers, ARandomFieldModifierReadsFourSettingsAndARefusedSetterKeepsTheCache) {
    API::Frame& frame = NewFrame();
    API::FrameFieldModifierRandom* modifier = nullptr;
    EXPECT_EQ(SentAfter([&] { modifier = frame.ModifierFieldRandomAdd(); }),
              (std::vector<std::string>{"FrameModifier.AddRandomFieldModifier", "FrameModifier.GetFieldModifierOffset",
                                        "FrameModifier.GetFieldModifierLength",
                                        "FrameModifier.GetFieldModifierMinimumValue",
                                        "FrameModifier.GetFieldModifierMaximumValue"}));
    EXPECT_EQ(SentAfter([&] { modifier->MinimumSet(1); }),
              (std::vector<std::string>{"FrameModifier.SetFieldModifierMinimumValue",
                                        "FrameModifier.GetFieldModifierMinimumValue",
                                        "FrameModifier.GetFieldModifierMaximumValue"}));
    server.fail("FrameModifier.SetFieldModifierLength", {"DomainError", "ConfigError", "InvalidConfig"}, "0 bytes");
    EXPECT_THROW(modifier->LengthSet(0), API::ConfigError);
    EXPECT_EQ(modifier->LengthGet(), 2);
    modifier->OffsetSet(-3);  // sent as it is: the server judges it
    EXPECT_EQ(std::get<0>(ModifierArguments<std::int32_t>(server.argumentsOf("FrameModifier.SetFieldModifierOffset").at(0))), -3);
    EXPECT_EQ(modifier->OffsetGet(), -3);
}

class ModifiersOfAnOlderServer : public Modifiers {
protected:
    ModifiersOfAnOlderServer() : Modifiers(false) {}
};

TEST_F(ModifiersOfAnOlderServer, AServerWithoutTheAddCommandHasNoFieldModifiersOfThatKind) {
    API::Frame& frame = NewFrame();
    try {
        SentAfter([&] { frame.ModifierFieldRandomAdd(); });
        ADD_FAILURE() << "no error";
    } catch (const API::UnsupportedFeature& e) {
        EXPECT_EQ(e.getInfo(), "Frame Field Modifiers");
    }
    EXPECT_TRUE(Requests(server).empty());
    EXPECT_TRUE(frame.ModifierFieldRandomGet().empty());
    EXPECT_NE(frame.ModifierFieldIncrementalAdd(), nullptr);
}

TEST_F(Modifiers, AFieldModifierWhoseReadBackFailsIsDestroyedOnTheServer) {
    server.fail("FrameModifier.GetFieldModifierMaximumValue", {"DomainError"}, "gone");
    API::Frame& frame = NewFrame();
    server.clearCalls();
    EXPECT_THROW(frame.ModifierFieldIncrementalAdd(), API::DomainError);
    ASSERT_TRUE(WaitUntil([&] { return !server.argumentsOf("FrameModifier.DestroyFieldModifier").empty(); }));
    EXPECT_EQ(FirstId(server.argumentsOf("FrameModifier.DestroyFieldModifier").at(0)), 5000);
    EXPECT_EQ(frame.ModifierFieldGet<API::FrameFieldModifier>(), nullptr);
}

// The argument of a destroy only names the entry: the frame's own modifier
// goes whichever modifier is given, one of another frame or of another kind
// included, and the other frame keeps its own.
TEST_F(Modifiers, AFrameDestroysTheModifierItHoldsWhateverItIsGiven) {
    API::Stream& stream = NewStream();
    API::Frame& frame = *stream.FrameAdd();
    API::Frame& other = *stream.FrameAdd();
    frame.ModifierFieldRandomAdd();  // 5000
    frame.ModifierSizeGrowingSet();
    auto* theirs = other.ModifierFieldIncrementalAdd();
    auto* theirSize = other.ModifierSizeRandomSet();
    server.clearCalls();
    frame.ModifierFieldIncrementalDestroy(*theirs);
    frame.ModifierSizeRandomDestroy(*theirSize);
    EXPECT_EQ(frame.ModifierFieldGet<API::FrameFieldModifier>(), nullptr);
    EXPECT_EQ(frame.ModifierSizeGet(), nullptr);
    EXPECT_EQ(other.ModifierFieldGet<API::FrameFieldModifier>(), theirs);
    EXPECT_EQ(other.ModifierSizeGet(), theirSize);
    ASSERT_TRUE(WaitUntil([&] { return !server.argumentsOf("FrameModifier.DestroyFieldModifier").empty(); }));
    EXPECT_EQ(Requests(server), std::vector<std::string>{"FrameModifier.DestroyFieldModifier"});
    EXPECT_EQ(FirstId(server.argumentsOf("FrameModifier.DestroyFieldModifier").at(0)), 5000);

    // On empty slots nothing happens; a new modifier may then be added.
    server.clearCalls();
    frame.ModifierFieldIncrementalDestroy(*theirs);
    frame.ModifierSizeRandomDestroy(*theirSize);
    EXPECT_TRUE(Requests(server).empty());
    EXPECT_NE(frame.ModifierFieldIncrementalAdd(), nullptr);
}

TEST_F(Modifiers, AFrameIsDestroyedBeforeItsFieldModifier) {
    API::Stream& stream = NewStream();
    API::Frame& frame = *stream.FrameAdd();
    frame.ModifierFieldIncrementalAdd();
    frame.ModifierSizeRandomSet();
    server.clearCalls();
    stream.FrameDestroy(frame);
    ASSERT_TRUE(WaitUntil([&] { return Requests(server).size() >= 2; }));
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Frame.Destroy", "FrameModifier.DestroyFieldModifier"}));
}

// Frame size modifiers

struct SizeBoundCase {
    std::int64_t size;
    const char* error;  // the message, or null when the size passes
};

TEST_F(Modifiers, FrameSizesLieBetween60AndThePortsLargestFrame) {
    largestFrame = 2000;
    API::Frame& frame = NewFrame();
    API::FrameSizeModifierGrowing* modifier = frame.ModifierSizeGrowingSet();
    const std::vector<SizeBoundCase> cases = {
        {59, "Frame too small: 59"}, {60, nullptr}, {2000, nullptr}, {2001, "Frame size exceeds MDL of 2000"}};
    for (const SizeBoundCase& c : cases) {
        SCOPED_TRACE(c.size);
        const GrowingValues before{modifier->MinimumGet(), modifier->MaximumGet(), modifier->StepGet(),
                                   modifier->IterationGet()};
        server.clearCalls();
        try {
            modifier->MaximumSet(static_cast<std::int32_t>(c.size));
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(Requests(server), (std::vector<std::string>{"Port.GetMaximumMDL", "Port.GetMaximumMDL",
                                                                  "Frame.SetGrowingSizeModifier"}));
            EXPECT_EQ(SentGrowing(server.argumentsOf("Frame.SetGrowingSizeModifier").at(0)),
                      (GrowingValues{60, c.size, 1, 1}));
            EXPECT_EQ(modifier->MaximumGet(), c.size);
        } catch (const API::ConfigError& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_TRUE(server.argumentsOf("Frame.SetGrowingSizeModifier").empty());
            EXPECT_EQ((GrowingValues{modifier->MinimumGet(), modifier->MaximumGet(), modifier->StepGet(),
                                     modifier->IterationGet()}),
                      before);
        }
    }
}

TEST_F(Modifiers, APortOfSmallFramesKeepsTheFramesSizeModifier) {
    API::Frame& frame = NewFrame();
    API::FrameSizeModifierRandom* old = frame.ModifierSizeRandomSet();
    EXPECT_EQ(SentRandom(server.argumentsOf("Frame.SetRandomSizeModifier").at(0)), (RandomValues{60, 1514}));
    largestFrame = 1500;
    EXPECT_THROW(frame.ModifierSizeGrowingSet(), API::PrivateExceptions::FrameSizeExceedsMDL);
    EXPECT_EQ(frame.ModifierSizeGet(), old);
    EXPECT_EQ(frame.ModifierSizeRandomGet(), old);
    EXPECT_EQ(frame.ModifierSizeGrowingGet(), nullptr);
    EXPECT_EQ(old->StreamGet(), frame.StreamGet());
}

// The counts per size

CF::CounterMap FrameCounters(std::map<CF::CounterId, std::int64_t> entries) { return CF::CounterMap(entries); }

TEST_F(Modifiers, SizeCountsAreStoredWholeOrNotAtAll) {
    API::Frame& frame = NewFrame();
    API::FrameSizeModifierGrowing* modifier = frame.ModifierSizeGrowingSet();
    record = CF::FrameSizeModifierResult(
        7, FrameCounters({{CF::CounterId::PacketCount, 3}, {CF::CounterId::IntervalDuration, 1000}}), {{60, 2}, {61, 1}});
    API::FrameSizeModifierResultSnapshot* result = nullptr;
    EXPECT_EQ(SentAfter([&] { result = modifier->ResultGet(); }),
              std::vector<std::string>{"Frame.GetFrameSizeModifierResult"});
    EXPECT_EQ(result, modifier->ResultGet());
    EXPECT_EQ((std::vector<std::int64_t>{result->PacketCountGet(), result->PacketCountGet(60),
                                         result->PacketCountGet(61), result->PacketCountGet(62),
                                         result->IntervalDurationGet(), result->RefreshTimestampGet()}),
              (std::vector<std::int64_t>{3, 2, 1, 0, 1000, 7}));
    EXPECT_THROW(result->TimestampFirstGet(), API::PrivateExceptions::CounterUnavailable);

    // Without its interval the record takes the history's sampling interval.
    record = CF::FrameSizeModifierResult(8, FrameCounters({{CF::CounterId::PacketCount, 4}}), {{62, 4}});
    EXPECT_EQ(SentAfter([&] { result->Refresh(); }),
              (std::vector<std::string>{"Frame.GetFrameSizeModifierResult", "Frame.GetHistoryCounters",
                                        "Frame.GetIntervalDuration"}));
    EXPECT_EQ(result->IntervalDurationGet(), 250);
    EXPECT_EQ(result->PacketCountGet(62), 4);

    // No room for the interval: the previous record stays.
    std::map<CF::CounterId, std::int64_t> sixteen;
    for (std::int32_t id = 1; id <= 16; ++id) sixteen[static_cast<CF::CounterId>(id)] = id;
    record = CF::FrameSizeModifierResult(9, FrameCounters(sixteen), {{63, 1}});
    try {
        result->Refresh();
        ADD_FAILURE() << "a full record took one more counter";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "StaticVector Capacity exceeded.");
    }
    EXPECT_EQ(result->PacketCountGet(), 4);
    EXPECT_EQ(result->PacketCountGet(63), 0);
    EXPECT_EQ(result->RefreshTimestampGet(), 8);

    frame.ResultClear();
    EXPECT_EQ(result->RefreshTimestampGet(), 0);
    EXPECT_EQ(result->PacketCountGet(62), 0);
    EXPECT_THROW(result->PacketCountGet(), API::PrivateExceptions::CounterUnavailable);
    EXPECT_EQ(result->PacketCountBelowMinimumGet() + result->PacketCountAboveMaximumGet(), 0);
}

TEST_F(Modifiers, SizeCountsWhoseHistoryFailsKeepThePreviousRecord) {
    API::Frame& frame = NewFrame();
    API::FrameSizeModifierRandom* modifier = frame.ModifierSizeRandomSet();
    record = CF::FrameSizeModifierResult(
        7, FrameCounters({{CF::CounterId::PacketCount, 3}, {CF::CounterId::IntervalDuration, 1000}}), {{60, 3}});
    API::FrameSizeModifierResultSnapshot* result = modifier->ResultGet();
    record = CF::FrameSizeModifierResult(8, FrameCounters({{CF::CounterId::PacketCount, 4}}), {{61, 4}});
    server.fail("Frame.GetHistoryCounters", {"DomainError"}, "no history");
    EXPECT_THROW(result->Refresh(), API::DomainError);
    EXPECT_EQ((std::vector<std::int64_t>{result->PacketCountGet(), result->PacketCountGet(60),
                                         result->PacketCountGet(61), result->RefreshTimestampGet()}),
              (std::vector<std::int64_t>{3, 3, 0, 7}));
}

TEST_F(Modifiers, SizeCountsOfSeveralFramesComeInOneBatch) {
    API::Stream& stream = NewStream();
    record = CF::FrameSizeModifierResult(
        3, FrameCounters({{CF::CounterId::PacketCount, 5}, {CF::CounterId::IntervalDuration, 1}}), {{70, 5}});
    std::vector<API::AbstractRefreshableResult*> results;
    for (int i = 0; i < 3; ++i) results.push_back(stream.FrameAdd()->ModifierSizeRandomSet()->ResultGet());
    EXPECT_EQ(SentAfter([&] { root->ResultsRefresh(results); }),
              std::vector<std::string>{"Frame.GetFrameSizeModifierResult/Batch"});
    EXPECT_EQ(static_cast<API::FrameSizeModifierResultSnapshot*>(results[2])->PacketCountGet(70), 5);
}

// Stream size modifiers

TEST_F(Modifiers, AStreamSizeModifierGivesEveryFrameItsValues) {
    API::Stream& stream = NewStream();
    API::Frame& none = *stream.FrameAdd();
    API::Frame& same = *stream.FrameAdd();
    API::Frame& otherKind = *stream.FrameAdd();
    API::FrameSizeModifierGrowing* kept = same.ModifierSizeGrowingSet();
    otherKind.ModifierSizeRandomSet();
    server.clearCalls();
    API::StreamGrowingSizeModifier* modifier = stream.GrowingSizeModifierAdd();
    // Two checks of its own, then per frame: a new modifier where needed and four setters.
    const auto sent = server.argumentsOf("Frame.SetGrowingSizeModifier");
    EXPECT_EQ(sent.size(), 5u + 4u + 5u);
    EXPECT_EQ(same.ModifierSizeGrowingGet(), kept);
    for (API::Frame* frame : {&none, &same, &otherKind}) {
        const API::FrameSizeModifierGrowing* growing = frame->ModifierSizeGrowingGet();
        ASSERT_NE(growing, nullptr);
        EXPECT_EQ((GrowingValues{growing->MinimumGet(), growing->MaximumGet(), growing->StepGet(),
                                 growing->IterationGet()}),
                  (GrowingValues{60, 1514, 1, 1}));
    }
    EXPECT_EQ(stream.ModifierFrameGet(), modifier);

    // A frame added after the last change takes the values only on demand.
    modifier->StepSet(3);
    API::Frame& late = *stream.FrameAdd();
    EXPECT_EQ(late.ModifierSizeGet(), nullptr);
    modifier->ReCommitValues(late);
    EXPECT_EQ(late.ModifierSizeGrowingGet()->StepGet(), 3);

    // Replacing or removing it sends nothing and leaves the frames' modifiers.
    EXPECT_TRUE(SentAfter([&] { stream.ModifierFrameDestroy(); }).empty());
    EXPECT_EQ(stream.ModifierFrameGet(), nullptr);
    EXPECT_NE(none.ModifierSizeGrowingGet(), nullptr);
}

TEST_F(Modifiers, AStreamSizeCommitChecksItsValuesBeforeSendingAnything) {
    API::Stream& stream = NewStream();
    stream.FrameAdd();
    stream.FrameAdd();
    API::StreamRandomSizeModifier* random = stream.RandomSizeModifierAdd();
    API::StreamGrowingSizeModifier* growing = stream.GrowingSizeModifierAdd();
    EXPECT_EQ(stream.ModifierFrameGet(), growing);
    (void)random;

    // A step or iteration beyond 32 bits: refused before anything is sent.
    for (std::int64_t wide : {std::int64_t{1} << 31, -(std::int64_t{1} << 31) - 1}) {
        EXPECT_TRUE(SentAfter([&] {
                        EXPECT_THROW(growing->StepSet(wide), API::PrivateExceptions::OutOfRange);
                        EXPECT_THROW(growing->IterationSet(wide), API::PrivateExceptions::OutOfRange);
                    }).empty());
    }
    // A negative size arrives as a huge one: it exceeds the port.
    EXPECT_THROW(growing->MinimumSet(-1), API::PrivateExceptions::FrameSizeExceedsMDL);
    EXPECT_EQ(SentAfter([&] { EXPECT_THROW(growing->MinimumSet(59), API::PrivateExceptions::FrameTooSmall); }),
              std::vector<std::string>{});
    EXPECT_EQ(growing->MinimumGet(), 60);
}

// Changes and replacements that did not complete

// A modifier's setters, by the names that refusals give.
using Setters = std::map<std::string, std::function<void(std::int64_t)>>;

// A size modifier's minimum and maximum setters.
template <class Modifier>
Setters SettersOf(Modifier* modifier) {
    // A frame's modifier takes 32 bits: the values used here fit.
    using Value = decltype(modifier->MinimumGet());
    return {{"MinimumSet", [modifier](std::int64_t v) { modifier->MinimumSet(static_cast<Value>(v)); }},
            {"MaximumSet", [modifier](std::int64_t v) { modifier->MaximumSet(static_cast<Value>(v)); }}};
}

// A modifier as these tests read what it claims of the server.
struct Claims {
    API::AbstractObject* modifier;
    std::function<const API::AbstractObject*()> occupant;  // what its owner's slot holds
    std::vector<std::function<std::int64_t()>> getters;   // in the order its command sends the values
    Setters setters;
    std::string command;                   // the command of its kind
    std::vector<std::int64_t> configured;  // the objects it gives its values: the stream, or frames
};

template <class Object>
std::int64_t IdOf(const Object& object) {
    return object.getRemoteId().asInt64();
}

Claims ClaimsOf(API::Stream& stream, API::MultipleBurstModifier* m) {
    return {m,
            [&stream] { return stream.ModifierTimingGet(); },
            {[m] { return m->InterBurstGapGet(); }, [m] { return m->BurstSizeGet(); }},
            {{"InterBurstGapSet", [m](std::int64_t v) { m->InterBurstGapSet(v); }},
             {"BurstSizeSet", [m](std::int64_t v) { m->BurstSizeSet(v); }}},
            "Stream.SetMultipleBurstModifier",
            {IdOf(stream)}};
}

Claims ClaimsOf(API::Stream& stream, API::NormalDistributionTimingModifier* m) {
    return {m,
            [&stream] { return stream.ModifierTimingGet(); },
            {[m] { return m->VarianceGet(); }},
            {{"VarianceSet", [m](std::int64_t v) { m->VarianceSet(v); }}},
            "Stream.SetNormalDistributionModifier",
            {IdOf(stream)}};
}

// A size modifier, of a frame or of a stream (which gives every frame its values).
template <class Modifier>
Claims SizeClaims(Modifier* m, std::function<const API::AbstractObject*()> occupant,
                  std::vector<std::int64_t> configured) {
    Claims claims{m,
                  std::move(occupant),
                  {[m] { return std::int64_t{m->MinimumGet()}; }, [m] { return std::int64_t{m->MaximumGet()}; }},
                  SettersOf(m),
                  "Frame.SetRandomSizeModifier",
                  std::move(configured)};
    if constexpr (requires { m->StepGet(); }) {
        claims.getters.push_back([m] { return std::int64_t{m->StepGet()}; });
        claims.getters.push_back([m] { return std::int64_t{m->IterationGet()}; });
        claims.command = "Frame.SetGrowingSizeModifier";
    }
    return claims;
}

template <class Modifier>
Claims ClaimsOf(API::Frame& frame, Modifier* m) {
    return SizeClaims(m, [&frame] { return frame.ModifierSizeGet(); }, {IdOf(frame)});
}

template <class Modifier>
Claims ClaimsOf(API::Stream& stream, Modifier* m) {
    std::vector<std::int64_t> frames;
    for (const API::Frame* frame : stream.FrameGet()) frames.push_back(IdOf(*frame));
    return SizeClaims(m, [&stream] { return stream.ModifierFrameGet(); }, frames);
}

// The frame's size modifier, whichever it is.
std::optional<Claims> FrameClaims(API::Frame& frame) {
    if (auto* growing = frame.ModifierSizeGrowingGet()) return ClaimsOf(frame, growing);
    if (auto* random = frame.ModifierSizeRandomGet()) return ClaimsOf(frame, random);
    return std::nullopt;
}

// The positions of the getters that refuse: values the modifier does not claim.
std::vector<std::size_t> Unknown(const Claims& claims) {
    std::vector<std::size_t> unknown;
    for (std::size_t i = 0; i < claims.getters.size(); ++i) {
        try {
            claims.getters[i]();
        } catch (const API::PrivateExceptions::IncompleteConfig&) {
            unknown.push_back(i);
        }
    }
    return unknown;
}

std::vector<std::int64_t> Values(const Claims& claims) {
    std::vector<std::int64_t> values;
    for (const auto& getter : claims.getters) values.push_back(getter());
    return values;
}

template <class... T>
std::vector<std::int64_t> AsVector(const std::tuple<T...>& values) {
    return std::apply([](auto... v) { return std::vector<std::int64_t>{v...}; }, values);
}

// One kind of stream size modifier and the frame modifier it gives each frame.
struct SizeModifierKind {
    const char* name;
    const char* frameCommand;
    std::function<Claims(API::Stream&)> add;
    std::function<Setters(API::Frame&)> frameSetters;
    // The frame modifier's values, from its getters and from the last command.
    std::function<std::vector<std::int64_t>(API::Frame&)> frameValues;
    std::function<std::vector<std::int64_t>(const RecursiveAttribute&)> sent;
};

const SizeModifierKind kSizeModifierKinds[] = {
    {"growing", "Frame.SetGrowingSizeModifier",
     [](API::Stream& stream) { return ClaimsOf(stream, stream.GrowingSizeModifierAdd()); },
     [](API::Frame& frame) { return SettersOf(frame.ModifierSizeGrowingGet()); },
     [](API::Frame& frame) {
         const API::FrameSizeModifierGrowing* m = frame.ModifierSizeGrowingGet();
         return std::vector<std::int64_t>{m->MinimumGet(), m->MaximumGet(), m->StepGet(), m->IterationGet()};
     },
     [](const RecursiveAttribute& arguments) { return AsVector(SentGrowing(arguments)); }},
    {"random", "Frame.SetRandomSizeModifier",
     [](API::Stream& stream) { return ClaimsOf(stream, stream.RandomSizeModifierAdd()); },
     [](API::Frame& frame) { return SettersOf(frame.ModifierSizeRandomGet()); },
     [](API::Frame& frame) {
         const API::FrameSizeModifierRandom* m = frame.ModifierSizeRandomGet();
         return std::vector<std::int64_t>{m->MinimumGet(), m->MaximumGet()};
     },
     [](const RecursiveAttribute& arguments) { return AsVector(SentRandom(arguments)); }},
};

// Sets each (setter, value) of `wanted` in turn, first setting whatever a
// refusal names ("... set it again with MaximumSet") to its own value there.
// Fails on a refusal that names a setter still waiting: one that leads nowhere.
testing::AssertionResult SetFollowingRefusals(const Setters& setters,
                                              const std::vector<std::pair<std::string, std::int64_t>>& wanted) {
    const std::map<std::string, std::int64_t> values(wanted.begin(), wanted.end());
    for (const auto& entry : wanted) {
        std::vector<std::string> waiting{entry.first};
        while (!waiting.empty()) {
            try {
                setters.at(waiting.back())(values.at(waiting.back()));
                waiting.pop_back();
            } catch (const API::PrivateExceptions::IncompleteConfig& refusal) {
                const std::string message = refusal.getMessage();
                const std::string remedy = "set it again with ";
                const std::size_t at = message.rfind(remedy);
                if (at == std::string::npos) return testing::AssertionFailure() << "names no setter: " << message;
                const std::string named = message.substr(at + remedy.size());
                if (std::find(waiting.begin(), waiting.end(), named) != waiting.end())
                    return testing::AssertionFailure() << waiting.back() << " refused, leading nowhere: " << message;
                waiting.push_back(named);
            }
        }
    }
    return testing::AssertionSuccess();
}

// The stream's modifier gives a frame its values one command after the
// other: for a new minimum, the first carries it and the others re-send what
// the frame holds. Broken off at any of them, once or twice, and with the
// stream's modifier removed (leaving only the frame's own setters) or not,
// following the refusals at the frame or at the stream makes every value
// known again, without replacing the modifier.
TEST_F(Modifiers, FollowingTheRefusalsAfterInterruptedCommitsMakesEverySizeKnown) {
    struct Row {
        const char* name;
        std::vector<int> interruptedAt;  // the frame command at which each commit is interrupted
        bool atFrame;                    // whose setters follow the refusals
    };
    const Row rows[] = {{"one interruption, the frame's setters", {2}, true},
                        {"two interruptions, the frame's setters", {2, 1}, true},
                        {"two interruptions of the new value, the frame's setters", {1, 1}, true},
                        {"one interruption, the stream's setters", {2}, false},
                        {"two interruptions, the stream's setters", {2, 1}, false},
                        {"two interruptions of the new value, the stream's setters", {1, 1}, false}};
    for (const SizeModifierKind& kind : kSizeModifierKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            API::Stream& stream = NewStream();
            API::Frame& frame = *stream.FrameAdd();
            const Setters streamSetters = kind.add(stream).setters;
            const API::FrameSizeModifier* modifier = frame.ModifierSizeGet();
            for (int nth : row.interruptedAt)
                Fail(Failure::Interrupted, kind.frameCommand, nth, [&] { streamSetters.at("MinimumSet")(100); });
            if (row.atFrame) stream.ModifierFrameDestroy();

            const testing::AssertionResult followed = SetFollowingRefusals(
                row.atFrame ? kind.frameSetters(frame) : streamSetters, {{"MinimumSet", 70}, {"MaximumSet", 1000}});
            EXPECT_TRUE(followed);
            if (!followed) continue;
            EXPECT_EQ(frame.ModifierSizeGet(), modifier);
            const std::vector<std::int64_t> values = kind.frameValues(frame);
            EXPECT_EQ(values[0], 70);
            EXPECT_EQ(values[1], 1000);
            EXPECT_EQ(values, kind.sent(server.argumentsOf(kind.frameCommand).back()));
        }
    }
}

class ModifiersThatFailPartWay : public Modifiers {
protected:
    // Whether each value that a getter gives is held by every object that the
    // modifier configures, by the last modifier command the server took there.
    testing::AssertionResult ClaimsOnlyWhatTheServerHolds(const Claims& claims) {
        for (std::size_t i = 0; i < claims.getters.size(); ++i) {
            std::int64_t value = 0;
            try {
                value = claims.getters[i]();
            } catch (const API::PrivateExceptions::IncompleteConfig&) {
                continue;  // claims nothing
            }
            for (std::int64_t id : claims.configured) {
                const Held held = HeldBy(id);
                if (held.command != claims.command || held.values.at(i) != value)
                    return testing::AssertionFailure() << "value " << i << " reads " << value << ", but object " << id
                                                       << " holds " << held.command << " "
                                                       << testing::PrintToString(held.values);
            }
        }
        return testing::AssertionSuccess();
    }

    // The same for the size modifier of each frame of the stream.
    void ExpectFramesClaimOnlyWhatTheyHold(API::Stream& stream) {
        for (API::Frame* frame : stream.FrameGet()) {
            SCOPED_TRACE(IdOf(*frame));
            if (std::optional<Claims> claims = FrameClaims(*frame)) {
                EXPECT_TRUE(ClaimsOnlyWhatTheServerHolds(*claims));
            }
        }
    }
};

// A replacement of a modifier that failed after a request of the new one went
// out (broken off, or refused by a frame after earlier frames took it): the
// owner keeps the old modifier, which claims none of its values, and each
// frame's own modifier tells what that frame holds. Any setter of the old one
// is accepted and sends its kind again with the values it had; following the
// refusals makes every value known and held by the server. A refusal before
// anything changed leaves the old modifier as it was.
TEST_F(ModifiersThatFailPartWay, AReplacementThatDidNotCompleteLeavesTheOldModifierClaimingNothing) {
    // The old modifier, on a stream with two frames, and what replaces it.
    using Replacement = std::pair<Claims, std::function<void()>>;
    using Make = std::function<Replacement(API::Stream&)>;
    const Make bursts = [](API::Stream& s) {
        return Replacement{ClaimsOf(s, s.MultipleBurstModifierAdd()), [&s] { s.MultipleBurstModifierAdd(); }};
    };
    const Make normal = [](API::Stream& s) {
        API::NormalDistributionTimingModifier* m = s.NormalDistributionTimingModifierAdd();
        return Replacement{ClaimsOf(s, m), [&s] { s.MultipleBurstModifierAdd(); }};
    };
    const Make frameGrowing = [](API::Stream& s) {
        API::Frame& frame = *s.FrameGet()[0];
        API::FrameSizeModifierGrowing* m = frame.ModifierSizeGrowingSet();
        return Replacement{ClaimsOf(frame, m), [&frame] { frame.ModifierSizeRandomSet(); }};
    };
    const Make streamGrowing = [](API::Stream& s) {
        return Replacement{ClaimsOf(s, s.GrowingSizeModifierAdd()), [&s] { s.RandomSizeModifierAdd(); }};
    };
    const Make streamRandom = [](API::Stream& s) {
        return Replacement{ClaimsOf(s, s.RandomSizeModifierAdd()), [&s] { s.GrowingSizeModifierAdd(); }};
    };
    const Make streamGrowingAgain = [](API::Stream& s) {
        return Replacement{ClaimsOf(s, s.GrowingSizeModifierAdd()), [&s] { s.GrowingSizeModifierAdd(); }};
    };
    struct Row {
        const char* name;
        Make make;
        const char* command;                      // the replacement's request that fails
        int nth;                                  // which one of them
        std::pair<std::string, std::int64_t> set;  // a setter of the old one: before the replacement and after
        bool changedBefore;                       // whether a request before the failing one changed something
    };
    // At the second frame: the first took a new modifier and a command for each value. A growing modifier that
    // replaces one of its kind re-sends the minimum that each frame holds first, which changes nothing.
    const Row rows[] = {
        {"bursts by bursts", bursts, "Stream.SetMultipleBurstModifier", 1, {"BurstSizeSet", 10}, false},
        {"a normal distribution by bursts", normal, "Stream.SetMultipleBurstModifier", 1, {"VarianceSet", 7}, false},
        {"a frame's growing sizes by random ones", frameGrowing, "Frame.SetRandomSizeModifier", 1, {"MinimumSet", 100},
         false},
        {"a stream's growing sizes by random ones, at the first frame", streamGrowing, "Frame.SetRandomSizeModifier", 1,
         {"MinimumSet", 100}, false},
        {"a stream's growing sizes by random ones, at the second frame", streamGrowing, "Frame.SetRandomSizeModifier",
         1 + 2 + 1, {"MinimumSet", 100}, true},
        {"a stream's random sizes by growing ones, at the second frame", streamRandom, "Frame.SetGrowingSizeModifier",
         1 + 4 + 1, {"MinimumSet", 100}, true},
        {"a stream's growing sizes by growing ones, after a re-send", streamGrowingAgain,
         "Frame.SetGrowingSizeModifier", 2, {"MaximumSet", 1000}, false},
    };
    for (const Row& row : rows) {
        for (const Failure failure : {Failure::Interrupted, Failure::Refused}) {
            const bool interrupted = failure == Failure::Interrupted;
            SCOPED_TRACE(std::string(row.name) + (interrupted ? ", interrupted" : ", refused"));
            API::Stream& stream = NewStream();
            stream.FrameAdd();
            stream.FrameAdd();
            const auto [old, replace] = row.make(stream);
            old.setters.at(row.set.first)(row.set.second);
            const std::vector<std::int64_t> before = Values(old);

            Fail(failure, row.command, row.nth, replace);
            const bool changed = interrupted || row.changedBefore;
            EXPECT_EQ(old.occupant(), old.modifier);
            EXPECT_EQ(Unknown(old).size(), changed ? old.getters.size() : 0);
            EXPECT_TRUE(ClaimsOnlyWhatTheServerHolds(old));
            ExpectFramesClaimOnlyWhatTheyHold(stream);
            const std::string description = old.modifier->DescriptionGet();
            EXPECT_EQ(description.find("is unknown: the modifier's replacement failed") != std::string::npos, changed)
                << description;

            EXPECT_TRUE(SetFollowingRefusals(old.setters, {row.set}));
            EXPECT_EQ(old.occupant(), old.modifier);
            EXPECT_EQ(Values(old), before);
            EXPECT_TRUE(ClaimsOnlyWhatTheServerHolds(old));
            ExpectFramesClaimOnlyWhatTheyHold(stream);
        }
    }
}

// A change of a stream's sizes that failed at a frame after earlier frames
// took it: only the changed value is unknown, the others (every frame holds
// them) stay known, and following the refusals gives every frame the values.
// Refused by the first frame, nothing changed and the value stays known; so
// too when the frame's first command only re-sent the minimum it holds (a
// change of the maximum), whether its second is refused or the re-send is
// broken off.
TEST_F(ModifiersThatFailPartWay, AStreamSizeChangeThatSomeFramesTookLeavesOnlyThatValueUnknown) {
    struct Row {
        const char* name;
        Failure failure;
        int frame;                                 // whose command fails, from 1
        int command;                               // which of that frame's commands, one per value, from 1
        std::pair<std::string, std::size_t> set;  // the setter and the position of its value
        bool changed;                              // whether a request that went out changed what a frame holds
    };
    const Row rows[] = {
        {"refused by the second frame", Failure::Refused, 2, 1, {"MinimumSet", 0}, true},
        {"refused by the first frame", Failure::Refused, 1, 1, {"MinimumSet", 0}, false},
        {"interrupted at the second frame", Failure::Interrupted, 2, 1, {"MinimumSet", 0}, true},
        {"refused by the first frame after a re-send", Failure::Refused, 1, 2, {"MaximumSet", 1}, false},
        {"interrupted at the first frame's re-send", Failure::Interrupted, 1, 1, {"MaximumSet", 1}, false},
    };
    const std::map<std::string, std::int64_t> newValue = {{"MinimumSet", 100}, {"MaximumSet", 1200}};
    for (const SizeModifierKind& kind : kSizeModifierKinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ", " + row.name);
            API::Stream& stream = NewStream();
            stream.FrameAdd();
            stream.FrameAdd();
            const Claims claims = kind.add(stream);
            const int nth = (row.frame - 1) * static_cast<int>(claims.getters.size()) + row.command;

            Fail(row.failure, kind.frameCommand, nth,
                 [&] { claims.setters.at(row.set.first)(newValue.at(row.set.first)); });
            const std::vector<std::size_t> unknown = row.changed ? std::vector<std::size_t>{row.set.second}
                                                                 : std::vector<std::size_t>{};
            EXPECT_EQ(Unknown(claims), unknown);
            EXPECT_TRUE(ClaimsOnlyWhatTheServerHolds(claims));
            ExpectFramesClaimOnlyWhatTheyHold(stream);

            EXPECT_TRUE(SetFollowingRefusals(claims.setters, {{"MaximumSet", 1000}, {"MinimumSet", 100}}));
            EXPECT_EQ(Values(claims).at(0), 100);
            EXPECT_EQ(Values(claims).at(1), 1000);
            EXPECT_TRUE(ClaimsOnlyWhatTheServerHolds(claims));
        }
    }
}

// Timing modifiers

TEST_F(Modifiers, TimingModifiersSendTheirWholeSettingAndReplaceEachOther) {
    API::Stream& stream = NewStream();
    EXPECT_THROW(stream.ModifierTimingGet(), std::runtime_error);
    API::MultipleBurstModifier* bursts = stream.MultipleBurstModifierAdd();
    using Burst = std::tuple<std::int64_t, std::int64_t>;
    auto lastBurst = [&] {
        return ModifierArguments<std::int64_t, std::int64_t>(server.argumentsOf("Stream.SetMultipleBurstModifier").back());
    };
    EXPECT_EQ(lastBurst(), (Burst{1000000000, 100}));
    bursts->InterBurstGapSet(250000);
    bursts->BurstSizeSet(5);
    EXPECT_EQ(lastBurst(), (Burst{250000, 5}));
    server.fail("Stream.SetMultipleBurstModifier", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_THROW(bursts->BurstSizeSet(0), API::ConfigError);
    EXPECT_EQ(bursts->BurstSizeGet(), 5);
    EXPECT_EQ(stream.ModifierTimingGet(), bursts);
    const std::string description = bursts->DescriptionGet();
    EXPECT_NE(description.find("BurstSize: 5"), std::string::npos) << description;

    API::NormalDistributionTimingModifier* normal = stream.NormalDistributionTimingModifierAdd();
    EXPECT_EQ(std::get<0>(ModifierArguments<std::int64_t>(
                  server.argumentsOf("Stream.SetNormalDistributionModifier").back())),
              10000000);
    EXPECT_EQ(stream.ModifierTimingGet(), normal);
    EXPECT_TRUE(SentAfter([&] { stream.ModifierTimingDestroy(); }).empty());
    EXPECT_THROW(stream.ModifierTimingGet(), std::runtime_error);
}

}  // namespace
