// The result of an asynchronous call: the future of the reply body, the
// decoder that turns the body into the result, and how to abandon the call.
// `get` waits and decodes, once. Every wait asks the process's wait hook
// (ReplyWait.h); a stop abandons the call and throws CallInterrupted.
// Destroying a Future neither waits nor cancels; a reply that arrives later is
// dropped.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <utility>

#include "flumen/rpc/ReplyWait.h"

namespace Corvane::RPC {

template <class T>
class Future {
public:
    using value_type = T;
    using Decoder = std::function<T(const std::string&)>;

    Future() = default;
    Future(std::future<std::string> reply, Decoder decode) : future(std::move(reply)), decoder(std::move(decode)) {}
    Future(PendingReply reply, Decoder decode)
        : future(std::move(reply.body)), decoder(std::move(decode)), abandon(std::move(reply.abandon)) {}
    Future(Future&&) noexcept = default;
    Future& operator=(Future&&) noexcept = default;
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;

    // False when empty: default-made, moved from, or read.
    bool valid() const { return future.valid(); }

    // Waits for the reply, leaving it in place. A wait that the hook stops
    // abandons the call and empties the Future, so nothing waits on it again.
    std::future_status wait_until(std::chrono::steady_clock::time_point deadline) {
        try {
            return WaitForReplyUntil(future, deadline, abandon) ? std::future_status::ready
                                                                : std::future_status::timeout;
        } catch (...) {
            reset();
            throw;
        }
    }
    template <class Rep, class Period>
    std::future_status wait_for(std::chrono::duration<Rep, Period> timeout) {
        return wait_until(std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout));
    }

    // Waits for the reply, leaving it in place; without a deadline.
    void wait() {
        try {
            WaitForReply(future, abandon);
        } catch (...) {
            reset();
            throw;
        }
    }

    // Gives up the call as a stopped wait does: a reply that comes later is
    // dropped, and the Future is empty. For a caller whose own step was
    // interrupted elsewhere (in another call of the same step).
    void abandonCall() {
        if (abandon) abandon();
        reset();
    }

    // Empties the Future first, whatever follows; then waits (a transport
    // failure is thrown here) and decodes (remote errors are thrown here).
    // Without a decoder: std::bad_function_call. On an empty Future: std::future_error.
    T get() {
        std::future<std::string> reply = std::move(future);
        Decoder decode = std::move(decoder);
        decoder = nullptr;
        const Abandon giveUp = std::exchange(abandon, nullptr);
        WaitForReply(reply, giveUp);
        const std::string body = reply.get();
        return decode(body);
    }

    std::future<std::string> future;
    Decoder decoder;
    Abandon abandon;

private:
    void reset() {
        future = {};
        decoder = nullptr;
        abandon = nullptr;
    }
};

}  // namespace Corvane::RPC
