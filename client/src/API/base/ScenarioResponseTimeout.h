// How long a wireless endpoint's blocking scenario step waits for its answer:
// the agent answers only at its heartbeat, so the wait follows the heartbeat
// interval outside a scenario and the one during a scenario.
#pragma once

#include <chrono>
#include <cstdint>

namespace API::Detail {

// Milliseconds: 10000, or twice the heartbeat interval when that exceeds
// 10000 ms; twice the scenario heartbeat interval when the result is below it.
// Both intervals are nanoseconds; the result never overflows.
std::int64_t CalculateResponseTimeoutMs(std::int64_t heartbeatInterval, std::int64_t scenarioHeartbeatInterval);

// `now` plus `milliseconds`, at most ten years ahead instead of overflowing (an
// interval near the largest value means "no limit").
std::chrono::steady_clock::time_point ResponseDeadline(std::chrono::steady_clock::time_point now,
                                                       std::int64_t milliseconds);

}  // namespace API::Detail
