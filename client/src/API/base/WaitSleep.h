// The one sleep of the library's polling waits (an HTTP request connecting or
// finishing). It sleeps under the RPC layer's wait hook, so an interrupt
// (Ctrl-C in Python) ends it with CallInterrupted. Tests replace it to record
// the intervals instead of sleeping.
#pragma once

#include <cstdint>
#include <functional>

namespace API::Detail {

using SleepFunction = std::function<void(std::int64_t nanoseconds)>;

// Sleeps that long; nothing for 0 or less.
void WaitSleep(std::int64_t nanoseconds);

// Installs `sleep` in place of the real sleep and returns the previous one; an
// empty function restores the real sleep.
SleepFunction ReplaceWaitSleep(SleepFunction sleep);

}  // namespace API::Detail
