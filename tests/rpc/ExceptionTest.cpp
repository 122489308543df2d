// The RPC layer's error and its wire form in a code-101 reply.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "flumen/rpc/Exception.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;

// what() is the last name in the chain and message() is the text. A chain built from the message
// alone gives "Exception" as what().
TEST(RpcException, WhatIsTheMostDerivedName) {
    const Exception e({"DomainError", "ConfigError"}, "bad value");
    EXPECT_STREQ(e.what(), "ConfigError");
    EXPECT_EQ(e.message(), "bad value");
    // An empty chain reads nothing outside the list.
    EXPECT_STREQ(Exception("text").what(), "Exception");
}

TEST(RpcException, TravelsAsNamesAndMessage) {
    const Exception e({"DomainError", "ConfigError"}, "bad value");
    // On the wire the error is a LIST of two STRING nodes, the names and then the message. Extract
    // rebuilds both parts from it.
    const RecursiveAttribute tree = Pack(e);
    EXPECT_EQ(tree, List({Str({"DomainError", "ConfigError"}), Str({"bad value"})}));
    const Exception back = Extract(tree);
    EXPECT_EQ(back.typeNames(), e.typeNames());
    EXPECT_EQ(back.message(), "bad value");
}

TEST(RpcException, MalformedErrorValues) {
    // A missing message node, or an empty message list, throws out_of_range. A root that is not a
    // LIST, or names that are not strings, throws bad_cast.
    EXPECT_THROW(Extract(List({Str({"OnlyNames"})})), std::out_of_range);
    EXPECT_THROW(Extract(List({Str({"A"}), Str({})})), std::out_of_range);
    EXPECT_THROW(Extract(Str({"A"})), std::bad_cast);
    EXPECT_THROW(Extract(List({I32({1}), Str({"m"})})), std::bad_cast);
}

TEST(RpcException, ConvertToStringFormatsDecimal) {
    // Integers of either sign and of any width are written in decimal, and a string literal passes
    // through unchanged.
    EXPECT_EQ(Exception::ConvertToString(-42), "-42");
    EXPECT_EQ(Exception::ConvertToString(4294967295u), "4294967295");
    EXPECT_EQ(Exception::ConvertToString(std::int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(Exception::ConvertToString("literal"), "literal");
}
