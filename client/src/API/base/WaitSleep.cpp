/*
 * Routes the library's waits through one replaceable sleep: WaitSleep calls the installed function
 * if there is one, else sleeps under the RPC layer until a capped deadline.
 */
#include "flumen/api/WaitSleep.h"

#include <chrono>
#include <utility>

#include "flumen/rpc/ReplyWait.h"

namespace API::Detail {
namespace {

void SleepUnderHook(std::int64_t nanoseconds) {
    if (nanoseconds <= 0) return;
    Corvane::RPC::SleepUntil(DeadlineAfter(std::chrono::steady_clock::now(), nanoseconds));
}

SleepFunction& Installed() {
    static SleepFunction sleep;
    return sleep;
}

}  // namespace

void WaitSleep(std::int64_t nanoseconds) {
    // An empty std::function converts to false, so the real sleep runs until a test installs one.
    if (const SleepFunction& sleep = Installed()) return sleep(nanoseconds);
    SleepUnderHook(nanoseconds);
}

std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::steady_clock::time_point now,
                                                    std::int64_t nanoseconds) {
    // Ten 366-day years is about 3.16e17 ns, far inside int64's range of about 9.2e18.
    constexpr std::int64_t kLongest = 10LL * 366 * 24 * 3600 * 1000000000;
    if (nanoseconds <= 0) return now;
    return now + std::chrono::nanoseconds(nanoseconds < kLongest ? nanoseconds : kLongest);
}

SleepFunction ReplaceWaitSleep(SleepFunction sleep) { return std::exchange(Installed(), std::move(sleep)); }

}  // namespace API::Detail
