// The one sleep of the library's own waits (an HTTP request connecting or
// finishing, a start at a set moment). It sleeps under the RPC layer's wait
// hook, so an interrupt (Ctrl-C in Python) ends it with CallInterrupted. Tests
// replace it to record the intervals instead of sleeping.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace API::Detail {

using SleepFunction = std::function<void(std::int64_t nanoseconds)>;

// Sleeps that long (at most ten years, see DeadlineAfter); nothing for 0 or less.
void WaitSleep(std::int64_t nanoseconds);

// `now` plus `nanoseconds`, at most ten years ahead instead of overflowing: a
// wait that long stands for "no limit", and the clock's own range, whose very
// end the waiting functions do not all accept, is far off. `now` for 0 or less.
std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::steady_clock::time_point now,
                                                    std::int64_t nanoseconds);

// Installs `sleep` in place of the real sleep and returns the previous one; an
// empty function restores the real sleep.
SleepFunction ReplaceWaitSleep(SleepFunction sleep);

}  // namespace API::Detail
