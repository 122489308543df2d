// Background requests that an object keeps until its caller collects them:
// the "...Async" form of an operation sends its request and parks the reply's
// Future under a key (its arguments, or nothing where it has none); the
// waiting form collects the parked reply for its key, or sends and waits
// itself when none is parked.
//
//   Detail::ParkedRequests<std::string, std::string> resolutions;   // key: address
//   resolutions.Park(address, [&] { return send_async<ResolveIP>(address); });
//   return resolutions.Collect(address, [&] { return send<ResolveIP>(address); });
//
//   Detail::ParkedRequest<void> autoconfiguration;                  // one slot
//
// A key holds at most one request: parking again while one is parked sends
// nothing. Collecting takes the request out before waiting, so a failed
// request (its remote error is thrown by Collect) leaves nothing parked.
// Dropping a parked request (Clear, destruction) does not wait for its reply.
// Used on the caller's thread only; the RPC client's I/O thread completes
// the Futures.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <variant>

#include "flumen/rpc/Future.h"

namespace API::Detail {

template <class Key, class T>
class ParkedRequests {
public:
    using Request = Corvane::RPC::Future<T>;

    bool IsParked(const Key& key) const { return parked_.count(key) != 0; }
    std::size_t Count() const { return parked_.size(); }

    // Parks the Future that `send()` returns, unless a request is parked under
    // `key` already (then `send` is not called). A throwing `send` parks nothing.
    template <class Send>
    void Park(const Key& key, Send&& send) {
        if (IsParked(key)) return;
        Request request = send();
        parked_.emplace(key, std::move(request));
    }

    // The result of the request parked under `key`, taken out first; when none
    // is parked, what `sendAndWait()` returns.
    template <class SendAndWait>
    T Collect(const Key& key, SendAndWait&& sendAndWait) {
        auto it = parked_.find(key);
        if (it == parked_.end()) return sendAndWait();
        Request request = std::move(it->second);
        parked_.erase(it);
        return request.get();
    }

    // Drops every parked request without waiting for its reply.
    void Clear() { parked_.clear(); }

private:
    std::map<Key, Request> parked_;
};

// One slot: an operation without arguments.
template <class T>
class ParkedRequest {
public:
    bool IsParked() const { return slot_.IsParked({}); }
    template <class Send>
    void Park(Send&& send) {
        slot_.Park({}, std::forward<Send>(send));
    }
    template <class SendAndWait>
    T Collect(SendAndWait&& sendAndWait) {
        return slot_.Collect({}, std::forward<SendAndWait>(sendAndWait));
    }
    void Clear() { slot_.Clear(); }

private:
    ParkedRequests<std::monostate, T> slot_;
};

}  // namespace API::Detail
