/*
 * Packing a tuple of an int and a string yields the same LIST body as the equivalent hand-built
 * tree, and the body parses back to it.
 */
#include <gtest/gtest.h>

#include "Pack.h"
#include "Serialization.h"

using namespace Corvane::RPC;

TEST(ValueTreeSmoke, PackedListRoundTrips) {
    auto tree = Pack(std::make_tuple(7, std::string("x")));
    EXPECT_EQ(Serialize(tree), std::string("\x08\x01\x12\x05\x08\x02\x1a\x01\x07\x12\x05\x08\x05\x32\x01\x78", 16));
    EXPECT_EQ(Deserialize(Serialize(tree)), tree);
}
