// The last answer of a size-distribution result (a size-distribution
// trigger's, a frame size modifier's): its counters and the number of frames
// of each size, read the one way both results read them.
#pragma once

#include <cstdint>
#include <map>

#include "flumen/api/ResultCounters.h"

namespace API::Detail {

template <class Map>
struct SizeDistributionFigures {
    Map counters;
    std::map<std::int32_t, std::int64_t> packetsPerSize;

    // CounterUnavailable when the answer lacks the counter.
    std::int64_t Counter(typename Map::key_type id) const { return CounterValue(counters, id); }
    // The low 32 bits of the counter, signed.
    std::int32_t Counter32(typename Map::key_type id) const { return CounterValue32(counters, id); }
    // Frames of `size` bytes; 0 for a size the answer did not list.
    std::int64_t PacketCount(std::int32_t size) const {
        const auto it = packetsPerSize.find(size);
        return it == packetsPerSize.end() ? 0 : it->second;
    }
};

}  // namespace API::Detail
