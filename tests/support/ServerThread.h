// Runs an RPC server on a thread of its own, listening on 127.0.0.1 and a
// free port, for as long as the ServerThread lives.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "flumen/rpc/Server.h"

namespace Corvane::Testing {

class ServerThread {
public:
    // Returns once the server listens; rethrows the error when it cannot.
    explicit ServerThread(RPC::Server& server, std::string address = "127.0.0.1");
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& address() const { return address_; }

    // Runs the task on the server's I/O thread and waits for it; rethrows what
    // it throws. std::runtime_error when the server no longer runs tasks.
    void run(const std::function<void()>& task, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Stops the server on its own thread and joins it; idempotent.
    void stop();

private:
    RPC::Server& server_;
    std::string address_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace Corvane::Testing
