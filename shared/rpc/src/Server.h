// The server side of the RPC protocol: a registry of named commands, a TCP
// listener whose connections send requests, and the dispatch of each request
// to its command function, which answers through a CommandCompletion.
//
//   Server server;
//   server.setExceptionMapper([] { try { throw; } catch (const Exception&) { throw; } });
//   server.registerCommand("Echo", [](RecursiveAttribute args) { return args; });
//   server.listen("127.0.0.1", 0, [](std::uint16_t port) { ... });  // runs until stop()
//
// The thread inside `listen` is the server's I/O thread: connections, request
// handling, command functions, ticks and posted tasks all run on it, one at a
// time. Everything else is to be called before `listen` or on that thread
// (post_task gets there), except post_task, post_task_after and is_running,
// which are safe from any thread. Destroy the server only once `listen` has
// returned (or was never called).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientSession.h"
#include "flumen/rpc/CommandCompletion.h"
#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RecursiveAttribute.h"
#include "flumen/rpc/TimerTickListener.h"
#include "flumen/rpc/TypedCommand.h"

namespace Corvane::RPC {

class Server {
public:
    // Called inside the handler of a failed request's exception: it rethrows
    // that exception and throws a Corvane::RPC::Exception in its place with the
    // type names and message the client shall see. Returning, or throwing
    // anything else, leaves the request unanswered.
    using ExceptionMapper = std::function<void()>;
    // Receives the port the server is bound to, before the first connection is served.
    using ListeningCallback = std::function<void(std::uint16_t port)>;
    // Goes on with the usual dispatch of the intercepted request: looks the
    // command up (UnknownCommand when absent) and calls its function, which
    // completes the given completion.
    using ContinueDispatch = std::function<void(CommandCompletion done)>;
    // Sees every request of a known session before its command is looked up.
    // It may answer or fail it itself, withhold the answer, or call `next`
    // (with `done` or a completion derived from it by `via`). An exception it
    // throws takes the error reply path.
    using RequestInterceptor = std::function<void(ClientSession& session, const std::string& name,
                                                  const RecursiveAttribute& arguments, CommandCompletion done,
                                                  const ContinueDispatch& next)>;
    // Decides which registered commands "RPC.Server.GetCommands" lists.
    using CommandListFilter = std::function<bool(const std::string& name)>;

    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // std::logic_error "Command already registered: <name>" (the first
    // registration stays) or "Invalid ExecuteFunction." for an empty function.
    void registerCommandImpl(const std::string& name, CommandFunction function);

    // A command with a typed handler whose signature gives the arguments and
    // the result (see TypedCommand.h).
    template <class Handler>
    void registerCommand(const std::string& name, Handler handler) {
        registerCommandImpl(name, MakeCommandFunction(std::move(handler)));
    }
    // A command type of the protocol (Commands.h): its wire name, its
    // argument tuple and its result type.
    template <class C, class Handler>
    void registerCommand(Handler handler) {
        registerCommandImpl(Communication::WireName<C>(),
                            MakeTypedCommandFunction<typename C::argument_type, typename C::result_type>(
                                std::move(handler)));
    }

    // Listens on every IPv4 address of the host and serves on the calling
    // thread until stop(). Throws boost::system::system_error when the port
    // cannot be opened.
    void listen(std::uint16_t port);
    // The same on one address (such as "127.0.0.1"); port 0 picks a free one,
    // which the callback learns.
    void listen(const std::string& address, std::uint16_t port, ListeningCallback onListening = {});

    // Runs the cleanup of every client session, forgets them, and stops the
    // I/O context, which ends `listen`. A stopped server does not serve again.
    void stop();
    // True until stop(), also before listen().
    bool is_running() const;
    std::size_t getNumberOfSessions() const;

    void setExceptionMapper(ExceptionMapper mapper);

    // Runs the task on the I/O thread. An exception it throws is logged and
    // does not end `listen`.
    void post_task(std::function<void()> task);
    // Runs the task on the I/O thread once the delay has passed (never, when
    // the server stops first).
    void post_task_after(std::chrono::milliseconds delay, std::function<void()> task);

    // Adding one twice keeps one entry; removing an absent one does nothing.
    void addGlobalTimerTickListener(TimerTickListener& listener);
    void removeGlobalTimerTickListener(TimerTickListener& listener);

    // Hooks for a server application (a test server) that shapes what clients see.
    void setRequestInterceptor(RequestInterceptor interceptor);
    void setCommandListFilter(CommandListFilter filter);

    bool hasCommand(const std::string& name) const;
    // The names that "RPC.Server.GetCommands" answers: registered, passing the
    // filter, in bytewise ascending order.
    std::vector<std::string> getCommandList() const;
    // Closes the connection of every client session.
    void disconnectAllSessions();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Queues the task on the server's I/O thread.
void PostTask(Server& server, std::function<void()> task);

}  // namespace Corvane::RPC
