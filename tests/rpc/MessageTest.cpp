// Frames: header layout, message ids, compression decision, length limits and
// the checks on received headers and bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "flumen/rpc/Compression.h"
#include "FrameBytes.h"
#include "LogCapture.h"
#include "flumen/rpc/Message.h"
#include "WireTestSupport.h"

using namespace Corvane::RPC;
using namespace Corvane::RPC::MessageProtocol;
using namespace WireTest;
using Corvane::Testing::LogCapture;
using Corvane::Logging::CRITICAL;
using Corvane::Logging::ERROR;

using Corvane::Testing::FrameHeader;

namespace {


// Reads a frame as the connection layer does: header, then the body it announces.
struct Received {
    Message message;
    // Stays false when decode_header refuses the header. bodyAccepted is set only after the header
    // has been accepted.
    bool headerAccepted = false;
    bool bodyAccepted = false;
};

// The header string must hold at least kHeaderSize bytes, and only that many are copied. A refused
// header returns at once with bodyAccepted false, so FillBody and decode_body never run. Otherwise
// the body is checked against the size the header announced before decode_body is called.
Received Receive(const std::string& header, const std::string& body) {
    Received r;
    std::memcpy(r.message.data(), header.data(), Message::kHeaderSize);
    r.headerAccepted = r.message.decode_header();
    if (!r.headerAccepted) return r;
    EXPECT_TRUE(Corvane::Testing::FillBody(r.message, body));
    EXPECT_EQ(r.message.body_size(), body.size());
    r.bodyAccepted = r.message.decode_body();
    return r;
}

// Repeats one 25-byte phrase and cuts the result to exactly n bytes, so the text is highly
// repetitive and compresses well. For n = 0 it returns an empty string.
std::string Compressible(std::size_t n) {
    std::string body;
    while (body.size() < n) body += "counter 12345 value 678; ";
    body.resize(n);
    return body;
}

}  // namespace

// A 2-byte body gives a 14-byte frame: a 12-byte header with version 1, flags 0, options 0, the
// message's own id and total length 14, followed by the body bytes unchanged. A body this small is
// sent uncompressed, so flags stay 0.
TEST(Frame, HeaderLayout) {
    const Message m(std::string("\x08\x02", 2));
    ASSERT_EQ(m.size(), 14u);
    const std::string expected = FrameHeader(1, 0, 0, m.id(), 14) + std::string("\x08\x02", 2);
    EXPECT_EQ(ToHex(std::string(m.data(), m.size())), ToHex(expected));
    EXPECT_EQ(m.total_length(), 14u);
    EXPECT_FALSE(m.compressed());
    EXPECT_EQ(m.body(), std::string("\x08\x02", 2));
}

// Every constructed Message draws the next id, and so does a direct get_unique_id call. An empty
// body gives a header-only frame of 12 bytes.
TEST(Frame, IdsAreConsecutive) {
    const Message a("a");
    const Message b("");
    EXPECT_EQ(b.id(), a.id() + 1);
    EXPECT_EQ(b.total_length(), 12u);
    // This call takes b.id() + 1 for itself, so the next Message gets b.id() + 2.
    EXPECT_EQ(Message::get_unique_id(), b.id() + 1);
    EXPECT_EQ(Message("c").id(), b.id() + 2);
}

// Bodies of 9999 bytes are sent plain and 10000 compressible bytes are compressed. Random bytes
// stay plain even at 10000 and 50000 bytes, because zlib cannot shrink them. When a body is
// compressed, flags bit 0 is set.
TEST(Frame, CompressionDecision) {
    Rng rng(11);
    const struct {
        const char* name;
        std::string body;
        bool compressed;
    } cases[] = {
        {"9999 compressible bytes", Compressible(9999), false},
        {"10000 compressible bytes", Compressible(10000), true},
        {"10000 random bytes", RandomBytes(rng, 10000), false},
        {"50000 random bytes", RandomBytes(rng, 50000), false},
        {"one mebibyte of zeros", std::string(1 << 20, '\0'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Message m(c.body);
        EXPECT_EQ(m.compressed(), c.compressed);
        EXPECT_EQ(m.flags(), c.compressed ? 1 : 0);
        EXPECT_EQ(m.total_length(), m.size());
        if (c.compressed) {
            EXPECT_LT(m.body_size(), c.body.size());
            EXPECT_EQ(Uncompress(std::string(m.body())), c.body);
        } else {
            EXPECT_EQ(m.body(), c.body);
        }
        // What a receiver makes of it.
        Received r = Receive(std::string(m.data(), 12), std::string(m.body()));
        ASSERT_TRUE(r.headerAccepted && r.bodyAccepted);
        EXPECT_EQ(r.message.body(), c.body);
        // decode_body inflates a compressed body and then reports it as not compressed.
        // total_length still gives the wire length, not the inflated one.
        EXPECT_FALSE(r.message.compressed());
        EXPECT_EQ(r.message.total_length(), m.total_length());  // left as received
    }
}

// The limit on total length is 104857600, which is 12 header bytes plus a body of 104857588. A
// body of 104857589 throws, and the error text names the body length. Removing one byte gives a
// frame exactly at the limit.
TEST(Frame, LongestBodyIsAcceptedOneMoreByteThrows) {
    // Random bytes do not compress, so they are sent as they are.
    Rng rng(3);
    std::string body = RandomBytes(rng, 104857589);
    // This call draws an id itself. Because the refused constructor drew none, the next Message
    // gets before + 1.
    const std::uint32_t before = Message::get_unique_id();
    try {
        Message tooLong(body);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Message is too long: 104857589");
    }
    body.pop_back();
    const Message longest(std::move(body));
    EXPECT_EQ(longest.total_length(), 104857600u);
    EXPECT_EQ(longest.id(), before + 1);  // the refused body drew no id
    EXPECT_FALSE(longest.compressed());
}

// Accepted total lengths run from 12 through 104857600. Flag bits other than bit 0 pass the header
// check. Only version 1 and options 0 are accepted. Each refusal writes exactly one ERROR record
// that names the received value; a length error also shows 104857588 beside it.
TEST(Frame, ReceivedHeaderChecks) {
    const struct {
        const char* name;
        std::string header;
        bool accepted;
        const char* log;  // the ERROR line, when refused
    } cases[] = {
        {"smallest frame", FrameHeader(1, 0, 0, 5, 12), true, nullptr},
        {"longest frame", FrameHeader(1, 0, 0, 5, 104857600), true, nullptr},
        {"flags other than bit 0", FrameHeader(1, 0xfe, 0, 5, 20), true, nullptr},
        {"one byte too long", FrameHeader(1, 0, 0, 5, 104857601), false,
         "RPC Error: Message exceeds maximum allowed length 104857601/104857588"},
        {"largest length field", FrameHeader(1, 0, 0, 5, 0xffffffff), false,
         "RPC Error: Message exceeds maximum allowed length 4294967295/104857588"},
        {"shorter than a header", FrameHeader(1, 0, 0, 5, 11), false, "RPC Error: Message is shorter than its header: 11"},
        {"zero length", FrameHeader(1, 0, 0, 5, 0), false, "RPC Error: Message is shorter than its header: 0"},
        {"version 2", FrameHeader(2, 0, 0, 5, 12), false, "RPC Error: unsupported version: 2"},
        {"version 0", FrameHeader(0, 0, 0, 5, 12), false, "RPC Error: unsupported version: 0"},
        {"version 255", FrameHeader(255, 0, 0, 5, 12), false, "RPC Error: unsupported version: 255"},
        {"options 1", FrameHeader(1, 0, 1, 5, 12), false, "RPC Error: Unsupported Message options detected."},
        {"options 256", FrameHeader(1, 0, 256, 5, 12), false, "RPC Error: Unsupported Message options detected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Message m;
        std::memcpy(m.data(), c.header.data(), 12);
        EXPECT_EQ(m.decode_header(), c.accepted);
        if (c.accepted) {
            // Nothing is committed to the body before its bytes arrive but the first step.
            EXPECT_EQ(m.size(), 12u);
            // After the header, only the first step of the body is reserved. For a total of 20 the
            // span is 8 bytes; for the smallest frame (total 12) it is empty.
            EXPECT_EQ(m.next_body_span().size(),
                      std::min<std::size_t>(m.total_length() - 12, Message::kFirstBodyStep));
            EXPECT_EQ(std::string(m.data(), 12), c.header);
            EXPECT_TRUE(log.records().empty());
        } else {
            EXPECT_EQ(log.texts(ERROR), std::vector<std::string>{c.log});
            EXPECT_EQ(log.records().size(), 1u);
        }
    }
}

// A 300000-byte body arrives as 65536, then 65536, then 131072, which equals everything read so
// far, then the 37856 bytes that remain. The sum is 300000. The loop ends when next_body_span
// returns an empty span. Flags are 0, so the compressible body is not inflated.
TEST(Frame, ABodyIsReadInGrowingSteps) {
    const std::string body = Compressible(300000);
    Message m;
    const std::string header = FrameHeader(1, 0, 0, 7, static_cast<std::uint32_t>(12 + body.size()));
    std::memcpy(m.data(), header.data(), 12);
    ASSERT_TRUE(m.decode_header());
    std::vector<std::size_t> steps;
    std::size_t offset = 0;
    for (auto span = m.next_body_span(); !span.empty(); span = m.next_body_span()) {
        steps.push_back(span.size());
        std::memcpy(span.data(), body.data() + offset, span.size());
        offset += span.size();
    }
    EXPECT_EQ(steps, (std::vector<std::size_t>{65536, 65536, 131072, 37856}));
    ASSERT_TRUE(m.decode_body());
    EXPECT_EQ(m.body(), body);
}

// Only bit 0 of flags decides inflation. With 0xfe the body is kept as received. With 0xff it is
// inflated, and bit 0 is cleared, leaving 0xfe; the id is unchanged. An empty body with bit 0 set
// is still accepted and stays empty.
TEST(Frame, OnlyFlagBitZeroDecidesDecompression) {
    const std::string body = Compressible(3000);
    const std::string packed = Compress(body);

    Received plain = Receive(FrameHeader(1, 0xfe, 0, 1, 12 + body.size()), body);
    ASSERT_TRUE(plain.bodyAccepted);
    EXPECT_EQ(plain.message.body(), body);
    EXPECT_EQ(plain.message.flags(), 0xfe);

    Received inflated = Receive(FrameHeader(1, 0xff, 0, 1, 12 + packed.size()), packed);
    ASSERT_TRUE(inflated.bodyAccepted);
    EXPECT_EQ(inflated.message.body(), body);
    EXPECT_EQ(inflated.message.flags(), 0xfe);
    EXPECT_EQ(inflated.message.id(), 1u);

    Received empty = Receive(FrameHeader(1, 1, 0, 1, 12), "");
    EXPECT_TRUE(empty.bodyAccepted);
    EXPECT_EQ(empty.message.body(), "");
}

// In each case the header is accepted but decode_body returns false. Exactly one CRITICAL record
// is written: a fixed prefix followed by the reason. The reason separates bad or truncated zlib
// data from output that would exceed 104857600 bytes.
TEST(Frame, UnusableCompressedBodiesAreRefused) {
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } cases[] = {
        {"not zlib", "definitely not zlib data", "Data error occurred during decompression."},
        {"truncated zlib", Compress(Compressible(20000)).substr(0, 40), "Data error occurred during decompression."},
        {"inflates past the limit", ZeroStream(101), "Decompressed message exceeds maximum allowed length 104857600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Received r = Receive(FrameHeader(1, 1, 0, 9, 12 + c.body.size()), c.body);
        ASSERT_TRUE(r.headerAccepted);
        EXPECT_FALSE(r.bodyAccepted);
        EXPECT_EQ(log.texts(CRITICAL),
                  std::vector<std::string>{std::string("RPC Error: Message decompression failed. Reason: ") + c.reason});
    }
}

// set_id overwrites header bytes 4 to 7 in big-endian order, so 0xdeadbeef appears as de ad be ef.
TEST(Frame, RepliesTakeTheIdOfTheirRequest) {
    Message reply("body");
    reply.set_id(0xdeadbeef);
    EXPECT_EQ(reply.id(), 0xdeadbeefu);
    EXPECT_EQ(ToHex(std::string(reply.data() + 4, 4)), "de ad be ef");
}
