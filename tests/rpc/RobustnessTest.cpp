// Hostile input: truncated, bit-flipped and random bodies and frames must be
// refused cleanly (an exception or false), never crash, hang or grow without bound.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "BodyBudget.h"
#include "FrameBytes.h"
#include "Compression.h"
#include "Message.h"
#include "Serialization.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace Corvane::RPC::MessageProtocol;
using namespace WireTest;

namespace {

// Either parses, and then re-encodes to a body that parses to the same tree,
// or fails with the one parse error.
void ExpectCleanDeserialize(const std::string& body) {
    RecursiveAttribute tree;
    try {
        tree = Deserialize(body);
    } catch (const std::runtime_error& e) {
        ASSERT_STREQ(e.what(), "Failed to deserialize message.") << ToHex(body);
        return;
    }
    ASSERT_EQ(ToString(Deserialize(Serialize(tree))), ToString(tree)) << ToHex(body);
}

void ExpectCleanUncompress(const std::string& stream) {
    try {
        EXPECT_LE(Uncompress(stream).size(), kMaxUncompressedBytes);
    } catch (const std::runtime_error&) {
    }
}

std::string FlipBit(std::string bytes, Rng& rng) {
    if (!bytes.empty()) bytes[rng.below(bytes.size())] ^= static_cast<char>(1 << rng.below(8));
    return bytes;
}

// A corrupted copy: bit flips, a changed byte, a cut, or an inserted run.
std::string Mutate(std::string bytes, Rng& rng) {
    const int rounds = 1 + static_cast<int>(rng.below(3));
    for (int i = 0; i < rounds; ++i) {
        switch (rng.below(4)) {
            case 0: bytes = FlipBit(std::move(bytes), rng); break;
            case 1:
                if (!bytes.empty()) bytes[rng.below(bytes.size())] = static_cast<char>(rng.next());
                break;
            case 2: bytes.resize(rng.below(bytes.size() + 1)); break;
            default: bytes.insert(rng.below(bytes.size() + 1), RandomBytes(rng, 1 + rng.below(4))); break;
        }
    }
    return bytes;
}

}  // namespace

TEST(Robustness, EveryTruncationOfValidBodies) {
    Rng rng(1);
    for (int i = 0; i < 400; ++i) {
        const std::string body = Serialize(RandomTree(rng, 4));
        for (std::size_t n = 0; n < body.size(); ++n) ExpectCleanDeserialize(body.substr(0, n));
    }
}

TEST(Robustness, MutatedAndRandomBodies) {
    Rng rng(2);
    for (int i = 0; i < 10000; ++i) {
        const std::string body = Serialize(RandomTree(rng, 4));
        ExpectCleanDeserialize(FlipBit(body, rng));
        ExpectCleanDeserialize(Mutate(body, rng));
        ExpectCleanDeserialize(RandomBytes(rng, rng.below(64)));
    }
}

TEST(Robustness, MutatedAndRandomZlibStreams) {
    Rng rng(3);
    for (int i = 0; i < 300; ++i) {
        const std::string stream = Compress(Serialize(RandomTree(rng, 4)) + std::string(rng.below(3000), 'z'));
        ExpectCleanUncompress(FlipBit(stream, rng));
        ExpectCleanUncompress(Mutate(stream, rng));
        ExpectCleanUncompress("\x78\x9c" + RandomBytes(rng, rng.below(200)));
    }
}

TEST(Robustness, RandomAndMutatedFrames) {
    Rng rng(4);
    for (int i = 0; i < 2000; ++i) {
        // A valid frame, mostly compressed, then corrupted as a whole.
        std::string body = Serialize(RandomTree(rng, 3));
        if (rng.chance(60)) body += std::string(10000, '\0');
        const Message sent(body);
        std::string wire = Mutate(std::string(sent.data(), sent.size()), rng);
        if (rng.chance(20)) wire = RandomBytes(rng, 12 + rng.below(40));
        if (wire.size() < Message::kHeaderSize) continue;
        // Keep lengths that would ask for big buffers rare and bounded.
        if (rng.chance(90)) wire[8] = wire[9] = 0;

        Message received;
        std::memcpy(received.data(), wire.data(), Message::kHeaderSize);
        if (!received.decode_header()) continue;
        Corvane::Testing::FillBody(received, std::string_view(wire).substr(Message::kHeaderSize));
        ASSERT_GE(received.size(), Message::kHeaderSize);
        ASSERT_LE(received.size(), Message::kMaxTotalLength);
        if (!received.decode_body()) continue;
        ASSERT_FALSE(received.compressed());
        ExpectCleanDeserialize(std::string(received.body()));
    }
}

namespace {

// A LIST whose children are `count` empty INT32 nodes ("12 02 08 02" each).
std::string ListOfTinyNodes(std::size_t count) {
    std::string body = "\x08\x01";
    body.reserve(2 + 4 * count);
    for (std::size_t i = 0; i < count; ++i) body += std::string("\x12\x02\x08\x02", 4);
    return body;
}

}  // namespace

TEST(EntryBudget, BodiesOfManyTinyEntriesAreRefusedBeforeParsing) {
    struct Case {
        const char* name;
        std::string body;
        std::size_t budget;
        bool within;
    };
    const std::string unknownFields = [] {
        std::string b = "\x08\x02";
        for (int i = 0; i < 100; ++i) b += std::string("\x38\x00", 2);  // field 7, varint 0
        return b;
    }();
    const std::string strings = [] {
        std::string b = "\x08\x05";
        for (int i = 0; i < 100; ++i) b += std::string("\x32\x00", 2);
        return b;
    }();
    const std::string packed = [] {
        std::string b = "\x08\x03\x22\xc8\x01";  // 200 one-byte int64 values, one packed field
        b += std::string(200, '\x01');
        return b;
    }();
    const Case cases[] = {
        {"nested nodes at the budget", ListOfTinyNodes(50), 51, true},
        {"nested nodes over the budget", ListOfTinyNodes(50), 40, false},
        {"unknown fields count", unknownFields, 50, false},
        {"string elements count", strings, 50, false},
        {"packed arrays are one field", packed, 2, true},
        {"malformed bytes are left to the parser", std::string(400, '\xff'), 1, true},
    };
    for (const auto& c : cases) EXPECT_EQ(WithinEntryBudget(c.body, c.budget), c.within) << c.name;
}

TEST(EntryBudget, DeserializeRefusesAHugeBodyOfTinyNodes) {
    const std::string body = ListOfTinyNodes(kMaxBodyEntries + 1);
    try {
        Deserialize(body);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to deserialize message.");
    }
    // The same shape within the budget parses.
    EXPECT_EQ(Deserialize(ListOfTinyNodes(1000)).size(), 1000u);
}
