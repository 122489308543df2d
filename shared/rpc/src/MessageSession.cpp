/*
 * Serves one accepted connection. A loop reads a fixed-size header, then the body in steps, passes
 * the body to the handler with a reply function, and reads the next request; replies queue and are
 * written one at a time. Every pending async handler holds a shared pointer to the session, and
 * the session list holds one while it is open. leave() runs its work once and drops the list's
 * reference, so the session then lives only as long as its pending handlers. Reading pauses while
 * queued reply bytes exceed the limit and resumes as writes drain them.
 */
#include "flumen/rpc/MessageSession.h"

#include <atomic>
#include <utility>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "flumen/logging/Logger.h"

namespace Corvane::RPC::MessageProtocol {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::uint64_t AbstractMessageSession::getId() {
    // Atomic: servers may run on different threads of one process.
    static std::atomic<std::uint64_t> next{0};
    // Relaxed order is enough: only distinct numbers are needed, not ordering with other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

AbstractMessageSession::AbstractMessageSession(asio::io_context& io, MessageHandler& handler)
    : io_(io), socket_(io), handler_(handler), id_(getId()) {
    FLUMEN_LOG(INFO) << "Session " << id_ << " created";
}

AbstractMessageSession::~AbstractMessageSession() {
    FLUMEN_LOG(INFO) << "Session " << id_ << " destroyed";
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void AbstractMessageSession::shutdownReceive() {
    boost::system::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_receive, ignored);
}

void AbstractMessageSession::close() {
    boost::system::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

MessageSession::MessageSession(asio::io_context& io, SessionList& sessions, MessageHandler& handler)
    : AbstractMessageSession(io, handler), sessions_(sessions) {
    FLUMEN_LOG(TRACE) << "Creating MessageSession";
}

MessageSession::~MessageSession() { FLUMEN_LOG(TRACE) << "Destroying MessageSession"; }

void MessageSession::start() {
    boost::system::error_code error;
    socket_.set_option(tcp::socket::keep_alive(true), error);
    // Inserted before the error check, so leave() always finds the session in the list and reports
    // a session the handler was told of.
    sessions_.insert(shared_from_this());
    if (error) {
        // The connection is unusable (typically reset before it was served).
        FLUMEN_LOG(ERROR) << "set_option: " << error.message();
        leave();
        return;
    }
    read_header();
}

void MessageSession::read_header() {
    // The buffer is reused, but not to keep a large request's memory for the
    // rest of the connection.
    if (receive_.size() > kMaxRetainedReceiveBytes)
        receive_ = Message();
    else
        receive_.reset_for_header();
    asio::async_read(socket_, asio::buffer(receive_.data(), Message::kHeaderSize),
                     [self = std::static_pointer_cast<MessageSession>(shared_from_this())](
                         const boost::system::error_code& error, std::size_t) { self->on_read_header(error); });
}

void MessageSession::on_read_header(const boost::system::error_code& error) {
    // A read error or a rejected header ends the session; no further read is started.
    if (error || !receive_.decode_header()) {
        leave();
        return;
    }
    read_body();
}

// The body arrives in steps; the buffer grows only with what came.
void MessageSession::read_body() {
    const std::span<char> span = receive_.next_body_span();
    // When no span is left to fill, the body is complete and is decoded without another read.
    if (span.empty()) {
        on_read_body({});
        return;
    }
    asio::async_read(socket_, asio::buffer(span.data(), span.size()),
                     [self = std::static_pointer_cast<MessageSession>(shared_from_this())](
                         const boost::system::error_code& error, std::size_t) {
                         // Each filled span loops back for the next one; only an error leaves the
                         // loop early.
                         if (error)
                             self->on_read_body(error);
                         else
                             self->read_body();
                     });
}

void MessageSession::on_read_body(const boost::system::error_code& error) {
    if (error || !receive_.decode_body()) {
        leave();
        return;
    }
    std::string body(receive_.body());
    const std::uint32_t messageId = receive_.id();
    // Non-owning: a reply that completes after the session is gone is dropped.
    std::weak_ptr<AbstractMessageSession> weak = weak_from_this();
    auto reply = [weak, messageId](std::string replyBody) {
        if (auto session = weak.lock()) static_cast<MessageSession&>(*session).write(messageId, std::move(replyBody));
    };
    // The handler may reply at once, through write(), before this returns; continue_reading then
    // already counts that reply's bytes.
    handler_.handleRequest(*this, std::move(body), std::move(reply));
    continue_reading();
}

void MessageSession::continue_reading() {
    // After leave() no read is started, so the last handlers can release the session.
    if (left_) return;
    if (queuedBytes_ > kMaxQueuedReplyBytes) {
        readPaused_ = true;
        return;
    }
    read_header();
}

void MessageSession::write(std::uint32_t messageId, std::string body) {
    Message message(std::move(body));
    message.set_id(messageId);
    // A write starts only when none is in flight; otherwise on_written chains to the queued frame.
    const bool idle = writeQueue_.empty();
    queuedBytes_ += message.size();
    writeQueue_.push_back(std::move(message));
    if (idle) write_next();
}

void MessageSession::write_next() {
    // Deque push_back keeps references to existing elements valid, so this buffer stays in place
    // while more replies queue behind it.
    const Message& front = writeQueue_.front();
    asio::async_write(socket_, asio::buffer(front.data(), front.size()),
                      [self = std::static_pointer_cast<MessageSession>(shared_from_this())](
                          const boost::system::error_code& error, std::size_t) { self->on_written(error); });
}

void MessageSession::on_written(const boost::system::error_code& error) {
    if (error) {
        leave();
        return;
    }
    queuedBytes_ -= writeQueue_.front().size();
    writeQueue_.pop_front();
    if (!writeQueue_.empty()) write_next();
    // Draining below the limit resumes a read that continue_reading paused; e.g. 17 MiB queued
    // stops reading until written frames bring it to 16 MiB or less.
    if (readPaused_ && queuedBytes_ <= kMaxQueuedReplyBytes) {
        readPaused_ = false;
        continue_reading();
    }
}

void MessageSession::leave() {
    if (left_) return;
    left_ = true;
    // Keeps this session alive while it is taken out of the list.
    auto self = shared_from_this();
    handler_.notifySessionClosed(*this);
    sessions_.erase(self);
}

}  // namespace Corvane::RPC::MessageProtocol
