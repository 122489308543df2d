// The value tree itself: handles, sharing, element access, equality, text form.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "flumen/rpc/RecursiveAttribute.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;
using namespace std::string_literals;

namespace {

// The message every read of a handle without a node must carry.
const char* const kEmptyHandle = "Tried to read from empty RecursiveAttribute.";

// Returns the handle left behind by move construction, which holds no node.
RecursiveAttribute MovedOut() {
    RecursiveAttribute tree = I32({1});
    RecursiveAttribute taker(std::move(tree));
    return tree;  // NOLINT: the moved-from handle is the point
}

RecursiveAttribute Deep(int levels) {
    RecursiveAttribute tree = Str({"leaf"});
    // Each level is LIST[previous, INT32[i]], so child(0) always descends one level; Deep(500) is
    // far deeper than the parser's limit but exists only in memory.
    for (int i = 0; i < levels; ++i) tree = List({tree, I32({i})});
    return tree;
}

}  // namespace

// A default handle does hold a node, so reading index 0 fails as out_of_range, not with the
// empty-handle error.
TEST(ValueTree, DefaultValueIsInt32WithoutElements) {
    RecursiveAttribute tree;
    EXPECT_EQ(tree.kind(), RecursiveAttribute::Kind::INT32);
    EXPECT_EQ(tree.size(), 0u);
    EXPECT_THROW(tree.get_by_index<int>(0), std::out_of_range);
}

TEST(ValueTree, CopiesShareTheNodeAndMovesEmptyTheSource) {
    RecursiveAttribute a = I64({1, 2, 3});
    RecursiveAttribute b = a;
    // Copying shares the node: both handles expose the very same element vector.
    EXPECT_EQ(&a.elements<std::int64_t>(), &b.elements<std::int64_t>());

    RecursiveAttribute c = std::move(b);
    // A move leaves the source with no node, while the target keeps the shared one.
    EXPECT_FALSE(b.hasNode());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(&a.elements<std::int64_t>(), &c.elements<std::int64_t>());

    // Copy and move assignment from the handle itself must leave the value intact.
    RecursiveAttribute& self = c;
    c = self;
    c = std::move(self);
    EXPECT_EQ(c, I64({1, 2, 3}));
}

TEST(ValueTree, ReadingAnEmptyHandleFails) {
    const RecursiveAttribute empty = MovedOut();
    // Each read must throw runtime_error with kEmptyHandle; other exception types are not caught
    // and fail the test.
    auto expectEmpty = [](auto read) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), kEmptyHandle);
        }
    };
    expectEmpty([&] { (void)empty.kind(); });
    expectEmpty([&] { (void)empty.size(); });
    expectEmpty([&] { (void)empty.get_by_index<int>(0); });
    expectEmpty([&] { (void)empty.elements<RecursiveAttribute>(); });
    // ToString does not throw on a handle without a node.
    EXPECT_EQ(ToString(empty), "<empty>");
}

TEST(ValueTree, ElementAccessChecksKindAndIndex) {
    const RecursiveAttribute tree = List({I32({7}), Str({"a\0b"s})});
    EXPECT_EQ(tree.child(0).get_by_index<int>(0), 7);
    EXPECT_EQ(tree.child(1).get_by_index<std::string>(0), "a\0b"s);
    // child checks its index against the number of children.
    EXPECT_THROW(tree.child(2), std::out_of_range);
    EXPECT_THROW(tree.child(0).get_by_index<int>(1), std::out_of_range);
    // The element type must match the kind exactly: an INT32 element is not read as int64 or
    // double, and a LIST has no string elements.
    EXPECT_THROW(tree.child(0).get_by_index<std::int64_t>(0), std::bad_cast);
    EXPECT_THROW(tree.child(0).get_by_index<double>(0), std::bad_cast);
    EXPECT_THROW(tree.get_by_index<std::string>(0), std::bad_cast);
    // long and long long both read the INT64 kind.
    const RecursiveAttribute wide = I64({-5});
    EXPECT_EQ(wide.get_by_index<long>(0), -5);
    EXPECT_EQ(wide.get_by_index<long long>(0), -5);
    // Vectors of long long and short map to the INT64 and INT32 kinds.
    EXPECT_EQ(RecursiveAttribute(std::vector<long long>{1, -2}), I64({1, -2}));
    EXPECT_EQ(RecursiveAttribute(std::vector<short>{3}), I32({3}));
}

TEST(ValueTree, EqualityIsDeep) {
    struct Case {
        const char* name;
        RecursiveAttribute a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same elements", I32({1, 2}), I32({1, 2}), true},
        {"other values", I32({1, 2}), I32({1, 3}), false},
        {"other count", I32({1}), I32({1, 1}), false},
        {"other kind, same numbers", I32({1}), I64({1}), false},
        {"empty arrays of two kinds", I32({}), Dbl({}), false},
        {"zero bytes count", Str({"a\0"s}), Str({"a"}), false},
        {"nested equal", List({List({}), Str({"x"})}), List({List({}), Str({"x"})}), true},
        {"nested differs deep down", List({List({I32({1})})}), List({List({I32({2})})}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders are checked so that operator== is shown symmetric.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(ValueTree, TextForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        RecursiveAttribute tree;
        const char* text;
    } cases[] = {
        {RecursiveAttribute(), "INT32[]"},
        {I32({1, -2, std::numeric_limits<int>::min()}), "INT32[1,-2,-2147483648]"},
        {I64({std::numeric_limits<std::int64_t>::max()}), "INT64[9223372036854775807]"},
        {Dbl({1.0, -0.0, 0.1, 1e300, inf, -inf}), "DOUBLE[1,-0,0.1,1e+300,inf,-inf]"},
        {Str({"a\"b\\", "\0\x7f\xff"s, ""}), R"(STRING["a\"b\\","\x00\x7f\xff",""])"},
        {List({List({}), I32({5})}), "LIST[LIST[],INT32[5]]"},
    };
    // The kind name, then the elements in brackets joined by commas without spaces; strings are
    // quoted with the quote and backslash escaped and other unprintable bytes as \xNN.
    for (const auto& c : cases) EXPECT_EQ(ToString(c.tree), c.text);
}

TEST(ValueTree, VisitorIgnoresKindsItHasNoHandlerFor) {
    struct OnlyStrings {
        int calls = 0;
        void operator()(const RecursiveAttribute::StringList&) { ++calls; }
    } visitor;
    RecursiveAttribute::GenericVisitorWrapper<OnlyStrings> wrapper(visitor);
    // Of the five roots only Str({"x"}) is a STRING; the STRING inside the LIST is not counted, so
    // apply visits the root node only, and kinds without a handler are skipped without error.
    for (const auto& tree : {I32({1}), I64({}), Dbl({2}), List({Str({})}), Str({"x"})}) tree.apply(wrapper);
    EXPECT_EQ(visitor.calls, 1);
}

// The copy, the subtree and the LIST holding them share nodes with `tree`; releasing all three at
// the end of the block must neither free nor change those nodes, across 500 levels.
TEST(ValueTree, ReleasingACopyKeepsTheTree) {
    RecursiveAttribute tree = Deep(500);
    {
        RecursiveAttribute copy = tree;
        RecursiveAttribute subtree = tree.child(0).child(0);
        RecursiveAttribute holder = List({copy, subtree});
    }
    EXPECT_EQ(tree, Deep(500));
}

TEST(ValueTree, HandlesMayBeCopiedAndReleasedOnSeveralThreads) {
    const RecursiveAttribute tree = Deep(20);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread only copies, descends and reassigns handles on the shared tree, so the
        // shared nodes' counts are updated from four threads at once; the tree must be intact
        // after the joins.
        threads.emplace_back([&tree] {
            for (int i = 0; i < 20000; ++i) {
                RecursiveAttribute copy = tree;
                RecursiveAttribute child = copy.child(0);
                copy = child;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(tree, Deep(20));
}
