// What the server tests share: a server on its own thread and the mappers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flumen/rpc/Exception.h"
#include "RawConnection.h"
#include "flumen/rpc/Server.h"
#include "ServerThread.h"

namespace Corvane::Testing {

// Lets every Corvane::RPC::Exception reach the client; other standard errors
// arrive as ["TechnicalError"] with their text.
inline void PassThroughMapper() {
    try {
        throw;
    } catch (const RPC::Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw RPC::Exception({"TechnicalError"}, e.what());
    }
}

// A server that a test configures first and then starts.
class ServerTest : public ::testing::Test {
protected:
    void start() { thread_ = std::make_unique<ServerThread>(server); }
    void TearDown() override { thread_.reset(); }
    std::uint16_t port() const { return thread_->port(); }
    ServerThread& thread() { return *thread_; }
    // Runs on the I/O thread and waits.
    void onServer(const std::function<void()>& task) { thread_->run(task); }
    std::size_t sessions() {
        auto count = std::make_shared<std::size_t>(0);
        onServer([this, count] { *count = server.getNumberOfSessions(); });
        return *count;
    }

    RPC::Server server;

private:
    std::unique_ptr<ServerThread> thread_;
};

inline RPC::Exception RemoteErrorOf(const RawConnection::Reply& reply) { return RPC::Extract(reply.value); }

inline std::vector<std::string> Texts(const RPC::RecursiveAttribute& value) { return value.elements<std::string>(); }

}  // namespace Corvane::Testing
