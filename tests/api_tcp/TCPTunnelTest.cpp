// TCP tunnels against a scripted server whose sockets the test plays: the
// settings and their refusals, relaying both ways with a loopback peer, how
// a connection ends (the end of a stream is passed on at once, whether or
// not its peer reads, and also when a reset follows it at once; a reset
// never as an end, however it meets a write; a failure on either side or on
// the server resets the local connection and destroys the remote socket
// without a shutdown), unanswered sends that pause reading for as long as
// they wait, what a busy tunnel keeps on its way to the server, a failed
// set-up, a Stop that never waits on a peer or the server and leaves no
// socket there, and the interpreter thread's error translation while a
// tunnel relays. Waits are for conditions; their guard only ends a failing
// test.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/TCPTunnel.h"
#include "flumen/rpc/CommandCompletion.h"
#include "flumen/rpc/Exception.h"
#include "LoopbackEnds.h"
#include "HttpFixture.h"
#include "flumen/rpc/Server.h"

using namespace HttpTest;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Corvane::RPC::CommandCompletion;

constexpr std::size_t kMiB = 1048576;
// How long a wait may last before the test fails: only a failing test (or one
// on a machine that has stalled) waits that long.
constexpr std::chrono::milliseconds kGuard = std::chrono::minutes(2);

// A port of the loopback address that stays the test's while it lives: a
// socket bound to it with address reuse, never listening, keeps every other
// program off it, from its choice to a tunnel's start and between a stop and
// the next start. Linux lets a listener with address reuse, as the tunnel's
// is, bind beside such a socket.
class ReservedLocalPort {
public:
    explicit ReservedLocalPort(asio::io_context& io) : holder_(io) {
        holder_.open(tcp::v4());
        holder_.set_option(tcp::socket::reuse_address(true));
        holder_.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    }
    std::uint16_t port() const { return holder_.local_endpoint().port(); }

private:
    tcp::socket holder_;
};

std::string Pattern(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// A reset as the local peer meets it: once the end of the stream was read,
// or another call met the reset first, it shows as a broken pipe.
bool IsReset(const boost::system::error_code& error) {
    return error == asio::error::connection_reset || error == asio::error::broken_pipe;
}

// A local peer on a thread of its own, which alone drives the connection
// until it is joined: it writes the bytes until all are taken or the
// connection fails, then, if asked, reads the connection to its end. Going
// out of scope first shuts the connection down, so that a write or read that
// nothing ends ends, then joins: a test that stops early leaves no thread
// behind.
class BackgroundWriter {
public:
    enum Then { Return, ReadToEnd };
    struct Endings {
        boost::system::error_code write;
        boost::system::error_code read;
    };

    BackgroundWriter(tcp::socket& connection, const std::string& bytes, Then then = Return)
        : connection_(connection), thread_([this, &connection, &bytes, then] {
              asio::write(connection, asio::buffer(bytes), endings_.write);
              if (then == ReadToEnd) {
                  std::string ignored;
                  asio::read(connection, asio::dynamic_buffer(ignored), endings_.read);
              }
              ended_ = true;
          }) {}
    ~BackgroundWriter() {
        if (!thread_.joinable()) return;
        boost::system::error_code ignored;
        connection_.shutdown(tcp::socket::shutdown_both, ignored);
        thread_.join();
    }
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    bool ended() const { return ended_; }
    // Waits until the thread has ended: how its write and its read ended. The
    // connection is the caller's again.
    Endings join() {
        thread_.join();
        return endings_;
    }

private:
    tcp::socket& connection_;
    Endings endings_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

// The remote sockets on the scripted server: what arrived through Send, and
// the answers to Receive, held until the test gives one.
class RemoteSockets {
public:
    explicit RemoteSockets(ScriptedServer& server) : server_(server) {
        auto next = std::make_shared<std::int64_t>(9000);
        server.on("TCP.Socket.Create", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        for (const char* command : {"TCP.Socket.SetRemotePort", "TCP.Socket.SetRemoteAddress", "TCP.Socket.Open",
                                    "TCP.Socket.Shutdown", "TCP.Socket.Destroy"})
            server.reply(command, Pack());
        server.on("TCP.Socket.Send", [this](const RecursiveAttribute& arguments) {
            const std::string bytes = HttpSecondArgument<std::string>(arguments);
            std::lock_guard lock(mutex_);
            if (failSends_) throw Corvane::RPC::Exception({"DomainError", "TCPConnectionResetByPeer"}, "reset");
            sent_ += bytes;
            sendSizes_.push_back(bytes.size());
            return Pack();
        });
        server.runOnServer([this](Corvane::RPC::Server& rpc) {
            rpc.registerCommandImpl("TCP.Socket.Receive",
                                    [this](Corvane::RPC::ClientSession&, RecursiveAttribute, CommandCompletion done) {
                                        std::lock_guard lock(mutex_);
                                        if (!stream_.empty()) return done.reply(Pack(stream_));
                                        if (answers_.empty()) return waiting_.push_back(std::move(done));
                                        done.reply(Pack(answers_.front()));
                                        answers_.pop_front();
                                    });
        });
    }

    // Every later Send fails, as on a socket whose peer reset it.
    void failSends() {
        std::lock_guard lock(mutex_);
        failSends_ = true;
    }
    // Every later Receive answers `bytes` at once: the remote peer streams.
    void stream(const std::string& bytes) {
        std::lock_guard lock(mutex_);
        stream_ = bytes;
    }
    // The next Receive answers `bytes`.
    void deliver(const std::string& bytes) {
        server_.runOnServer([this, bytes](Corvane::RPC::Server&) {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) return answers_.push_back(bytes);
            waiting_.front().reply(Pack(bytes));
            waiting_.pop_front();
        });
    }
    // The waiting Receive fails, as on a socket whose peer reset it.
    void failReceive() {
        server_.runOnServer([this](Corvane::RPC::Server&) {
            std::lock_guard lock(mutex_);
            waiting_.front().fail(std::make_exception_ptr(
                Corvane::RPC::Exception({"DomainError", "TCPConnectionResetByPeer"}, "reset")));
            waiting_.pop_front();
        });
    }
    bool waitForReceive() {
        return WaitUntil(
            [this] {
                std::lock_guard lock(mutex_);
                return !waiting_.empty();
            },
            kGuard);
    }
    std::size_t sentSize() const {
        std::lock_guard lock(mutex_);
        return sent_.size();
    }
    std::string sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    std::vector<std::size_t> sendSizes() const {
        std::lock_guard lock(mutex_);
        return sendSizes_;
    }

private:
    ScriptedServer& server_;
    mutable std::mutex mutex_;
    std::string sent_;
    std::vector<std::size_t> sendSizes_;
    std::deque<std::string> answers_;
    std::string stream_;
    std::deque<CommandCompletion> waiting_;
    bool failSends_ = false;
};

class Tunnels : public HttpServerTest {
protected:
    Tunnels() {
        server.reply("Port.SetMDL", Pack());
        server.reply("Port.GetMDL", Pack(std::int32_t{1500}));
    }
    // The tunnels and their client go, then the server stops, before the
    // members that its handlers touch are freed.
    ~Tunnels() override {
        root->ServerRemoveAll();
        server.stop();
    }

    API::TCPTunnel& NewTunnel(std::uint16_t local) {
        API::TCPTunnel& tunnel = *Port().TunnelTcpAdd();
        tunnel.LocalPortSet(local);
        tunnel.RemotePortSet(80);
        tunnel.RemoteAddressSet("10.0.0.9");
        return tunnel;
    }
    // With `smallReceiveBuffer`, what the peer leaves unread soon holds the tunnel's writes up.
    tcp::socket ConnectLocal(std::uint16_t local, bool smallReceiveBuffer = false) {
        tcp::socket socket(io, tcp::v4());
        if (smallReceiveBuffer) socket.set_option(tcp::socket::receive_buffer_size(65536));
        socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), local));
        return socket;
    }
    // What the local peer reads until its connection ends, and how it ended:
    // eof, or a reset; timed_out when the tunnel did not end it within the guard.
    struct Ending {
        std::string bytes;
        boost::system::error_code error;
    };
    Ending ReadToEnd(tcp::socket& connection) {
        Ending ending;
        std::optional<boost::system::error_code> ended;
        asio::async_read(connection, asio::dynamic_buffer(ending.bytes),
                         [&](const boost::system::error_code& error, std::size_t) { ended = error; });
        io.restart();
        io.run_for(kGuard);
        if (!ended) {
            connection.cancel();
            io.restart();
            io.run();
            ended = asio::error::timed_out;
        }
        ending.error = *ended;
        return ending;
    }
    // Waits until reading pauses at the bound of unanswered sends (more than
    // 4 MiB, or 256 sends) while the server holds their answers.
    bool WaitForTheBound() {
        return WaitUntil(
            [&] { return sockets.sentSize() > 4 * kMiB || server.heldCount("TCP.Socket.Send") >= 256; }, kGuard);
    }
    // The WARNING that closed a connection of this test's tunnel, naming the
    // connection and the reason; empty when none came.
    std::string ClosingWarning() const {
        const std::string prefix = "TCP Tunnel: closing the connection from 127.0.0.1:";
        if (!log.waitFor(Corvane::Logging::WARNING, prefix)) return "";
        for (const std::string& text : log.texts(Corvane::Logging::WARNING))
            if (text.rfind(prefix, 0) == 0) return text;
        return "";
    }
    bool Warned() const { return log.contains(Corvane::Logging::WARNING, "TCP Tunnel: closing"); }
    bool WaitForSent(const std::string& name) {
        return WaitUntil(
            [&] {
                const auto names = Sent();
                return std::find(names.begin(), names.end(), name) != names.end();
            },
            kGuard);
    }
    std::size_t Count(const std::string& name) const {
        const auto names = Sent();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    // Where the `occurrence`-th request named `name` arrived among those
    // since the calls were last cleared; their number when it has not.
    std::size_t Arrival(const std::string& name, std::size_t occurrence = 1) const {
        const auto names = Sent();
        std::size_t index = 0;
        for (std::size_t seen = 0; index < names.size(); ++index)
            if (names[index] == name && ++seen == occurrence) break;
        return index;
    }
    // The bytes of the sends that arrived before the `occurrence`-th request
    // named `name`, since the calls were last cleared.
    std::size_t SendBytesBefore(const std::string& name, std::size_t occurrence = 1) const {
        const auto calls = server.calls();
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < std::min(Arrival(name, occurrence), calls.size()); ++i)
            if (calls[i].name == "TCP.Socket.Send") bytes += HttpSecondArgument<std::string>(calls[i].arguments).size();
        return bytes;
    }

    RemoteSockets sockets{server};
    asio::io_context io;
    ReservedLocalPort reserved{io};
    const std::uint16_t local = reserved.port();
};

std::string Info(const std::function<void()>& call) {
    try {
        call();
    } catch (const API::Exception& error) {
        return error.GetAdditionalInfo();
    }
    return "no error";
}

TEST_F(Tunnels, SettingsAreCheckedInOrderAndRefusedWhileRunning) {
    API::TCPTunnel& tunnel = *Port().TunnelTcpAdd();
    EXPECT_EQ(Info([&] { tunnel.Start(); }), "LocalPort");
    EXPECT_THROW(tunnel.LocalPortSet(65536), API::PrivateExceptions::InvalidPortNumber);
    EXPECT_THROW(tunnel.LocalPortSet(-1), API::PrivateExceptions::InvalidPortNumber);
    tunnel.LocalPortSet(local);
    EXPECT_EQ(Info([&] { tunnel.Start(); }), "RemotePort");
    tunnel.RemotePortSet(80);
    EXPECT_EQ(Info([&] { tunnel.Start(); }), "RemoteAddress");
    tunnel.RemoteAddressSet("10.0.0.9");
    std::string description = tunnel.DescriptionGet();
    EXPECT_NE(description.find("Status: Stopped\n"), std::string::npos);
    EXPECT_NE(description.find("LocalPort: " + std::to_string(local) + "\n"), std::string::npos);

    tunnel.Start();
    EXPECT_NE(tunnel.DescriptionGet().find("Status: Started\n"), std::string::npos);
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { tunnel.Start(); }, [&] { tunnel.LocalPortSet(1); }, [&] { tunnel.RemotePortSet(1); },
             [&] { tunnel.RemoteAddressSet("x"); }}) {
        EXPECT_THROW(call(), API::PrivateExceptions::ConfigAttemptedDuringRun);
        EXPECT_EQ(Info(call), "AlreadyStarted");
    }
    // A second tunnel on the same local port cannot bind; the first goes on.
    API::TCPTunnel& second = NewTunnel(local);
    const std::string failure = Info([&] { second.Start(); });
    EXPECT_EQ(failure.rfind("bind: ", 0), 0u) << failure;
    EXPECT_NE(second.DescriptionGet().find("Status: Stopped\n"), std::string::npos);
    tcp::socket connection = ConnectLocal(local);
    EXPECT_TRUE(WaitForSent("TCP.Socket.Create"));

    tunnel.Stop();
    tunnel.Stop();
    EXPECT_NE(tunnel.DescriptionGet().find("Status: Stopped\n"), std::string::npos);
    tunnel.Start();  // the same port again
    tunnel.Stop();
    // Nothing listens once stopped, and not on any address but loopback.
    tcp::socket refused(io);
    boost::system::error_code error;
    refused.connect(tcp::endpoint(asio::ip::address_v4::loopback(), local), error);
    EXPECT_TRUE(error);
    // Nor can another program take the port meanwhile.
    tcp::acceptor other(io, tcp::v4());
    other.bind(tcp::endpoint(asio::ip::address_v4::loopback(), local), error);
    EXPECT_EQ(error, asio::error::address_in_use);
    EXPECT_TRUE(Sent().size() > 0);
}

// Both peers end their streams in turn: each end reaches the other as the
// end of the stream, and the remote socket is shut down before it is destroyed.
TEST_F(Tunnels, ThreeMiBGoUpAHundredThousandBytesComeDownAndBothEndsPassOn) {
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    server.clearCalls();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TCP.Socket.Create", "TCP.Socket.SetRemotePort",
                                                "TCP.Socket.SetRemoteAddress", "TCP.Socket.Open",
                                                "TCP.Socket.Receive"}));
    EXPECT_EQ(FirstId(server.argumentsOf("TCP.Socket.Create").at(0)), 1000);
    EXPECT_EQ(HttpSecondArgument<std::int32_t>(server.argumentsOf("TCP.Socket.SetRemotePort").at(0)), 80);
    EXPECT_EQ(HttpSecondArgument<std::string>(server.argumentsOf("TCP.Socket.SetRemoteAddress").at(0)), "10.0.0.9");

    const std::string up = Pattern(3 * kMiB, 1);
    asio::write(connection, asio::buffer(up));
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == up.size(); }, kGuard));
    EXPECT_TRUE(sockets.sent() == up);
    EXPECT_GE(sockets.sendSizes().size(), 3u);
    for (std::size_t size : sockets.sendSizes()) EXPECT_LE(size, kMiB);

    const std::string down = Pattern(100000, 2);
    sockets.deliver(down);
    std::string received(down.size(), '\0');
    asio::read(connection, asio::buffer(received));
    EXPECT_TRUE(received == down);
    ASSERT_TRUE(sockets.waitForReceive());

    // The remote peer closes: the local peer reads the end; then it closes too.
    sockets.deliver("");
    const Ending ending = ReadToEnd(connection);
    EXPECT_EQ(ending.error, asio::error::eof) << ending.error.message();
    EXPECT_EQ(ending.bytes, "");
    connection.close();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 1u);
    // None after the empty answer.
    EXPECT_EQ(Count("TCP.Socket.Receive"), 2u);
    EXPECT_FALSE(Warned());
    tunnel.Stop();
}

// A receive that fails is what a reset of the remote peer comes to: the local
// peer reads a reset after what came before it, not the end of the stream.
TEST_F(Tunnels, AFailedReceiveResetsTheLocalConnectionAndDestroysTheRemoteSocketWithoutAShutdown) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    sockets.deliver("before");
    std::string received(6, '\0');
    asio::read(connection, asio::buffer(received));
    EXPECT_EQ(received, "before");
    ASSERT_TRUE(sockets.waitForReceive());
    sockets.failReceive();
    const Ending ending = ReadToEnd(connection);
    EXPECT_EQ(ending.error, asio::error::connection_reset) << ending.error.message();
    EXPECT_EQ(ending.bytes, "");
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 0u);
    const std::string warning = ClosingWarning();
    EXPECT_NE(warning.find(" to 10.0.0.9:80: the remote socket failed. Reason: "), std::string::npos) << warning;
}

// A local peer that resets its connection: the remote socket is destroyed
// without a shutdown, so the server resets its peer too; nothing is logged,
// the failure being the local peer's own.
TEST_F(Tunnels, ALocalResetDestroysTheRemoteSocketWithoutAShutdown) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    asio::write(connection, asio::buffer(std::string("AAAA")));
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == 4; }, kGuard));
    connection.set_option(tcp::socket::linger(true, 0));
    connection.close();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 0u);
    EXPECT_FALSE(Warned());
}

// The local peer resets while bytes stream down to it. The write that meets
// the reset may take its error first, and the read that follows then returns 0
// as for the end of the stream: however the two meet, the remote socket is
// destroyed without a shutdown. A race, so many connections.
TEST_F(Tunnels, ALocalResetWhileBytesStreamDownIsNeverPassedOnAsTheEndOfTheStream) {
    NewTunnel(local).Start();
    sockets.stream(Pattern(256 * 1024, 6));
    constexpr std::size_t kRuns = 30;
    for (std::size_t run = 1; run <= kRuns; ++run) {
        tcp::socket connection = ConnectLocal(local);
        std::string some(32768 * (1 + run % 8), '\0');
        asio::read(connection, asio::buffer(some));
        connection.set_option(tcp::socket::linger(true, 0));
        connection.close();
        ASSERT_TRUE(WaitUntil([&] { return Count("TCP.Socket.Destroy") == run; }, kGuard));
    }
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 0u);
}

// The local peer ends its stream while a long answer is written to it, so
// that its end is read while that write is on its way: the end still passes
// on as the end of the stream, and every byte of the answer arrives.
TEST_F(Tunnels, ALocalEndReadWhileAWriteIsOnItsWayPassesOnAsTheEndOfTheStream) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    // More than the socket buffers of both sides hold.
    const std::string down = Pattern(16 * kMiB, 7);
    sockets.deliver(down);
    std::string received(down.size(), '\0');
    asio::read(connection, asio::buffer(received, 1));
    connection.shutdown(tcp::socket::shutdown_send);
    asio::read(connection, asio::buffer(received.data() + 1, down.size() - 1));
    EXPECT_TRUE(received == down);
    ASSERT_TRUE(WaitForSent("TCP.Socket.Shutdown"));
    ASSERT_TRUE(sockets.waitForReceive());
    sockets.deliver("");
    EXPECT_EQ(ReadToEnd(connection).error, asio::error::eof);
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_FALSE(Warned());
}

// The local peer sends and ends its stream while a write to it waits for it
// to read, and reads nothing: its end passes on at once, not once it reads
// again. When it then closes without reading (a reset, bytes being unread),
// the remote socket, which has every byte and the end already, is destroyed
// as after a failure, as a plain connection's peer meets a reset after the end.
TEST_F(Tunnels, ALocalEndPassesOnWhileThatPeerDoesNotReadAndAResetAfterItFailsTheRelay) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local, true);
    ASSERT_TRUE(sockets.waitForReceive());
    sockets.deliver(Pattern(16 * kMiB, 8));
    ASSERT_TRUE(Corvane::Testing::WaitForWritesHeldUpTowards(connection.native_handle(), kGuard));
    const std::string up = Pattern(kMiB, 9);
    asio::write(connection, asio::buffer(up));
    connection.shutdown(tcp::socket::shutdown_send);
    ASSERT_TRUE(WaitForSent("TCP.Socket.Shutdown"));
    EXPECT_TRUE(sockets.sent() == up);
    connection.close();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 1u);
    EXPECT_FALSE(Warned());
}

// The local peer sends, ends its stream and resets the connection right after,
// as a program does that sends a file, shuts its sending down and closes while
// the other side still had something for it. Reading it is paused meanwhile
// (its sends unanswered), so that the tunnel reads the end only after the
// reset; and with a write to that peer held up, that write takes the reset's
// error first. Either way the end passes on as the end, after every byte, and
// the remote socket is destroyed after it.
class EndThenReset : public Tunnels, public ::testing::WithParamInterface<bool> {};

TEST_P(EndThenReset, PassesOnAsTheEndAfterEveryByte) {
    const bool writeHeldUp = GetParam();
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local, writeHeldUp);
    ASSERT_TRUE(sockets.waitForReceive());
    server.hold("TCP.Socket.Send");
    // One send for each byte, up to the bound of unanswered sends: reading pauses.
    constexpr std::size_t kLimit = 256;
    const std::string up = Pattern(kLimit + 32768, 10);
    for (std::size_t i = 0; i < kLimit; ++i) {
        asio::write(connection, asio::buffer(up.data() + i, 1));
        ASSERT_TRUE(server.waitForHeld("TCP.Socket.Send", i + 1, kGuard));
    }
    if (writeHeldUp) {
        sockets.deliver(Pattern(16 * kMiB, 11));
        ASSERT_TRUE(Corvane::Testing::WaitForWritesHeldUpTowards(connection.native_handle(), kGuard));
    }
    asio::write(connection, asio::buffer(up.data() + kLimit, up.size() - kLimit));
    ASSERT_TRUE(Corvane::Testing::EndThenResetAtOnce(connection.release(), kGuard));
    server.release("TCP.Socket.Send");
    ASSERT_TRUE(
        WaitUntil([&] { return Count("TCP.Socket.Shutdown") + Count("TCP.Socket.Destroy") > 0; }, kGuard));
    // The remote peer ends its stream too, should the tunnel wait for it.
    sockets.deliver("");
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 1u);
    EXPECT_LT(Arrival("TCP.Socket.Shutdown"), Arrival("TCP.Socket.Destroy"));
    EXPECT_TRUE(sockets.sent() == up) << sockets.sentSize() << " of " << up.size() << " bytes";
    EXPECT_FALSE(Warned());
}

INSTANTIATE_TEST_SUITE_P(Tunnels, EndThenReset, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WhileAWriteToThatPeerIsHeldUp" : "WhileNothingIsWrittenToIt");
});

// A send the server fails lost its bytes: the relay must not go on past the
// gap, whether the remote side still relays or its peer has closed it.
class FailedSends : public Tunnels, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedSends, ResetTheConnectionInsteadOfRelayingPastTheGap) {
    const bool remoteClosed = GetParam();
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    asio::write(connection, asio::buffer(std::string("AAAA")));
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == 4; }, kGuard));
    if (remoteClosed) {
        sockets.deliver("");
        EXPECT_EQ(ReadToEnd(connection).error, asio::error::eof);
    }
    sockets.failSends();
    asio::write(connection, asio::buffer(std::string("BBBB")));
    boost::system::error_code ending;
    if (remoteClosed) {
        // Its stream has ended already: the local peer meets the reset when it writes.
        WaitUntil(
            [&] {
                asio::write(connection, asio::buffer(std::string("C")), ending);
                return ending.failed();
            },
            kGuard);
        EXPECT_TRUE(IsReset(ending)) << ending.message();
    } else {
        ending = ReadToEnd(connection).error;
        EXPECT_EQ(ending, asio::error::connection_reset) << ending.message();
    }
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 0u);
    EXPECT_EQ(sockets.sent(), "AAAA");
    const std::string warning = ClosingWarning();
    EXPECT_NE(warning.find(" to 10.0.0.9:80: a send failed. Reason: "), std::string::npos) << warning;
    EXPECT_EQ(warning.find("BBBB"), std::string::npos) << warning;
}

INSTANTIATE_TEST_SUITE_P(Tunnels, FailedSends, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AfterTheRemotePeerClosed" : "WhileBothSidesRelay");
});

TEST_F(Tunnels, SendsThatFailWhileReadingIsPausedResetTheConnection) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    server.hold("TCP.Socket.Send");
    const std::string up = Pattern(16 * kMiB, 4);
    BackgroundWriter writer(connection, up, BackgroundWriter::ReadToEnd);
    ASSERT_TRUE(WaitForTheBound());
    sockets.failSends();
    server.release("TCP.Socket.Send");
    ASSERT_TRUE(WaitUntil([&] { return writer.ended(); }, kGuard));
    // The reset reaches the write if it waits still, else the read; whichever
    // meets it first, the other then finds the connection ended.
    const BackgroundWriter::Endings endings = writer.join();
    EXPECT_TRUE(endings.write == asio::error::connection_reset || IsReset(endings.read))
        << endings.write.message() << ", " << endings.read.message();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_TRUE(sockets.sent() == up.substr(0, sockets.sentSize()));
    EXPECT_NE(ClosingWarning().find("a send failed"), std::string::npos);
}

// A remote peer that does not read leaves the sends unanswered: reading the
// local peer pauses at the bound for as long as the answers wait, nothing
// ends the connection meanwhile, and every byte arrives once they come.
TEST_F(Tunnels, UnansweredSendsPauseReadingUntilAnsweredAndEveryByteArrives) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    server.hold("TCP.Socket.Send");
    const std::string up = Pattern(32 * kMiB, 3);
    BackgroundWriter writer(connection, up);
    ASSERT_TRUE(WaitForTheBound());
    // The remote peer stays paused a while: however long, a tunnel that reads
    // on meanwhile would show here, a correct one never does.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // At most the bound and one more read are on their way.
    EXPECT_LE(sockets.sentSize(), 5 * kMiB);
    server.release("TCP.Socket.Send");
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == up.size(); }, kGuard));
    EXPECT_FALSE(writer.join().write);
    EXPECT_TRUE(sockets.sent() == up);
    // Still open both ways: each peer's end passes on.
    connection.shutdown(tcp::socket::shutdown_send);
    ASSERT_TRUE(WaitForSent("TCP.Socket.Shutdown"));
    sockets.deliver("");
    EXPECT_EQ(ReadToEnd(connection).error, asio::error::eof);
    EXPECT_FALSE(Warned());
}

// Each small read is one pending call: their number is bounded as their
// bytes are.
TEST_F(Tunnels, ManySmallUnansweredSendsPauseReadingUntilAnswered) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    server.hold("TCP.Socket.Send");
    const std::string up = Pattern(300, 5);
    constexpr std::size_t kLimit = 256;
    for (std::size_t i = 0; i < kLimit; ++i) {
        asio::write(connection, asio::buffer(up.data() + i, 1));
        ASSERT_TRUE(server.waitForHeld("TCP.Socket.Send", i + 1, kGuard));
    }
    asio::write(connection, asio::buffer(up.data() + kLimit, up.size() - kLimit));
    // However long the answers wait, a tunnel that reads on would show here.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server.heldCount("TCP.Socket.Send"), kLimit);
    server.release("TCP.Socket.Send");
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == up.size(); }, kGuard));
    EXPECT_EQ(sockets.sent(), up);
}

// Connections whose local peers write as fast as they can keep no more than a
// few MiB on their way to the server for the whole tunnel: a call to the same
// server, and the destroys of a stop, wait behind no more than that. (A send
// that arrived before the call, since the calls were cleared, was on its way
// then, or made meanwhile.)
TEST_F(Tunnels, ConnectionsThatStreamKeepAFewMiBOnTheirWayToTheServerForTheWholeTunnel) {
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    constexpr std::size_t kConnections = 8;
    const std::string up = Pattern(8 * kMiB, 12);
    std::vector<tcp::socket> connections;
    for (std::size_t i = 0; i < kConnections; ++i) connections.push_back(ConnectLocal(local));
    std::deque<BackgroundWriter> writers;
    for (tcp::socket& connection : connections) writers.emplace_back(connection, up);
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() >= 8 * kMiB; }, kGuard));

    server.clearCalls();
    Port().MDLGet();
    EXPECT_LE(SendBytesBefore("Port.GetMDL"), 16 * kMiB);

    server.clearCalls();
    tunnel.Stop();
    ASSERT_TRUE(WaitUntil([&] { return Count("TCP.Socket.Destroy") == kConnections; }, kGuard));
    EXPECT_LE(SendBytesBefore("TCP.Socket.Destroy", kConnections), 16 * kMiB);
}

TEST_F(Tunnels, AFailedSetUpResetsTheConnectionDestroysItsSocketAndTheTunnelGoesOn) {
    server.fail("TCP.Socket.Open", {"DomainError", "InitializationError", "TCPConnectionRefused"}, "refused");
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    for (int attempt = 0; attempt < 2; ++attempt) {
        server.clearCalls();
        tcp::socket connection(io, tcp::v4());
        boost::system::error_code reset;
        connection.connect(tcp::endpoint(asio::ip::address_v4::loopback(), local), reset);
        // The reset may come before connecting is done with.
        const Ending ending = reset ? Ending{"", reset} : ReadToEnd(connection);
        EXPECT_EQ(ending.error, asio::error::connection_reset) << ending.error.message();
        EXPECT_EQ(ending.bytes, "");
        ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
        EXPECT_EQ(Count("TCP.Socket.Receive"), 0u);
    }
    EXPECT_TRUE(log.contains(Corvane::Logging::WARNING, "TCP Tunnel: failed to create a connection to 10.0.0.9:80. Reason: "));
    EXPECT_NE(tunnel.DescriptionGet().find("Status: Started\n"), std::string::npos);
}

// A Stop while the set-up waits for an answer neither waits for it nor leaves
// the socket on the server: one whose creation was still on its way is
// destroyed when the late answer names it.
class StopDuringTheSetUp : public Tunnels, public ::testing::WithParamInterface<const char*> {};

TEST_P(StopDuringTheSetUp, DoesNotWaitForTheWithheldAnswerResetsTheConnectionAndLeavesNoSocket) {
    const std::string withheld = GetParam();
    server.hold(withheld);
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(server.waitForHeld(withheld, 1, kGuard));
    tunnel.Stop();
    EXPECT_EQ(ReadToEnd(connection).error, asio::error::connection_reset);
    server.release(withheld);
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(FirstId(server.argumentsOf("TCP.Socket.Destroy").at(0)), 9000);
}

INSTANTIATE_TEST_SUITE_P(Tunnels, StopDuringTheSetUp, ::testing::Values("TCP.Socket.Create", "TCP.Socket.Open"),
                         [](const auto& info) { return std::string(info.param).substr(11); });

TEST_F(Tunnels, StopDoesNotWaitForAPeerThatNeverReads) {
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    tcp::socket connection = ConnectLocal(local);
    for (int i = 0; i < 32; ++i) sockets.deliver(Pattern(kMiB, i));
    ASSERT_TRUE(WaitUntil([&] { return Count("TCP.Socket.Receive") >= 3; }, kGuard));
    server.clearCalls();
    tunnel.Stop();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 0u);
}

TEST_F(Tunnels, RemovingAStartedTunnelClosesItsListenerAndResetsItsConnections) {
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    Port().TunnelTcpRemove(tunnel);
    EXPECT_EQ(ReadToEnd(connection).error, asio::error::connection_reset);
    EXPECT_TRUE(Port().TunnelTcpGet().empty());
}

TEST_F(Tunnels, TheInterpreterThreadKeepsItsErrorTranslationWhileATunnelRelays) {
    server.fail("Port.SetMDL", {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
    NewTunnel(local).Start();
    std::atomic<bool> done{false};
    // Connections come and go, each ending with fire-and-forget commands.
    std::thread churn([&] {
        while (!done) {
            tcp::socket connection(io);
            boost::system::error_code ignored;
            connection.connect(tcp::endpoint(asio::ip::address_v4::loopback(), local), ignored);
            asio::write(connection, asio::buffer(std::string(1000, 'x')), ignored);
            connection.close(ignored);
        }
    });
    for (int i = 0; i < 200; ++i) EXPECT_THROW(Port().MDLSet(1500), API::PrivateExceptions::InvalidConfig);
    done = true;
    churn.join();
}

}  // namespace
