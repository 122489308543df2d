/*
 * Derives the answer wait of a scenario step from two heartbeat intervals and turns it into a
 * deadline. Each multiplication is clamped so that huge intervals saturate instead of overflowing.
 */
#include "flumen/api/ScenarioResponseTimeout.h"

#include <limits>

#include "flumen/api/WaitSleep.h"

namespace API::Detail {

namespace {

constexpr std::int64_t kMinimumTimeoutMs = 10000;
constexpr std::int64_t kNanosecondsPerMs = 1000000;

// 2 * value, at most the largest 64-bit value.
std::int64_t Twice(std::int64_t value) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    return value > kMax / 2 ? kMax : 2 * value;
}

}  // namespace

std::int64_t CalculateResponseTimeoutMs(std::int64_t heartbeatInterval, std::int64_t scenarioHeartbeatInterval) {
    // Integer division truncates, so 1500000 ns gives 1 ms.
    const std::int64_t heartbeatMs = heartbeatInterval / kNanosecondsPerMs;
    const std::int64_t scenarioMs = scenarioHeartbeatInterval / kNanosecondsPerMs;
    // Example: a 5 s heartbeat gives 5000 ms, not above the floor, so 10000; a 30 s scenario
    // heartbeat gives 30000, which is above that, so the result is 60000.
    std::int64_t timeout = heartbeatMs > kMinimumTimeoutMs ? Twice(heartbeatMs) : kMinimumTimeoutMs;
    if (timeout < scenarioMs) timeout = Twice(scenarioMs);
    return timeout;
}

std::chrono::steady_clock::time_point ResponseDeadline(std::chrono::steady_clock::time_point now,
                                                       std::int64_t milliseconds) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // A zero or negative wait gives a deadline that is already reached.
    if (milliseconds <= 0) return now;
    return DeadlineAfter(now, milliseconds > kMax / kNanosecondsPerMs ? kMax : milliseconds * kNanosecondsPerMs);
}

}  // namespace API::Detail
