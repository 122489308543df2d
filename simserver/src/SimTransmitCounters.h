// The transmit counters of a sender (a stream, a frame) as the stand-in
// reports them, in the counter map of the sender's family: what it sent, the
// time of the counters and the interval duration always; the times of the
// first and last frame and the frame sizes when frames went out.
#pragma once

#include <cstdint>
#include <map>

#include "SimTraffic.h"

namespace Flumen::Sim {

template <class Map>
Map TransmitCounterMap(const FrameCounts& sent, std::int64_t stamp, std::int64_t intervalDuration) {
    using Id = typename Map::key_type;
    std::map<Id, std::int64_t> counters{{Id::PacketCount, sent.packets},
                                        {Id::ByteCount, sent.bytes},
                                        {Id::Timestamp, stamp},
                                        {Id::IntervalDuration, intervalDuration}};
    if (sent.packets > 0) {
        counters[Id::TimestampFirst] = *sent.first;
        counters[Id::TimestampLast] = *sent.last;
        counters[Id::FramesizeMinimum] = *sent.minimumSize;
        counters[Id::FramesizeMaximum] = *sent.maximumSize;
    }
    return Map(counters);
}

}  // namespace Flumen::Sim
