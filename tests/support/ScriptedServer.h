// An RPC server in the test process, scripted per test: handlers by command
// name, a log of every request that arrived, and replies that can be held back
// until the test releases them. It listens on 127.0.0.1 and a free port, runs
// on a thread of its own, and stops when it is destroyed.
//
//   ScriptedServer server;
//   server.on("Port.Create", [](const RecursiveAttribute& args) { return Pack(RemoteId(7)); });
//   server.fail("Port.Start", {"DomainError", "ConfigError"}, "no link");
//   Client client("127.0.0.1", server.port(), 5);
//   ...
//   EXPECT_EQ(server.callNames(), (std::vector<std::string>{"RPC.Server.GetCommands", "Port.Create"}));
//
// Handlers run on the server's thread. A handler answers with the result tree
// it returns, or fails with what it throws: a Corvane::RPC::Exception reaches
// the client as that remote error chain, any other standard exception as
// ["TechnicalError"] with its text. A command without a handler is unknown to
// the server (except "RPC.Server.GetCommands", which lists the handled names
// unless a handler replaces it).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "flumen/rpc/RecursiveAttribute.h"
#include "flumen/rpc/Server.h"
#include "ServerThread.h"

namespace Corvane::Testing {

class ScriptedServer {
public:
    struct Call {
        std::string name;
        RPC::RecursiveAttribute arguments;
    };
    using Handler = std::function<RPC::RecursiveAttribute(const RPC::RecursiveAttribute& arguments)>;

    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    const std::string& host() const { return thread_->address(); }
    std::uint16_t port() const { return thread_->port(); }

    // Sets (or replaces) the handler of a command. A client learns the
    // command list when it connects, so register before that.
    void on(const std::string& name, Handler handler);
    // Shorthands: always answer this value; always fail with this error chain.
    void reply(const std::string& name, RPC::RecursiveAttribute value);
    void fail(const std::string& name, std::vector<std::string> typeNames, std::string message);

    // From now on the replies to this command are held back (the command
    // itself runs) until release(), which sends them in arrival order and stops
    // holding. Returns the number sent.
    void hold(const std::string& name);
    std::size_t release(const std::string& name);
    std::size_t heldCount(const std::string& name) const;
    // Waits until at least `count` replies of the command are held.
    bool waitForHeld(const std::string& name, std::size_t count,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Every request that arrived, in order (unknown commands included).
    std::vector<Call> calls() const;
    std::vector<std::string> callNames() const;
    // The requests of one command.
    std::vector<RPC::RecursiveAttribute> argumentsOf(const std::string& name) const;
    void clearCalls();
    // Waits until at least `count` requests have arrived.
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    std::size_t sessionCount();
    // Closes every client connection now.
    void dropConnections();

    // Stops the server and joins its thread: no handler runs after it, so a
    // fixture can free what its handlers touch. Idempotent; the destructor
    // stops too.
    void stop();

    // Runs the task on the server's thread, with the server, and waits for it:
    // for what the shorthands above do not cover (a command function that
    // answers later, tick listeners, ...).
    void runOnServer(const std::function<void(RPC::Server&)>& task);

private:
    void intercept(const std::string& name, const RPC::RecursiveAttribute& arguments, RPC::CommandCompletion done,
                   const RPC::Server::ContinueDispatch& next);

    RPC::Server server_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Handler> handlers_;
    std::vector<Call> calls_;
    std::set<std::string> holding_;
    std::map<std::string, std::deque<std::function<void()>>> held_;
    std::unique_ptr<ServerThread> thread_;
};

}  // namespace Corvane::Testing
