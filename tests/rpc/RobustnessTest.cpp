// Hostile input: truncated, bit-flipped and random bodies and frames must be
// refused cleanly (an exception or false), never crash, hang or grow without bound.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "flumen/rpc/Client.h"

#include "FrameBytes.h"
#include "flumen/rpc/Compression.h"
#include "flumen/rpc/Message.h"
#include "flumen/rpc/Pack.h"
#include "ScriptedPeer.h"
#include "flumen/rpc/Serialization.h"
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

// The small frame that inflates to a reply of two million tiny nodes: the
// call that receives it ends cleanly (the reply is no number), and what the
// client allocates for it, the inflated body and its tree included, stays a
// small multiple of the body.
TEST(Robustness, AReplyOfMillionsOfTinyNodesEndsTheCallWithinBoundedMemory) {
    RecursiveAttribute::Children nodes(2 * 1024 * 1024 + 1, RecursiveAttribute());
    const std::string body = Serialize(Pack(std::make_tuple(100, RecursiveAttribute(std::move(nodes)))));
    const std::string frame = [&] {
        const std::string compressed = Compress(body);
        return Corvane::Testing::FrameHeader(1, 1, 0, 0, static_cast<std::uint32_t>(12 + compressed.size())) +
               compressed;
    }();
    ASSERT_LT(frame.size(), body.size() / 100);
    Corvane::Testing::ScriptedPeer peer([&](Corvane::Testing::PeerConnection& c) {
        c.answerCommands({"Server.GetTime"});
        std::string reply = frame;
        const std::uint32_t id = c.read().id;
        for (int i = 0; i < 4; ++i) reply[4 + i] = static_cast<char>(id >> (24 - 8 * i));
        c.sendRaw(reply);
        c.waitForClose();
    });
    Client client("127.0.0.1", peer.port(), 5);
    ResetPeakAllocation();
    EXPECT_THROW(client.deserialize_maybe_result<std::int64_t>(client.sendImpl("Server.GetTime", Pack()).get()),
                 std::bad_cast);
    EXPECT_LE(PeakAllocation(), 20 * body.size());
}
