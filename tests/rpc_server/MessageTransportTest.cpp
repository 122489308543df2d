// The transport under the RPC server: listening, framing of replies, and what
// it does with frames a peer should not have sent.
#include <cstring>
#include <thread>

#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include "flumen/rpc/Compression.h"
#include "FrameBytes.h"
#include "LogCapture.h"
#include "flumen/rpc/Message.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"
#include "ServerTestSupport.h"

namespace Corvane::Testing {
using Corvane::Testing::FrameHeader;

namespace {

using namespace std::chrono_literals;
using RPC::Pack;
using RPC::RecursiveAttribute;
using RPC::MessageProtocol::Message;


// The length field counts the 12-byte header as well as the body: a 30-byte body gives a total
// length of 42.
std::string Frame(std::uint8_t version, std::uint8_t flags, std::uint16_t options, std::uint32_t id,
                  const std::string& body) {
    return FrameHeader(version, flags, options, id, static_cast<std::uint32_t>(12 + body.size())) + body;
}

// Body of a command-list request: the command name and an empty argument list, serialized.
std::string GetCommandsBody() { return RPC::Serialize(RPC::Detail::PackStruct(std::string("RPC.Server.GetCommands"), Pack())); }

// Each faulty frame ends its own session without a reply; a session opened
// before it and one opened after it are served.
TEST_F(ServerTest, FaultyFramesEndOnlyTheirSession) {
    LogCapture log(Logging::ERROR);
    server.setExceptionMapper(&PassThroughMapper);
    start();
    // Each case pairs the faulty bytes with the level and the start of the log line expected for
    // them.
    struct Case {
        const char* what;
        std::string bytes;
        Logging::LogLevel level;
        const char* logged;
    };
    const std::string body = GetCommandsBody();
    const auto ERROR = Logging::ERROR;
    const std::vector<Case> cases = {
        {"version 2", Frame(2, 0, 0, 1, body), ERROR, "RPC Error: unsupported version: 2"},
        {"version 0", Frame(0, 0, 0, 1, body), ERROR, "RPC Error: unsupported version: 0"},
        {"options set", Frame(1, 0, 1, 1, body), ERROR, "RPC Error: Unsupported Message options detected."},
        {"length above the limit", FrameHeader(1, 0, 0, 1, Message::kMaxTotalLength + 1), ERROR,
         "RPC Error: Message exceeds maximum allowed length 104857601/104857588"},
        {"length of all ones", FrameHeader(1, 0, 0, 1, 0xFFFFFFFF), ERROR,
         "RPC Error: Message exceeds maximum allowed length 4294967295/"},
        {"length below the header", FrameHeader(1, 0, 0, 1, 11) + "x", ERROR, "RPC Error:"},
        {"length zero", FrameHeader(1, 0, 0, 1, 0), ERROR, "RPC Error:"},
        {"compressed flag on a body that is not zlib", Frame(1, 1, 0, 1, body), Logging::CRITICAL,
         "RPC Error: Message decompression failed. Reason: "},
    };
    // The bystander is opened before any faulty frame, and after each case it must still be
    // answered.
    RawConnection bystander(port());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log makes waitFor match only the line of the current case.
        log.clear();
        RawConnection peer(port());
        peer.sendBytes(c.bytes);
        EXPECT_TRUE(peer.waitForClose());
        EXPECT_TRUE(log.waitFor(c.level, c.logged)) << c.logged;
        EXPECT_EQ(bystander.call("RPC.Server.GetCommands", Pack()).code, 100);
    }
    RawConnection fresh(port());
    EXPECT_EQ(fresh.call("RPC.Server.GetCommands", Pack()).code, 100);
}

TEST_F(ServerTest, AcceptsFramesAtTheEdgesOfTheHeaderRules) {
    server.setExceptionMapper(&PassThroughMapper);
    start();
    RawConnection peer(port());
    // Flag bits other than bit 0 are ignored.
    peer.sendBytes(Frame(1, 0xFE, 0, 5, GetCommandsBody()));
    auto reply = peer.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->id, 5u);
    EXPECT_EQ(reply->code, 100);
    // A compressed request is inflated.
    peer.sendBytes(Frame(1, 1, 0, 6, RPC::Compress(GetCommandsBody())));
    reply = peer.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->id, 6u);
    // An empty body (total length 12) is a request that does not parse: error reply, connection stays.
    peer.sendBytes(FrameHeader(1, 0, 0, 7, 12));
    reply = peer.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 101);
    EXPECT_EQ(peer.call("RPC.Server.GetCommands", Pack()).code, 100);
}

// Reply bodies of 10000 bytes or more go out compressed when that pays.
TEST_F(ServerTest, LargeRepliesAreCompressed) {
    server.registerCommand("Text", [](std::int64_t size) { return std::string(static_cast<std::size_t>(size), 'a'); });
    start();
    // Computes the serialized size of a reply body made of code 100 and a text of the given size.
    // The loop grows the text from wanted - 20 until that size is exactly 9999 or 10000.
    auto bodySize = [](std::size_t textSize) {
        return RPC::Serialize(RPC::Detail::PackStruct(100, std::string(textSize, 'a'))).size();
    };
    RawConnection peer(port());
    for (std::size_t wanted : {std::size_t{9999}, std::size_t{10000}}) {
        std::size_t text = wanted - 20;
        while (bodySize(text) < wanted) ++text;
        ASSERT_EQ(bodySize(text), wanted);
        peer.sendRequest("Text", Pack(std::make_tuple(static_cast<std::int64_t>(text))), 1);
        auto frame = peer.readFrame();
        ASSERT_TRUE(frame);
        // readFrame yields the inflated body, so its size equals wanted either way. Only at 10000
        // are the flag set and the total length smaller than the body.
        EXPECT_EQ(frame->body.size(), wanted);
        EXPECT_EQ(frame->flags, wanted >= 10000 ? 1 : 0) << wanted;
        EXPECT_EQ(frame->totalLength < wanted, wanted >= 10000);
    }
}

TEST_F(ServerTest, BackToBackRequestsAreAnsweredInOrder) {
    server.registerCommand("Echo", [](RecursiveAttribute value) { return value; });
    start();
    RawConnection peer(port());
    std::string both;
    // All three frames are sent in a single write, so the server must split them from one buffer.
    for (std::uint32_t id : {40u, 41u, 42u}) {
        Message frame(RPC::Serialize(RPC::Detail::PackStruct(std::string("Echo"), Pack(std::make_tuple(int(id))))));
        frame.set_id(id);
        both.append(frame.data(), frame.size());
    }
    peer.sendBytes(both);
    for (std::uint32_t id : {40u, 41u, 42u}) {
        auto reply = peer.readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->id, id);
        EXPECT_EQ(reply->value, Pack(int(id)));
    }
}

// A peer that stops sending right after its request still gets the reply.
TEST_F(ServerTest, HalfClosedPeerStillGetsItsReplies) {
    start();
    RawConnection peer(port());
    peer.sendRequest("RPC.Server.GetCommands", Pack(), 9);
    peer.sendRequest("RPC.Server.GetCommands", Pack(), 10);
    // shutdownWrite half-closes the socket. The server still answers both requests, in order, and
    // only then closes.
    peer.shutdownWrite();
    for (std::uint32_t id : {9u, 10u}) {
        auto reply = peer.readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->id, id);
    }
    EXPECT_TRUE(peer.waitForClose());
}

TEST(ServerListening, PicksAFreePortOnTheGivenAddressAndReportsBusyOnes) {
    RPC::Server first;
    // Given only an address, the server picks a free port, so the reported port is not 0.
    ServerThread running(first, "127.0.0.1");
    EXPECT_NE(running.port(), 0);
    RawConnection peer(running.port());
    EXPECT_EQ(peer.call("RPC.Server.GetCommands", Pack()).code, 100);

    RPC::Server second;
    // A second listen on the same port and a listen on an address that does not parse both throw
    // boost::system::system_error.
    EXPECT_THROW(second.listen("127.0.0.1", running.port()), boost::system::system_error);
    EXPECT_THROW(second.listen("not an address", 0), boost::system::system_error);
}

}  // namespace
}  // namespace Corvane::Testing
