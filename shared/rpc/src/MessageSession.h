// One accepted connection of the RPC server: reads framed requests, hands
// their bodies to the message handler, and writes framed replies back with the
// id of the request they answer. Everything runs on the server's I/O thread.
//
// Internal to the server (it carries Boost.Asio types); include it only from
// source files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "flumen/rpc/Message.h"

namespace Corvane::RPC::MessageProtocol {

class AbstractMessageSession : public std::enable_shared_from_this<AbstractMessageSession> {
public:
    // How sessions report to their owner, the RPC server.
    class MessageHandler {
    public:
        // Takes the reply body; frames and queues it for the request's session.
        using ReplyFunction = std::function<void(std::string body)>;

        virtual ~MessageHandler() = default;
        virtual void handleRequest(AbstractMessageSession& session, std::string body, ReplyFunction reply) = 0;
        virtual void notifySessionClosed(AbstractMessageSession& session) = 0;
        virtual void notifySessionCreated(AbstractMessageSession& session) = 0;
    };

    AbstractMessageSession(boost::asio::io_context& io, MessageHandler& handler);
    virtual ~AbstractMessageSession();
    AbstractMessageSession(const AbstractMessageSession&) = delete;
    AbstractMessageSession& operator=(const AbstractMessageSession&) = delete;

    boost::asio::ip::tcp::socket& socket() { return socket_; }
    std::uint64_t id() const { return id_; }

    // No more requests are read: the next read fails and ends the session.
    void shutdownReceive();
    // Closes the connection now; pending reads and writes fail and end the session.
    void close();

    // Process-wide session numbering, from 0; used in log lines.
    static std::uint64_t getId();

protected:
    boost::asio::io_context& io_;
    boost::asio::ip::tcp::socket socket_;
    MessageHandler& handler_;
    const std::uint64_t id_;
};

// Keeps the open sessions alive; a session leaves it when it ends.
using SessionList = std::set<std::shared_ptr<AbstractMessageSession>>;

class MessageSession final : public AbstractMessageSession {
public:
    // While more reply bytes than this wait to be written, no further request
    // is read: a peer that sends but never reads cannot make the queue grow
    // without bound.
    static constexpr std::size_t kMaxQueuedReplyBytes = 16 * 1024 * 1024;
    // A receive buffer that grew beyond this for one request is given back.
    static constexpr std::size_t kMaxRetainedReceiveBytes = 1024 * 1024;

    MessageSession(boost::asio::io_context& io, SessionList& sessions, MessageHandler& handler);
    ~MessageSession() override;

    // Begins serving an accepted connection.
    void start();
    // Frames the body with the request's id and queues it. Throws the framing's
    // "Message is too long: " error for an over-long body.
    void write(std::uint32_t messageId, std::string body);
    // Ends the session: reports it closed and takes it out of the session list.
    void leave();

private:
    void read_header();
    void on_read_header(const boost::system::error_code& error);
    void read_body();
    void on_read_body(const boost::system::error_code& error);
    void write_next();
    void on_written(const boost::system::error_code& error);
    void continue_reading();

    SessionList& sessions_;
    std::deque<Message> writeQueue_;
    std::size_t queuedBytes_ = 0;
    Message receive_;
    bool left_ = false;
    bool readPaused_ = false;
};

}  // namespace Corvane::RPC::MessageProtocol
