// The stand-in's tunnel sockets, driven through their commands over the real
// wire, against a loopback peer of the test: how the peer's end, or its
// reset, reaches a Receive.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "flumen/rpc/Client.h"
#include "flumen/communication/PortCommands.h"
#include "flumen/communication/TCPCommands.h"
#include "flumen/rpc/Exception.h"
#include "LoopbackEnds.h"
#include "StandIn.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Corvane::RPC::RemoteId;
namespace TS = Corvane::Communication::TCP::Socket;

// How long a wait may last before the test fails: only a failing test (or one
// on a machine that has stalled) waits that long.
constexpr std::chrono::minutes kGuard{2};

class StandInSockets : public ::testing::Test {
protected:
    StandInSockets() : client("127.0.0.1", standIn.port(), 5) {
        port = client.send<Corvane::Communication::Port::Create>(RemoteId("trunk-1-1"), "test");
    }

    // Opens a socket of the stand-in to the test's peer: its id; `peerEnd`
    // takes the peer's end of the connection.
    RemoteId OpenSocket(tcp::socket& peerEnd) {
        const RemoteId id = client.send<TS::Create>(port);
        client.send<TS::SetRemotePort>(id, static_cast<std::int32_t>(peers.local_endpoint().port()));
        client.send<TS::SetRemoteAddress>(id, "127.0.0.1");
        client.send<TS::Open>(id);
        peers.accept(peerEnd);
        return id;
    }

    FlumenTest::StandIn standIn;
    Corvane::RPC::Client client;
    RemoteId port;
    asio::io_context io;
    tcp::acceptor peers{io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
};

// The type name that ends the remote error of a call; empty when it answered.
template <class F>
std::string RemoteError(F& future) {
    try {
        future.get();
    } catch (const Corvane::RPC::Exception& error) {
        return error.typeNames().empty() ? "?" : error.typeNames().back();
    }
    return "";
}

// The peer resets while sends are written to it. A write that meets the reset
// may take its error first, and the read that follows then returns 0 as for
// the end of the stream: however the two meet, the waiting Receive fails as
// on a reset, never answers the end of the stream. A race, so many sockets.
TEST_F(StandInSockets, APeerResetWhileSendsAreWrittenFailsTheReceiveInsteadOfEndingTheStream) {
    const std::string piece(65536, 'x');
    constexpr std::size_t kRuns = 20;
    std::size_t endedCleanly = 0;
    for (std::size_t run = 0; run < kRuns; ++run) {
        tcp::socket peer(io);
        const RemoteId id = OpenSocket(peer);
        auto receive = client.do_send_async<TS::Receive>(std::make_tuple(id));
        std::vector<Corvane::RPC::Future<void>> sends;
        for (int i = 0; i < 16; ++i) sends.push_back(client.do_send_async<TS::Send>(std::make_tuple(id, piece)));
        std::string some(piece.size() * (1 + run % 4), '\0');
        asio::read(peer, asio::buffer(some));
        peer.set_option(tcp::socket::linger(true, 0));
        peer.close();
        const std::string ending = RemoteError(receive);
        if (ending.empty()) ++endedCleanly;
        else EXPECT_EQ(ending, "TCPConnectionResetByPeer");
        for (auto& send : sends) RemoteError(send);
        client.send<TS::Destroy>(id);
    }
    EXPECT_EQ(endedCleanly, 0u);
}

// The peer ends its stream while sends are written to it, more than the
// socket buffers hold, so that its end is read while a write is on its way:
// every send goes through, and the Receive answers the end of the stream.
TEST_F(StandInSockets, APeerEndReadWhileAWriteIsOnItsWayEndsTheReceiveCleanly) {
    tcp::socket peer(io);
    const RemoteId id = OpenSocket(peer);
    auto receive = client.do_send_async<TS::Receive>(std::make_tuple(id));
    const std::string piece(1 << 20, 'y');
    std::vector<Corvane::RPC::Future<void>> sends;
    for (int i = 0; i < 16; ++i) sends.push_back(client.do_send_async<TS::Send>(std::make_tuple(id, piece)));
    std::string received(16 * piece.size(), '\0');
    asio::read(peer, asio::buffer(received, 1));
    peer.shutdown(tcp::socket::shutdown_send);
    asio::read(peer, asio::buffer(received.data() + 1, received.size() - 1));
    EXPECT_EQ(received.find_first_not_of('y'), std::string::npos);
    for (auto& send : sends) EXPECT_EQ(RemoteError(send), "");
    EXPECT_EQ(RemoteError(receive), "");
}

// The peer sends, ends its stream and resets the connection right after; the
// stand-in, holding as much as it takes unasked, reads the end only after the
// reset: the end still reaches the Receive, after every byte.
TEST_F(StandInSockets, APeerEndFollowedAtOnceByAResetReachesTheReceiveAsTheEndAfterEveryByte) {
    tcp::socket peer(io);
    const RemoteId id = OpenSocket(peer);
    const std::string up((4 << 20) + (16 << 10), 'u');
    asio::write(peer, asio::buffer(up));
    ASSERT_TRUE(Corvane::Testing::EndThenResetAtOnce(peer.release(), kGuard));
    std::string received;
    for (;;) {
        auto receive = client.do_send_async<TS::Receive>(std::make_tuple(id));
        ASSERT_EQ(receive.future.wait_for(kGuard), std::future_status::ready) << received.size() << " bytes received";
        std::string bytes;
        ASSERT_NO_THROW(bytes = receive.get()) << received.size() << " bytes received";
        if (bytes.empty()) break;
        received += bytes;
    }
    EXPECT_TRUE(received == up) << received.size() << " bytes received";
    client.send<TS::Destroy>(id);
}

// The peer sends and ends its stream while a write to it waits for it to
// read, and reads nothing: its end reaches the Receive at once, after every
// byte it sent, not once it reads again. When it then closes without reading
// (a reset, bytes being unread), the send still on its way fails as on a reset.
TEST_F(StandInSockets, APeerEndReachesTheReceiveWhileThatPeerDoesNotReadAndAResetAfterItFailsTheSend) {
    // A small receive buffer: what the peer leaves unread soon holds the writes up.
    peers.set_option(tcp::socket::receive_buffer_size(65536));
    tcp::socket peer(io);
    const RemoteId id = OpenSocket(peer);
    // One send, more than the socket buffers hold: its write waits until the peer reads.
    auto send = client.do_send_async<TS::Send>(std::make_tuple(id, std::string(16 << 20, 'y')));
    ASSERT_TRUE(Corvane::Testing::WaitForWritesHeldUpTowards(peer.native_handle(), kGuard));
    const std::string up(1 << 20, 'u');
    asio::write(peer, asio::buffer(up));
    peer.shutdown(tcp::socket::shutdown_send);

    std::string received;
    for (;;) {
        auto receive = client.do_send_async<TS::Receive>(std::make_tuple(id));
        ASSERT_EQ(receive.future.wait_for(kGuard), std::future_status::ready) << received.size() << " bytes received";
        const std::string bytes = receive.get();
        if (bytes.empty()) break;
        received += bytes;
    }
    EXPECT_TRUE(received == up);

    peer.close();
    EXPECT_EQ(RemoteError(send), "TCPConnectionResetByPeer");
    client.send<TS::Destroy>(id);
}

}  // namespace
