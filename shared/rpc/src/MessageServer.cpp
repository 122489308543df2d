/*
 * Accepts TCP connections for the RPC server and keeps one accept outstanding at all times. Each
 * accept is given a fresh MessageSession; on success the next accept starts before the handler is
 * told and the session is started. A failed accept is retried at once the first time, then after a
 * pause on the retry timer that grows with the run of errors, and the run resets on any success.
 * Closing the acceptor ends the loop through operation_aborted.
 */
#include "flumen/rpc/MessageServer.h"

#include <algorithm>
#include <chrono>

#include <boost/asio/error.hpp>

#include "flumen/logging/Logger.h"

namespace Corvane::RPC::MessageProtocol {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr int kBacklog = 128;

// No pause for a single error; then 10 ms, doubling, at most one second.
std::chrono::milliseconds RetryDelay(unsigned consecutiveErrors) {
    if (consecutiveErrors <= 1) return std::chrono::milliseconds(0);
    // The shift is clamped at 7 so 10 << shift stays small; e.g. 2 errors give 10 ms, 4 give 40
    // ms, 8 give 640 ms, and 9 or more give 1280 ms, capped to 1000 ms.
    const unsigned shift = std::min(consecutiveErrors - 2, 7u);
    return std::min(std::chrono::milliseconds(10 << shift), std::chrono::milliseconds(1000));
}

}  // namespace

MessageServer::MessageServer(asio::io_context& io, const tcp::endpoint& endpoint,
                             AbstractMessageSession::MessageHandler& handler)
    : io_(io), acceptor_(io), handler_(handler), retryTimer_(io) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(kBacklog);
    start_accept();
}

MessageServer::~MessageServer() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    // The pending wait then completes with an error, so it does not start another accept.
    retryTimer_.cancel();
}

std::uint16_t MessageServer::port() const { return acceptor_.local_endpoint().port(); }

void MessageServer::start_accept() {
    FLUMEN_LOG(TRACE) << "MessageServer::start_accept";
    // The lambda's copy of the session keeps it alive until the accept completes; it joins the
    // session list only in start().
    auto session = std::make_shared<MessageSession>(io_, sessions_, handler_);
    acceptor_.async_accept(session->socket(), [this, session](const boost::system::error_code& error) {
        on_accept(session, error);
    });
}

void MessageServer::on_accept(const std::shared_ptr<MessageSession>& session, const boost::system::error_code& error) {
    if (error == asio::error::operation_aborted) return;  // the acceptor was closed
    if (error) {
        FLUMEN_LOG(CRITICAL) << "MessageServer::start_accept ERROR: " << error.message();
        ++consecutiveErrors_;
        const auto delay = RetryDelay(consecutiveErrors_);
        if (delay.count() == 0) {
            start_accept();
        } else {
            retryTimer_.expires_after(delay);
            retryTimer_.async_wait([this](const boost::system::error_code& waitError) {
                // A cancelled wait (the destructor) must not restart accepting.
                if (!waitError) start_accept();
            });
        }
        return;
    }
    consecutiveErrors_ = 0;
    // The next connection is awaited whatever becomes of this one.
    start_accept();
    handler_.notifySessionCreated(*session);
    session->start();
}

}  // namespace Corvane::RPC::MessageProtocol
