// Waiting for a reply so that the program can break off the wait.
//
// A process may install one wait hook. While a thread waits for a reply with a
// hook installed, it wakes every kWaitHookInterval and asks the hook whether to
// go on; when the hook says stop (or throws), the call is abandoned and the wait
// throws CallInterrupted (or the hook's exception). Without a hook a wait blocks
// until the reply, exactly like the plain future.
//
//   Corvane::RPC::SetWaitHook([] { return !stopRequested(); });
//   try { client.send<Communication::Port::Start>(id); } catch (const Corvane::RPC::CallInterrupted&) { ... }
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace Corvane::RPC {

// True to go on waiting. Runs on the waiting thread.
using WaitHook = std::function<bool()>;

inline constexpr std::chrono::milliseconds kWaitHookInterval{50};

// Installs `hook` for every later wait of the process (empty: none) and
// returns the hook it replaces.
WaitHook SetWaitHook(WaitHook hook);

// What a wait throws after the hook stopped it and the call was abandoned.
// Not a std::exception on purpose: code that reports or translates library
// errors by catching std::exception must let a stop pass unchanged.
class CallInterrupted {
public:
    const char* what() const noexcept { return "CallInterrupted"; }
};

// Gives up a call that is still on its way: its reply, should it come, is
// dropped. Empty when there is nothing to give up.
using Abandon = std::function<void()>;

// A request on its way: the future of its reply body and how to abandon it.
struct PendingReply {
    std::future<std::string> body;
    Abandon abandon;
};

// Blocks until `reply` is ready (see above for the hook). An empty `reply`
// throws std::future_error.
void WaitForReply(const std::future<std::string>& reply, const Abandon& abandon);

// The same with a deadline: false when the deadline passed first, which
// abandons nothing.
bool WaitForReplyUntil(const std::future<std::string>& reply, std::chrono::steady_clock::time_point deadline,
                       const Abandon& abandon);

// For a wait that loops on its own: whether a hook is installed, and asking it
// once (nothing without one); a stop runs `abandon` and throws CallInterrupted.
bool WaitHookInstalled();
void AskWaitHook(const Abandon& abandon);

// Sleeps until `deadline` under the same hook: a stop throws CallInterrupted.
// For the library's own waits that are no reply (a start at a set moment).
void SleepUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace Corvane::RPC
