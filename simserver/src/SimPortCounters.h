// The stand-in server's receive counters of one port and their history,
// sampled by the one sampler (SimSampler.h). The totals are what arrived from
// the traffic model (`receive`) since the last reset, plus what the
// "Sim.SetPortCounters" control set (`set`); a sample shows the totals at its
// end.
//
// Times are nanoseconds since the epoch, given by the caller (the area's
// clock). Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

#include "flumen/communication/PortResultTypes.h"
#include "SimSampler.h"
#include "SimTraffic.h"

namespace Flumen::Sim {

class SimPortCounters {
public:
    // Changes kept for the history; older ones are folded into the baseline.
    static constexpr std::size_t kMaximumChanges = 4096;

    struct Totals {
        std::int64_t unicastPackets = 0;
        std::int64_t unicastBytes = 0;
        std::int64_t broadcastPackets = 0;
        std::int64_t broadcastBytes = 0;
    };

    // What arrived at the port in (after, upTo].
    using ArrivalSource = std::function<FrameCounts(std::int64_t after, std::int64_t upTo)>;

    // Counts the arrivals of `source` after `since`.
    void receive(ArrivalSource source, std::int64_t since);
    // Zero counters, arrivals counted after `now`; sampling restarts at the next read.
    void reset(std::int64_t now);
    // New totals from `now` on.
    void set(std::int64_t now, const Totals& totals);

    Corvane::Communication::Port::Result result(std::int64_t now);
    Corvane::Communication::Port::History history(std::int64_t now);

    // The interval duration and buffer length of the history.
    SimSampler& sampler() { return sampler_; }

private:
    struct Change {
        std::int64_t time;
        Totals totals;
    };

    // The totals of the last change at or before `time`.
    Totals setTotalsAt(std::int64_t time) const;
    FrameCounts arrivalsAt(std::int64_t time) const;
    // Both.
    Totals totalsAt(std::int64_t time) const;
    // The two maps of a sample stamped `stamp`, of `duration`, with these counters.
    Corvane::Communication::Port::Snapshot sample(std::int64_t stamp, std::int64_t duration, const Totals& totals,
                                                  std::optional<std::int64_t> firstTime,
                                                  std::optional<std::int64_t> lastTime) const;

    SimSampler sampler_;
    Totals baseline_;
    ArrivalSource arrivals_;
    std::int64_t arrivalsAfter_ = std::numeric_limits<std::int64_t>::max();
    std::deque<Change> changes_;
};

}  // namespace Flumen::Sim
