// The tunnel, its server (listener and thread) and its sessions (one per
// accepted connection). Everything on the tunnel's thread is asynchronous:
// the server's answers wake the session they belong to, local reads and
// writes never block, so the thread is never held by a peer or by the server,
// and stopping it closes the sockets first and then joins it. Every answer is
// read: a failed send ends its session as a failed receive does. What the
// sessions keep on their way to the server and back is bounded for the
// tunnel as a whole, and they take turns (TunnelFlow.h).
#include "flumen/api/TCPTunnel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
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
#include "flumen/api/TunnelFlow.h"
#include "flumen/rpc/CreationAnswer.h"
#include "flumen/rpc/StreamEnd.h"

namespace API {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Corvane::RPC::PeerEnd;
using Corvane::RPC::RemoteId;
using Detail::TunnelFlow;
namespace CS = Corvane::Communication::TCP::Socket;

namespace {

constexpr std::size_t kReadSize = 1048576;
constexpr std::size_t kWritePiece = 65536;
// A connection's own bound of sends not yet answered, above which it stops
// reading its local peer: a remote peer that does not read holds its own
// local peer up (back-pressure), and one whose many small reads each cost a
// pending call is bounded too.
constexpr std::size_t kMaximumUnanswered = 4 * 1048576;
constexpr std::size_t kMaximumUnansweredSends = 256;
// What the tunnel keeps on its way to the server, and back: enough for one
// connection at full speed, little enough that a call to the same server
// waits behind it for a few tens of milliseconds, and that a stop's destroys
// follow soon. The server answers a receive with up to 1 MiB.
constexpr std::size_t kSendBytesOnTheirWay = 4 * 1048576;
constexpr std::size_t kReceivesOnTheirWay = 4;
// How long turns wait for an answer before the tunnel probes what the server
// has read: longer than the bounds above take to go through while answers
// flow.
constexpr std::chrono::milliseconds kQuietPeriod{50};
// How often a connection reset after a failure looks whether its local peer
// has taken every byte written to it, at most: it waits for as long as that
// peer takes to read.
constexpr std::chrono::milliseconds kTakenPoll{20};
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

// Hands tasks to the tunnel's thread from the RPC client's I/O thread, which
// completes the answers, while that thread serves: once the tunnel stops, an
// answer that comes wakes nothing.
class ThreadInbox {
public:
    explicit ThreadInbox(asio::io_context& io) : io_(&io) {}
    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        if (io_) asio::post(*io_, std::move(task));
    }
    void close() {
        std::lock_guard lock(mutex_);
        io_ = nullptr;
    }

private:
    std::mutex mutex_;
    asio::io_context* io_;
};

// "TCP.Socket.Create" on its way. A session that ends before the answer
// comes (the tunnel stops meanwhile) gives it up, and the socket that the
// answer names is destroyed at once, or as soon as the answer comes, on the
// client's I/O thread: none is left on the server, and stopping never waits
// for the answer.
class SocketCreation {
public:
    // `onAnswer` runs once the answer came, whether or not it was given up.
    SocketCreation(Corvane::RPC::Client& client, const RemoteId& port, std::function<void()> onAnswer)
        : answer_(std::make_shared<Corvane::RPC::Detail::CreationAnswer>(
              [&client](const RemoteId& made) { client.send_no_return<CS::Destroy>(made); })),
          reply_(client.do_send_async<CS::Create>(std::make_tuple(port),
                                                  [answer = answer_, onAnswer = std::move(onAnswer)] {
                                                      answer->arrived();
                                                      onAnswer();
                                                  })) {}

    // The session's, until it gives the creation up.
    bool answered() const { return Ready(reply_); }
    RemoteId take() { return reply_.get(); }
    void giveUp() noexcept { answer_->giveUp(reply_.future); }

private:
    // Before the reply: the answer's final step holds it.
    std::shared_ptr<Corvane::RPC::Detail::CreationAnswer> answer_;
    Corvane::RPC::Future<RemoteId> reply_;
};

}  // namespace

class TCPTunnelSession;

// What the sessions of one start of a tunnel share, on its thread.
struct TunnelShared {
    explicit TunnelShared(asio::io_context& io) : inbox(std::make_shared<ThreadInbox>(io)) {}

    // What runs once the answer to `call` is in (on the RPC client's I/O
    // thread): on the tunnel's thread, the flow learns of it, the session
    // that made it, if any, takes it, and turns are served.
    std::function<void()> whenAnswered(TunnelFlow::Call call, std::weak_ptr<TCPTunnelSession> session = {});

    TunnelFlow flow{kSendBytesOnTheirWay, kReceivesOnTheirWay, kQuietPeriod};
    // Sessions read one at a time, each in its turn, into this buffer.
    std::vector<char> readBuffer = std::vector<char>(kReadSize);
    std::shared_ptr<ThreadInbox> inbox;
    // Serves the turns that the flow allows.
    std::function<void()> serve;
    // A session whose relay ended: the tunnel lets it go.
    std::function<void(const std::shared_ptr<TCPTunnelSession>&)> finished;
};

// One accepted local connection and its socket on the test server. The
// tunnel holds it while it relays, and its pending operations hold it; it
// sends "TCP.Socket.Destroy" once the relay ended, or when it goes (the
// tunnel stops).
//
// Each direction ends as its peer ended it: the end of a peer's stream
// passes on as the end, after every byte read before it. A failure on the
// remote side (a send or receive that the server fails) destroys the remote
// socket without a shutdown, which the server takes for a failure and resets
// too, and resets the local connection once its peer has taken every byte
// written to it. A reset of the local peer destroys the remote socket the
// same way, once every byte read from that peer before it has gone through.
class TCPTunnelSession : public std::enable_shared_from_this<TCPTunnelSession>, public TunnelFlow::Party {
public:
    TCPTunnelSession(TunnelShared& shared, Corvane::RPC::Client& client, RemoteId port, tcp::socket local,
                     std::string address, std::int32_t remotePort)
        : shared_(shared),
          client_(client),
          port_(std::move(port)),
          local_(std::move(local)),
          taken_(local_.get_executor()),
          address_(std::move(address)),
          remotePort_(remotePort),
          name_(ConnectionName(local_, address_, remotePort_)) {}

    ~TCPTunnelSession() {
        if (!id_ && creation_) creation_->giveUp();
        destroyRemote();
    }

    // Sends "TCP.Socket.Create"; its answer goes on with the set-up.
    void start() { creation_.emplace(client_, port_, whenAnswered(shared_.flow.asking())); }

    // The tunnel stops: the local connection is reset, nothing more is
    // relayed and no shutdown is sent.
    void cut() noexcept {
        phase_ = Phase::Closed;
        taken_.cancel();
        resetLocal();
    }

    // Local to remote: reads what the local peer sent, and sends it.
    void readTurn() override {
        if (!reads()) return;
        boost::system::error_code error;
        const std::size_t n = local_.read_some(asio::buffer(shared_.readBuffer), error);
        if (error == asio::error::would_block || error == asio::error::try_again) return waitUntilReadable();
        if (error == asio::error::eof) return onLocalEnd();
        // The local peer reset the connection, or reading it failed.
        if (error) return onLocalReset();
        sends_.push_back({ask<CS::Send>(std::make_tuple(*id_, std::string(shared_.readBuffer.data(), n)),
                                        shared_.flow.sending(n)),
                          n});
        unanswered_ += n;
        // Answers resume reading.
        if (tooMuchUnanswered()) return;
        shared_.flow.waitToRead(shared_from_this());
    }

    // Remote to local: asks the server for what the remote peer sent.
    void receiveTurn() override {
        if (phase_ != Phase::Relaying || down_ != Side::Open || receive_.valid() || writing_) return;
        receive_ = ask<CS::Receive>(std::make_tuple(*id_), shared_.flow.receiving());
    }

private:
    enum class Phase { Creating, Connecting, Relaying, Closed };
    // How a direction of the relay stands: open, ended (its peer's end
    // passed on), or failed.
    enum class Side { Open, Ended, Failed };

    std::function<void()> whenAnswered(TunnelFlow::Call call) { return shared_.whenAnswered(call, weak_from_this()); }

    template <class C>
    Corvane::RPC::Future<typename C::result_type> ask(const typename C::argument_type& arguments,
                                                      TunnelFlow::Call call) {
        return client_.do_send_async<C>(arguments, whenAnswered(call));
    }

    friend struct TunnelShared;

    void onAnswer() {
        if (phase_ == Phase::Creating || phase_ == Phase::Connecting) return pollSetUp();
        if (phase_ != Phase::Relaying) return;
        takeSendAnswers();
        if (phase_ != Phase::Relaying) return;
        takeReceiveAnswer();
        finishIfDone();
    }

    void pollSetUp() {
        try {
            if (phase_ == Phase::Creating) {
                if (!creation_->answered()) return;
                id_ = creation_->take();
                setUp_.push_back(ask<CS::SetRemotePort>(std::make_tuple(*id_, remotePort_), shared_.flow.asking()));
                setUp_.push_back(ask<CS::SetRemoteAddress>(std::make_tuple(*id_, address_), shared_.flow.asking()));
                setUp_.push_back(ask<CS::Open>(std::make_tuple(*id_), shared_.flow.asking()));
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
        // Read in turns, only once readable: the read itself must not wait.
        boost::system::error_code ignored;
        local_.non_blocking(true, ignored);
        shared_.flow.waitToRead(shared_from_this());
        shared_.flow.waitToReceive(shared_from_this());
    }

    void failSetUp(std::exception_ptr error) {
        FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to create a connection to " << address_ << ":" << remotePort_
                            << Reason(error);
        phase_ = Phase::Closed;
        setUp_.clear();
        resetLocal();
        finish();
    }

    // ---- local to remote ----------------------------------------------------

    bool reads() const {
        return phase_ == Phase::Relaying && up_ == Side::Open && !endAwaitsTheWrite_ && !waitsReadable_ &&
               !tooMuchUnanswered();
    }

    bool tooMuchUnanswered() const {
        return unanswered_ > kMaximumUnanswered || sends_.size() >= kMaximumUnansweredSends;
    }

    void waitUntilReadable() {
        waitsReadable_ = true;
        local_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const boost::system::error_code& error) {
            self->waitsReadable_ = false;
            if (error || self->phase_ != Phase::Relaying) return;
            self->shared_.flow.waitToRead(self);
            self->shared_.serve();
        });
    }

    // A read found the end of the local peer's stream: an orderly end passes
    // on at once, whether or not that peer reads what is written to it, and
    // also when it reset the connection right after; the reset then shows
    // when the next write to it fails. A reset whose error a write to it took
    // first ends the read as an end would: the write's error tells.
    void onLocalEnd() {
        switch (Corvane::RPC::HowThePeerEnded(local_.native_handle(), down_ == Side::Ended)) {
        case PeerEnd::InOrder:
            return endLocal(PeerEnd::InOrder);
        case PeerEnd::Reset:
            return endLocal(PeerEnd::Reset);
        case PeerEnd::AsTheFailedWriteTells:
            if (writeError_) return endLocal(Corvane::RPC::PeerEndFromFailedWrite(writeError_.value()));
            // The connection is closed: the write on its way fails at once.
            if (writing_) {
                endAwaitsTheWrite_ = true;
                return;
            }
            return endLocal(PeerEnd::Reset);
        }
    }

    void endLocal(PeerEnd end) {
        if (end == PeerEnd::InOrder) {
            up_ = Side::Ended;
            client_.send_no_return<CS::Shutdown>(*id_);
            return finishIfDone();
        }
        onLocalReset();
    }

    // The local peer is gone: nothing more goes to it, and the remote socket
    // is destroyed without a shutdown once every byte read before has gone
    // through.
    void onLocalReset() {
        up_ = Side::Failed;
        if (down_ == Side::Open) down_ = Side::Failed;
        resetLocal();
        finishIfDone();
    }

    // The server answers sends in order. An answer frees its share; a failed
    // one ends the relay, since its bytes never reached the remote peer and
    // the local peer must not go on as if they had. Answers may take as long
    // as the remote peer takes to read: meanwhile reading stays paused.
    void takeSendAnswers() {
        const bool paused = tooMuchUnanswered();
        while (!sends_.empty() && Ready(sends_.front().reply)) {
            try {
                sends_.front().reply.get();
            } catch (...) {
                return fail("a send failed" + Reason(std::current_exception()));
            }
            unanswered_ -= sends_.front().bytes;
            sends_.pop_front();
        }
        if (paused && reads()) shared_.flow.waitToRead(shared_from_this());
    }

    // ---- remote to local ----------------------------------------------------

    void takeReceiveAnswer() {
        if (!Ready(receive_)) return;
        std::string answer;
        try {
            answer = receive_.get();
        } catch (...) {
            // A local peer that is gone learns nothing more.
            if (down_ != Side::Open) return;
            return fail("the remote socket failed" + Reason(std::current_exception()));
        }
        if (down_ != Side::Open) return;
        if (answer.empty()) {
            down_ = Side::Ended;
            boost::system::error_code ignored;
            local_.shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        incoming_ = std::move(answer);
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
        writing_ = false;
        if (phase_ != Phase::Relaying) return;
        if (std::exchange(endAwaitsTheWrite_, false))
            endLocal(error ? Corvane::RPC::PeerEndFromFailedWrite(error.value()) : PeerEnd::Reset);
        if (down_ != Side::Open) {
            std::string().swap(incoming_);
            return finishIfDone();
        }
        if (error) {
            // The local peer reset the connection, or writing to it failed.
            // What it sent before is still read and passed on.
            writeError_ = error;
            down_ = Side::Failed;
            std::string().swap(incoming_);
            return finishIfDone();
        }
        written_ += n;
        if (written_ < incoming_.size()) {
            writing_ = true;
            return writeLocal();
        }
        std::string().swap(incoming_);
        shared_.flow.waitToReceive(shared_from_this());
        shared_.serve();
    }

    // ---- ending ---------------------------------------------------------------

    // Once both directions are over and every send is answered, the remote
    // socket goes and the tunnel lets the session go; a failed direction
    // resets the local connection.
    void finishIfDone() {
        if (phase_ != Phase::Relaying || up_ == Side::Open || down_ == Side::Open || writing_ || !sends_.empty())
            return;
        phase_ = Phase::Closed;
        if (up_ == Side::Failed || down_ == Side::Failed) resetLocal();
        finish();
    }

    // A failure on the remote side, logged with the connection's name: the
    // relay ends at once.
    void fail(const std::string& why) {
        FLUMEN_LOG(WARNING) << "TCP Tunnel: closing " << name_ << ": " << why;
        phase_ = Phase::Closed;
        sends_.clear();
        unanswered_ = 0;
        resetLocalOnceTaken();
        finish();
    }

    void finish() {
        destroyRemote();
        shared_.finished(shared_from_this());
    }

    void destroyRemote() noexcept {
        if (id_) client_.send_no_return<CS::Destroy>(*std::exchange(id_, std::nullopt));
    }

    // Resets the local connection once its peer has taken every byte written
    // to it, for as long as it takes to read them: a reset would discard
    // them. The tunnel's stop cuts the wait.
    void resetLocalOnceTaken(std::chrono::milliseconds poll = std::chrono::milliseconds(1)) {
        boost::system::error_code ignored;
        local_.set_option(tcp::socket::linger(true, 0), ignored);
        if (!local_.is_open() || Corvane::RPC::BytesNotYetTaken(local_.native_handle()) == 0) return resetLocal();
        taken_.expires_after(poll);
        taken_.async_wait([self = shared_from_this(), poll](const boost::system::error_code& error) {
            if (!error) self->resetLocalOnceTaken(std::min(2 * poll, kTakenPoll));
        });
    }

    // Closes the local connection abortively: its peer reads a reset, not the
    // end of the stream.
    void resetLocal() noexcept {
        boost::system::error_code ignored;
        local_.set_option(tcp::socket::linger(true, 0), ignored);
        local_.close(ignored);
    }

    TunnelShared& shared_;
    Corvane::RPC::Client& client_;
    const RemoteId port_;
    tcp::socket local_;
    asio::steady_timer taken_;
    const std::string address_;
    const std::int32_t remotePort_;
    const std::string name_;

    Phase phase_ = Phase::Creating;
    std::optional<SocketCreation> creation_;
    std::optional<RemoteId> id_;
    std::deque<Corvane::RPC::Future<void>> setUp_;

    struct PendingSend {
        Corvane::RPC::Future<void> reply;
        std::size_t bytes;
    };
    Side up_ = Side::Open;
    bool waitsReadable_ = false;
    // The end was read, and only the failing write to the same peer tells
    // whether a reset came first.
    bool endAwaitsTheWrite_ = false;
    std::deque<PendingSend> sends_;
    std::size_t unanswered_ = 0;

    Side down_ = Side::Open;
    Corvane::RPC::Future<std::string> receive_;
    bool writing_ = false;
    std::string incoming_;
    std::size_t written_ = 0;
    boost::system::error_code writeError_;
};

std::function<void()> TunnelShared::whenAnswered(TunnelFlow::Call call, std::weak_ptr<TCPTunnelSession> session) {
    return [inbox = inbox, shared = this, session = std::move(session), call] {
        inbox->post([shared, session, call] {
            shared->flow.answered(call, TunnelFlow::Clock::now());
            if (const auto made = session.lock()) made->onAnswer();
            shared->serve();
        });
    };
}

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
          shared_(io_),
          acceptor_(io_),
          acceptSocket_(io_),
          retry_(io_),
          quiet_(io_) {
        shared_.serve = [this] { serve(); };
        shared_.finished = [this](const std::shared_ptr<TCPTunnelSession>& session) { sessions_.erase(session); };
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

    // Closes every socket on the thread, then stops and joins it. The
    // sessions go after, each sending its "TCP.Socket.Destroy".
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
        shared_.inbox->close();
        closeAll();
        sessions_.clear();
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
        std::shared_ptr<TCPTunnelSession> session;
        try {
            session = std::make_shared<TCPTunnelSession>(shared_, client_, port_, std::move(acceptSocket_),
                                                         remoteAddress_, remotePort_);
            sessions_.insert(session);
            session->start();
        } catch (...) {
            if (session) sessions_.erase(session);
            FLUMEN_LOG(WARNING) << "TCP Tunnel: failed to create a connection to " << remoteAddress_ << ":"
                                << remotePort_ << Reason(std::current_exception());
        }
        acceptSocket_ = tcp::socket(io_);
        do_accept();
    }

    // Serves the turns that the flow allows, and probes what the server has
    // read once turns have waited the quiet period without an answer.
    void serve() {
        const TunnelFlow::Clock::time_point now = TunnelFlow::Clock::now();
        shared_.flow.serve(now);
        if (shared_.flow.probeDue(now)) probe();
        const std::optional<TunnelFlow::Clock::time_point> due = shared_.flow.probeDueAt();
        if (!due || quietArmed_) return;
        quietArmed_ = true;
        quiet_.expires_at(*due);
        quiet_.async_wait([this](const boost::system::error_code& error) {
            quietArmed_ = false;
            if (!error) serve();
        });
    }

    // The command list, which a server answers at once and which changes
    // nothing: its answer tells that the server has read every call before
    // it. A server that does not list it leaves the turns to its answers.
    void probe() {
        const std::string& name = Corvane::Communication::WireName<Corvane::RPC::Detail::GetCommands>();
        if (!client_.hasCommandImpl(name)) return;
        const TunnelFlow::Call call = shared_.flow.probing();
        (void)client_.sendPending(name, Corvane::RPC::Pack(), shared_.whenAnswered(call));
    }

    void closeAll() noexcept {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        retry_.cancel();
        quiet_.cancel();
        for (const auto& session : sessions_) session->cut();
    }

    Corvane::RPC::Client& client_;
    const RemoteId port_;
    const std::string remoteAddress_;
    const std::int32_t remotePort_;
    asio::io_context io_;
    // The sessions use it on the thread only.
    TunnelShared shared_;
    tcp::acceptor acceptor_;
    tcp::socket acceptSocket_;
    asio::steady_timer retry_;
    asio::steady_timer quiet_;
    bool quietArmed_ = false;
    // Touched on the thread, or after it ended.
    std::unordered_set<std::shared_ptr<TCPTunnelSession>> sessions_;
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
