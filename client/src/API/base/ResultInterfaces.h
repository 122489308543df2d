// The interfaces that counter results share, whatever family they belong to:
// the times of a result, and the frame and byte counts with the frame sizes.
#pragma once

#include <cstdint>

namespace API {

class Result {
public:
    virtual ~Result() = default;
    // Nanoseconds since the epoch.
    virtual std::int64_t TimestampGet() const = 0;
    virtual std::int64_t TimestampFirstGet() const = 0;
    virtual std::int64_t TimestampLastGet() const = 0;
};

class ResultCounters : public Result {
public:
    virtual std::int64_t PacketCountGet() const = 0;
    virtual std::int64_t ByteCountGet() const = 0;
    // Bytes.
    virtual std::int32_t FramesizeMaximumGet() const = 0;
    virtual std::int32_t FramesizeMinimumGet() const = 0;
};

// Counters with the number of frames of each size.
class ResultCountersSizeDistribution : public ResultCounters {
public:
    using ResultCounters::PacketCountGet;
    // Frames of `size` bytes.
    virtual std::int64_t PacketCountGet(std::int32_t size) const = 0;
    virtual std::int64_t PacketCountBelowMinimumGet() const = 0;
    virtual std::int64_t PacketCountAboveMaximumGet() const = 0;
};

// Counters of frames whose tag was read: those with a valid and those with an
// invalid tag.
class ResultValidated : public ResultCounters {
public:
    // The frames counted minus those with an invalid tag.
    virtual std::int64_t PacketCountValidGet() const = 0;
    virtual std::int64_t PacketCountInvalidGet() const = 0;
};

// Counters of frames whose sequence number was read.
class ResultOutOfSequence : public ResultValidated {
public:
    virtual std::int64_t PacketCountOutOfSequenceGet() const = 0;
};

}  // namespace API
