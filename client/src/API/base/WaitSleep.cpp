#include "WaitSleep.h"

#include <chrono>
#include <utility>

#include "ReplyWait.h"

namespace API::Detail {
namespace {

void SleepUnderHook(std::int64_t nanoseconds) {
    if (nanoseconds <= 0) return;
    Corvane::RPC::SleepUntil(std::chrono::steady_clock::now() + std::chrono::nanoseconds(nanoseconds));
}

SleepFunction& Installed() {
    static SleepFunction sleep;
    return sleep;
}

}  // namespace

void WaitSleep(std::int64_t nanoseconds) {
    if (const SleepFunction& sleep = Installed()) return sleep(nanoseconds);
    SleepUnderHook(nanoseconds);
}

SleepFunction ReplaceWaitSleep(SleepFunction sleep) { return std::exchange(Installed(), std::move(sleep)); }

}  // namespace API::Detail
