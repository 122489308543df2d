// The TCP connection of one RPC client: connects under a deadline, keeps one
// read of the next frame outstanding, writes queued frames one at a time, and
// hands each reply to the completion registered under its message id. When the
// connection breaks it fails every call still waiting, in ascending id order.
//
// Every operation but `connect` runs on the thread that runs the I/O context;
// other threads reach the connection only by posting to that context.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "flumen/rpc/Expected.h"

namespace boost::asio {
class io_context;
}

namespace Corvane::RPC::MessageProtocol {

class MessageClient : public std::enable_shared_from_this<MessageClient> {
    struct Private {
        explicit Private() = default;
    };

public:
    // Receives the body of the reply, or the connection error, exactly once
    // (persistent completions: once per frame with their id).
    using Completion = std::function<void(Expected<std::string>)>;

    class ConnectionError : public virtual std::exception {
    public:
        ConnectionError(std::string host, std::int32_t port) : host_(std::move(host)), port_(port) {}
        const std::string& host() const { return host_; }
        std::int32_t port() const { return port_; }
        const char* what() const noexcept override { return "ConnectionError"; }

    private:
        std::string host_;
        std::int32_t port_;
    };

    class ConnectionTimeout : public ConnectionError {
    public:
        using ConnectionError::ConnectionError;
        const char* what() const noexcept override { return "ConnectionTimeout"; }
    };

    // `onClosed` runs once, on the I/O thread, right after the socket closed.
    static std::shared_ptr<MessageClient> create(boost::asio::io_context& io, std::function<void()> onClosed = {});
    MessageClient(Private, boost::asio::io_context& io, std::function<void()> onClosed);
    ~MessageClient();
    MessageClient(const MessageClient&) = delete;
    MessageClient& operator=(const MessageClient&) = delete;

    // Runs the I/O context on the calling thread until connected (the first
    // header read started) or failed: ConnectionTimeout for a refused,
    // unreachable or timed-out attempt; resolver errors escape as they are;
    // CallInterrupted when the wait hook stops the attempt.
    void connect(const std::string& host, std::uint16_t port, std::chrono::microseconds timeout);

    // Frames the body, registers the completion under the new message id and
    // queues the frame; returns the id. ConnectionError when the socket is
    // closed or closing.
    std::uint32_t send(std::string body, Completion completion, bool persistent);

    void remove_persistent(std::uint32_t id);

    // Forgets the pending call `id` without completing it: its reply, should
    // it come, is dropped like one for an unknown id.
    void abandon(std::uint32_t id);

    // Shuts the socket down and closes it at once; never throws.
    void close() noexcept;
    // Ends the connection without losing what was asked of it: the frames
    // already queued are written, the sending side is shut down, and the socket
    // closes once every call has its reply or the peer has closed. No frame is
    // accepted from then on. Never throws.
    void close_when_done() noexcept;

    bool is_open() const;
    const std::string& host() const;
    std::int32_t port() const;

private:
    struct State;

    void start_read_header();
    void handle_read_header(std::size_t transferred);
    void read_body_step();
    void handle_read_body();
    void do_write();
    void handle_error();
    void finish_when_idle() noexcept;
    void deliver(std::uint32_t id);

    std::unique_ptr<State> state_;
};

}  // namespace Corvane::RPC::MessageProtocol
