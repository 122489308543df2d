// The tunnel, its server (listener and thread) and its sessions (one per
// accepted connection). Everything on the tunnel's thread is asynchronous:
// the server's replies are polled, local reads and writes never block, so
// the thread is never held by a peer or by the server, and stopping it closes
// the sockets first and then joins it. Every reply is read: a failed send ends
// its session as a failed receive does.
#include "flumen/api/TCPTunnel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "flumen/communication/TCPCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/rpc/StreamEnd.h"

namespace API {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Corvane::RPC::RemoteId;
namespace CS = Corvane::Communication::TCP::Socket;

namespace {

constexpr std::size_t kReadSize = 1048576;
constexpr std::size_t kWritePiece = 65536;
// Bytes and sends towards the server not yet answered, above which a session
// stops reading its local peer: a fast peer cannot pile data up without end,
// nor can one whose many small reads each cost a pending call.
constexpr std::size_t kMaximumUnanswered = 4 * 1048576;
constexpr std::size_t kMaximumUnansweredSends = 256;
constexpr std::chrono::milliseconds kPollPeriod{20};
// For answers that come quickly: those of the set-up, and those of the sends
// that a paused reading waits for. A paused reading whose answers keep it
// waiting (a slow remote reader) backs off to kPollPeriod, since it may wait
// for as long as that reader pauses.
constexpr std::chrono::milliseconds kQuickPollPeriod{1};
constexpr std::chrono::milliseconds kAcceptRetry{100};

template <class F>
bool Ready(const F& future) {
    return future.future.valid() && future.future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string Reason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return std::string(". Reason: ") + e.what();
    } catch (...) {
    }
    return ".";
}

// "the connection from 127.0.0.1:40000 to 10.0.0.9:80", for the log.
std::string ConnectionName(const tcp::socket& local, const std::string& address, std::int32_t port) {
    boost::system::error_code error;
    const tcp::endpoint peer = local.remote_endpoint(error);
    const std::string from = error ? std::string("a closed peer")
                                   : peer.address().to_string() + ":" + std::to_string(peer.port());
    return "the connection from " + from + " to " + address + ":" + std::to_string(port);
}

// Accept errors that a later accept may not meet again.
bool Transient(const boost::system::error_code& error) {
    namespace e = asio::error;
    return error == e::connection_aborted || error == e::no_descriptors || error == e::no_buffer_space ||
           error == e::no_memory || error == e::try_again || error == e::would_block || error == e::interrupted ||
           error == e::connection_reset || error == boost::system::errc::too_many_files_open_in_system ||
           error == boost::system::errc::protocol_error;
}

// "TCP.Socket.Create" on its way. A session that ends before the answer
// comes (the tunnel stops meanwhile) gives it up, and the socket that the
// answer names is destroyed as soon as it comes, on the client's I/O thread:
// none is left on the server, and stopping never waits for the answer.
class SocketCreation {
public:
    static std::shared_ptr<SocketCreation> Send(Corvane::RPC::Client& client, const RemoteId& port) {
        std::shared_ptr<SocketCreation> creation(new SocketCreation(client));
        creation->reply_ = client.do_send_async<CS::Create>(std::make_tuple(port), [creation] { creation->onAnswer(); });
        return creation;
    }

    // The session's, until it gives the creation up.
    bool answered() const { return Ready(reply_); }
    RemoteId take() { return reply_.get(); }

    // The socket made already and not yet taken, if any, for the caller to
    // destroy; one made later is destroyed when the answer comes.
    std::optional<RemoteId> giveUp() noexcept {
        std::lock_guard lock(mutex_);
        givenUp_ = true;
        return takeIfAnswered();
    }

private:
    explicit SocketCreation(Corvane::RPC::Client& client) : client_(client) {}

    // Runs once the answer (or the failure) is in `reply_`.
    void onAnswer() noexcept {
        std::lock_guard lock(mutex_);
        if (!givenUp_) return;
        if (const std::optional<RemoteId> made = takeIfAnswered()) client_.send_no_return<CS::Destroy>(*made);
    }

    std::optional<RemoteId> takeIfAnswered() noexcept {
        try {
            if (Ready(reply_)) return reply_.get();
        } catch (...) {
        }
        return std::nullopt;
    }

    Corvane::RPC::Client& client_;
    std::mutex mutex_;
    bool givenUp_ = false;
    Corvane::RPC::Future<RemoteId> reply_;
};

}  // namespace

// One accepted local connection and its socket on the test server. Owned by
// its pending operations (read, write, poll timer); destroyed, sending
// "TCP.Socket.Destroy", when the last has ended or when the tunnel stops.
// A failed relay resets the local connection and destroys the remote socket
// without a shutdown, which the server takes for a failure and resets too.
class TCPTunnelSession : public std::enable_shared_from_this<TCPTunnelSession> {
public:
    TCPTunnelSession(Corvane::RPC::Client& client, RemoteId port, tcp::socket local, std::string address,
                     std::int32_t remotePort)
        : client_(client),
          port_(std::move(port)),
          local_(std::move(local)),
          timer_(local_.get_executor()),
          address_(std::move(address)),
          remotePort_(remotePort),
          name_(ConnectionName(local_, address_, remotePort_)) {}

    ~TCPTunnelSession() {
        if (!id_ && creation_) id_ = creation_->giveUp();
        if (id_) client_.send_no_return<CS::Destroy>(*id_);
    }

    // Sends "TCP.Socket.Create" and polls the set-up from then on.
    void start() {
        creation_ = SocketCreation::Send(client_, port_);
        poll();
    }

    // The tunnel stops: the local connection is reset, nothing more is
    // relayed and no shutdown is sent.
    void cut() noexcept {
        cut_ = true;
        remoteActive_ = false;
        resetLocal();
        timer_.cancel();
    }

private:
    enum class Phase { Creating, Connecting, Relaying, Closed };

    bool needsPolling() const {
        if (cut_) return false;
        if (phase_ == Phase::Creating || phase_ == Phase::Connecting) return true;
        return phase_ == Phase::Relaying && ((remoteActive_ && !writing_) || !sends_.empty());
    }

    void schedulePoll() {
        if (timerArmed_ || !needsPolling()) return;
        timerArmed_ = true;
        std::chrono::milliseconds period = kPollPeriod;
        if (phase_ == Phase::Creating || phase_ == Phase::Connecting) {
            period = kQuickPollPeriod;
        } else if (readPaused_) {
            period = pausedPollPeriod_;
            pausedPollPeriod_ = std::min(2 * pausedPollPeriod_, kPollPeriod);
        }
        timer_.expires_after(period);
        timer_.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
            self->timerArmed_ = false;
            if (!error) self->poll();
        });
    }

    void poll() {
        if (phase_ == Phase::Creating || phase_ == Phase::Connecting) pollSetUp();
        if (phase_ == Phase::Relaying) pollSends();
        if (phase_ == Phase::Relaying) pollReceive();
        schedulePoll();
    }

    void pollSetUp() {
        try {
            if (phase_ == Phase::Creating) {
                if (!creation_->answered()) return;
                id_ = creation_->take();
                setUp_.push_back(client_.do_send_async<CS::SetRemotePort>(std::make_tuple(*id_, remotePort_)));
                setUp_.push_back(client_.do_send_async<CS::SetRemoteAddress>(std::make_tuple(*id_, address_)));
                setUp_.push_back(client_.do_send_async<CS::Open>(std::make_tuple(*id_)));
                phase_ = Phase::Connecting;
            }
            while (!setUp_.empty() && Ready(setUp_.front())) {
                setUp_.front().get();
                setUp_.pop_front();
            }
        } catch (...) {
            failSetUp(std::current_exception());
            return;
        }
        if (!setUp_.empty()) return;
        phase_ = Phase::Relaying;
        remoteActive_ = true;
        receive_ = client_.do_send_async<CS::Receive>(std::make_tuple(*id_));
        readLocal();
    }

    void failSetUp(std::exception_ptr error) {
        FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to create a connection to " << address_ << ":" << remotePort_
                            << Reason(error);
        phase_ = Phase::Closed;
        setUp_.clear();
        if (id_) client_.send_no_return<CS::Destroy>(*std::exchange(id_, std::nullopt));
        resetLocal();
    }

    // Local to remote.
    void readLocal() {
        if (readEnded_ || readPaused_ || cut_ || phase_ != Phase::Relaying) return;
        local_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](
                                                          const boost::system::error_code& error, std::size_t n) {
            self->onRead(error, n);
        });
    }

    void onRead(const boost::system::error_code& error, std::size_t n) {
        // Cut or failed: the local connection is gone already.
        if (cut_ || phase_ != Phase::Relaying) return;
        // The local peer's orderly end passes on at once, whether or not it
        // reads what is written to it meanwhile. A reset whose error a write
        // to it took first ends this read as an orderly end would: the
        // connection tells the two apart. The local sending direction is shut
        // down once the remote side has ended.
        if (error == asio::error::eof && Corvane::RPC::PeerEndedInOrder(local_.native_handle(), !remoteActive_)) {
            readEnded_ = true;
            client_.send_no_return<CS::Shutdown>(*id_);
            return;
        }
        // The local peer reset the connection, or reading it failed.
        if (error) return endOnFailure();
        sends_.push_back({client_.do_send_async<CS::Send>(std::make_tuple(*id_, std::string(buffer_.data(), n))), n});
        unanswered_ += n;
        pollSends();
        if (tooMuchUnanswered()) readPaused_ = true;
        else readLocal();
        // The answer is awaited even when nothing else is.
        schedulePoll();
    }

    bool tooMuchUnanswered() const {
        return unanswered_ > kMaximumUnanswered || sends_.size() >= kMaximumUnansweredSends;
    }

    // The server answers sends in order. An answer frees its share; a failed
    // one ends the relay, since its bytes never reached the remote peer and
    // the local peer must not go on as if they had. Answers may take as long
    // as the remote peer takes to read: meanwhile reading stays paused.
    void pollSends() {
        while (!sends_.empty() && Ready(sends_.front().reply)) {
            try {
                sends_.front().reply.get();
            } catch (...) {
                return fail("a send failed" + Reason(std::current_exception()));
            }
            unanswered_ -= sends_.front().bytes;
            sends_.pop_front();
            pausedPollPeriod_ = kQuickPollPeriod;
        }
        if (readPaused_ && !tooMuchUnanswered()) {
            readPaused_ = false;
            readLocal();
        }
    }

    // Remote to local.
    void pollReceive() {
        if (!remoteActive_ || writing_ || !Ready(receive_)) return;
        try {
            incoming_ = receive_.get();
        } catch (...) {
            return fail("the remote socket failed" + Reason(std::current_exception()));
        }
        if (incoming_.empty()) {
            remoteActive_ = false;
            boost::system::error_code ignored;
            local_.shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        written_ = 0;
        writing_ = true;
        writeLocal();
    }

    void writeLocal() {
        const std::size_t piece = std::min(kWritePiece, incoming_.size() - written_);
        asio::async_write(local_, asio::buffer(incoming_.data() + written_, piece),
                          [self = shared_from_this()](const boost::system::error_code& error, std::size_t n) {
                              self->onWritten(error, n);
                          });
    }

    void onWritten(const boost::system::error_code& error, std::size_t n) {
        if (cut_ || phase_ != Phase::Relaying) return;
        // The local peer reset the connection, or writing to it failed.
        if (error) return endOnFailure();
        written_ += n;
        if (written_ < incoming_.size()) return writeLocal();
        writing_ = false;
        incoming_.clear();
        receive_ = client_.do_send_async<CS::Receive>(std::make_tuple(*id_));
        poll();
    }

    // A failure on the remote side, logged with the connection's name.
    void fail(const std::string& why) {
        FLUMEN_LOG(WARNING) << "TCP Tunnel: closing " << name_ << ": " << why;
        endOnFailure();
    }

    // A relay failure: the local connection is reset, nothing more is relayed
    // or polled, and the remote socket is destroyed, without a shutdown, with
    // the session once its pending operations have ended.
    void endOnFailure() {
        phase_ = Phase::Closed;
        remoteActive_ = false;
        readPaused_ = false;
        sends_.clear();
        unanswered_ = 0;
        resetLocal();
        timer_.cancel();
    }

    // Closes the local connection abortively: its peer reads a reset, not the
    // end of the stream.
    void resetLocal() noexcept {
        boost::system::error_code ignored;
        local_.set_option(tcp::socket::linger(true, 0), ignored);
        local_.close(ignored);
    }

    Corvane::RPC::Client& client_;
    const RemoteId port_;
    tcp::socket local_;
    asio::steady_timer timer_;
    const std::string address_;
    const std::int32_t remotePort_;
    const std::string name_;

    Phase phase_ = Phase::Creating;
    std::shared_ptr<SocketCreation> creation_;
    std::optional<RemoteId> id_;
    std::deque<Corvane::RPC::Future<void>> setUp_;
    bool timerArmed_ = false;
    bool cut_ = false;

    Corvane::RPC::Future<std::string> receive_;
    bool remoteActive_ = false;
    bool writing_ = false;
    std::string incoming_;
    std::size_t written_ = 0;

    struct PendingSend {
        Corvane::RPC::Future<void> reply;
        std::size_t bytes;
    };
    bool readEnded_ = false;
    bool readPaused_ = false;
    std::chrono::milliseconds pausedPollPeriod_ = kQuickPollPeriod;
    std::deque<PendingSend> sends_;
    std::size_t unanswered_ = 0;
    std::array<char, kReadSize> buffer_;
};

// The listener and the thread of one start of a tunnel.
class TCPTunnelServer {
public:
    // Opens the listener on 127.0.0.1 and starts the thread; a failed step
    // throws boost::system::system_error named after it ("open",
    // "set_option", "bind", "listen").
    TCPTunnelServer(FlumenPort& port, std::int32_t localPort, std::string remoteAddress, std::int32_t remotePort)
        : client_(port.getClient()),
          port_(port.getRemoteId()),
          remoteAddress_(std::move(remoteAddress)),
          remotePort_(remotePort),
          acceptor_(io_),
          acceptSocket_(io_),
          retry_(io_) {
        boost::system::error_code error;
        auto check = [&error](const char* step) {
            if (error) throw boost::system::system_error(error, step);
        };
        acceptor_.open(tcp::v4(), error);
        check("open");
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
        check("set_option");
        acceptor_.bind(tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(localPort)), error);
        check("bind");
        acceptor_.listen(128, error);
        check("listen");
        thread_ = std::thread(&TCPTunnelServer::run_thread, this);
    }

    // Closes every socket on the thread, then stops and joins it.
    ~TCPTunnelServer() {
        try {
            asio::post(io_, [this] {
                closeAll();
                io_.stop();
            });
        } catch (...) {
            io_.stop();
        }
        if (thread_.joinable()) thread_.join();
        closeAll();
    }

    // True once serving ended for good (the listener is closed).
    bool failed() const { return failed_.load(); }

private:
    void run_thread() {
        try {
            do_accept();
            io_.run();
        } catch (const std::exception& e) {
            FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to start TCP Tunneling server. Reason: " << e.what();
            failed_ = true;
            closeAll();
        } catch (...) {
            FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to start TCP Tunneling server.";
            failed_ = true;
            closeAll();
        }
    }

    void do_accept() {
        acceptor_.async_accept(acceptSocket_, [this](const boost::system::error_code& error) { onAccept(error); });
    }

    void onAccept(const boost::system::error_code& error) {
        if (error == asio::error::operation_aborted) return;
        if (error) {
            if (Transient(error)) {
                retry_.expires_after(kAcceptRetry);
                retry_.async_wait([this](const boost::system::error_code& waited) {
                    if (!waited) do_accept();
                });
                return;
            }
            FLUMEN_LOG(WARNING) << "TCP Tunnel: no longer accepting local connections. Reason: " << error.message();
            failed_ = true;
            boost::system::error_code ignored;
            acceptor_.close(ignored);
            return;
        }
        try {
            auto session = std::make_shared<TCPTunnelSession>(client_, port_, std::move(acceptSocket_),
                                                              remoteAddress_, remotePort_);
            std::erase_if(sessions_, [](const std::weak_ptr<TCPTunnelSession>& s) { return s.expired(); });
            sessions_.push_back(session);
            session->start();
        } catch (const std::exception& e) {
            FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to create a connection to " << remoteAddress_ << ":"
                                << remotePort_ << ". Reason: " << e.what();
        } catch (...) {
            FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to create a connection to " << remoteAddress_ << ":"
                                << remotePort_ << ".";
        }
        acceptSocket_ = tcp::socket(io_);
        do_accept();
    }

    void closeAll() noexcept {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        retry_.cancel();
        for (const auto& weak : sessions_)
            if (auto session = weak.lock()) session->cut();
    }

    Corvane::RPC::Client& client_;
    const RemoteId port_;
    const std::string remoteAddress_;
    const std::int32_t remotePort_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    tcp::socket acceptSocket_;
    asio::steady_timer retry_;
    // Touched on the thread, or after it ended.
    std::vector<std::weak_ptr<TCPTunnelSession>> sessions_;
    std::atomic<bool> failed_{false};
    // Last: started once everything else exists.
    std::thread thread_;
};

struct TCPTunnel::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    std::optional<std::int32_t> remotePort;
    std::optional<std::int32_t> localPort;
    std::string remoteAddress;
    std::unique_ptr<TCPTunnelServer> server;

    void refuseWhileStarted() const {
        if (server) throw PrivateExceptions::ConfigAttemptedDuringRun("AlreadyStarted");
    }
};

namespace {

std::string SettingText(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string("(empty)");
}

}  // namespace

TCPTunnel::TCPTunnel(FlumenPort& port) : AbstractObject(port, "TCPTunnel"), impl_(std::make_unique<Impl>(port)) {}

TCPTunnel::~TCPTunnel() = default;

bool TCPTunnel::Initialize() {
    RegisterAttributeImpl("LocalPort", [this] { return SettingText(impl_->localPort); });
    RegisterAttributeImpl("RemotePort", [this] { return SettingText(impl_->remotePort); });
    RegisterAttributeImpl("RemoteAddress", [this] {
        return impl_->remoteAddress.empty() ? std::string("(empty)") : impl_->remoteAddress;
    });
    RegisterAttributeImpl("Status", [this] {
        if (!impl_->server) return std::string("Stopped");
        return std::string(impl_->server->failed() ? "Failed" : "Started");
    });
    return AbstractObject::Initialize();
}

bool TCPTunnel::Finalize() {
    Stop();
    impl_.reset();
    return AbstractObject::Finalize();
}

void TCPTunnel::LocalPortSet(std::int32_t port) {
    impl_->refuseWhileStarted();
    if (port < 0 || port > 65535) throw PrivateExceptions::InvalidPortNumber(port);
    impl_->localPort = port;
}

void TCPTunnel::RemotePortSet(std::int32_t port) {
    impl_->refuseWhileStarted();
    impl_->remotePort = port;
}

void TCPTunnel::RemoteAddressSet(const std::string& address) {
    impl_->refuseWhileStarted();
    impl_->remoteAddress = address;
}

void TCPTunnel::Start() {
    impl_->refuseWhileStarted();
    if (!impl_->localPort) throw PrivateExceptions::IncompleteConfig("LocalPort");
    if (!impl_->remotePort) throw PrivateExceptions::IncompleteConfig("RemotePort");
    if (impl_->remoteAddress.empty()) throw PrivateExceptions::IncompleteConfig("RemoteAddress");
    try {
        impl_->server = std::make_unique<TCPTunnelServer>(impl_->port, *impl_->localPort, impl_->remoteAddress,
                                                          *impl_->remotePort);
    } catch (const boost::system::system_error& e) {
        throw PrivateExceptions::SystemError(std::string(e.what()));
    } catch (const std::exception& e) {
        throw TechnicalError(std::string(e.what()));
    } catch (...) {
        throw TechnicalError(std::string("Failed to activate port mapping for unknown reason."));
    }
}

void TCPTunnel::Stop() {
    if (!impl_ || !impl_->server) return;
    std::unique_ptr<TCPTunnelServer> server = std::move(impl_->server);
    server.reset();
}

FlumenPort* TCPTunnel::PortGet() const { return &impl_->port; }

}  // namespace API
