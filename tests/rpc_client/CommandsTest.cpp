// Command naming, the shapes of batched requests, and Expected.
#include <gtest/gtest.h>

#include <stdexcept>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Expected.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"
#include "TestCommands.h"
#include "TreeBuilders.h"

namespace OtherVendor::Probe {
// Ping lives outside the Corvane namespace, so its wire name keeps every namespace it is declared
// in; it is a command with a void result and no arguments.
struct Ping : Corvane::RPC::Command<void> {};
}

namespace {

using namespace Corvane;
using namespace Corvane::Communication;
using RPC::Pack;
using RPC::RecursiveAttribute;
using RPC::RemoteId;

// Each case pairs the name GetTypeName derives with the expected wire name. Namespaces are joined
// by dots and the Corvane::Communication prefix is dropped. Bound layers collapse to the command,
// and Batch adds "/Batch". The GetCommands case expects "RPC.Server" rather than the Detail
// namespace it is declared in.
TEST(CommandNaming, WireNameFollowsTheTypeName) {
    struct Case {
        std::string name;
        const char* expected;
    };
    const Case cases[] = {
        {GetTypeName<HTTP::Client::Create>(), "HTTP.Client.Create"},
        {GetTypeName<Latency::Basic::GetCounters>(), "Latency.Basic.GetCounters"},
        {GetTypeName<Port::Start>(), "Port.Start"},
        // Only the system's own namespace is dropped.
        {GetTypeName<OtherVendor::Probe::Ping>(), "OtherVendor.Probe.Ping"},
        // A bound command is the command itself, however often it is bound.
        {GetTypeName<Bound<Port::GetCounters>>(), "Port.GetCounters"},
        {GetTypeName<Bound<Bound<Port::GetCounters>>>(), "Port.GetCounters"},
        {GetTypeName<Batch<Bound<Port::GetCounters>>>(), "Port.GetCounters/Batch"},
        {GetTypeName<Batch<Bound<Bound<Port::GetCounters>>>>(), "Port.GetCounters/Batch"},
        {GetTypeName<RPC::Detail::GetCommands>(), "RPC.Server.GetCommands"},
    };
    // c.name is a std::string, so EXPECT_EQ compares the text rather than the pointers.
    for (const auto& c : cases) EXPECT_EQ(c.name, c.expected);
}

// The static_asserts fail the build, not the run. A batch's result is a vector holding one command
// result per entry.
TEST(CommandNaming, BoundCommandKeepsTheCommandsTypes) {
    static_assert(std::is_same_v<Bound<Bound<Port::GetCounters>>::result_type, FlumenTest::Counters>);
    static_assert(std::is_same_v<Batch<Bound<Port::GetCounters>>::result_type, std::vector<FlumenTest::Counters>>);
    // The arguments are stored as a tuple in the command's parameter order (RemoteId, int, long
    // long), so std::get<2> reads the 20.
    Bound<Capture::GetFrames> bound(RemoteId(4), 10, 20LL);
    EXPECT_EQ(std::get<0>(bound.arguments), RemoteId(4));
    EXPECT_EQ(std::get<2>(bound.arguments), 20);
}

// Wraps an Int64List as a tree node to build the expected packed shapes.
RecursiveAttribute Int64s(RecursiveAttribute::Int64List v) { return RecursiveAttribute(std::move(v)); }
using FlumenTest::List;

// Packing a batch turns its entries into one list per argument position, kept in entry order. The
// ids 3, 1 and 2 pack as {3, 1, 2}, not sorted.
TEST(BatchRequest, OneListPerArgumentPositionInEntryOrder) {
    Batch<Bound<Port::GetCounters>> ids;
    ids.Emplace(RemoteId(3));
    // An entry emplaced as a ready Bound joins the same column as ids passed loose.
    ids.Emplace(Bound<Port::GetCounters>(RemoteId(1)));
    ids.Emplace(RemoteId(2));

    Batch<Bound<Port::GetCounters>> textIds;
    textIds.Emplace(RemoteId("a"));
    textIds.Emplace(RemoteId("b"));

    // Binding twice adds no extra layer, so this packs exactly like a single Bound.
    Batch<Bound<Bound<Port::GetCounters>>> boundOfBound;
    boundOfBound.Emplace(RemoteId(9));

    // Further arguments travel as 64-bit arrays beside the ids.
    Batch<Bound<Capture::GetFrames>> frames;
    // Its columns are ids {5, 6}, the int arguments {0, 7} and the long long arguments {100, 50}.
    // The int column is widened into an Int64 list as well.
    frames.Emplace(RemoteId(5), 0, 100LL);
    frames.Emplace(Bound<Capture::GetFrames>(RemoteId(6), 7, 50LL));

    struct Case {
        const char* what;
        RecursiveAttribute packed;
        RecursiveAttribute expected;
    };
    const Case cases[] = {
        {"integer ids", Pack(ids.arguments()), List({Int64s({3, 1, 2})})},
        {"text ids", Pack(textIds.arguments()), List({RecursiveAttribute(RecursiveAttribute::StringList{"a", "b"})})},
        {"bound of bound", Pack(boundOfBound.arguments()), List({Int64s({9})})},
        {"ids and numbers", Pack(frames.arguments()), List({Int64s({5, 6}), Int64s({0, 7}), Int64s({100, 50})})},
        // No entries: the empty id list is the default value.
        {"empty", Pack(Batch<Bound<Port::GetCounters>>().arguments()), List({RecursiveAttribute()})},
    };
    // On failure ToString prints the actual packed tree, so the wrong shape can be read straight
    // from the output.
    for (const auto& c : cases) EXPECT_EQ(c.packed, c.expected) << c.what << ": " << ToString(c.packed);
    // Packing leaves the batch's three entries in place.
    EXPECT_EQ(ids.size(), 3u);
}

// One argument column holds a single kind, so an integer id followed by a text id makes Pack throw
// std::bad_cast.
TEST(BatchRequest, MixedIdKindsCannotBePacked) {
    Batch<Bound<Port::GetCounters>> ids;
    ids.Emplace(RemoteId(1));
    ids.Emplace(RemoteId("b"));
    EXPECT_THROW(Pack(ids.arguments()), std::bad_cast);
}

// Derived adds nothing to Base, so only the dynamic type tells them apart; what() is "base" for
// both.
struct Base : std::runtime_error {
    Base() : std::runtime_error("base") {}
};
struct Derived : Base {};

TEST(ExpectedValue, HoldsAValueOrTheExactException) {
    RPC::Expected<std::string> value(std::string("body"));
    EXPECT_TRUE(value.valid());
    EXPECT_EQ(value.get(), "body");

    // get rethrows the stored exception with its dynamic type, so the catch for Derived matches.
    auto failed = RPC::Expected<std::string>::fromException(Derived());
    EXPECT_FALSE(failed.valid());
    EXPECT_THROW(failed.get(), Derived);

    // Storing a Derived as a Base would cut it down to a Base.
    const Base& sliced = Derived();
    // fromException must reject the reference with std::invalid_argument reading "slicing
    // detected"; reaching FAIL means it was accepted.
    try {
        (void)RPC::Expected<std::string>::fromException(sliced);
        FAIL() << "slicing was not detected";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "slicing detected");
    }
}

}  // namespace
