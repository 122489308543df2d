// The result of an asynchronous call: the future of the reply body and the
// decoder that turns the body into the result. `get` waits and decodes, once.
// Destroying a Future neither waits nor cancels; a reply that arrives later is
// dropped.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <utility>

namespace Corvane::RPC {

template <class T>
class Future {
public:
    using value_type = T;
    using Decoder = std::function<T(const std::string&)>;

    Future() = default;
    Future(std::future<std::string> reply, Decoder decode) : future(std::move(reply)), decoder(std::move(decode)) {}
    Future(Future&&) noexcept = default;
    Future& operator=(Future&&) noexcept = default;
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;

    // False when empty: default-made, moved from, or read.
    bool valid() const { return future.valid(); }

    // Waits for the reply, leaving it in place.
    std::future_status wait_until(std::chrono::steady_clock::time_point deadline) const {
        return future.wait_until(deadline);
    }
    template <class Rep, class Period>
    std::future_status wait_for(std::chrono::duration<Rep, Period> timeout) const {
        return future.wait_for(timeout);
    }

    // Empties the Future first, whatever follows; then waits (a transport
    // failure is thrown here) and decodes (remote errors are thrown here).
    // Without a decoder: std::bad_function_call. On an empty Future: std::future_error.
    T get() {
        std::future<std::string> reply = std::move(future);
        Decoder decode = std::move(decoder);
        decoder = nullptr;
        const std::string body = reply.get();
        return decode(body);
    }

    std::future<std::string> future;
    Decoder decoder;
};

}  // namespace Corvane::RPC
