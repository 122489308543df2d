// The transmit counters of a sender (a stream, a frame) as the stand-in
// reports them, in the counter map of the sender's family: what it sent and
// the time of the counters always; the interval duration unless the record
// leaves it out; the times of the first and last frame and the frame sizes
// when frames went out.
#pragma once

#include <cstdint>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "flumen/communication/CounterRecords.h"
#include "SimSampler.h"

#include "SimTraffic.h"

namespace Flumen::Sim {

template <class Map>
Map TransmitCounterMap(const FrameCounts& sent, std::int64_t stamp, std::optional<std::int64_t> intervalDuration) {
    using Id = typename Map::key_type;
    std::map<Id, std::int64_t> counters{
        {Id::PacketCount, sent.packets}, {Id::ByteCount, sent.bytes}, {Id::Timestamp, stamp}};
    if (intervalDuration) counters[Id::IntervalDuration] = *intervalDuration;
    if (sent.packets > 0) {
        counters[Id::TimestampFirst] = *sent.first;
        counters[Id::TimestampLast] = *sent.last;
        counters[Id::FramesizeMinimum] = *sent.minimumSize;
        counters[Id::FramesizeMaximum] = *sent.maximumSize;
    }
    return Map(counters);
}

// A sender's history on its sampler: `sent(after, upTo)` is what went out in
// (after, upTo]. An interval sample counts what went out within it, a
// cumulative one everything after `countedAfter` up to its end. The samples
// carry the sampler's interval duration unless `withIntervalDuration` is false.
template <class Map, class Sent>
Corvane::Communication::CounterHistory<Map> TransmitHistory(SimSampler& sampler, std::int64_t now,
                                                            std::int64_t countedAfter, Sent sent,
                                                            bool withIntervalDuration = true) {
    std::optional<std::int64_t> duration;
    if (withIntervalDuration) duration = sampler.intervalDuration();
    return sampler.template history<Map>(now, [&](const SimSampler::Window& window) {
        const FrameCounts cumulative = sent(countedAfter, window.end);
        const FrameCounts interval =
            window.first ? cumulative : sent(std::max(countedAfter, window.stamp - 1), window.end);
        return std::make_pair(TransmitCounterMap<Map>(cumulative, window.stamp, duration),
                              TransmitCounterMap<Map>(interval, window.stamp, duration));
    });
}

}  // namespace Flumen::Sim
