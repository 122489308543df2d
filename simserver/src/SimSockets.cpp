/*
 * Runs TCP sockets for the RPC server on a private Asio thread. Each public method posts its work
 * to that thread, which alone keeps the map from handle to Socket, and every CommandCompletion is
 * answered back through the server's post_task. A connected socket keeps reading into its held
 * bytes while there is room, and a waiting Receive takes up to 1 MiB of them. Sends queue and are
 * written one at a time, each answered once written, and a requested shutdown is applied when the
 * queue drains. Close either closes at once or sets a zero linger and polls until the peer has
 * taken the written bytes, so the close resets the connection.
 */
#include "SimSockets.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "flumen/communication/ServerErrors.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/StreamEnd.h"

namespace Flumen::Sim {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Corvane::RPC::CommandCompletion;
namespace CC = Corvane::Communication;

namespace {
// Size of one read; every Socket carries a buffer of this size.
constexpr std::size_t kReadPiece = 65536;
// Reading pauses once held reaches 4 MiB. A read started just below the limit can still add up to
// one piece of 64 KiB beyond it.
constexpr std::size_t kMaximumHeld = 4u << 20;
// Cap on one Receive's answer. For example, 2.5 MiB held answers three Receives with 1 MiB, 1 MiB
// and 0.5 MiB.
constexpr std::size_t kMaximumAnswer = 1u << 20;
// How long a reset waits, at most, for the peer to take what was written to
// it: a destroy that a stop sends resets too, and must end the connection soon.
constexpr std::chrono::milliseconds kResetWait{250};
// Interval between checks while a reset waits, so a reset makes at most about 250 checks before
// kResetWait runs out.
constexpr std::chrono::milliseconds kTakenPoll{1};
}  // namespace

// Holds the io_context, its single thread and the socket map; apart from rpc_ and next_, the
// members are used only from that thread once construction ends.
class SimSockets::Impl {
public:
    // thread_ is declared last, so io_ and work_ exist before run() starts, and the work guard
    // keeps run() from returning while no work is queued.
    explicit Impl(Corvane::RPC::Server& rpc) : rpc_(rpc), work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

    ~Impl() {
        // Closing on the socket thread ends each socket's pending operations with errors;
        // releasing the guard and stopping io_ then lets run() return.
        asio::post(io_, [this] {
            for (auto& [handle, socket] : sockets_) {
                boost::system::error_code ignored;
                socket->socket.close(ignored);
            }
            work_.reset();
            io_.stop();
        });
        // The destructor body runs before members are destroyed, so io_ and sockets_ outlive the
        // thread that uses them.
        thread_.join();
    }

    struct Socket {
        explicit Socket(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        // Set only by a successful connect; Receive and Send refuse a socket that is not open.
        bool open = false;
        // Bytes read but not yet given to a Receive.
        std::string held;
        // Allows at most one async_read_some at a time.
        bool reading = false;
        // An orderly end was read; no further reads start.
        bool peerClosed = false;
        // Reset, or a write failed: every later Send fails, and so does a
        // Receive once the bytes read before are taken.
        bool failed = false;
        // At most one Receive waits; a second one is aborted while the first stays.
        std::optional<CommandCompletion> waiting;
        // Sends in arrival order with their completions; while writing is true the front entry is
        // the one being written.
        std::deque<std::pair<std::string, CommandCompletion>> outgoing;
        bool writing = false;
        // Set by shutdown(); it turns into shutDown once outgoing is empty and the sending
        // direction is shut.
        bool shutdownPending = false;
        bool shutDown = false;
        // Must outlive the read that fills it, which is why closing keeps the Socket in a
        // shared_ptr.
        std::array<char, kReadPiece> buffer;
    };

    // Runs on the socket thread.
    template <class F>
    void onThread(F task) {
        asio::post(io_, std::move(task));
    }

    // Null for a handle never added, already closed, or whose posted add has not yet run.
    Socket* find(std::uint64_t handle) {
        auto it = sockets_.find(handle);
        return it == sockets_.end() ? nullptr : it->second.get();
    }

    // Completions are answered on the server's I/O thread.
    void reply(CommandCompletion done, Corvane::RPC::RecursiveAttribute value) {
        rpc_.post_task([done = std::move(done), value = std::move(value)]() mutable { done.reply(std::move(value)); });
    }
    template <class E>
    void fail(CommandCompletion done, E error) {
        rpc_.post_task([done = std::move(done), error = std::make_exception_ptr(error)] { done.fail(error); });
    }

    // Starts a read only when none runs, the peer has not ended, the socket has not failed and
    // held is below kMaximumHeld. Each completion stores its bytes, answers a waiting Receive and
    // calls read again, so reading continues until one of those conditions stops it.
    void read(std::uint64_t handle) {
        Socket* s = find(handle);
        if (!s || s->reading || s->peerClosed || s->failed || s->held.size() >= kMaximumHeld)
            return;
        s->reading = true;
        s->socket.async_read_some(asio::buffer(s->buffer), [this, handle](const boost::system::error_code& error,
                                                                           std::size_t n) {
            // The socket may have been closed and erased while the read ran; the handler then
            // finds nothing and does nothing.
            Socket* s = find(handle);
            if (!s) return;
            s->reading = false;
            // A reset whose error a write took first ends this read as an
            // orderly end would: the connection tells the two apart. Such a
            // write failed every send, so a reset it is either way.
            if (error == asio::error::eof && Corvane::RPC::HowThePeerEnded(s->socket.native_handle(), s->shutDown) ==
                                                 Corvane::RPC::PeerEnd::InOrder) {
                s->peerClosed = true;
            } else if (error) {
                // Any other error, including an end of file not judged orderly, marks the socket
                // failed.
                s->failed = true;
            } else {
                s->held.append(s->buffer.data(), n);
            }
            answerReceive(*s);
            read(handle);
        });
    }

    // Held bytes are given before a failure is reported. With nothing held and peerClosed set, it
    // replies with an empty byte string, and every later Receive gets the same. For example, with
    // 10 bytes held on a failed socket, one Receive gets the 10 bytes and the next one fails with
    // a reset.
    void answerReceive(Socket& s) {
        if (!s.waiting || (s.held.empty() && !s.peerClosed && !s.failed)) return;
        if (s.held.empty() && s.failed) {
            fail(std::move(*s.waiting), CC::TCPConnectionResetByPeer());
            s.waiting.reset();
            return;
        }
        const std::size_t n = std::min(s.held.size(), kMaximumAnswer);
        std::string answer = s.held.substr(0, n);
        s.held.erase(0, n);
        CommandCompletion done = std::move(*s.waiting);
        s.waiting.reset();
        reply(std::move(done), Corvane::RPC::Pack(answer));
    }

    // Writes the front of outgoing. Each success answers that Send and calls write again, and an
    // empty queue applies a pending shutdown. A failed socket writes nothing, so its pending
    // shutdown is never applied.
    void write(std::uint64_t handle) {
        Socket* s = find(handle);
        if (!s || s->writing || s->failed) return;
        if (s->outgoing.empty()) {
            if (s->shutdownPending) {
                boost::system::error_code ignored;
                s->socket.shutdown(tcp::socket::shutdown_send, ignored);
                s->shutdownPending = false;
                s->shutDown = true;
            }
            return;
        }
        s->writing = true;
        // The buffer points at the string inside the deque's front. Adding at the deque's end
        // leaves references to existing elements valid, so later Sends may queue while this write
        // runs.
        asio::async_write(s->socket, asio::buffer(s->outgoing.front().first),
                          [this, handle](const boost::system::error_code& error, std::size_t) {
                              Socket* s = find(handle);
                              if (!s) return;
                              s->writing = false;
                              CommandCompletion done = std::move(s->outgoing.front().second);
                              s->outgoing.pop_front();
                              if (error) {
                                  // No later write is tried: after a failed write Asio may
                                  // wait for the socket to become writable, which it never does.
                                  s->failed = true;
                                  // Every queued Send fails as well. A waiting Receive with
                                  // nothing held fails now instead of waiting for a read that may
                                  // never come.
                                  fail(std::move(done), CC::TCPConnectionResetByPeer());
                                  while (!s->outgoing.empty()) {
                                      fail(std::move(s->outgoing.front().second), CC::TCPConnectionResetByPeer());
                                      s->outgoing.pop_front();
                                  }
                                  answerReceive(*s);
                                  return;
                              }
                              // An empty Pack acknowledges that all of this Send's bytes were
                              // written.
                              reply(std::move(done), Corvane::RPC::Pack());
                              write(handle);
                          });
    }

    // Resets the socket once its peer has taken every byte written to it, or
    // once `deadline` passed.
    void resetOnceTaken(const std::shared_ptr<Socket>& s, std::chrono::steady_clock::time_point deadline) {
        // With linger set to zero beforehand, closeNow here resets. For example, the deadline is
        // set 250 ms ahead and checks come every 1 ms.
        if (Corvane::RPC::BytesNotYetTaken(s->socket.native_handle()) == 0 ||
            std::chrono::steady_clock::now() >= deadline)
            return closeNow(s);
        // The timer is captured in its own handler, so it lives until the wait completes.
        // Capturing s keeps the Socket alive although it is no longer in the map.
        auto poll = std::make_shared<asio::steady_timer>(io_, kTakenPoll);
        poll->async_wait([this, s, poll, deadline](const boost::system::error_code& error) {
            if (!error) resetOnceTaken(s, deadline);
        });
    }

    // Handlers still pending find no socket; the object goes after them.
    void closeNow(const std::shared_ptr<Socket>& s) {
        boost::system::error_code ignored;
        s->socket.close(ignored);
        asio::post(io_, [s] {});
    }

    // Every reply and failure goes out through this server's post_task.
    Corvane::RPC::Server& rpc_;
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    // The socket thread's own.
    std::map<std::uint64_t, std::unique_ptr<Socket>> sockets_;
    // Handles start at 1 and only grow, so a closed handle is never reused.
    std::uint64_t next_ = 1;  // server thread
    std::thread thread_;
};

SimSockets::SimSockets(Corvane::RPC::Server& rpc) : impl_(std::make_unique<Impl>(rpc)) {}

SimSockets::~SimSockets() = default;

// The handle is returned before the socket thread has created the Socket.
std::uint64_t SimSockets::add() {
    const std::uint64_t handle = impl_->next_++;
    impl_->onThread([impl = impl_.get(), handle] { impl->sockets_.emplace(handle, std::make_unique<Impl::Socket>(impl->io_)); });
    return handle;
}

// Every check runs on the socket thread. A name such as "localhost" fails make_address and is
// refused. Any 127.x.x.x address and ::1 pass is_loopback.
void SimSockets::open(std::uint64_t handle, const std::string& address, std::int32_t port, CommandCompletion done) {
    impl_->onThread([impl = impl_.get(), handle, address, port, done = std::move(done)]() mutable {
        Impl::Socket* s = impl->find(handle);
        boost::system::error_code error;
        const asio::ip::address target = asio::ip::make_address(address, error);
        if (!s || error || !target.is_loopback() || port < 1 || port > 65535 || s->open)
            return impl->fail(std::move(done), CC::TCPConnectionRefused());
        s->socket.async_connect(tcp::endpoint(target, static_cast<std::uint16_t>(port)),
                                [impl, handle, done = std::move(done)](const boost::system::error_code& failed) mutable {
                                    Impl::Socket* s = impl->find(handle);
                                    // A failed connect, or a socket closed while connecting, is
                                    // answered with TCPConnectionRefused.
                                    if (!s || failed) return impl->fail(std::move(done), CC::TCPConnectionRefused());
                                    s->open = true;
                                    impl->reply(std::move(done), Corvane::RPC::Pack());
                                    // Reading starts as soon as the socket connects, before any
                                    // Receive, so bytes collect in held.
                                    impl->read(handle);
                                });
    });
}

void SimSockets::receive(std::uint64_t handle, CommandCompletion done) {
    impl_->onThread([impl = impl_.get(), handle, done = std::move(done)]() mutable {
        Impl::Socket* s = impl->find(handle);
        if (!s || !s->open || s->waiting) return impl->fail(std::move(done), CC::TCPConnectionAborted());
        s->waiting = std::move(done);
        // An answer comes at once if bytes are held. read resumes reading in case held had reached
        // its limit.
        impl->answerReceive(*s);
        impl->read(handle);
    });
}

void SimSockets::send(std::uint64_t handle, std::string bytes, CommandCompletion done) {
    impl_->onThread([impl = impl_.get(), handle, bytes = std::move(bytes), done = std::move(done)]() mutable {
        Impl::Socket* s = impl->find(handle);
        if (!s || !s->open) return impl->fail(std::move(done), CC::TCPConnectionAborted());
        // A socket that is open but failed refuses at once with a reset; one that is not open gets
        // TCPConnectionAborted.
        if (s->failed) return impl->fail(std::move(done), CC::TCPConnectionResetByPeer());
        s->outgoing.emplace_back(std::move(bytes), std::move(done));
        impl->write(handle);
    });
}

// An unknown handle is ignored. The shutdown happens now if nothing is queued, otherwise after the
// last queued write.
void SimSockets::shutdown(std::uint64_t handle) {
    impl_->onThread([impl = impl_.get(), handle] {
        if (Impl::Socket* s = impl->find(handle)) {
            s->shutdownPending = true;
            impl->write(handle);
        }
    });
}

void SimSockets::close(std::uint64_t handle) {
    impl_->onThread([impl = impl_.get(), handle] {
        auto it = impl->sockets_.find(handle);
        if (it == impl->sockets_.end()) return;
        // Ownership moves into a shared_ptr so the Socket outlives its map entry, while handlers
        // that look it up by handle now find nothing.
        std::shared_ptr<Impl::Socket> closing(std::move(it->second));
        impl->sockets_.erase(it);
        // This is the only path that closes without a zero linger, which gives an orderly close.
        if (closing->shutDown && closing->peerClosed && closing->held.empty()) return impl->closeNow(closing);
        // Set now: should the stand-in stop meanwhile, the socket still resets.
        boost::system::error_code ignored;
        closing->socket.set_option(tcp::socket::linger(true, 0), ignored);
        impl->resetOnceTaken(closing, std::chrono::steady_clock::now() + kResetWait);
    });
}

}  // namespace Flumen::Sim
