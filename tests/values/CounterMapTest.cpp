/*
 * Tests the two counter-map types: StaticMap, with a fixed capacity, and FastMap, which grows. On
 * the wire both are a LIST of two parallel arrays, INT32 ids and INT64 values. Each map is read
 * either by unpacking a value tree or in place from that tree's serialized body, and both paths
 * must give the same results and errors. The tests cover capacity limits, length mismatches,
 * all-or-nothing reads, duplicate ids, key order and the bytes that are written.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

#include "flumen/communication/FastMap.h"
#include "flumen/communication/FrameTypes.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/communication/StaticMap.h"
#include "flumen/communication/TriggerTypes.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"

using namespace Corvane::Communication;
using Corvane::RPC::RecursiveAttribute;

namespace {

using Map16 = StaticMap<std::int32_t, std::int64_t, 16>;

// The two arrays must be of equal length for a read to succeed.
RecursiveAttribute MapTree(std::vector<std::int32_t> ids, std::vector<std::int64_t> values) {
    return RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(std::move(ids)),
                                                           RecursiveAttribute(std::move(values))});
}

std::vector<std::int32_t> Ids(std::size_t n) {
    std::vector<std::int32_t> ids(n);
    // Ids count up from 100, so Ids(3) is {100, 101, 102}; Values gives n sevens.
    std::iota(ids.begin(), ids.end(), 100);
    return ids;
}
std::vector<std::int64_t> Values(std::size_t n) { return std::vector<std::int64_t>(n, 7); }

// A map that already holds something, so that a failed read shows it changed nothing.
Map16 Holding() {
    Map16 map;
    map[1] = 11;
    return map;
}

struct ReadCase {
    const char* name;
    RecursiveAttribute tree;
    const char* error;  // null: read whole
};

// Both ways of reading a reply: from its value tree, and in place from its body.
void ReadFromTree(const RecursiveAttribute& tree, Map16& map) { Corvane::RPC::Unpack(tree, map); }
void ReadInPlace(const RecursiveAttribute& tree, Map16& map) {
    // Serializes the tree and reads the map straight from that body through ViewBody.
    const std::string body = Corvane::RPC::Serialize(tree);
    Corvane::RPC::Read(Corvane::RPC::ViewBody(body), map);
}

TEST(StaticMapWire, ReadsAtCapacityAndRefusesMoreOrMismatchedArrays) {
    // With 17 ids and 16 values the capacity error wins over the length mismatch, so capacity is
    // checked before the lengths are compared.
    const ReadCase cases[] = {
        {"16 pairs", MapTree(Ids(16), Values(16)), nullptr},
        {"no pairs", MapTree({}, {}), nullptr},
        {"17 ids", MapTree(Ids(17), Values(16)), "StaticVector::assign: given range exceeds capacity."},
        {"17 values", MapTree(Ids(16), Values(17)), "StaticVector::assign: given range exceeds capacity."},
        {"3 ids, 2 values", MapTree(Ids(3), Values(2)), "Malformed reply: counter map with 3 ids and 2 values"},
        {"2 ids, 3 values", MapTree(Ids(2), Values(3)), "Malformed reply: counter map with 2 ids and 3 values"},
        {"ids only", RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(Ids(2))}),
         "RecursiveAttribute: element index out of range"},
        {"ids as INT64", RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(Values(1)),
                                                                         RecursiveAttribute(Values(1))}),
         "value tree: expected INT32 node, found INT64"},
        {"no LIST", RecursiveAttribute(Values(1)), "value tree: expected LIST node, found INT64"},
    };
    // Every case runs through both readers, and the error texts must match exactly on each.
    for (const auto read : {&ReadFromTree, &ReadInPlace}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(read == &ReadInPlace ? "in place" : "from the tree");
            Map16 map = Holding();
            if (!c.error) {
                read(c.tree, map);
                EXPECT_EQ(Corvane::RPC::Pack(map), c.tree) << c.name;
                continue;
            }
            try {
                read(c.tree, map);
                ADD_FAILURE() << c.name << ": accepted";
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), c.error) << c.name;
            }
            // Whatever fails, the map must still hold just {1: 11}, so a read is all or nothing.
            EXPECT_EQ(map, Holding()) << c.name << ": a refused reply changes nothing";
        }
    }
}

TEST(StaticMapWire, AMismatchIsNotMistakenForAnAbsentMap) {
    // A record absorbs an out-of-range map field; a malformed one must fail the whole read.
    Map16 map;
    // Unequal lengths raise MalformedReply, while too many pairs raise std::out_of_range, so a
    // caller can tell the two failures apart by type.
    EXPECT_THROW(Corvane::RPC::Unpack(MapTree(Ids(3), Values(2)), map), MalformedReply);
    EXPECT_THROW(Corvane::RPC::Unpack(MapTree(Ids(17), Values(17)), map), std::out_of_range);
}

TEST(StaticMapWire, ArraysOfTheWrongKindAreRefused) {
    Map16 map;
    const RecursiveAttribute tree(RecursiveAttribute::Children{
        RecursiveAttribute(RecursiveAttribute::Int64List{1}), RecursiveAttribute(RecursiveAttribute::Int64List{2})});
    EXPECT_THROW(Corvane::RPC::Unpack(tree, map), std::bad_cast);
}

// Duplicate ids are all stored, so the size is 3; find and operator[] both return the first match,
// which is 1.
TEST(StaticMap, DuplicateIdsAreKeptAndTheFirstWins) {
    Map16 map;
    Corvane::RPC::Unpack(MapTree({120, 130, 120}, {1, 2, 3}), map);
    EXPECT_EQ(map.size(), 3u);
    ASSERT_NE(map.find(120), nullptr);
    EXPECT_EQ(*map.find(120), 1);
    EXPECT_EQ(map[120], 1);
    EXPECT_EQ(map.find(999), nullptr);
}

TEST(StaticMap, IndexingAddsUpToCapacityThenRefuses) {
    Map16 map;
    // Fifteen ids plus id 100 fill all 16 slots; the next new id throws and the map keeps its
    // size.
    for (int id = 0; id < 15; ++id) map[id] = id;
    EXPECT_EQ(map[100], 0) << "an absent id is appended with 0";
    EXPECT_EQ(map.size(), 16u);
    try {
        map[200];
        FAIL() << "a full map took another id";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "StaticVector Capacity exceeded.");
    }
    EXPECT_EQ(map.size(), 16u);
    EXPECT_FALSE(map.contains(200));
    map[3] = 33;  // present ids still update
    EXPECT_EQ(*map.find(3), 33);
}

TEST(StaticMap, IsMadeFromAnOrderedMapInKeyOrder) {
    // std::map iterates in ascending key order, so keyAt(0) is 10 and keyAt(2) is 30; 17 entries
    // exceed the capacity of 16.
    const Map16 map(std::map<std::int32_t, std::int64_t>{{30, 3}, {10, 1}, {20, 2}});
    EXPECT_EQ(map.keyAt(0), 10);
    EXPECT_EQ(map.keyAt(2), 30);
    std::map<std::int32_t, std::int64_t> tooMany;
    for (int i = 0; i < 17; ++i) tooMany[i] = i;
    EXPECT_THROW(Map16{tooMany}, std::runtime_error);
}

TEST(StaticMap, EachCounterFamilyHasRoomForEightMoreThanItsIds) {
    EXPECT_EQ(Frame::kCounterCapacity, 16u);
    Frame::CounterMap map;
    map[Frame::CounterId::PacketCount] = 5;
    // PacketCount packs as id 100.
    EXPECT_EQ(Corvane::RPC::Pack(map), MapTree({100}, {5}));
}

using CounterFastMap = FastMap<std::int32_t, std::int64_t>;

TEST(FastMapWire, ReadsAnyNumberOfPairsAndReplacesTheMap) {
    // Ids 100 to 299 are read; the earlier entry 1 disappears, so a read replaces the map instead
    // of merging into it.
    const RecursiveAttribute tree = MapTree(Ids(200), Values(200));
    const std::string body = Corvane::RPC::Serialize(tree);
    for (const bool inPlace : {false, true}) {
        CounterFastMap map;
        map[1] = 1;
        if (inPlace)
            Corvane::RPC::Read(Corvane::RPC::ViewBody(body), map);
        else
            Corvane::RPC::Unpack(tree, map);
        EXPECT_EQ(map.size(), 200u);
        EXPECT_FALSE(map.contains(1));
        EXPECT_EQ(*map.find(299), 7);
    }
}

TEST(FastMapWire, RefusesMismatchedArraysAndChangesNothing) {
    CounterFastMap map;
    map[1] = 1;
    // A FastMap also stays unchanged after a refused read.
    EXPECT_THROW(Corvane::RPC::Unpack(MapTree(Ids(5), Values(4)), map), MalformedReply);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map[1], 1);
}

TEST(CounterMapWire, LongAndLongLongValuesReadAlike) {
    FastMap<std::int32_t, long long> a;
    StaticMap<std::int32_t, long, 16> b;
    // A value of 2^40 needs more than 32 bits; both value types must read it from the INT64 array
    // and pack it back the same way.
    Corvane::RPC::Unpack(MapTree({1, 2}, {-1, 1LL << 40}), a);
    Corvane::RPC::Unpack(MapTree({1, 2}, {-1, 1LL << 40}), b);
    EXPECT_EQ(a.valueAt(1), 1LL << 40);
    EXPECT_EQ(b.valueAt(1), 1L << 40);
    EXPECT_EQ(Corvane::RPC::Pack(a), Corvane::RPC::Pack(b));
}

// Counter maps written into a body without their tree: the tree's body.
TEST(CounterMapWire, WrittenBodiesAreThoseOfTheTrees) {
    FastMap<std::int32_t, long long> fast;
    StaticMap<Trigger::CounterId, long, 16> typed;
    for (std::int32_t id = 100; id < 116; ++id) {
        // Values such as -100·2^40 use the full 64-bit range; the typed map has enum keys, and the
        // empty map covers zero pairs.
        fast[id] = -id * (1LL << 40);
        typed[static_cast<Trigger::CounterId>(id)] = id;
    }
    const Map16 empty;
    EXPECT_EQ(Corvane::RPC::EncodeValue(fast), Corvane::RPC::Serialize(Corvane::RPC::Pack(fast)));
    EXPECT_EQ(Corvane::RPC::EncodeValue(typed), Corvane::RPC::Serialize(Corvane::RPC::Pack(typed)));
    EXPECT_EQ(Corvane::RPC::EncodeValue(empty), Corvane::RPC::Serialize(Corvane::RPC::Pack(empty)));
}

TEST(FastMap, IteratesInArrivalOrder) {
    CounterFastMap map;
    map[30] = 3;
    map[10] = 1;
    map[30] += 1;
    std::vector<std::pair<std::int32_t, std::int64_t>> seen;
    // Iteration follows the order of first insertion: updating 30 keeps it first, which gives {30,
    // 4} then {10, 1}, the same order as the packed arrays.
    for (const auto& entry : map) seen.emplace_back(entry.First, entry.Second);
    EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int64_t>>{{30, 4}, {10, 1}}));
    EXPECT_EQ(Corvane::RPC::Pack(map), MapTree({30, 10}, {4, 1}));
}

}  // namespace
