// The answer to a creation (Creation.h) that its caller may stop waiting for.
// Given up, the answer destroys the object it names: at once when it is in
// already, else when it comes. An error, or an answer that never comes,
// destroys nothing.
//
//   auto answer = std::make_shared<CreationAnswer>([&](const RemoteId& id) { /* send the destroy */ });
//   PendingReply reply = client.sendPending(name, arguments, [answer] { answer->arrived(); });
//   std::string body = answer->take(std::move(reply.body));   // CallInterrupted once given up
#pragma once

#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "flumen/rpc/RemoteId.h"

namespace Corvane::RPC::Detail {

class CreationAnswer {
public:
    // Sends the destroy command; what it throws is dropped.
    using Destroy = std::function<void(const RemoteId&)>;

    explicit CreationAnswer(Destroy destroy) : destroy_(std::move(destroy)) {}
    CreationAnswer(const CreationAnswer&) = delete;
    CreationAnswer& operator=(const CreationAnswer&) = delete;

    // Waits for the answer (asking the wait hook) and returns its body. A
    // stopped wait gives the answer up before it throws.
    std::string take(std::future<std::string> answer);

    // Nobody takes the answer any more: its object is destroyed at once when
    // the answer is in already; else `answer` is kept, emptied here, for
    // arrived(). For a caller that does not wait (take() gives up itself).
    void giveUp(std::future<std::string>& answer) noexcept;

    // The call's final step: the answer, or the error that ended the call, is
    // in. Runs on the client's I/O thread, or on a thread that closes it.
    void arrived() noexcept;

private:
    void destroy(const std::optional<RemoteId>& made) noexcept;

    Destroy destroy_;
    std::mutex mutex_;
    bool givenUp_ = false;
    // A given-up answer still to come.
    std::future<std::string> pending_;
};

}  // namespace Corvane::RPC::Detail
