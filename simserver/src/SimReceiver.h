// What every receiver of the stand-in shares (a trigger, a size distribution,
// an out-of-sequence analyser, a latency receiver): the port it is on, its
// filter, the time from which it counts, and the sampler of its history.
//
// A receiver counts the frames that reach its port (SimTraffic::arrived, after
// the port's impairment) and pass its filter, from its creation on, this
// instant included; clearing its counters starts the count anew, from that
// instant on. Its history
// is the one sampler's (SimSampler.h) over those counts: a cumulative sample
// counts from the start of counting, an interval sample over its window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimFilter.h"
#include "SimSampler.h"
#include "SimTraffic.h"

namespace Flumen::Sim {

class SimReceiver : public SimObject {
public:
    SimReceiver(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port,
                std::int64_t now)
        : SimObject(server, std::move(id)), port(std::move(port)), countedAfter(now - 1) {}

    const Corvane::RPC::RemoteId port;
    SimFilter filter;
    // Arrivals after this time are counted.
    std::int64_t countedAfter;
    SimSampler sampler;

    // The frame filter for the traffic model.
    SimTraffic::FrameFilter accepts() const {
        return [this](const FrameShape& frame) { return filter.passes(frame); };
    }
    // Counting starts anew, this instant included; sampling restarts at the next read.
    void clear(std::int64_t now) {
        countedAfter = now - 1;
        sampler.restart();
    }

    // The whole history buffer at `now`; `take(after, upTo, stamp)` makes the
    // counter map of the arrivals in (after, upTo], stamped `stamp`.
    template <class Map, class Take>
    Corvane::Communication::CounterHistory<Map> history(std::int64_t now, Take take) {
        Corvane::Communication::CounterHistory<Map> history;
        history.timestamp = forEachSample(
            now, [&](std::int64_t cumulativeAfter, std::int64_t intervalAfter, std::int64_t upTo, std::int64_t stamp) {
                history.cumulative.push_back(take(cumulativeAfter, upTo, stamp));
                history.interval.push_back(take(intervalAfter, upTo, stamp));
            });
        return history;
    }

    // The samples of the whole buffer at `now`, oldest first, for a history
    // of any shape: `visit(cumulativeAfter, intervalAfter, upTo, stamp)`
    // covers the arrivals in (cumulativeAfter, upTo] and (intervalAfter,
    // upTo]. Returns the time of the answer.
    template <class Visit>
    std::int64_t forEachSample(std::int64_t now, Visit visit) {
        return sampler.windows(now, [&](const SimSampler::Window& window, std::size_t) {
            const std::int64_t since = window.first ? countedAfter : std::max(countedAfter, window.stamp - 1);
            visit(countedAfter, since, window.end, window.stamp);
        });
    }
};

}  // namespace Flumen::Sim
