#include "flumen/rpc/ReplyWait.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Corvane::RPC {

namespace {

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared copies: a hook replaced while another thread runs it stays alive.
std::shared_ptr<const WaitHook>& InstalledHook() {
    static std::shared_ptr<const WaitHook> hook;
    return hook;
}

std::shared_ptr<const WaitHook> CurrentHook() {
    std::lock_guard<std::mutex> lock(HookMutex());
    return InstalledHook();
}

// Asks the hook; a stop, or an exception from the hook, abandons the call.
void AskHook(const WaitHook& hook, const Abandon& abandon) {
    bool goOn = false;
    try {
        goOn = hook();
    } catch (...) {
        if (abandon) abandon();
        throw;
    }
    if (goOn) return;
    if (abandon) abandon();
    throw CallInterrupted();
}

// A reply over loopback comes within microseconds: looking for it a little
// while before sleeping saves the sleep and the wake-up. Bounded, so that a
// slow call sleeps and an idle client burns nothing.
constexpr auto kReplySpin = std::chrono::microseconds(50);

bool ArrivesSoon(const std::future<std::string>& reply) {
    const auto until = std::chrono::steady_clock::now() + kReplySpin;
    do {
        if (reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// An empty future has nothing to wait for: the standard error, not a hang.
void RequireState(const std::future<std::string>& reply) {
    if (!reply.valid()) throw std::future_error(std::future_errc::no_state);
}

}  // namespace

WaitHook SetWaitHook(WaitHook hook) {
    auto next = hook ? std::make_shared<const WaitHook>(std::move(hook)) : nullptr;
    std::lock_guard<std::mutex> lock(HookMutex());
    std::shared_ptr<const WaitHook> previous = std::exchange(InstalledHook(), std::move(next));
    return previous ? *previous : WaitHook();
}

void WaitForReply(const std::future<std::string>& reply, const Abandon& abandon) {
    RequireState(reply);
    if (ArrivesSoon(reply)) return;
    const auto hook = CurrentHook();
    if (!hook) {
        reply.wait();
        return;
    }
    while (reply.wait_for(kWaitHookInterval) != std::future_status::ready) AskHook(*hook, abandon);
}

bool WaitForReplyUntil(const std::future<std::string>& reply, std::chrono::steady_clock::time_point deadline,
                       const Abandon& abandon) {
    RequireState(reply);
    const auto hook = CurrentHook();
    if (!hook) return reply.wait_until(deadline) == std::future_status::ready;
    for (;;) {
        const auto wake = std::min(deadline, std::chrono::steady_clock::now() + kWaitHookInterval);
        if (reply.wait_until(wake) == std::future_status::ready) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        AskHook(*hook, abandon);
    }
}

bool WaitHookInstalled() { return CurrentHook() != nullptr; }

void AskWaitHook(const Abandon& abandon) {
    if (const auto hook = CurrentHook()) AskHook(*hook, abandon);
}

void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    const auto hook = CurrentHook();
    if (!hook) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_until(std::min(deadline, now + kWaitHookInterval));
        if (std::chrono::steady_clock::now() < deadline) AskHook(*hook, nullptr);
    }
}

}  // namespace Corvane::RPC
