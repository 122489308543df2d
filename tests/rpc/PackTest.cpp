// Packing typed values into value trees, writing them straight into bodies,
// and reading them back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/rpc/Serialization.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;
using namespace std::string_literals;

namespace {

// The int underlying type makes values of this enum pack as INT32 holding the numeric value, so
// Green becomes 2.
enum class Color : int { Red = 1, Green = 2 };

// fields returns references to the members in declaration order. Pack and Unpack use it to treat
// the record as a LIST with one child per field, here INT32 then INT64. Because it is a template
// on S, the same function serves const and non-const objects.
struct Point {
    int x = 0;
    long long y = 0;
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.x, s.y);
    }
    bool operator==(const Point&) const = default;
};

// Every member starts with a non-default value so the Unpack tests can see which fields were left
// untouched. Its fields map to INT32, STRING, DOUBLE and a nested Point LIST.
struct Record {
    int number = -1;
    std::string text = "unset";
    std::vector<double> values = {9.5};
    Point point{-1, -1};
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.number, s.text, s.values, s.point);
    }
    bool operator==(const Record&) const = default;
};

// A tuple field followed by a plain field shows that a short nested tuple does not stop the fields
// after it from being read.
struct WithTuple {
    std::tuple<int, int> pair{-1, -1};
    int after = -1;
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.pair, s.after);
    }
};

// One row: how a value packs, that its body written without the tree is the
// tree's body, and that the tree reads back into an equal value.
struct PackCase {
    // Used in SCOPED_TRACE so a failing row can be identified.
    std::string name;
    std::function<RecursiveAttribute()> pack;
    std::function<std::string()> write;
    RecursiveAttribute expected;
    std::function<void(const RecursiveAttribute&)> expectReadsBack;
};

// The value is copied into each of three lambdas. pack builds the tree, write encodes the body
// directly without a tree, and the check unpacks into a value-initialised T and compares with ==.
// T must therefore be default-constructible and equality-comparable.
template <class T>
PackCase Row(std::string name, T value, RecursiveAttribute expected) {
    return {std::move(name), [value] { return Pack(value); }, [value] { return EncodeValue(value); }, std::move(expected),
            [value](const RecursiveAttribute& tree) {
                T back{};
                Unpack(tree, back);
                EXPECT_TRUE(back == value);
            }};
}

// The check passes only if action throws Error, and the text is compared only when a message is
// given. It fails if nothing is thrown or if another std::exception escapes. Exceptions not
// derived from std::exception propagate out of the test.
template <class Error>
void ExpectError(const std::function<void()>& action, const char* message = nullptr) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        if (message) {
            EXPECT_STREQ(e.what(), message);
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << "other error: " << typeid(e).name() << ": " << e.what();
    }
}

}  // namespace

// bool, int and enumerations pack as INT32; int64_t, long and long long pack as INT64; double
// packs as DOUBLE. Strings and lists of uint8_t, char or std::byte become a single STRING element.
// Lists of scalars become one node holding all the elements. Tuples, pairs, records, nested lists
// and value lists become LIST children. An empty optional becomes an empty LIST.
TEST(Pack, EveryValueKindPacksAndReadsBack) {
    const auto i64max = std::numeric_limits<std::int64_t>::max();
    const auto i64min = std::numeric_limits<std::int64_t>::min();
    const auto i32min = std::numeric_limits<std::int32_t>::min();
    const std::vector<PackCase> cases = {
        Row("true", true, I32({1})),
        Row("false", false, I32({0})),
        Row("int", 5, I32({5})),
        Row("negative int", -1, I32({-1})),
        Row("smallest int", i32min, I32({i32min})),
        Row("enumeration", Color::Green, I32({2})),
        Row("int64_t", std::int64_t{i64max}, I64({i64max})),
        Row("long", long{-7}, I64({-7})),
        Row("long long", static_cast<long long>(i64min), I64({i64min})),
        Row("double", 1.5, Dbl({1.5})),
        Row("infinite double", -std::numeric_limits<double>::infinity(), Dbl({-std::numeric_limits<double>::infinity()})),
        Row("string with zero bytes", "a\0b"s, Str({"a\0b"s})),
        Row("empty string", ""s, Str({""})),
        Row("byte list", std::vector<std::uint8_t>{0, 1, 0, 255}, Str({"\0\x01\0\xff"s})),
        Row("empty byte list", std::vector<std::uint8_t>{}, Str({""})),
        Row("char list", std::vector<char>{'x', '\0'}, Str({"x\0"s})),
        Row("std::byte list", std::vector<std::byte>{std::byte{0}, std::byte{0x80}}, Str({"\0\x80"s})),
        Row("int list", std::vector<int>{1, 2, 3}, I32({1, 2, 3})),
        Row("empty int list", std::vector<int>{}, I32({})),
        Row("long long list", std::vector<long long>{i64min, 0}, I64({i64min, 0})),
        Row("long list", std::vector<long>{3}, I64({3})),
        Row("double list", std::vector<double>{-0.5, 2}, Dbl({-0.5, 2})),
        Row("enumeration list", std::vector<Color>{Color::Red, Color::Green}, I32({1, 2})),
        Row("string list", std::vector<std::string>{"a", "", "\0"s}, Str({"a", "", "\0"s})),
        Row("empty string list", std::vector<std::string>{}, Str({})),
        Row("list of lists", std::vector<std::vector<int>>{{1}, {}}, List({I32({1}), I32({})})),
        Row("list of records", std::vector<Point>{{1, 2}}, List({List({I32({1}), I64({2})})})),
        Row("tuple", std::make_tuple(7, "x"s, std::vector<long long>{1}), List({I32({7}), Str({"x"}), I64({1})})),
        Row("pair", std::make_pair(1, 2.5), List({I32({1}), Dbl({2.5})})),
        Row("empty tuple", std::tuple<>(), List({})),
        Row("record", Record{4, "t", {}, {1, 2}}, List({I32({4}), Str({"t"}), Dbl({}), List({I32({1}), I64({2})})})),
        Row("identifier", RemoteId(42), I64({42})),
        Row("call arguments", std::make_tuple(RemoteId("p1"), true), List({Str({"p1"}), I32({1})})),
        Row("identifier list", std::vector<RemoteId>{RemoteId(1), RemoteId(2)}, I64({1, 2})),
        Row("present optional", std::optional<int>(3), I32({3})),
        Row("empty optional", std::optional<Point>(), List({})),
        Row("map", std::map<int, std::string>{{1, "a"}, {2, "b"}}, List({I32({1, 2}), Str({"a", "b"})})),
        Row("value tree", List({I32({1}), Str({})}), List({I32({1}), Str({})})),
        Row("long text", std::string(300, 't'), Str({std::string(300, 't')})),
        Row("records of long lists", std::vector<Record>(40, Record{1, "r", std::vector<double>(20, 0.25), {3, -4}}),
            RecursiveAttribute(RecursiveAttribute::Children(
                40, List({I32({1}), Str({"r"}), RecursiveAttribute(std::vector<double>(20, 0.25)), List({I32({3}), I64({-4})})})))),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecursiveAttribute tree = c.pack();
        EXPECT_EQ(tree, c.expected);
        // The direct encoding must match the tree's encoding byte for byte. Comparing hex text
        // makes any mismatch readable.
        EXPECT_EQ(ToHex(c.write()), ToHex(Serialize(c.expected)));
        c.expectReadsBack(tree);
    }
}

// Packing an existing tree, or a list of trees, shares the same element storage, as the equal
// addresses show. A moved Int64List keeps its buffer. Pack() with no arguments gives an empty
// LIST, and a C string gives a STRING.
TEST(Pack, TreesAndCallArgumentsAreSharedNotCopied) {
    const RecursiveAttribute tree = I64({1, 2, 3});
    EXPECT_EQ(&Pack(tree).elements<std::int64_t>(), &tree.elements<std::int64_t>());
    const RecursiveAttribute list = Pack(std::vector<RecursiveAttribute>{tree, tree});
    EXPECT_EQ(&list.child(1).elements<std::int64_t>(), &tree.elements<std::int64_t>());
    EXPECT_EQ(Pack(), List({}));
    EXPECT_EQ(Pack("text"), Str({"text"}));

    RecursiveAttribute::Int64List moved{5, 6};
    const auto* storage = moved.data();
    EXPECT_EQ(Pack(std::move(moved)).elements<std::int64_t>().data(), storage);
}

// Any nonzero INT32 reads as true. Only the first element is read. Enumerations take the value
// unchecked. One INT64 node fills int64_t, long and long long alike. Reading into trees shares
// storage instead of copying.
TEST(Unpack, ScalarsAndLists) {
    bool flag = false;
    Unpack(I32({7}), flag);
    EXPECT_TRUE(flag);
    Unpack(I32({0}), flag);
    EXPECT_FALSE(flag);

    int first = 0;
    Unpack(I32({3, 4}), first);  // further elements are ignored
    EXPECT_EQ(first, 3);

    Color color{};
    Unpack(I32({99}), color);  // enumerations are not checked
    EXPECT_EQ(static_cast<int>(color), 99);

    std::int64_t a = 0;
    long b = 0;
    long long c = 0;
    Unpack(I64({-9}), a);
    Unpack(I64({-9}), b);
    Unpack(I64({-9}), c);
    EXPECT_EQ(a, -9);
    EXPECT_EQ(b, -9);
    EXPECT_EQ(c, -9);

    std::vector<RecursiveAttribute> children;
    const RecursiveAttribute tree = List({I32({1}), Str({})});
    Unpack(tree, children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(&children[0].elements<int>(), &tree.child(0).elements<int>());

    RecursiveAttribute shared;
    Unpack(tree, shared);
    EXPECT_EQ(&shared.elements<RecursiveAttribute>(), &tree.elements<RecursiveAttribute>());
}

// Elements are assigned in order, so a missing third child throws out_of_range after the first two
// have been written. Extra children are ignored.
TEST(Unpack, TuplesReadInOrderAndStopAtAMissingChild) {
    std::tuple<int, std::string, int> three{0, "keep", 0};
    EXPECT_THROW(Unpack(List({I32({1}), Str({"x"})}), three), std::out_of_range);
    EXPECT_EQ(three, std::make_tuple(1, "x"s, 0));

    std::pair<int, int> two{};
    Unpack(List({I32({1}), I32({2}), I32({3})}), two);
    EXPECT_EQ(two, std::make_pair(1, 2));
}

// Unlike tuples, records keep the values of fields that have no child. They ignore extra children,
// and they skip a scalar field whose node has no elements.
TEST(Unpack, RecordsTolerateMissingAndExtraFields) {
    Record shortRecord;
    Unpack(List({I32({4}), Str({"t"})}), shortRecord);
    EXPECT_EQ(shortRecord, (Record{4, "t", {9.5}, {-1, -1}}));

    Record longRecord;
    Unpack(List({I32({4}), Str({"t"}), Dbl({}), List({I32({1}), I64({2})}), Str({"extra"})}), longRecord);
    EXPECT_EQ(longRecord, (Record{4, "t", {}, {1, 2}}));

    // A field whose element is missing keeps its value; the next field is read.
    Record emptyScalar;
    Unpack(List({I32({}), Str({"t"})}), emptyScalar);
    EXPECT_EQ(emptyScalar, (Record{-1, "t", {9.5}, {-1, -1}}));

    // A nested tuple that runs short keeps what it had read; the record goes on.
    WithTuple partial;
    Unpack(List({List({I32({1})}), I32({5})}), partial);
    EXPECT_EQ(partial.pair, std::make_tuple(1, -1));
    EXPECT_EQ(partial.after, 5);

    // A nested record with too few fields is tolerated the same way.
    Record nested;
    Unpack(List({I32({1}), Str({"t"}), Dbl({2}), List({I32({8})})}), nested);
    EXPECT_EQ(nested.point, (Point{8, -1}));
}

TEST(Pack, MapsTravelAsKeysAndValuesAndReadBack) {
    const std::map<int, std::string> map{{2, "two"}, {1, "one"}};
    // std::map iterates in key order, so the keys pack as 1, 2 no matter how the map was written.
    EXPECT_EQ(Pack(map), List({I32({1, 2}), Str({"one", "two"})}));
    std::map<int, std::string> back;
    Unpack(Pack(map), back);
    EXPECT_EQ(back, map);
}

// Keys and values are paired by position. A repeated key overwrites the earlier entry, so key 1
// ends with 30, the later of its two values.
TEST(Unpack, MapsJoinKeysAndValuesAndTheLastKeyWins) {
    std::map<int, int> map;
    Unpack(List({I32({1, 2, 1}), I32({10, 20, 30})}), map);
    EXPECT_EQ(map, (std::map<int, int>{{1, 30}, {2, 20}}));

    std::map<RemoteId, std::string> byId;
    Unpack(List({I64({7, 3}), Str({"seven", "three"})}), byId);
    EXPECT_EQ(byId, (std::map<RemoteId, std::string>{{RemoteId(3), "three"}, {RemoteId(7), "seven"}}));
}

TEST(Unpack, FailuresByKind) {
    // Returns the moved-from handle. Reading it throws a runtime_error, whereas a default
    // RecursiveAttribute() throws out_of_range.
    const RecursiveAttribute empty = [] {
        RecursiveAttribute tree;
        RecursiveAttribute taker(std::move(tree));
        return tree;  // NOLINT
    }();
    const char* const emptyHandle = "Tried to read from empty RecursiveAttribute.";
    const char* const mapMismatch = "Deserialization failed for std::map: number of keys != number of values.";
    struct Case {
        const char* name;
        std::function<void()> action;
        enum { OutOfRange, BadCast, Runtime } error;
        const char* message;
    };
    // Any kind mismatch, including INT32 read as a 64-bit type, throws bad_cast. Missing elements
    // or children throw out_of_range. An empty handle and a map whose key and value counts differ
    // throw runtime_error with fixed texts.
    const Case cases[] = {
        {"int from the default value", [] { int v{}; Unpack(RecursiveAttribute(), v); }, Case::OutOfRange, nullptr},
        {"int from INT64", [] { int v{}; Unpack(I64({5}), v); }, Case::BadCast, nullptr},
        {"int64_t from INT32", [] { std::int64_t v{}; Unpack(I32({5}), v); }, Case::BadCast, nullptr},
        {"long long from INT32", [] { long long v{}; Unpack(I32({5}), v); }, Case::BadCast, nullptr},
        {"double from INT32", [] { double v{}; Unpack(I32({5}), v); }, Case::BadCast, nullptr},
        {"string from LIST", [] { std::string v{}; Unpack(List({}), v); }, Case::BadCast, nullptr},
        {"bool from STRING", [] { bool v{}; Unpack(Str({"1"}), v); }, Case::BadCast, nullptr},
        {"bytes from STRING without elements", [] { std::vector<std::uint8_t> v{}; Unpack(Str({}), v); }, Case::OutOfRange, nullptr},
        {"int list from LIST", [] { std::vector<int> v{}; Unpack(List({I32({1})}), v); }, Case::BadCast, nullptr},
        {"tuple from INT32", [] { std::tuple<int> v{}; Unpack(I32({1}), v); }, Case::BadCast, nullptr},
        {"record from INT32", [] { Point v{}; Unpack(I32({1}), v); }, Case::BadCast, nullptr},
        {"record field of another kind", [] { Point v{}; Unpack(List({I64({1})}), v); }, Case::BadCast, nullptr},
        {"map from one child", [] { std::map<int, int> v{}; Unpack(List({I32({1})}), v); }, Case::OutOfRange, nullptr},
        {"scalar from an empty handle", [&] { int v{}; Unpack(empty, v); }, Case::Runtime, emptyHandle},
        {"tuple from an empty handle", [&] { std::tuple<int> v{}; Unpack(empty, v); }, Case::Runtime, emptyHandle},
        {"record from an empty handle", [&] { Point v{}; Unpack(empty, v); }, Case::Runtime, emptyHandle},
        {"map with fewer values", [] { std::map<int, int> v{}; Unpack(List({I32({1, 2}), I32({10})}), v); }, Case::Runtime, mapMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.error) {
            case Case::OutOfRange: ExpectError<std::out_of_range>(c.action, c.message); break;
            case Case::BadCast: ExpectError<std::bad_cast>(c.action, c.message); break;
            case Case::Runtime: ExpectError<std::runtime_error>(c.action, c.message); break;
        }
    }
}

// The count mismatch is detected before any pair is inserted, so the target map stays empty.
TEST(Unpack, AFailedMapStaysUnchanged) {
    std::map<int, int> map;
    EXPECT_THROW(Unpack(List({I32({1, 2}), I32({10})}), map), std::runtime_error);
    EXPECT_TRUE(map.empty());
}
