// Message bodies: the PbMessage encoding of value trees and its parsing limits.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace WireTest;
using namespace std::string_literals;

namespace {

// The exact what() text every parse failure must carry, whatever made the body invalid.
const char* const kParseError = "Failed to deserialize message.";

// The tree whose deepest node (an INT32) lies `levels` LIST levels below the root.
RecursiveAttribute Nested(int levels) {
    RecursiveAttribute tree = I32({1});
    // Each pass makes the current tree the sole child of a new LIST, so Nested(0) is INT32[1]
    // alone and Nested(2) is LIST[LIST[INT32[1]]].
    for (int i = 0; i < levels; ++i) tree = List({tree});
    return tree;
}

// Returning normally records a failure, showing at most the first 64 bytes so that huge bodies
// keep the message short; exceptions other than runtime_error are not caught here and fail the
// test.
void ExpectParseError(const std::string& body) {
    try {
        Deserialize(body);
        ADD_FAILURE() << "parsed: " << ToHex(body.substr(0, 64));
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), kParseError);
    }
}

// A body of STRING with one element of `n` bytes, written by hand.
std::string StringBody(std::size_t n) {
    std::string body = FromHex("08 05 32");
    // Writes `n` as a varint, seven bits per byte with the high bit set while more bytes follow;
    // for n = 300 the first byte is 0x2c | 0x80 = 0xac, then v becomes 2 and 0x02 ends it.
    for (std::size_t v = n; ; v >>= 7) {
        body.push_back(static_cast<char>((v & 0x7f) | (v >= 0x80 ? 0x80 : 0)));
        if (v < 0x80) break;
    }
    body.append(n, 'z');
    return body;
}

}  // namespace

// Each case is checked both ways: Serialize must give exactly these bytes, and parsing these bytes
// must give back the tree.
TEST(Serialization, GoldenBodies) {
    const struct {
        RecursiveAttribute tree;
        const char* hex;
    } cases[] = {
        {RecursiveAttribute(), "08 02"},
        {Pack(5), "08 02 1a 01 05"},
        {I32({1, 2, 3}), "08 02 1a 03 01 02 03"},
        {I32({-1}), "08 02 1a 0a ff ff ff ff ff ff ff ff ff 01"},
        {I64({300}), "08 03 22 02 ac 02"},
        {Dbl({1.0}), "08 04 2a 08 00 00 00 00 00 00 f0 3f"},
        {Str({"ab"}), "08 05 32 02 61 62"},
        {Pack(std::vector<std::uint8_t>{}), "08 05 32 00"},
        {Pack(), "08 01"},
        {List({I32({7}), Str({"x"})}), "08 01 12 05 08 02 1a 01 07 12 05 08 05 32 01 78"},
    };
    for (const auto& c : cases) {
        // Names the failing case by its expected hex in the failure output.
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ToHex(Serialize(c.tree)), c.hex);
        EXPECT_EQ(Deserialize(FromHex(c.hex)), c.tree);
    }
}

// Bodies the parser takes although Serialize never writes them this way, so only the parse
// direction is checked.
TEST(Serialization, AcceptedForms) {
    const struct {
        const char* name;
        const char* hex;
        RecursiveAttribute tree;
    } cases[] = {
        {"unpacked int32", "08 02 18 05 18 7f", I32({5, 127})},
        {"packed and unpacked mixed", "08 02 1a 01 01 18 02", I32({1, 2})},
        {"stray field of another kind ignored", "08 02 32 01 78", I32({})},
        {"stray LIST child ignored", "08 03 12 02 08 02 22 01 09", I64({9})},
        {"unknown field skipped", "08 04 48 01 52 01 00", Dbl({})},
        {"type after the values", "22 01 09 08 03", I64({9})},
        {"empty string elements", "08 05 32 00 32 00", Str({"", ""})},
        {"zero bytes kept", "08 05 32 03 00 61 00", Str({"\0a\0"s})},
        {"empty LIST child", "08 01 12 02 08 01", List({List({})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deserialize(FromHex(c.hex)), c.tree);
    }
}

// Each body must raise a runtime_error with kParseError; a successful parse or any other message
// fails the case.
TEST(Serialization, RejectedBodies) {
    const struct {
        const char* name;
        const char* hex;
    } cases[] = {
        {"empty body", ""},
        {"type outside 1..5", "08 07"},
        {"type 0", "08 00"},
        {"negative type", "08 ff ff ff ff ff ff ff ff ff 01"},
        {"nested child without type", "08 01 12 02 08 02 12 00"},
        {"nested child with bad type", "08 01 12 02 08 09"},
        {"truncated packed run", "08 02 1a 03 01 02"},
        {"truncated varint", "08 02 1a 01 80"},
        {"truncated double", "08 04 2a 08 00 00 f0 3f"},
        {"length beyond the body", "08 05 32 7f 61"},
        {"huge length", "08 05 32 ff ff ff ff 0f"},
        {"stray end-group tag", "08 02 0c"},
        {"field number 0", "08 02 00"},
        {"reserved wire type", "08 02 0f"},
        {"overlong varint", "08 82 80 80 80 80 80 80 80 80 80 00"},
        {"nested length beyond its parent", "08 01 12 04 08 02 1a 05 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectParseError(FromHex(c.hex));
    }
}

// A throwing parse into an existing target leaves its value as it was; a later successful parse
// into the same target replaces it, kind included.
TEST(Serialization, FailedParseLeavesTheTargetUnchanged) {
    RecursiveAttribute target = Str({"before"});
    EXPECT_THROW(Deserialize(FromHex("08 01 12 02 08 02 12 00"), target), std::runtime_error);
    EXPECT_EQ(target, Str({"before"}));
    Deserialize(FromHex("08 02 1a 01 05"), target);
    EXPECT_EQ(target, I32({5}));
}

TEST(Serialization, NestingLimitIsAHundredLevels) {
    // Nested(100) has exactly 100 LIST levels above its leaf, the deepest the parser takes.
    EXPECT_EQ(Deserialize(Serialize(Nested(100))), Nested(100));
    // Deeper trees serialise, but their receiver refuses them.
    const std::string tooDeep = Serialize(Nested(101));
    ExpectParseError(tooDeep);
    // A thousand levels must end in the same parse error as 101 do.
    ExpectParseError(Serialize(Nested(1000)));
}

TEST(Serialization, SizeLimitIsAHundredMebibytes) {
    // 100 * 1024 * 1024 bytes.
    const std::size_t limit = 104857600;
    // 104857593 lies between 2^21 and 2^28, so its varint takes four bytes and the body is 3 + 4 +
    // 104857593 = 104857600 bytes, exactly the limit.
    const std::string body = StringBody(limit - 7);  // 08 05 32 + 4 length bytes
    ASSERT_EQ(body.size(), limit);
    EXPECT_EQ(Deserialize(body).get_by_index<std::string>(0).size(), limit - 7);
    // One more byte of string still needs four length bytes, so this body is one byte over the
    // limit and must be refused.
    ExpectParseError(StringBody(limit - 6));
}

TEST(Serialization, RandomTreesRoundTrip) {
    // A fixed seed yields the same 300 trees on every run; ASSERT stops at the first tree that
    // fails.
    Rng rng(20240611);
    for (int i = 0; i < 300; ++i) {
        const RecursiveAttribute tree = RandomTree(rng, 4);
        const std::string body = Serialize(tree);
        const RecursiveAttribute back = Deserialize(body);
        // Text form, so that NaN-free doubles and -0.0 compare exactly.
        ASSERT_EQ(ToString(back), ToString(tree));
        // Re-serialising the parsed tree must give the same bytes, so the encoding of a tree is
        // deterministic.
        ASSERT_EQ(Serialize(back), body);
    }
}
