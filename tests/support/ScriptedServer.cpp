/*
 * Wraps an RPC::Server with a request interceptor that every request passes through. intercept
 * logs the request and either answers it with a registered handler or hands it to normal dispatch.
 * For held commands, it diverts the reply into a queue per name, which release drains on the
 * server thread. mutex_ guards the state shared by the test thread and the server thread, and
 * changed_ wakes the waits on calls and on held replies.
 */
#include "ScriptedServer.h"

#include <exception>
#include <utility>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Exception.h"

namespace Corvane::Testing {

using RPC::CommandCompletion;
using RPC::RecursiveAttribute;

ScriptedServer::ScriptedServer() {
    server_.setExceptionMapper([] {
        try {
            // Rethrows the exception in flight so it can be sorted: RPC errors pass unchanged,
            // other standard exceptions become a TechnicalError carrying their text, and anything
            // else leaves the mapper unchanged.
            throw;
        } catch (const RPC::Exception&) {
            throw;
        } catch (const std::exception& e) {
            throw RPC::Exception({"TechnicalError"}, e.what());
        }
    });
    server_.setRequestInterceptor([this](RPC::ClientSession&, const std::string& name, const RecursiveAttribute& arguments,
                                         CommandCompletion done, const RPC::Server::ContinueDispatch& next) {
        intercept(name, arguments, std::move(done), next);
    });
    thread_ = std::make_unique<ServerThread>(server_);
}

ScriptedServer::~ScriptedServer() {
    stop();
    // Held replies refer to the server: drop them before it goes.
    std::lock_guard lock(mutex_);
    held_.clear();
}

void ScriptedServer::stop() { thread_->stop(); }

void ScriptedServer::intercept(const std::string& name, const RecursiveAttribute& arguments, CommandCompletion done,
                               const RPC::Server::ContinueDispatch& next) {
    Handler handler;
    bool holding = false;
    {
        // The handler is copied out and the lock released before it runs, so a handler may call
        // the locking methods of this object without deadlock.
        std::lock_guard lock(mutex_);
        calls_.push_back({name, arguments});
        if (auto it = handlers_.find(name); it != handlers_.end()) handler = it->second;
        holding = holding_.count(name) != 0;
    }
    changed_.notify_all();
    // Whether to hold is decided when the request arrives; whether to store the reply is decided
    // again when the reply is ready.
    if (holding) {
        done = done.via([this, name](std::function<void()> deliver) {
            {
                std::lock_guard lock(mutex_);
                if (holding_.count(name) != 0) {
                    held_[name].push_back(std::move(deliver));
                    // Set to null so the check below sees that it was stored, since a moved-from
                    // std::function need not be empty.
                    deliver = nullptr;
                }
            }
            // Released while the command ran: the reply goes out after those released.
            if (deliver) server_.post_task(std::move(deliver));
            changed_.notify_all();
        });
    }
    if (!handler) {
        // Without a handler, the server's own dispatch answers: a registered command, the built-in
        // command list, or an unknown-command error.
        next(done);
        return;
    }
    try {
        done.reply(handler(arguments));
    } catch (...) {
        // The exception thrown goes to the completion, for example the RPC::Exception that a
        // fail() handler throws.
        done.fail(std::current_exception());
    }
}

void ScriptedServer::on(const std::string& name, Handler handler) {
    {
        std::lock_guard lock(mutex_);
        handlers_[name] = std::move(handler);
    }
    // Registered so that the command list names it; the handler above answers.
    runOnServer([name](RPC::Server& server) {
        if (!server.hasCommand(name))
            server.registerCommandImpl(name, [name](RPC::ClientSession&, RecursiveAttribute, CommandCompletion done) {
                done.fail(std::make_exception_ptr(RPC::UnknownCommand(name)));
            });
    });
}

void ScriptedServer::reply(const std::string& name, RecursiveAttribute value) {
    // value is copied into the handler, so every call returns the same tree.
    on(name, [value](const RecursiveAttribute&) { return value; });
}

void ScriptedServer::fail(const std::string& name, std::vector<std::string> typeNames, std::string message) {
    RPC::Exception error(std::move(typeNames), std::move(message));
    on(name, [error](const RecursiveAttribute&) -> RecursiveAttribute { throw error; });
}

void ScriptedServer::hold(const std::string& name) {
    std::lock_guard lock(mutex_);
    // Only requests that arrive after this are held.
    holding_.insert(name);
}

// On the server's thread, so that no command runs between the end of holding
// and the replies released.
std::size_t ScriptedServer::release(const std::string& name) {
    auto count = std::make_shared<std::size_t>(0);
    runOnServer([this, name, count](RPC::Server&) {
        std::deque<std::function<void()>> replies;
        {
            std::lock_guard lock(mutex_);
            holding_.erase(name);
            // The swap empties the queue under the lock, and the deliveries run outside it; with
            // nothing held, the count is 0.
            replies.swap(held_[name]);
        }
        *count = replies.size();
        for (auto& deliver : replies) deliver();
    });
    // runOnServer has waited, so count is set by now: three held replies give 3.
    return *count;
}

std::size_t ScriptedServer::heldCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = held_.find(name);
    return it == held_.end() ? 0 : it->second.size();
}

bool ScriptedServer::waitForHeld(const std::string& name, std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        auto it = held_.find(name);
        return it != held_.end() && it->second.size() >= count;
    });
}

std::vector<ScriptedServer::Call> ScriptedServer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> ScriptedServer::callNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& call : calls_) names.push_back(call.name);
    return names;
}

std::vector<RecursiveAttribute> ScriptedServer::argumentsOf(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<RecursiveAttribute> arguments;
    for (const auto& call : calls_)
        if (call.name == name) arguments.push_back(call.arguments);
    return arguments;
}

void ScriptedServer::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool ScriptedServer::waitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts every request since the last clearCalls, unknown commands included.
    return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
}

std::size_t ScriptedServer::sessionCount() {
    auto count = std::make_shared<std::size_t>(0);
    runOnServer([count](RPC::Server& server) { *count = server.getNumberOfSessions(); });
    return *count;
}

void ScriptedServer::dropConnections() {
    runOnServer([](RPC::Server& server) { server.disconnectAllSessions(); });
}

void ScriptedServer::runOnServer(const std::function<void(RPC::Server&)>& task) {
    thread_->run([this, task] { task(server_); });
}

}  // namespace Corvane::Testing
