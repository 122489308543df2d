// The interfaces of latency results: the figures of a basic latency analyser,
// and those of a distribution analyser on top.
#pragma once

#include <cstdint>
#include <vector>

#include "flumen/api/ResultInterfaces.h"

namespace API {

class ResultLatency : public ResultValidated {
public:
    // Nanoseconds.
    virtual std::int64_t LatencyMinimumGet() const = 0;
    virtual std::int64_t LatencyMaximumGet() const = 0;
    virtual std::int64_t LatencyAverageGet() const = 0;
    // The standard deviation of the latency, nanoseconds.
    virtual std::int64_t JitterGet() const = 0;
};

class ResultLatencyDistribution : public ResultLatency {
public:
    // The range [minimum, maximum) and the width of a bucket, nanoseconds.
    virtual std::int64_t RangeMinimumGet() const = 0;
    virtual std::int64_t RangeMaximumGet() const = 0;
    virtual std::int64_t BucketWidthGet() const = 0;
    virtual std::int32_t BucketCountGet() const = 0;
    // Frames whose latency lies below (above) the range.
    virtual std::int64_t PacketCountBelowMinimumGet() const = 0;
    virtual std::int64_t PacketCountAboveMaximumGet() const = 0;
    // The frames of each bucket, in the server's order.
    virtual std::vector<std::int64_t> PacketCountBucketsGet() const = 0;
};

}  // namespace API
