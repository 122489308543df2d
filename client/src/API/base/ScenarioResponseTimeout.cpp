#include "ScenarioResponseTimeout.h"

#include <limits>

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
    const std::int64_t heartbeatMs = heartbeatInterval / kNanosecondsPerMs;
    const std::int64_t scenarioMs = scenarioHeartbeatInterval / kNanosecondsPerMs;
    std::int64_t timeout = heartbeatMs > kMinimumTimeoutMs ? Twice(heartbeatMs) : kMinimumTimeoutMs;
    if (timeout < scenarioMs) timeout = Twice(scenarioMs);
    return timeout;
}

std::chrono::steady_clock::time_point ResponseDeadline(std::chrono::steady_clock::time_point now,
                                                       std::int64_t milliseconds) {
    // Ten years stand for "no limit": far enough, and far from the clock's
    // own range, whose very end the waiting functions do not all accept.
    constexpr std::int64_t kLongestWaitMs = 10LL * 366 * 24 * 3600 * 1000;
    if (milliseconds <= 0) return now;
    return now + std::chrono::milliseconds(milliseconds < kLongestWaitMs ? milliseconds : kLongestWaitMs);
}

}  // namespace API::Detail
