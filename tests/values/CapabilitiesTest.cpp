/*
 * Tests the lookup from capability id to name and back, the description table used by
 * BaseCapability, and the value-tree form of CapabilityList. In that form, booleans travel at
 * child 0 and integers at child 1. Each entry is a list of type, value, then optional description
 * and version.
 */
#include <gtest/gtest.h>

#include "flumen/communication/Capabilities.h"
#include "flumen/rpc/Pack.h"
#include "TreeBuilders.h"

using namespace Corvane::Communication;
using Corvane::RPC::RecursiveAttribute;

namespace {

using FlumenTest::List;
RecursiveAttribute I32(std::int32_t v) { return RecursiveAttribute(RecursiveAttribute::Int32List{v}); }
RecursiveAttribute I64(std::int64_t v) { return RecursiveAttribute(RecursiveAttribute::Int64List{v}); }
RecursiveAttribute Str(const std::string& v) { return RecursiveAttribute(RecursiveAttribute::StringList{v}); }

struct NameCase {
    std::int32_t id;
    const char* name;
};

TEST(CapabilityNames, IdentifiersHaveTheirNamesAndOthersAreUnknown) {
    const NameCase cases[] = {{0, "Unknown"},       {1, "IPv4"},           {3, "Vlan.Stacking"},
                              {103, "Combine.L4Checksum.TxTimestamp"},   {124, "Tcp.L4S"},
                              {160, "Scenario.LiveResultUpdates"},       {4, "UNKNOWN"},
                              {105, "UNKNOWN"},     {-1, "UNKNOWN"}};
    // Id 0 is the named Unknown capability, while gaps in the numbering such as 4 and 105, and
    // negative ids, print as "UNKNOWN".
    for (const auto& c : cases) EXPECT_EQ(CapabilityToName(static_cast<CapabilityType>(c.id)), c.name) << c.id;
}

TEST(CapabilityNames, NamesMapBackExactly) {
    EXPECT_EQ(NameToCapability("Scenario.Stop"), CapabilityType::ScenarioStop);
    EXPECT_EQ(static_cast<int>(NameToCapability("Scenario.Stop")), 150);
    for (const char* other : {"scenario.stop", "UNKNOWN", "", "Scenario.Stop "})
        EXPECT_EQ(NameToCapability(other), CapabilityType::Unknown) << other;
    // Every id from 0 to 200 that has a name must parse back to itself, so a name added in one
    // direction only fails here.
    for (int id = 0; id <= 200; ++id) {
        const auto type = static_cast<CapabilityType>(id);
        const std::string name = CapabilityToName(type);
        if (name != "UNKNOWN") {
            EXPECT_EQ(NameToCapability(name), type) << name;
        }
    }
}

TEST(BaseCapability, TakesTheDescriptionFromTheTable) {
    const BaseCapability vlan(CapabilityType::VlanStacking, "2.0.0");
    EXPECT_EQ(vlan.description, "Maximum number of stacked VLANs supported on this Flumen interface");
    EXPECT_EQ(vlan.version, "2.0.0");

    // An id missing from the table keeps its number and gets the fallback description.
    const BaseCapability unknown(static_cast<CapabilityType>(999), "2.0.0");
    EXPECT_EQ(static_cast<int>(unknown.type), 999);
    EXPECT_EQ(unknown.description, "Unknown capability");

    // A default capability has type Unknown, an empty description, version "0.0.0" and a
    // value-initialised value.
    const Capability<bool> defaulted;
    EXPECT_EQ(defaulted.type, CapabilityType::Unknown);
    EXPECT_EQ(defaulted.description, "");
    EXPECT_EQ(defaulted.version, "0.0.0");
    EXPECT_FALSE(defaulted.value);
}

TEST(CapabilityListWire, ReadsWhatTheServerSendsAndDefaultsWhatItLeavesOut) {
    // Only the booleans list is present; the absent integer and text lists read as empty.
    const auto reply = List({
        List({List({I32(1), I32(2), Str("server text"), Str("2.1.0")}),  // any non-zero is true
              List({I32(124), I32(0)})}),                                  // no description or version
    });
    CapabilityList list;
    Corvane::RPC::Unpack(reply, list);
    ASSERT_EQ(list.booleans.size(), 2u);
    EXPECT_TRUE(list.booleans[0].value);
    EXPECT_EQ(list.booleans[0].description, "server text") << "the server's description is kept";
    EXPECT_EQ(list.booleans[0].version, "2.1.0");
    EXPECT_EQ(list.booleans[1].type, CapabilityType::TcpL4S);
    EXPECT_FALSE(list.booleans[1].value);
    EXPECT_EQ(list.booleans[1].description, "");
    EXPECT_EQ(list.booleans[1].version, "0.0.0");
    EXPECT_TRUE(list.integers.empty());
    EXPECT_TRUE(list.texts.empty());
}

TEST(CapabilityListWire, RoundTripsEveryValueKind) {
    const CapabilityList sent({BooleanCapability(CapabilityType::IPv6, true, "1.0.0")},
                              {IntegerCapability(CapabilityType::VlanStacking, 4, "2.0.0")},
                              {TextCapability(static_cast<CapabilityType>(77), "text", "2.3.4")});
    const auto tree = Corvane::RPC::Pack(sent);
    // Child 1 of an entry is its value, so this indexes the value of the first integer entry.
    EXPECT_EQ(tree.child(1).child(0).child(1), I64(4)) << "integer values travel as INT64";
    EXPECT_EQ(tree.child(0).child(0).child(1), I32(1)) << "booleans travel as INT32";
    CapabilityList read;
    Corvane::RPC::Unpack(tree, read);
    EXPECT_EQ(read, sent);
}

// Both value types pack the same tree, so either can read what the other wrote.
TEST(CapabilityListWire, LongAndLongLongCapabilitiesShareTheirWireForm) {
    const Capability<long> a(CapabilityType::VlanStacking, 5L, "1.0.0");
    const Capability<long long> b(CapabilityType::VlanStacking, 5LL, "1.0.0");
    EXPECT_EQ(Corvane::RPC::Pack(a), Corvane::RPC::Pack(b));
    Capability<long long> read;
    Corvane::RPC::Unpack(Corvane::RPC::Pack(a), read);
    EXPECT_EQ(read.value, 5LL);
}

TEST(CapabilityListWire, ANodeOfTheWrongKindFailsTheRead) {
    CapabilityList list;
    EXPECT_THROW(Corvane::RPC::Unpack(Str("x"), list), std::bad_cast);
    // A boolean whose value node is a string throws bad_cast instead of being read as false.
    EXPECT_THROW(Corvane::RPC::Unpack(List({List({List({I32(1), Str("yes")})})}), list), std::bad_cast);
}

}  // namespace
