// TCP tunnels against a scripted server whose sockets the test plays: the
// settings and their refusals, relaying both ways with a loopback peer, the
// ends of a relay (empty and failed receives, a failed set-up), bounded
// unanswered data, a Stop that never waits on a peer or the server, and the
// interpreter thread's error translation while a tunnel relays.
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

#include "API/base/ExceptionTree.h"
#include "API/base/FlumenPort.h"
#include "API/base/TCPTunnel.h"
#include "CommandCompletion.h"
#include "Exception.h"
#include "HttpFixture.h"
#include "Server.h"

using namespace HttpTest;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Corvane::RPC::CommandCompletion;

constexpr std::size_t kMiB = 1048576;

// A free local port on the loopback address.
std::uint16_t FreeLocalPort() {
    asio::io_context io;
    tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return probe.local_endpoint().port();
}

std::string Pattern(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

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
            sent_ += bytes;
            sendSizes_.push_back(bytes.size());
            return Pack();
        });
        server.runOnServer([this](Corvane::RPC::Server& rpc) {
            rpc.registerCommandImpl("TCP.Socket.Receive",
                                    [this](Corvane::RPC::ClientSession&, RecursiveAttribute, CommandCompletion done) {
                                        std::lock_guard lock(mutex_);
                                        if (answers_.empty()) return waiting_.push_back(std::move(done));
                                        done.reply(Pack(answers_.front()));
                                        answers_.pop_front();
                                    });
        });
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
    void failReceive() {
        server_.runOnServer([this](Corvane::RPC::Server&) {
            std::lock_guard lock(mutex_);
            waiting_.front().fail(std::make_exception_ptr(
                Corvane::RPC::Exception({"DomainError", "TCPConnectionResetByPeer"}, "reset")));
            waiting_.pop_front();
        });
    }
    bool waitForReceive() {
        return WaitUntil([this] {
            std::lock_guard lock(mutex_);
            return !waiting_.empty();
        });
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
    std::deque<CommandCompletion> waiting_;
};

class Tunnels : public HttpServerTest {
protected:
    Tunnels() { server.reply("Port.SetMDL", Pack()); }

    API::TCPTunnel& NewTunnel(std::uint16_t local) {
        API::TCPTunnel& tunnel = *Port().TunnelTcpAdd();
        tunnel.LocalPortSet(local);
        tunnel.RemotePortSet(80);
        tunnel.RemoteAddressSet("10.0.0.9");
        return tunnel;
    }
    tcp::socket ConnectLocal(std::uint16_t local) {
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), local));
        return socket;
    }
    // Reads until the end of the stream; the bytes read.
    static std::string ReadToEnd(tcp::socket& socket) {
        std::string bytes;
        boost::system::error_code error;
        asio::read(socket, asio::dynamic_buffer(bytes), error);
        return bytes;
    }
    bool WaitForSent(const std::string& name) {
        return WaitUntil([&] {
            const auto names = Sent();
            return std::find(names.begin(), names.end(), name) != names.end();
        });
    }
    std::size_t Count(const std::string& name) const {
        const auto names = Sent();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }

    RemoteSockets sockets{server};
    asio::io_context io;
    std::uint16_t local = FreeLocalPort();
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
    EXPECT_TRUE(Sent().size() > 0);
}

TEST_F(Tunnels, ThreeMiBGoUpAndAHundredThousandBytesComeDownIntact) {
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
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == up.size(); }));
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
    EXPECT_EQ(ReadToEnd(connection), "");
    connection.close();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 1u);
    // None after the empty answer.
    EXPECT_EQ(Count("TCP.Socket.Receive"), 2u);
    tunnel.Stop();
}

TEST_F(Tunnels, AFailedReceiveClosesTheLocalConnectionThenTheRemoteSocket) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    sockets.failReceive();
    EXPECT_EQ(ReadToEnd(connection), "");
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    const auto names = Sent();
    EXPECT_EQ(names.back(), "TCP.Socket.Destroy");
    EXPECT_EQ(names[names.size() - 2], "TCP.Socket.Shutdown");
}

TEST_F(Tunnels, AFailedSetUpClosesTheConnectionDestroysItsSocketAndTheTunnelGoesOn) {
    server.fail("TCP.Socket.Open", {"DomainError", "InitializationError", "TCPConnectionRefused"}, "refused");
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    for (int attempt = 0; attempt < 2; ++attempt) {
        server.clearCalls();
        tcp::socket connection = ConnectLocal(local);
        EXPECT_EQ(ReadToEnd(connection), "");
        ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
        EXPECT_EQ(Count("TCP.Socket.Receive"), 0u);
    }
    EXPECT_TRUE(log.contains(Corvane::Logging::WARNING, "TCP Tunnel: failed to create a connection to 10.0.0.9:80. Reason: "));
    EXPECT_NE(tunnel.DescriptionGet().find("Status: Started\n"), std::string::npos);
}

TEST_F(Tunnels, DataTheServerHasNotAnsweredIsBoundedAndArrivesIntactLater) {
    NewTunnel(local).Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    server.hold("TCP.Socket.Send");
    const std::string up = Pattern(32 * kMiB, 3);
    std::thread writer([&] {
        boost::system::error_code ignored;
        asio::write(connection, asio::buffer(up), ignored);
    });
    ASSERT_TRUE(server.waitForHeld("TCP.Socket.Send", 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // At most the limit and one more read are on their way.
    EXPECT_LE(sockets.sentSize(), 6 * kMiB);
    server.release("TCP.Socket.Send");
    ASSERT_TRUE(WaitUntil([&] { return sockets.sentSize() == up.size(); }));
    writer.join();
    EXPECT_TRUE(sockets.sent() == up);
}

TEST_F(Tunnels, StopDoesNotWaitForAWithheldSetUpReply) {
    server.hold("TCP.Socket.Create");
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(server.waitForHeld("TCP.Socket.Create", 1));
    tunnel.Stop();
    EXPECT_EQ(ReadToEnd(connection), "");
    server.release("TCP.Socket.Create");
}

TEST_F(Tunnels, StopDoesNotWaitForAPeerThatNeverReads) {
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    tcp::socket connection = ConnectLocal(local);
    for (int i = 0; i < 32; ++i) sockets.deliver(Pattern(kMiB, i));
    ASSERT_TRUE(WaitUntil([&] { return Count("TCP.Socket.Receive") >= 3; }));
    server.clearCalls();
    tunnel.Stop();
    ASSERT_TRUE(WaitForSent("TCP.Socket.Destroy"));
    EXPECT_EQ(Count("TCP.Socket.Shutdown"), 0u);
}

TEST_F(Tunnels, RemovingAStartedTunnelClosesItsListenerAndConnections) {
    API::TCPTunnel& tunnel = NewTunnel(local);
    tunnel.Start();
    tcp::socket connection = ConnectLocal(local);
    ASSERT_TRUE(sockets.waitForReceive());
    Port().TunnelTcpRemove(tunnel);
    EXPECT_EQ(ReadToEnd(connection), "");
    EXPECT_TRUE(Port().TunnelTcpGet().empty());
}

TEST_F(Tunnels, TheInterpreterThreadKeepsItsErrorTranslationWhileATunnelRelays) {
    server.fail("Port.SetMDL", {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
    NewTunnel(local).Start();
    std::atomic<bool> done{false};
    // Connections come and go, each ending with fire-and-forget commands.
    std::thread churn([&] {
        while (!done) {
            tcp::socket connection = ConnectLocal(local);
            boost::system::error_code ignored;
            asio::write(connection, asio::buffer(std::string(1000, 'x')), ignored);
            connection.close();
        }
    });
    for (int i = 0; i < 200; ++i) EXPECT_THROW(Port().MDLSet(1500), API::PrivateExceptions::InvalidConfig);
    done = true;
    churn.join();
}

}  // namespace
