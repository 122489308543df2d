// The transport of the RPC server: listens on a TCP endpoint, accepts
// connections and gives each one a MessageSession. Runs on the I/O context of
// its owner, which runs it.
//
// Internal to the server (it carries Boost.Asio types); include it only from
// source files.
#pragma once

#include <cstdint>
#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "flumen/rpc/MessageSession.h"

namespace Corvane::RPC::MessageProtocol {

class MessageServer {
public:
    // Opens the acceptor on the endpoint (address reuse on, backlog 128) and
    // starts accepting. Throws boost::system::system_error when it cannot
    // open, bind or listen.
    MessageServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint,
                  AbstractMessageSession::MessageHandler& handler);
    ~MessageServer();
    MessageServer(const MessageServer&) = delete;
    MessageServer& operator=(const MessageServer&) = delete;

    // The port the acceptor is bound to (the chosen one when asked for port 0).
    std::uint16_t port() const;

    void start_accept();

private:
    void on_accept(const std::shared_ptr<MessageSession>& session, const boost::system::error_code& error);

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    SessionList sessions_;
    AbstractMessageSession::MessageHandler& handler_;
    // Accept errors tend to repeat (no free descriptors): retry after a pause
    // that grows while they do.
    boost::asio::steady_timer retryTimer_;
    unsigned consecutiveErrors_ = 0;
};

}  // namespace Corvane::RPC::MessageProtocol
