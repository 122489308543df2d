#include "flumen/rpc/Client.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

#include "flumen/rpc/Benchmark.h"
#include "flumen/rpc/CreationAnswer.h"
#include "flumen/rpc/IoThread.h"

namespace Corvane::RPC {

namespace asio = boost::asio;
using MessageProtocol::MessageClient;

namespace {

constexpr std::int32_t kDefaultTimeoutSeconds = 10;
constexpr auto kCloseWait = std::chrono::seconds(4);

// The exception that `error`, passed through `mapper`, becomes.
template <class E>
std::exception_ptr Mapped(const ExceptionMapper& mapper, const E& error) {
    try {
        throw error;
    } catch (...) {
        try {
            Detail::RethrowMapped(mapper);
        } catch (...) {
            return std::current_exception();
        }
    }
}

std::future<std::string> Failed(std::exception_ptr error) {
    std::promise<std::string> promise;
    promise.set_exception(std::move(error));
    return promise.get_future();
}

// Runs what waits for a call's end, once; what it throws goes nowhere, since
// it runs where nobody could take it.
void RunOnce(std::function<void()>& onDone) noexcept {
    try {
        if (auto run = std::exchange(onDone, nullptr)) run();
    } catch (...) {
    }
}

// One call on its way: the promise of its reply body, its timing record and
// what runs once the promise is kept. A call that is dropped unanswered (the
// client is being torn down) fails with the connection error instead of a
// broken promise. Its message id and whether it was abandoned are touched on
// the I/O thread only.
class PendingCall {
public:
    PendingCall(const std::string& name, std::string host, std::int32_t port, std::function<void()> onDone)
        : benchmark_(name), host_(std::move(host)), port_(port), onDone_(std::move(onDone)) {}
    ~PendingCall() {
        if (!done_) fail(std::make_exception_ptr(MessageClient::ConnectionError(host_, port_)));
    }
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;

    std::future<std::string> future() { return promise_.get_future(); }

    void complete(Expected<std::string> reply) {
        benchmark_.report();
        if (reply.valid()) {
            done_ = true;
            promise_.set_value(std::move(reply.get()));
            RunOnce(onDone_);
        } else {
            fail(reply.exception());
        }
    }
    void fail(std::exception_ptr error) {
        done_ = true;
        promise_.set_exception(std::move(error));
        RunOnce(onDone_);
    }

    void sent(std::uint32_t id) { id_ = id; }
    // The message id under which the reply is expected, if it was sent.
    std::optional<std::uint32_t> id() const { return id_; }
    // Nobody waits any more: a call not yet sent is never sent.
    void abandon() {
        abandoned_ = true;
        if (!done_) fail(std::make_exception_ptr(CallInterrupted()));
    }
    bool abandoned() const { return abandoned_; }

private:
    std::promise<std::string> promise_;
    Detail::Benchmark benchmark_;
    std::string host_;
    std::int32_t port_;
    std::function<void()> onDone_;
    bool done_ = false;
    std::optional<std::uint32_t> id_;
    bool abandoned_ = false;
};

std::string RequestBody(const std::string& name, RecursiveAttribute arguments) {
    RecursiveAttribute::Children request;
    request.reserve(2);
    request.push_back(Pack(name));
    request.push_back(std::move(arguments));
    return Serialize(RecursiveAttribute(std::move(request)));
}

}  // namespace

// ---- the connection, its I/O thread and its tear-down ----------------------

class Client::Impl {
public:
    Impl(std::shared_ptr<Detail::ExceptionMapperSlot> mapperSlot, const std::string& host, std::uint16_t port,
         std::int32_t timeoutSeconds);
    ~Impl();

    PendingReply send(const std::string& name, RecursiveAttribute arguments, std::function<void()> onDone);
    std::uint32_t send_with_persistent_callback(const std::string& name, RecursiveAttribute arguments,
                                                Completion completion);
    void remove_persistent_callback(std::uint32_t id);

    std::chrono::steady_clock::time_point deadline() const { return deadline_; }
    std::set<std::string> commands;

    // Closes at once, dropping what is still queued: for a peer given up on.
    void abandon() noexcept { stop(false); }

private:
    // Closes the connection on the I/O thread (after writing what is queued
    // and taking the replies still due, when `finish`), waits at most
    // kCloseWait for that, and stops the I/O context.
    void stop(bool finish) noexcept;
    // Runs on the I/O thread when the socket closed: later calls fail at once.
    void mark_closed();
    // Takes the call out of the connection's pending table on the I/O thread.
    void abandon(const std::shared_ptr<PendingCall>& call);

    std::shared_ptr<Detail::ExceptionMapperSlot> mapper_;
    std::chrono::steady_clock::time_point deadline_;
    asio::io_context io_{1};
    // Keeps the I/O thread running while the connection is open, so that a
    // request handed over while it is open is always run. Released at the close.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::shared_ptr<MessageClient> messageClient_;
    // Guards `open_` and `work_`: a request is handed over only while open.
    std::mutex mutex_;
    std::condition_variable closed_;
    bool open_ = false;
    Detail::IoThread ioThread_{io_};
    // Destroyed first: an abandon that outlives the client does nothing.
    std::shared_ptr<Impl*> self_ = std::make_shared<Impl*>(this);
};

Client::Impl::Impl(std::shared_ptr<Detail::ExceptionMapperSlot> mapperSlot, const std::string& host,
                   std::uint16_t port, std::int32_t timeoutSeconds)
    : mapper_(std::move(mapperSlot)) {
    const std::int32_t seconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
    const auto timeout = std::chrono::microseconds(static_cast<std::int64_t>(seconds) * 1000000);
    deadline_ = std::chrono::steady_clock::now() + timeout;
    work_.emplace(io_.get_executor());
    messageClient_ = MessageClient::create(io_, [this] { mark_closed(); });
    try {
        messageClient_->connect(host, port, timeout);
    } catch (const MessageClient::ConnectionTimeout& e) {
        throw Client::ConnectionTimeout(e.host(), e.port());
    } catch (const MessageClient::ConnectionError& e) {
        throw Client::ConnectionError(e.host(), e.port());
    } catch (const CallInterrupted&) {
        throw;
    } catch (...) {
        // A name that does not resolve, exhausted resources.
        throw Client::ConnectionError(host, port);
    }
    open_ = true;
    ioThread_.start();
}

Client::Impl::~Impl() {
    stop(true);
    ioThread_.join();
    // The context is destroyed after the message client's handle: handlers
    // still queued are discarded, and calls they carry fail.
    work_.reset();
}

void Client::Impl::mark_closed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
        work_.reset();
    }
    closed_.notify_all();
}

void Client::Impl::stop(bool finish) noexcept {
    try {
        std::unique_lock<std::mutex> lock(mutex_);
        if (open_) {
            ioThread_.submit([client = messageClient_, finish] {
                if (finish)
                    client->close_when_done();
                else
                    client->close();
            });
            // A peer that reads nothing, or never answers, holds the close no longer than this.
            closed_.wait_for(lock, kCloseWait, [this] { return !open_; });
        }
    } catch (...) {
    }
    ioThread_.halt();
}

PendingReply Client::Impl::send(const std::string& name, RecursiveAttribute arguments, std::function<void()> onDone) {
    // The mapper in force now is the one this call uses, also on the I/O thread.
    auto mapper = mapper_->current();
    std::string bytes = RequestBody(name, std::move(arguments));
    auto call = std::make_shared<PendingCall>(name, messageClient_->host(), messageClient_->port(), std::move(onDone));
    PendingReply reply{call->future(), {}};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (open_) {
            ioThread_.submit([client = messageClient_, bytes = std::move(bytes), call, mapper]() mutable {
                if (call->abandoned()) return;
                try {
                    call->sent(client->send(
                        std::move(bytes), [call](Expected<std::string> body) { call->complete(std::move(body)); },
                        false));
                } catch (const MessageClient::ConnectionError& e) {
                    call->fail(Mapped(*mapper, Client::ConnectionError(e.host(), e.port())));
                } catch (...) {
                    call->fail(std::current_exception());
                }
            });
            // Weak: the call must die, failing its future, when the connection drops it.
            reply.abandon = [self = std::weak_ptr<Impl*>(self_), weakCall = std::weak_ptr<PendingCall>(call)] {
                auto impl = self.lock();
                auto pending = weakCall.lock();
                if (impl && pending) (*impl)->abandon(pending);
            };
            return reply;
        }
    }
    call->fail(Mapped(*mapper, Client::ConnectionError(messageClient_->host(), messageClient_->port())));
    return reply;
}

void Client::Impl::abandon(const std::shared_ptr<PendingCall>& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A closed connection has failed its calls already.
    if (!open_) return;
    ioThread_.submit([client = messageClient_, call] {
        if (const auto id = call->id()) client->abandon(*id);
        call->abandon();
    });
}

std::uint32_t Client::Impl::send_with_persistent_callback(const std::string& name, RecursiveAttribute arguments,
                                                          Completion completion) {
    std::string bytes = RequestBody(name, std::move(arguments));
    auto id = std::make_shared<std::promise<std::uint32_t>>();
    auto result = id->get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_) throw Client::ConnectionError(messageClient_->host(), messageClient_->port());
        ioThread_.submit([client = messageClient_, bytes = std::move(bytes), completion = std::move(completion),
                          id]() mutable {
            try {
                id->set_value(client->send(std::move(bytes), std::move(completion), true));
            } catch (...) {
                id->set_exception(std::current_exception());
            }
        });
    }
    return result.get();
}

void Client::Impl::remove_persistent_callback(std::uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) ioThread_.submit([client = messageClient_, id] { client->remove_persistent(id); });
}

// ---- the client ------------------------------------------------------------

void Client::DefaultExceptionMapper() { throw; }

Client::Client(const std::string& host, std::uint16_t port, std::int32_t timeoutSeconds)
    : mapper_(std::make_shared<Detail::ExceptionMapperSlot>(&DefaultExceptionMapper)),
      impl_(std::make_unique<Impl>(mapper_, host, port, timeoutSeconds)) {
    // The time-out bounds the whole set-up: a server that accepts but never
    // lists its commands must not hold the caller for ever.
    auto reply = impl_->send(Detail::GetTypeName(Identity<Detail::GetCommands>{}), Pack(), {});
    // A peer given up on (silent, or the wait broken off) is closed at once.
    bool answered = false;
    try {
        answered = WaitForReplyUntil(reply.body, impl_->deadline(), reply.abandon);
    } catch (...) {
        impl_->abandon();
        throw;
    }
    if (!answered) {
        impl_->abandon();
        throw ConnectionTimeout(host, port);
    }
    const auto names = deserialize_maybe_result<std::vector<std::string>>(reply.body.get());
    impl_->commands.insert(names.begin(), names.end());
}

Client::~Client() = default;

std::future<std::string> Client::sendImpl(const std::string& name, RecursiveAttribute arguments) const {
    return sendPending(name, std::move(arguments)).body;
}

PendingReply Client::sendPending(const std::string& name, RecursiveAttribute arguments,
                                 std::function<void()> onDone) const {
    if (impl_->commands.count(name) == 0) {
        try {
            throw UnknownCommand(name);
        } catch (...) {
            try {
                rethrow_mapped_exception();
            } catch (...) {
                PendingReply failed{Failed(std::current_exception()), {}};
                RunOnce(onDone);
                return failed;
            }
        }
    }
    return impl_->send(name, std::move(arguments), std::move(onDone));
}

std::string Client::sendCreation(const std::string& name, RecursiveAttribute arguments,
                                 const std::string& destroy) const {
    // Sent through the connection itself: a late answer is taken on the I/O
    // thread, which runs only while the connection lives.
    auto answer = std::make_shared<Detail::CreationAnswer>([impl = impl_.get(), destroy](const RemoteId& id) {
        if (impl->commands.count(destroy) != 0) (void)impl->send(destroy, Pack(std::make_tuple(id)), {});
    });
    PendingReply reply = sendPending(name, std::move(arguments), [answer] { answer->arrived(); });
    return answer->take(std::move(reply.body));
}

bool Client::hasCommandImpl(const std::string& name) const { return impl_->commands.count(name) != 0; }

ExceptionMapper Client::setExceptionMapper(ExceptionMapper mapper) { return mapper_->exchange(std::move(mapper)); }

void Client::setDefaultExceptionMapper() { mapper_->exchange(&DefaultExceptionMapper); }

void Client::rethrow_mapped_exception() const { Detail::RethrowMapped(*mapper_->current()); }

std::uint32_t Client::sendImplWithPersistentCallback(const std::string& name, RecursiveAttribute arguments,
                                                     Completion completion) {
    return impl_->send_with_persistent_callback(name, std::move(arguments), std::move(completion));
}

void Client::removePersistentCallback(std::uint32_t id) { impl_->remove_persistent_callback(id); }

void Client::ThrowRemoteError(const RecursiveAttribute& value) {
    Exception error = Extract(value);
    if (error.typeNames().empty()) throw std::runtime_error("Malformed reply: a remote error without type names.");
    throw error;
}

Client::ScopedExceptionMapper::ScopedExceptionMapper(const Client& client, ExceptionMapper mapper)
    : client_(client), previous_(client.mapper_->exchange(std::move(mapper))) {}

Client::ScopedExceptionMapper::~ScopedExceptionMapper() { client_.mapper_->exchange(std::move(previous_)); }

}  // namespace Corvane::RPC
