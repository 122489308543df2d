// Identifiers of server-side objects: text form, order, equality, packing.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "flumen/rpc/RemoteId.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;
using namespace std::string_literals;

// An unset id prints as RemoteId(). Numbers print in decimal, including the smallest long long.
// Text prints as it is, so empty text prints nothing. toString and operator<< must agree.
TEST(RemoteId, TextForm) {
    const struct {
        RemoteId id;
        std::string text;
    } cases[] = {
        {RemoteId(), "RemoteId()"},
        {RemoteId(-5), "-5"},
        {RemoteId(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {RemoteId(1234567), "1234567"},
        {RemoteId(""), ""},
        {RemoteId("port/1"), "port/1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id.toString(), c.text);
        std::ostringstream os;
        os << c.id;
        EXPECT_EQ(os.str(), c.text);
    }
}

// The accessors throw bad_cast when the id is unset or of the other kind.
TEST(RemoteId, KindsAndAccessors) {
    const RemoteId unset, number(7L), text("7");
    EXPECT_FALSE(unset.isInt64());
    EXPECT_FALSE(unset.isString());
    EXPECT_TRUE(number.isInt64());
    EXPECT_TRUE(text.isString());
    EXPECT_EQ(number.asInt64(), 7);
    EXPECT_EQ(text.asString(), "7");
    EXPECT_THROW(text.asInt64(), std::bad_cast);
    EXPECT_THROW(unset.asInt64(), std::bad_cast);
    EXPECT_THROW(number.asString(), std::bad_cast);
    EXPECT_THROW(unset.asString(), std::bad_cast);
    // int, long and long long make the same identifier.
    EXPECT_EQ(RemoteId(7), RemoteId(7LL));
    EXPECT_EQ(RemoteId(7L), RemoteId(std::int64_t{7}));
}

// Unset sorts first, then all texts, then all numbers. Texts compare byte by byte as unsigned,
// with a prefix first ("a" < "a\0" < "ab"). Checking < and == for all 121 pairs shows the order is
// strict and agrees with equality.
TEST(RemoteId, TotalOrderUnsetThenTextsThenNumbers) {
    const std::vector<RemoteId> ascending = {
        RemoteId(),         RemoteId(""),         RemoteId("a"),   RemoteId("a\0"s), RemoteId("ab"),
        RemoteId("b"),      RemoteId("\x7f"),     RemoteId("\x80"),  // bytes compare unsigned
        RemoteId(-100),     RemoteId(3),          RemoteId(std::numeric_limits<long long>::max()),
    };
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE(ascending[i].toString() + " vs " + ascending[j].toString());
            EXPECT_EQ(ascending[i] < ascending[j], i < j);
            EXPECT_EQ(ascending[i] == ascending[j], i == j);
        }
    }
}

// The kind takes part in equality: 7 and "7" differ, and unset equals neither 0 nor empty text.
// Embedded zero bytes are compared as well.
TEST(RemoteId, Equality) {
    EXPECT_EQ(RemoteId(7), RemoteId(7));
    EXPECT_NE(RemoteId(7), RemoteId("7"));
    EXPECT_EQ(RemoteId(), RemoteId());
    EXPECT_NE(RemoteId(), RemoteId(0));
    EXPECT_NE(RemoteId(), RemoteId(""));
    EXPECT_EQ(RemoteId("a\0b"s), RemoteId("a\0b"s));
    EXPECT_NE(RemoteId("a\0b"s), RemoteId("a\0c"s));
}

// A number packs as INT64 and text as STRING. A list of one kind becomes a single node, and an
// empty list becomes a default RecursiveAttribute. Unset ids and mixed kinds throw bad_cast, even
// inside a tuple.
TEST(RemoteId, Packing) {
    EXPECT_EQ(Pack(RemoteId(42)), I64({42}));
    EXPECT_EQ(Pack(RemoteId("s\0"s)), Str({"s\0"s}));
    EXPECT_EQ(Pack(std::vector<RemoteId>{RemoteId(1), RemoteId(2), RemoteId(3)}), I64({1, 2, 3}));
    EXPECT_EQ(Pack(std::vector<RemoteId>{RemoteId("a"), RemoteId("")}), Str({"a", ""}));
    EXPECT_EQ(Pack(std::vector<RemoteId>{}), RecursiveAttribute());

    // Mixed kinds and unset identifiers never reach the wire.
    EXPECT_THROW(Pack(RemoteId()), std::bad_cast);
    EXPECT_THROW(Pack(std::vector<RemoteId>{RemoteId(1), RemoteId("2")}), std::bad_cast);
    EXPECT_THROW(Pack(std::vector<RemoteId>{RemoteId("1"), RemoteId(2)}), std::bad_cast);
    EXPECT_THROW(Pack(std::vector<RemoteId>{RemoteId()}), std::bad_cast);
    EXPECT_THROW(Pack(std::vector<RemoteId>{RemoteId(1), RemoteId()}), std::bad_cast);
    EXPECT_THROW(Pack(std::make_tuple(RemoteId(), 1)), std::bad_cast);
}

// Reading takes the first element of an INT64 or STRING node. Any other kind leaves the id unset
// without throwing. A node with no elements throws out_of_range.
TEST(RemoteId, ReadingOne) {
    struct Case {
        const char* name;
        RecursiveAttribute tree;
        RemoteId expected;
    };
    const Case cases[] = {
        {"INT64", I64({-3, 4}), RemoteId(-3)},
        {"STRING", Str({"p"}), RemoteId("p")},
        {"empty text", Str({""}), RemoteId("")},
        {"INT32 is ignored", I32({5}), RemoteId()},
        {"DOUBLE is ignored", Dbl({5}), RemoteId()},
        {"LIST is ignored", List({I64({5})}), RemoteId()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteId id;
        Unpack(c.tree, id);
        EXPECT_EQ(id, c.expected);
        EXPECT_EQ(id.isSet(), c.expected.isSet());
    }
    RemoteId id;
    EXPECT_THROW(Unpack(I64({}), id), std::out_of_range);
    EXPECT_THROW(Unpack(Str({}), id), std::out_of_range);
}

// Each element of an INT64 or STRING node becomes one id. Other kinds add nothing, and a default
// RecursiveAttribute, as an empty list packs, reads back as an empty vector.
TEST(RemoteId, ReadingAList) {
    struct Case {
        const char* name;
        RecursiveAttribute tree;
        std::vector<RemoteId> expected;
    };
    const Case cases[] = {
        {"INT64", I64({1, 2, 3}), {RemoteId(1), RemoteId(2), RemoteId(3)}},
        {"STRING", Str({"a", ""}), {RemoteId("a"), RemoteId("")}},
        {"empty list as sent", RecursiveAttribute(), {}},
        {"LIST adds nothing", List({I64({1})}), {}},
        {"DOUBLE adds nothing", Dbl({1}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RemoteId> ids;
        Unpack(c.tree, ids);
        EXPECT_EQ(ids, c.expected);
    }
}
