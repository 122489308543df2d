#include "flumen/rpc/CreationAnswer.h"

#include <chrono>
#include <cstdint>
#include <tuple>
#include <utility>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/ReplyWait.h"

namespace Corvane::RPC::Detail {

namespace {

bool Ready(const std::future<std::string>& answer) {
    return answer.valid() && answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The id that a ready answer names, if it is a success that names one.
std::optional<RemoteId> Made(std::future<std::string>& answer) noexcept {
    try {
        const std::string body = answer.get();
        std::int32_t code = 0;
        NodeView value;
        ReadTuple(ViewBody(body), std::tie(code, value));
        if (code == kResultOk) return ResultDecoder<RemoteId>::decode(value.tree());
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

std::string CreationAnswer::take(std::future<std::string> answer) {
    // Giving up leaves `answer` empty; the wait throws at once after it.
    WaitForReply(answer, [this, &answer] { giveUp(answer); });
    return answer.get();
}

void CreationAnswer::giveUp(std::future<std::string>& answer) noexcept {
    std::optional<RemoteId> made;
    {
        std::lock_guard lock(mutex_);
        givenUp_ = true;
        // An answer that came as the wait stopped found nobody giving up.
        if (Ready(answer))
            made = Made(answer);
        else
            pending_ = std::move(answer);
    }
    destroy(made);
}

void CreationAnswer::arrived() noexcept {
    std::optional<RemoteId> made;
    {
        std::lock_guard lock(mutex_);
        if (givenUp_ && pending_.valid()) made = Made(pending_);
    }
    destroy(made);
}

void CreationAnswer::destroy(const std::optional<RemoteId>& made) noexcept {
    if (!made) return;
    try {
        destroy_(*made);
    } catch (...) {
    }
}

}  // namespace Corvane::RPC::Detail
