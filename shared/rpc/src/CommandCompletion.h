// How a command function of the RPC server answers its request.
//
// A CommandCompletion is handed to every command function. It is cheap to copy,
// so a function may keep it and answer later, but it must be called on the
// server's I/O thread (from another thread, hand it over with post_task).
// Only the first completion of a request counts; later ones are ignored, so a
// request is never answered twice.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::RPC {

class CommandCompletion {
public:
    // Where a completion delivers to. The server supplies one per request.
    class Sink {
    public:
        virtual ~Sink() = default;
        // Result code 100 with the value.
        virtual void value(RecursiveAttribute value) = 0;
        // Result code 100 with the value whose body (EncodeValue) is given:
        // a reply written without building its tree. By default the body is
        // read back into the tree and given to value().
        virtual void encoded(std::string valueBody);
        // The error reply: the server's exception mapper decides what is sent.
        virtual void error(std::exception_ptr error) = 0;
        // The whole reply body as given, for replies the protocol's two codes
        // cannot express (a test server that sends an arbitrary result code).
        virtual void raw(RecursiveAttribute reply) = 0;
    };

    // Runs a delivery now or later: given the delivery, it calls it (on the
    // I/O thread) whenever it chooses, or never.
    using Scheduler = std::function<void(std::function<void()> deliver)>;

    explicit CommandCompletion(std::shared_ptr<Sink> sink);

    // A future holding the result value, or an exception for the error reply.
    void operator()(std::future<RecursiveAttribute> result) const;
    void reply(RecursiveAttribute value) const;
    // Replies with the value whose body is `valueBody`, as reply(value) would.
    void replyEncoded(std::string valueBody) const;
    void fail(std::exception_ptr error) const;
    void replyRaw(RecursiveAttribute reply) const;

    // True once the request has been completed through this completion.
    bool completed() const;

    // A completion that passes its outcome through the scheduler before it
    // reaches this one: to delay a reply, hold it, or drop it.
    CommandCompletion via(Scheduler scheduler) const;

private:
    struct State;
    bool claim() const;
    std::shared_ptr<State> state_;
};

namespace Detail {

// A future that already holds the value.
template <class T>
std::future<T> MakeReadyFuture(T value) {
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future();
}

}  // namespace Detail
}  // namespace Corvane::RPC
