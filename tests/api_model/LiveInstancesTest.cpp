// The live-instance set tells an object from one that later took its address:
// every instance has a serial number that is never used again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>

#include "flumen/api/InstanceCounter.h"
#include "flumen/api/PointerTable.h"
#include "TestObjects.h"

namespace {

using ApiModelTest::Journal;
using ApiModelTest::Node;

// Storage in which a test makes one node after another, at the same address.
struct Place {
    alignas(Node) unsigned char bytes[sizeof(Node)];
    Node* Make(const std::string& label, const std::shared_ptr<Journal>& journal) {
        return new (bytes) Node(nullptr, label, journal);
    }
};

TEST(LiveInstances, AnObjectInADeadObjectsPlaceHasAnotherSerial) {
    auto journal = std::make_shared<Journal>();
    Place place;
    Node* first = place.Make("first", journal);
    const std::uint64_t firstSerial = first->InstanceSerialGet();
    EXPECT_EQ(API::LiveInstanceSerial(first), firstSerial);
    EXPECT_TRUE(API::IsLiveInstance(first, firstSerial));
    first->~Node();
    EXPECT_EQ(API::LiveInstanceSerial(first), 0u);
    EXPECT_FALSE(API::IsLiveInstance(first));

    Node* second = place.Make("second", journal);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // By address alone the old object looks alive again; by serial it does not.
    EXPECT_TRUE(API::IsLiveInstance(first));
    EXPECT_FALSE(API::IsLiveInstance(first, firstSerial));
    EXPECT_NE(second->InstanceSerialGet(), firstSerial);
    EXPECT_TRUE(API::IsLiveInstance(second, second->InstanceSerialGet()));
    second->~Node();
}

TEST(LiveInstances, SerialsAreNeverUsedTwice) {
    auto journal = std::make_shared<Journal>();
    std::set<std::uint64_t> seen;
    for (int round = 0; round < 100; ++round) {
        Node node(nullptr, "n", journal);
        EXPECT_NE(node.InstanceSerialGet(), 0u);
        EXPECT_TRUE(seen.insert(node.InstanceSerialGet()).second);
    }
}

TEST(LiveInstances, NoSerialMatchesWhereNothingLives) {
    auto journal = std::make_shared<Journal>();
    Node node(nullptr, "n", journal);
    EXPECT_FALSE(API::IsLiveInstance(&node, 0));
    EXPECT_FALSE(API::IsLiveInstance(nullptr, node.InstanceSerialGet()));
    EXPECT_EQ(API::LiveInstanceSerial(nullptr), 0u);
}

}  // namespace

// The table behind the set, against a standard map, through growth and
// deletions inside long probe runs (addresses 16 bytes apart hash closely).
TEST(LiveInstances, PointerTableAgreesWithAStandardMap) {
    API::Detail::PointerTable table;
    std::map<const void*, std::uint64_t> reference;
    static char arena[1 << 16];
    std::mt19937_64 random(7);
    for (int step = 0; step < 200000; ++step) {
        const void* key = arena + 16 * (random() % 3000);
        switch (random() % 3) {
            case 0: {
                const std::uint64_t value = 1 + random() % 1000;
                table.insert_or_assign(key, value);
                reference[key] = value;
                break;
            }
            case 1:
                table.erase(key);
                reference.erase(key);
                break;
            default: {
                const auto found = reference.find(key);
                ASSERT_EQ(table.find(key), found == reference.end() ? 0 : found->second) << "step " << step;
            }
        }
        ASSERT_EQ(table.size(), reference.size());
    }
    std::size_t visited = 0;
    table.forEach([&](const void* key, std::uint64_t value) {
        EXPECT_EQ(reference.at(key), value);
        ++visited;
    });
    EXPECT_EQ(visited, reference.size());
}
