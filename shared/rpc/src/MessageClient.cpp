#include "flumen/rpc/MessageClient.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <deque>
#include <map>
#include <typeinfo>

#include "flumen/rpc/Demangle.h"
#include "flumen/logging/Logger.h"
#include "flumen/rpc/Message.h"
#include "flumen/rpc/ReplyWait.h"

namespace Corvane::RPC::MessageProtocol {

namespace asio = boost::asio;
using boost::system::error_code;
using asio::ip::tcp;

namespace {

// Keep-alive probing so that a peer that vanished without closing fails the
// waiting calls within about a minute: 30 s idle, then 5 probes 5 s apart.
constexpr int kKeepAliveIdleSeconds = 30;
constexpr int kKeepAliveIntervalSeconds = 5;
constexpr int kKeepAliveProbes = 5;
// Unacknowledged data (a request written just as the peer vanished) is given up
// after the same minute instead of the system's retransmission limit.
constexpr unsigned kUserTimeoutMilliseconds = 60000;

void SetIntOption(int fd, int level, int name, int value) {
    // Best effort: a system without the option keeps its default.
    (void)::setsockopt(fd, level, name, &value, sizeof(value));
}

void ConfigureSocket(tcp::socket& socket) {
    error_code ignored;
    // Requests and replies are small and answered at once: no Nagle delay.
    socket.set_option(tcp::no_delay(true), ignored);
    socket.set_option(asio::socket_base::keep_alive(true), ignored);
    const int fd = socket.native_handle();
#if defined(TCP_KEEPIDLE)
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds);
#elif defined(TCP_KEEPALIVE)
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPALIVE, kKeepAliveIdleSeconds);
#endif
#if defined(TCP_KEEPINTVL)
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds);
#endif
#if defined(TCP_KEEPCNT)
    SetIntOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
#endif
#if defined(TCP_USER_TIMEOUT)
    SetIntOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(kUserTimeoutMilliseconds));
#endif
    (void)fd;
}

template <class F>
void CallCompletion(F&& call, const char* prefix) {
    try {
        call();
    } catch (const std::exception& e) {
        FLUMEN_LOG(ERROR) << prefix << e.what();
    } catch (...) {
        FLUMEN_LOG(ERROR) << prefix << "unknown exception.";
    }
}

}  // namespace

struct MessageClient::State {
    State(asio::io_context& context, std::function<void()> closed)
        : io(context), socket(context), onClosed(std::move(closed)) {}

    asio::io_context& io;
    std::string host;
    std::int32_t port = 0;
    Message readFrame;
    std::deque<Message> writeQueue;
    std::map<std::uint32_t, Completion> pending;
    std::map<std::uint32_t, Completion> persistent;
    tcp::socket socket;
    std::function<void()> onClosed;
    bool closeReported = false;
    // Set by close_when_done: nothing new is queued, and the socket closes when
    // the queue is written and every call is answered.
    bool closing = false;
    bool sendShut = false;
};

std::shared_ptr<MessageClient> MessageClient::create(asio::io_context& io, std::function<void()> onClosed) {
    return std::make_shared<MessageClient>(Private{}, io, std::move(onClosed));
}

MessageClient::MessageClient(Private, asio::io_context& io, std::function<void()> onClosed)
    : state_(std::make_unique<State>(io, std::move(onClosed))) {}

MessageClient::~MessageClient() = default;

bool MessageClient::is_open() const { return state_->socket.is_open(); }
const std::string& MessageClient::host() const { return state_->host; }
std::int32_t MessageClient::port() const { return state_->port; }

void MessageClient::connect(const std::string& host, std::uint16_t port, std::chrono::microseconds timeout) {
    State& s = *state_;
    s.host = host;
    s.port = port;

    tcp::resolver resolver(s.io);
    const auto endpoints = resolver.resolve(host, std::to_string(port), tcp::resolver::address_configured);

    // Shared with the handlers: they may outlive this frame when it throws.
    auto status = std::make_shared<error_code>(asio::error::would_block);
    auto settled = std::make_shared<bool>(false);
    auto self = shared_from_this();

    asio::steady_timer timer(s.io);
    timer.expires_after(timeout);
    timer.async_wait([self, settled](const error_code& ec) {
        if (ec == asio::error::operation_aborted) return;
        if (ec) {
            FLUMEN_LOG(ERROR) << "Unexpected error_code in connection timeout handler: " << ec.message();
            return;
        }
        // A deadline that expires together with a successful connect must not
        // close the connection that was already reported as made.
        if (*settled) return;
        FLUMEN_LOG(INFO) << "Connection timeout detected. Closing the socket!";
        error_code ignored;
        self->state_->socket.close(ignored);
    });
    asio::async_connect(s.socket, endpoints, [status, settled](const error_code& ec, const tcp::endpoint&) {
        *settled = true;
        *status = ec;
    });

    // With a wait hook the caller is asked at its interval whether to go on;
    // a stop closes the socket and ends the attempt.
    const bool asking = WaitHookInstalled();
    while (*status == asio::error::would_block) {
        if (!asking) {
            if (s.io.run_one() == 0) break;  // a stopped context can never finish the attempt
        } else if (s.io.run_one_for(kWaitHookInterval) == 0) {
            if (s.io.stopped()) break;
            AskWaitHook([&s] {
                error_code ignored;
                s.socket.close(ignored);
            });
        }
    }
    if (*status || !s.socket.is_open()) throw ConnectionTimeout(s.host, s.port);

    FLUMEN_LOG(TRACE) << "Timer: Connection succeeded. Canceling the timer.";
    timer.cancel();
    ConfigureSocket(s.socket);
    start_read_header();
}

std::uint32_t MessageClient::send(std::string body, Completion completion, bool persistent) {
    State& s = *state_;
    if (!s.socket.is_open() || s.closing) {
        FLUMEN_LOG(ERROR) << "RPC::MessageProtocol::MessageClient: send failed because socket is not open.";
        throw ConnectionError(s.host, s.port);
    }
    Message frame(std::move(body));
    const std::uint32_t id = frame.id();
    // Registered before the frame can reach the wire, so the reply cannot beat it.
    (persistent ? s.persistent : s.pending).emplace(id, std::move(completion));
    s.writeQueue.push_back(std::move(frame));
    if (s.writeQueue.size() == 1) do_write();
    return id;
}

void MessageClient::remove_persistent(std::uint32_t id) { state_->persistent.erase(id); }

void MessageClient::abandon(std::uint32_t id) { state_->pending.erase(id); }

void MessageClient::do_write() {
    State& s = *state_;
    const Message& front = s.writeQueue.front();
    asio::async_write(s.socket, asio::buffer(front.data(), front.size()),
                      [self = shared_from_this()](const error_code& ec, std::size_t) {
                          if (ec) return self->handle_error();
                          State& st = *self->state_;
                          st.writeQueue.pop_front();
                          if (!st.writeQueue.empty())
                              self->do_write();
                          else if (st.closing)
                              self->finish_when_idle();
                      });
}

void MessageClient::start_read_header() {
    State& s = *state_;
    s.readFrame.reset_for_header();
    asio::async_read(s.socket, asio::buffer(s.readFrame.data(), Message::kHeaderSize),
                     [self = shared_from_this()](const error_code& ec, std::size_t n) {
                         if (ec) return self->handle_error();
                         self->handle_read_header(n);
                     });
}

void MessageClient::handle_read_header(std::size_t) {
    State& s = *state_;
    if (!s.readFrame.decode_header()) return handle_error();
    read_body_step();
}

// The body arrives in steps; the buffer grows only with what came.
void MessageClient::read_body_step() {
    State& s = *state_;
    const std::span<char> span = s.readFrame.next_body_span();
    if (span.empty()) return handle_read_body();
    asio::async_read(s.socket, asio::buffer(span.data(), span.size()),
                     [self = shared_from_this()](const error_code& ec, std::size_t) {
                         if (ec) return self->handle_error();
                         self->read_body_step();
                     });
}

void MessageClient::handle_read_body() {
    State& s = *state_;
    if (!s.readFrame.decode_body()) return handle_error();
    deliver(s.readFrame.id());
    // Should a completion have closed the connection, the calls still waiting must hear of it.
    if (!s.socket.is_open()) return handle_error();
    start_read_header();
}

void MessageClient::deliver(std::uint32_t id) {
    State& s = *state_;
    constexpr const char* kPrefix = "Caught exception from the client callback: ";
    if (auto it = s.pending.find(id); it != s.pending.end()) {
        Completion completion = std::move(it->second);
        s.pending.erase(it);
        CallCompletion([&] { completion(Expected<std::string>(std::string(s.readFrame.body()))); }, kPrefix);
        if (s.closing) finish_when_idle();
    } else if (auto p = s.persistent.find(id); p != s.persistent.end()) {
        // A copy: the completion may remove its own entry while it runs.
        Completion completion = p->second;
        CallCompletion([&] { completion(Expected<std::string>(std::string(s.readFrame.body()))); }, kPrefix);
    } else {
        FLUMEN_LOG(ERROR) << "Client received response with unknown message id: " << id;
    }
}

void MessageClient::handle_error() {
    State& s = *state_;
    auto failed = std::move(s.pending);
    s.pending.clear();
    close();
    // std::map iterates in ascending id order.
    for (auto& entry : failed) {
        CallCompletion(
            [&] { entry.second(Expected<std::string>::fromException(ConnectionError(s.host, s.port))); },
            "MessageClient::handle_error: caught exception from the client callback. Reason: ");
    }
}

void MessageClient::close_when_done() noexcept {
    State& s = *state_;
    if (!s.socket.is_open()) return close();
    s.closing = true;
    if (s.writeQueue.empty()) finish_when_idle();
}

// Once the queue is written, the peer learns that no more requests come; the
// socket stays open for the replies still due. Closing it while replies
// arrive would reset the connection, and a peer may lose requests it has not
// read yet.
void MessageClient::finish_when_idle() noexcept {
    State& s = *state_;
    if (!s.writeQueue.empty() || !s.socket.is_open()) return;
    if (!s.sendShut) {
        s.sendShut = true;
        error_code ignored;
        s.socket.shutdown(tcp::socket::shutdown_send, ignored);
    }
    if (s.pending.empty()) close();
}

void MessageClient::close() noexcept {
    State& s = *state_;
    if (s.socket.is_open()) {
        try {
            s.socket.shutdown(tcp::socket::shutdown_both);
        } catch (const std::exception& e) {
            FLUMEN_LOG(ERROR) << "MessageClient::close: socket::shutdown: caught " << Demangle(typeid(e).name()) << ": "
                              << e.what();
        } catch (...) {
            FLUMEN_LOG(ERROR) << "MessageClient::close: socket::shutdown: caught unknown exception";
        }
        if (s.socket.is_open()) {
            try {
                s.socket.close();
            } catch (const std::exception& e) {
                FLUMEN_LOG(ERROR) << "MessageClient::close: socket::close: caught " << Demangle(typeid(e).name())
                                  << ": " << e.what();
            } catch (...) {
                FLUMEN_LOG(ERROR) << "MessageClient::close: socket::close: caught unknown exception";
            }
        } else {
            FLUMEN_LOG(WARNING) << "MessageClient::close: Socket is no longer open after shutdown.";
        }
    }
    if (!s.closeReported) {
        s.closeReported = true;
        if (s.onClosed) {
            try {
                s.onClosed();
            } catch (...) {
            }
        }
    }
}

}  // namespace Corvane::RPC::MessageProtocol
