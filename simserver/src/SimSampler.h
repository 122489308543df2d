// The stand-in server's one sampler: every history of the stand-in (a port's
// receive counters, a stream's or a frame's transmit counters, ...) is this
// sampler over the counters of its area.
//
// Sampling runs from the first time the history or the counters are read
// (again after `restart` or a new interval duration): sample k covers
// [start + k * interval, start + (k + 1) * interval) and is stamped with its
// start; the last one is still running. The buffer holds the newest
// `bufferLength` samples, and a history answer is the whole buffer.
//
// Times are nanoseconds since the epoch, given by the caller (the area's
// clock). Used on the server's I/O thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "flumen/communication/CounterRecords.h"

namespace Flumen::Sim {

class SimSampler {
public:
    static constexpr std::int64_t kDefaultIntervalDuration = 1000000000;
    static constexpr std::int64_t kDefaultBufferLength = 10;
    static constexpr std::int64_t kMaximumBufferLength = 10000;

    // One sample to make: its stamp, the last time it covers (now for the
    // running one), and whether it is the first since sampling began.
    struct Window {
        std::int64_t stamp;
        std::int64_t end;
        bool first;
    };

    std::int64_t intervalDuration() const { return intervalDuration_; }
    // 1 ns or more, else InvalidConfig; restarts sampling.
    void setIntervalDuration(std::int64_t nanoseconds);
    std::int64_t bufferLength() const { return bufferLength_; }
    // 1 to kMaximumBufferLength, else InvalidConfig.
    void setBufferLength(std::int64_t length);

    // Sampling begins at the next read.
    void restart() { start_.reset(); }
    // The start of sampling; begins it at `now` when it has not begun.
    std::int64_t start(std::int64_t now) {
        if (!start_) start_ = now;
        return *start_;
    }

    // The whole buffer at `now`: `take(window)` gives the cumulative and the
    // interval sample of one window, as a pair, oldest window first.
    template <class Map, class Take>
    Corvane::Communication::CounterHistory<Map> history(std::int64_t now, Take take) {
        Corvane::Communication::CounterHistory<Map> history;
        history.timestamp = windows(now, [&](const Window& window, std::size_t count) {
            if (history.cumulative.empty()) {
                history.cumulative.reserve(count);
                history.interval.reserve(count);
            }
            auto [cumulative, interval] = take(window);
            history.cumulative.push_back(std::move(cumulative));
            history.interval.push_back(std::move(interval));
        });
        return history;
    }

    // The windows of the whole buffer at `now`, oldest first, for a history
    // of any shape: `visit(window, count)` (count: the number of windows).
    // Returns the time of the answer.
    template <class Visit>
    std::int64_t windows(std::int64_t now, Visit visit) {
        const std::int64_t begin = start(now);
        now = std::max(now, begin);
        const std::int64_t running = (now - begin) / intervalDuration_;
        const std::int64_t oldest = std::max<std::int64_t>(0, running - bufferLength_ + 1);
        const auto count = static_cast<std::size_t>(running - oldest + 1);
        for (std::int64_t k = oldest; k <= running; ++k) {
            const std::int64_t stamp = begin + k * intervalDuration_;
            // A closed sample ends where the next begins; the running one now.
            const std::int64_t end = k == running ? now : stamp + intervalDuration_ - 1;
            visit(Window{stamp, end, k == 0}, count);
        }
        return now;
    }

private:
    std::optional<std::int64_t> start_;
    std::int64_t intervalDuration_ = kDefaultIntervalDuration;
    std::int64_t bufferLength_ = kDefaultBufferLength;
};

}  // namespace Flumen::Sim
