/*
 * Serves RPC requests on one I/O context: Impl is the handler that MessageServer calls for each
 * session event and request. A request body is decoded into a (name, arguments) pair, matched to
 * the ClientSession kept for its connection, optionally passed through the interceptor, and handed
 * to the command function. Completion runs through a TimingSink wrapped around a RequestSink,
 * which encodes a (result code, value) reply. Failures reach errorReply inside a catch, so the
 * exception mapper can rethrow them. A 100 ms timer drives per-session and global tick listeners,
 * and listen runs the context until stop.
 */
#include "flumen/rpc/Server.h"

#include <exception>
#include <map>
#include <unordered_set>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Exception.h"
#include "flumen/logging/Logger.h"
#include "flumen/rpc/MessageServer.h"
#include "flumen/rpc/MessageSession.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"

namespace Corvane::RPC {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using MessageProtocol::AbstractMessageSession;
using MessageProtocol::MessageServer;

namespace {

// 100000 µs, so tick runs about every 100 ms while the context runs.
constexpr auto kTickPeriod = std::chrono::microseconds(100000);

// Every normal or error reply is a two-item list: the result code first, then the value, or the
// packed Exception for kResultRemoteError.
RecursiveAttribute ReplyTree(ResultCode code, RecursiveAttribute value) {
    return RecursiveAttribute(RecursiveAttribute::Children{Pack(code), std::move(value)});
}

}  // namespace

class Server::Impl final : public AbstractMessageSession::MessageHandler {
public:
    explicit Impl(Server& owner);
    ~Impl() override = default;

    void handleRequest(AbstractMessageSession& session, std::string body, ReplyFunction reply) override;
    void notifySessionClosed(AbstractMessageSession& session) override;
    void notifySessionCreated(AbstractMessageSession& session) override;

    void listen(const tcp::endpoint& endpoint, const ListeningCallback& onListening);
    void stop();
    // Runs inside the handler of a failed request's exception.
    void errorReply(const ReplyFunction& reply);
    std::vector<std::string> commandList() const;

    Server& owner_;
    asio::io_context io_;
    // Keeps `run` going until stop(), even with nothing else to wait for.
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    asio::steady_timer timer_;
    std::unique_ptr<MessageServer> messageServer_;
    std::map<std::string, CommandFunction> commands_;
    // Keyed by the session's address; entries are added in notifySessionCreated and removed in
    // notifySessionClosed or stop. A request from a session with no entry gets no reply.
    std::map<AbstractMessageSession*, std::shared_ptr<ClientSession>> sessions_;
    ExceptionMapper mapper_;
    // A set of raw pointers: adding one twice keeps one entry, and the caller keeps each listener
    // alive while it is registered.
    std::unordered_set<TimerTickListener*> globalListeners_;
    RequestInterceptor interceptor_;
    CommandListFilter listFilter_;
    // Completions kept by command functions may outlive the server; they
    // check this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

private:
    void doHandleMessage(AbstractMessageSession& session, const std::string& name, const RecursiveAttribute& arguments,
                         const CommandCompletion& done);
    void invoke(const std::string& name, ClientSession& client, const RecursiveAttribute& arguments,
                const CommandCompletion& done);
    std::shared_ptr<ClientSession> findClientSession(AbstractMessageSession& session) const;
    void run();
    void startTimer();
    void tick();
};

namespace {

// The completion of one request: packs the outcome into a reply body and hands
// it to the session's reply function.
class RequestSink final : public CommandCompletion::Sink {
public:
    // Holds only a weak_ptr to Impl's alive_ token. Once Impl is destroyed the token dies, and a
    // completion that a command function kept and calls later does nothing.
    RequestSink(Server::Impl& impl, AbstractMessageSession::MessageHandler::ReplyFunction reply)
        : impl_(impl), alive_(impl.alive_), reply_(std::move(reply)) {}

    void value(RecursiveAttribute value) override {
        if (alive_.expired()) return;
        try {
            reply_(Serialize(ReplyTree(kResultOk, std::move(value))));
        } catch (...) {
            // Reached inside the catch, so errorReply's mapper can rethrow the failure of
            // Serialize or of the reply function.
            impl_.errorReply(reply_);
        }
    }

    // Writes the same two-item list as ReplyTree, but places an already encoded value body into it
    // as it is, without decoding it first.
    void encoded(std::string valueBody) override {
        if (alive_.expired()) return;
        try {
            WireWriter writer;
            writer.list([&] {
                writer.item([&] { Write(writer, kResultOk); });
                writer.item([&] { writer.encoded(valueBody); });
            });
            reply_(writer.take());
        } catch (...) {
            impl_.errorReply(reply_);
        }
    }

    void error(std::exception_ptr error) override {
        if (alive_.expired()) return;
        try {
            // Rethrows so that errorReply runs inside a handler with this error current, which the
            // mapper needs in order to rethrow and translate it.
            std::rethrow_exception(error);
        } catch (...) {
            impl_.errorReply(reply_);
        }
    }

    // Sends the tree as the whole reply, with no result-code wrapper. A std::exception while
    // sending is only logged and does not become an error reply.
    void raw(RecursiveAttribute reply) override {
        if (alive_.expired()) return;
        try {
            reply_(Serialize(reply));
        } catch (const std::exception& e) {
            FLUMEN_LOG(ERROR) << "RPC: a raw reply could not be sent: " << e.what();
        }
    }

private:
    Server::Impl& impl_;
    std::weak_ptr<int> alive_;
    AbstractMessageSession::MessageHandler::ReplyFunction reply_;
};

// Logs how long a command took, from its dispatch to its completion.
class TimingSink final : public CommandCompletion::Sink {
public:
    // The start time is taken here, and invoke builds this sink just before it calls the command
    // function. The logged time therefore covers the function and any completion it delivers
    // later.
    TimingSink(CommandCompletion target, std::string name)
        : target_(std::move(target)), name_(std::move(name)), start_(std::chrono::steady_clock::now()) {}

    void value(RecursiveAttribute value) override {
        report();
        target_.reply(std::move(value));
    }
    void encoded(std::string valueBody) override {
        report();
        target_.replyEncoded(std::move(valueBody));
    }
    void error(std::exception_ptr error) override {
        report();
        target_.fail(std::move(error));
    }
    void raw(RecursiveAttribute reply) override {
        report();
        target_.replyRaw(std::move(reply));
    }

private:
    // Logs the elapsed time in whole microseconds; a command that took 2.5 ms logs "RPC: <name>
    // 2500 us".
    void report() const {
        FLUMEN_LOG(INFO) << "RPC: " << name_ << " "
                         << std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                                   start_)
                                .count()
                         << " us";
    }

    CommandCompletion target_;
    std::string name_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

// The work guard exists before any handler, so run does not return while nothing is pending. The
// first tick is armed here but fires only once listen runs the context.
Server::Impl::Impl(Server& owner) : owner_(owner), work_(asio::make_work_guard(io_)), timer_(io_) {
    globalListeners_.max_load_factor(1.0f);
    startTimer();
}

void Server::Impl::handleRequest(AbstractMessageSession& session, std::string body, ReplyFunction reply) {
    // The completion is built before the body is parsed, so a malformed body or an unknown command
    // is still answered through the same sink and error path.
    CommandCompletion done(std::make_shared<RequestSink>(*this, std::move(reply)));
    try {
        const RecursiveAttribute request = Deserialize(body);
        std::string name;
        RecursiveAttribute arguments;
        // A request is a two-item tuple: the command name, then one argument tree.
        Detail::UnpackTuple(request, std::tie(name, arguments));
        doHandleMessage(session, name, arguments, done);
    } catch (...) {
        done.fail(std::current_exception());
    }
}

void Server::Impl::doHandleMessage(AbstractMessageSession& session, const std::string& name,
                                   const RecursiveAttribute& arguments, const CommandCompletion& done) {
    // Without an interceptor an unknown name fails at once. With one, the check waits until `next`
    // is called, so the interceptor can answer names that are not registered.
    if (!interceptor_ && commands_.find(name) == commands_.end()) throw UnknownCommand(name);
    auto client = findClientSession(session);
    if (!client) {
        // The session was forgotten (the server is stopping): no reply, and no more requests.
        session.shutdownReceive();
        return;
    }
    if (!interceptor_) {
        invoke(name, *client, arguments, done);
        return;
    }
    // Captures the client by shared_ptr and copies the name and arguments, so the interceptor may
    // call it after this request's handling has returned. Its own try is needed because that later
    // call lies outside handleRequest's catch, and a failure there completes `continued`, not
    // `done`.
    const ContinueDispatch next = [this, client, name, arguments](CommandCompletion continued) {
        try {
            if (commands_.find(name) == commands_.end()) throw UnknownCommand(name);
            invoke(name, *client, arguments, continued);
        } catch (...) {
            continued.fail(std::current_exception());
        }
    };
    // An exception thrown by the interceptor reaches handleRequest's catch and fails `done`.
    interceptor_(*client, name, arguments, done, next);
}

void Server::Impl::invoke(const std::string& name, ClientSession& client, const RecursiveAttribute& arguments,
                          const CommandCompletion& done) {
    // The find result is not checked here; both callers first make sure the name is registered.
    CommandFunction& function = commands_.find(name)->second;
    // Each call gets a fresh TimingSink that forwards to `done`, so nested dispatch through an
    // interceptor is timed only from here.
    function(client, arguments, CommandCompletion(std::make_shared<TimingSink>(done, name)));
}

std::shared_ptr<ClientSession> Server::Impl::findClientSession(AbstractMessageSession& session) const {
    auto it = sessions_.find(&session);
    return it == sessions_.end() ? nullptr : it->second;
}

// Must run inside a catch handler. The mapper rethrows the current exception and, when it throws a
// Corvane Exception, that exception is packed and sent under kResultRemoteError. No mapper, a
// mapper that returns, or any other exception leaves the request unanswered. A failure to send the
// error reply is logged.
void Server::Impl::errorReply(const ReplyFunction& reply) {
    if (!mapper_) return;
    try {
        mapper_();
    } catch (const Exception& e) {
        try {
            reply(Serialize(ReplyTree(kResultRemoteError, Pack(e))));
        } catch (const std::exception& failure) {
            FLUMEN_LOG(ERROR) << "RPC: an error reply could not be sent: " << failure.what();
        } catch (...) {
        }
    } catch (...) {
    }
}

void Server::Impl::notifySessionCreated(AbstractMessageSession& session) {
    auto client = std::make_shared<ClientSession>();
    // The disconnect function holds only a weak pointer, so the ClientSession does not keep the
    // connection alive, and disconnecting a session that is already gone does nothing.
    client->setDisconnectFunction([weak = session.weak_from_this()] {
        if (auto open = weak.lock()) open->close();
    });
    sessions_.emplace(&session, std::move(client));
}

void Server::Impl::notifySessionClosed(AbstractMessageSession& session) {
    auto it = sessions_.find(&session);
    if (it == sessions_.end()) return;
    // The entry is erased before cleanup runs, so code called from cleanup that reads sessions_ no
    // longer sees this session. An exception from cleanup is logged.
    std::shared_ptr<ClientSession> client = std::move(it->second);
    sessions_.erase(it);
    try {
        client->cleanup();
    } catch (...) {
        FLUMEN_LOG(ERROR) << "RPC: a session cleanup action failed with an unknown exception";
    }
}

// commands_ is a std::map, so the names come out in ascending key order; with no filter every
// registered name is listed.
std::vector<std::string> Server::Impl::commandList() const {
    std::vector<std::string> names;
    names.reserve(commands_.size());
    for (const auto& entry : commands_)
        if (!listFilter_ || listFilter_(entry.first)) names.push_back(entry.first);
    return names;
}

void Server::Impl::listen(const tcp::endpoint& endpoint, const ListeningCallback& onListening) {
    // The constructor opens the port and may throw; messageServer_ is set only after it succeeds.
    // The port is read back before the callback, so a request for port 0 reports the port actually
    // chosen.
    auto server = std::make_unique<MessageServer>(io_, endpoint, *this);
    const std::uint16_t port = server->port();
    messageServer_ = std::move(server);
    if (onListening) onListening(port);
    run();
}

// io_.run returns normally only after stop, because the work guard keeps it busy otherwise. After
// an exception the loop calls run again and resumes serving.
void Server::Impl::run() {
    // An exception that escapes a handler (a posted task, a failed cleanup)
    // is logged; serving goes on until stop().
    for (;;) {
        try {
            io_.run();
            return;
        } catch (const std::exception& e) {
            FLUMEN_LOG(ERROR) << "RPC: exception caught on the server's I/O thread: " << e.what();
        } catch (...) {
            FLUMEN_LOG(ERROR) << "RPC: unknown exception caught on the server's I/O thread";
        }
    }
}

void Server::Impl::stop() {
    // The move empties sessions_ before any cleanup runs, and clear makes sure it is empty.
    // Sessions closed during cleanup then find no entry in notifySessionClosed. A second stop
    // finds nothing to clean up.
    auto sessions = std::move(sessions_);
    sessions_.clear();
    for (auto& entry : sessions) {
        try {
            entry.second->cleanup();
        } catch (...) {
            FLUMEN_LOG(ERROR) << "RPC: a session cleanup action failed with an unknown exception";
        }
    }
    if (io_.stopped()) return;
    // Dropping the guard and stopping the context makes run return, which ends listen; handlers
    // still pending, such as the next tick, do not run.
    work_.reset();
    io_.stop();
}

void Server::Impl::startTimer() {
    timer_.expires_after(kTickPeriod);
    // Each tick arms the next one. An error, such as a cancelled wait, ends the chain.
    timer_.async_wait([this](const boost::system::error_code& error) {
        if (error) return;
        tick();
        startTimer();
    });
}

// Session listeners are called first, then the global ones. The stopped check before each call
// ends the tick as soon as a listener has called stop. An exception from one listener is logged
// and the others still run.
void Server::Impl::tick() {
    auto callSafely = [](TimerTickListener* listener) {
        try {
            listener->onTimerTick();
        } catch (const std::exception& e) {
            FLUMEN_LOG(ERROR) << "RPC: exception caught in a timer tick listener: " << e.what();
        } catch (...) {
            FLUMEN_LOG(ERROR) << "RPC: unknown exception caught in a timer tick listener";
        }
    };
    // Snapshots: a listener may stop the server or close sessions meanwhile.
    std::vector<std::shared_ptr<ClientSession>> clients;
    clients.reserve(sessions_.size());
    for (const auto& entry : sessions_) clients.push_back(entry.second);
    for (const auto& client : clients) {
        // The listener set is copied so that a listener may add or remove listeners during the
        // call.
        const std::vector<TimerTickListener*> listeners(client->timerTickListeners().begin(),
                                                        client->timerTickListeners().end());
        for (TimerTickListener* listener : listeners) {
            if (io_.stopped()) return;
            callSafely(listener);
        }
    }
    const std::vector<TimerTickListener*> global(globalListeners_.begin(), globalListeners_.end());
    for (TimerTickListener* listener : global) {
        if (io_.stopped()) return;
        callSafely(listener);
    }
}

Server::Server() : impl_(std::make_unique<Impl>(*this)) {
    // Registered in the constructor, so every server answers the command-list request, and
    // registering that wire name again throws.
    registerCommand<Detail::GetCommands>([this] { return impl_->commandList(); });
}

Server::~Server() = default;

void Server::registerCommandImpl(const std::string& name, CommandFunction function) {
    FLUMEN_LOG(TRACE) << "Register RPC Command: " << name;
    // The duplicate check comes before the empty-function check: a duplicate name with an empty
    // function reports the duplicate.
    if (impl_->commands_.count(name)) {
        FLUMEN_LOG(ERROR) << "RPC Command already registered: " << name;
        throw std::logic_error("Command already registered: " + name);
    }
    if (!function) throw std::logic_error("Invalid ExecuteFunction.");
    impl_->commands_.emplace(name, std::move(function));
}

// tcp::v4() with this port binds every local IPv4 address; no callback is given.
void Server::listen(std::uint16_t port) { impl_->listen(tcp::endpoint(tcp::v4(), port), {}); }

void Server::listen(const std::string& address, std::uint16_t port, ListeningCallback onListening) {
    // make_address throws for a string that is not an IP address, before anything is bound.
    impl_->listen(tcp::endpoint(asio::ip::make_address(address), port), onListening);
}

void Server::stop() { impl_->stop(); }

// The context is stopped only by stop, so this is also true before listen.
bool Server::is_running() const { return !impl_->io_.stopped(); }

std::size_t Server::getNumberOfSessions() const { return impl_->sessions_.size(); }

void Server::setExceptionMapper(ExceptionMapper mapper) { impl_->mapper_ = std::move(mapper); }

void Server::post_task(std::function<void()> task) { asio::post(impl_->io_, std::move(task)); }

void Server::post_task_after(std::chrono::milliseconds delay, std::function<void()> task) {
    // The timer is made on the I/O thread, so this is safe from any thread.
    asio::post(impl_->io_, [io = &impl_->io_, delay, task = std::move(task)]() mutable {
        // The timer is captured in its own handler, which keeps it alive until the wait ends; any
        // error skips the task.
        auto timer = std::make_shared<asio::steady_timer>(*io, delay);
        timer->async_wait([timer, task = std::move(task)](const boost::system::error_code& error) {
            if (!error) task();
        });
    });
}

void Server::addGlobalTimerTickListener(TimerTickListener& listener) { impl_->globalListeners_.insert(&listener); }

void Server::removeGlobalTimerTickListener(TimerTickListener& listener) { impl_->globalListeners_.erase(&listener); }

void Server::setRequestInterceptor(RequestInterceptor interceptor) { impl_->interceptor_ = std::move(interceptor); }

void Server::setCommandListFilter(CommandListFilter filter) { impl_->listFilter_ = std::move(filter); }

bool Server::hasCommand(const std::string& name) const { return impl_->commands_.count(name) != 0; }

std::vector<std::string> Server::getCommandList() const { return impl_->commandList(); }

void Server::disconnectAllSessions() {
    // Each ClientSession calls the disconnect function set in notifySessionCreated, which closes
    // the connection only if it still exists.
    for (const auto& entry : impl_->sessions_) entry.second->disconnect();
}

void PostTask(Server& server, std::function<void()> task) { server.post_task(std::move(task)); }

}  // namespace Corvane::RPC
