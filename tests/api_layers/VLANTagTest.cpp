// VLAN tags on both server generations: the tag's position from the count,
// the cached values, the TPID kept by the server or by the client.
#include <atomic>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/VLANTag.h"
#include "flumen/communication/ServerErrors.h"
#include "LayerFixture.h"

using namespace LayerTest;
using API::VLANTag;

namespace {

// The INT32 second argument of a request (a tag's index).
std::int32_t Index(const RecursiveAttribute& arguments) { return arguments.child(1).get_by_index<std::int32_t>(0); }

// The parameter picks the server generation. True means by-index commands, a tag count and the
// TPID kept on the server; false means plain commands and no TPID command.
class VlanTags : public LayerFixture, public ::testing::WithParamInterface<bool> {
protected:
    VlanTags() {
        // Each add raises `count`, which a stacking server's GetCount returns, so a new tag's
        // position follows it.
        server.on("VLAN.AddVLANTag", [this](const RecursiveAttribute&) {
            ++count;
            return Pack();
        });
        if (Stacking()) {
            server.on("VLAN.GetCount", [this](const RecursiveAttribute&) { return Pack(count.load()); });
            // The ID tells the tag's index: 100 + index.
            server.on("VLAN.GetIdByIndex",
                      [](const RecursiveAttribute& a) { return Pack(std::int32_t{100 + Index(a)}); });
            // Every index answers priority 3 and drop eligible true.
            server.reply("VLAN.GetPriorityByIndex", Pack(std::int32_t{3}));
            server.reply("VLAN.GetDropEligibleByIndex", Pack(true));
            // The TPID is read from `tpid` when each request arrives, so a test can change what
            // the server holds.
            server.on("VLAN.GetProtocolIdByIndex", [this](const RecursiveAttribute&) { return Pack(tpid.load()); });
            for (const char* command : {"VLAN.SetIdByIndex", "VLAN.SetPriorityByIndex", "VLAN.SetDropEligibleByIndex",
                                        "VLAN.SetProtocolIdByIndex"})
                server.reply(command, Pack());
        } else {
            // The older server answers fixed values for its single tag.
            server.reply("VLAN.GetId", Pack(std::int32_t{100}));
            server.reply("VLAN.GetPriority", Pack(std::int32_t{3}));
            server.reply("VLAN.GetDropEligible", Pack(true));
            for (const char* command : {"VLAN.SetId", "VLAN.SetPriority", "VLAN.SetDropEligible"})
                server.reply(command, Pack());
        }
        MakePort();
    }

    static bool Stacking() { return GetParam(); }
    // A command of the tag's generation: "VLAN.GetId" or "VLAN.GetIdByIndex".
    static std::string Command(const std::string& base) { return "VLAN." + base + (Stacking() ? "ByIndex" : ""); }
    // Counts the requests of this generation's form of the command.
    std::size_t Count(const std::string& base) const { return server.argumentsOf(Command(base)).size(); }

    // Start at no tags and TPID 0x8100.
    std::atomic<std::int32_t> count{0};
    std::atomic<std::int32_t> tpid{0x8100};
};

// What only a stacking server has: tags by position, the TPID on the server.
class StackedVlanTags : public VlanTags {};

}  // namespace

// The suite runs once per generation, named "Stacking" and "Older"; the stacked suite runs only
// with true.
INSTANTIATE_TEST_SUITE_P(Generations, VlanTags, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stacking" : "Older"; });
INSTANTIATE_TEST_SUITE_P(Generations, StackedVlanTags, ::testing::Values(true));

// On a stacking server the add is followed by GetCount, giving index 0 and so ID 100; the older
// server gets only the add.
TEST_P(VlanTags, MakingATagAsksForItsPositionOnAStackingServerOnly) {
    VLANTag* tag = port->Layer25VlanAdd();
    EXPECT_EQ(SentSince(), Stacking() ? (std::vector<Sent>{{"VLAN.AddVLANTag", {}}, {"VLAN.GetCount", {}}})
                                      : (std::vector<Sent>{{"VLAN.AddVLANTag", {}}}));
    EXPECT_EQ(port->Layer25VlanGet(), std::vector<VLANTag*>{tag});
    EXPECT_EQ(tag->IDGet(), 100);
}

// Trace: three adds bring the count to 3, so the third tag has index 2 and ID 102. Removal sends
// nothing, the count stays 3, and the next add reaches 4, giving index 3 and ID 103.
TEST_P(StackedVlanTags, TheThirdTagIsAddressedByIndexTwoAndARemovedTagStillCounts) {
    port->Layer25VlanAdd();
    VLANTag* second = port->Layer25VlanAdd();
    VLANTag* third = port->Layer25VlanAdd();
    EXPECT_EQ(third->IDGet(), 102);
    server.clearCalls();
    port->Layer25VlanRemove(*second);
    EXPECT_EQ(SentSince(), std::vector<Sent>{});  // the server keeps the tag
    EXPECT_EQ(port->Layer25VlanGet().size(), 2u);
    EXPECT_EQ(port->Layer25VlanAdd()->IDGet(), 103);
}

// Each getter asks once, then answers from its cache. On a stacking server, set values are cached
// too, so no further gets go out, and the set carries the second tag's index, 1.
TEST_P(VlanTags, EachValueIsAskedOnceAndCachedWhenSet) {
    VLANTag* tag = port->Layer25VlanAdd();
    EXPECT_EQ(tag->IDGet(), 100);
    EXPECT_EQ(tag->IDGet(), 100);
    EXPECT_EQ(tag->PriorityGet(), 3);
    EXPECT_EQ(tag->PriorityGet(), 3);
    EXPECT_TRUE(tag->DropEligibleGet());
    EXPECT_TRUE(tag->DropEligibleGet());
    for (const char* value : {"GetId", "GetPriority", "GetDropEligible"}) EXPECT_EQ(Count(value), 1u) << value;

    VLANTag* other = port->Layer25VlanAdd();
    // The second add is still made on an older server, but its values are not checked.
    if (!Stacking()) return;  // no second tag on an older server
    other->IDSet(20);
    other->PrioritySet(7);
    other->DropEligibleSet(false);
    EXPECT_EQ(other->IDGet(), 20);
    EXPECT_EQ(other->PriorityGet(), 7);
    EXPECT_FALSE(other->DropEligibleGet());
    for (const char* value : {"GetId", "GetPriority", "GetDropEligible"}) EXPECT_EQ(Count(value), 1u) << value;
    EXPECT_EQ(Index(server.argumentsOf("VLAN.SetIdByIndex").at(0)), 1);
}

TEST_P(VlanTags, ARefusedSetKeepsTheConfirmedValue) {
    VLANTag* tag = port->Layer25VlanAdd();
    // The failure is scripted on this generation's set command.
    server.fail(Command("SetId"), {"DomainError", "ConfigError", "InvalidConfig"}, "VLAN id 5000");
    // Nothing known yet: the getter asks the server.
    EXPECT_THROW(tag->IDSet(5000), API::ConfigError);
    EXPECT_EQ(tag->IDGet(), 100);
    EXPECT_EQ(Count("GetId"), 1u);
    // Known: it answers without asking.
    EXPECT_THROW(tag->IDSet(-1), API::ConfigError);
    EXPECT_EQ(tag->IDGet(), 100);
    EXPECT_EQ(Count("GetId"), 1u);
}

// On a stacking server each TPID read asks: two gets plus the attribute getter make 3 requests,
// with one set. The older generation keeps the TPID on the client and sends nothing.
TEST_P(VlanTags, TheProtocolIdLivesWhereTheGenerationKeepsIt) {
    VLANTag* tag = port->Layer25VlanAdd();
    server.clearCalls();
    EXPECT_EQ(tag->ProtocolIDGet(), 0x8100);
    // The server's value is changed before the set, so a stacking read returns the new one.
    tpid = 0x88a8;
    tag->ProtocolIDSet(0x88a8);
    EXPECT_EQ(tag->ProtocolIDGet(), 0x88a8);
    EXPECT_EQ(tag->GetAttributeGetters().at("TPID")(), "0x88a8");
    if (Stacking()) {
        EXPECT_EQ(server.argumentsOf("VLAN.GetProtocolIdByIndex").size(), 3u);
        EXPECT_EQ(server.argumentsOf("VLAN.SetProtocolIdByIndex").size(), 1u);
    } else {
        EXPECT_EQ(SentSince(), std::vector<Sent>{});
    }
    tag->ProtocolIDSet(5);
    if (!Stacking()) {
        // The kept value is shown as four hex digits with leading zeros.
        EXPECT_EQ(tag->GetAttributeGetters().at("TPID")(), "0x0005");
    }
}

TEST_P(StackedVlanTags, ANegativeProtocolIdFromTheServerIsRefused) {
    VLANTag* tag = port->Layer25VlanAdd();
    tpid = -1;
    // A negative TPID from the server throws InvalidConfig.
    EXPECT_THROW(tag->ProtocolIDGet(), Corvane::Communication::InvalidConfig);
}

TEST_P(VlanTags, TheDescriptionAttributes) {
    VLANTag* tag = port->Layer25VlanAdd();
    const auto& attributes = tag->GetAttributeGetters();
    EXPECT_EQ(attributes.at("ID")(), "100");
    EXPECT_EQ(attributes.at("Priority")(), "3");
    // The drop-eligible flag reads as "1", and the TPID is shown in hex.
    EXPECT_EQ(attributes.at("DropEligible")(), "1");
    EXPECT_EQ(attributes.at("TPID")(), "0x8100");
}

TEST_P(StackedVlanTags, AFailedCountLeavesTheTagOnTheServerButAddsNone) {
    // The add request succeeds but GetCount fails, so the server counts one tag while the port
    // lists none.
    server.fail("VLAN.GetCount", {"TechnicalError"}, "busy");
    EXPECT_THROW(port->Layer25VlanAdd(), API::TechnicalError);
    EXPECT_EQ(count.load(), 1);
    EXPECT_TRUE(port->Layer25VlanGet().empty());
}
