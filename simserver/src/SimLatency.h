// A latency analyser of the stand-in (basic or distribution): a receiver
// (SimReceiver.h) that measures the latency of the frames whose time-stamp tag
// it reads, and, for a distribution, sorts it into buckets over a range.
//
// It reads the tag of a frame whose time-stamp tag is enabled and written as
// the analyser reads it (format, metrics, position); every other frame it
// counts is invalid. The latency of a frame is what the receiving port's delay
// and jitter make it (SimTraffic::arrivedLatency).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "Corvane/Communication/PacketTagSupport.h"
#include "Corvane/Communication/RangedValue.h"
#include "SimReceiver.h"

namespace Flumen::Sim {

class SimLatency : public SimReceiver {
public:
    // A frame's time-stamp tag as a frame writes it by default.
    static constexpr packet::TagMetrics kDefaultMetrics{10, 1};
    static constexpr std::int32_t kDefaultPosition = 10;
    static constexpr std::int64_t kDefaultRangeMaximum = 1000000000;
    static constexpr std::int64_t kMostBuckets = 1000;

    using SimReceiver::SimReceiver;

    packet::TagFormat format{packet::TagFormat::TimeStampFormat::TenNanoseconds};
    packet::TagMetrics metrics = kDefaultMetrics;
    std::int32_t position = kDefaultPosition;

    // The range [minimum, maximum) of a distribution, nanoseconds.
    std::int64_t rangeMinimum = 0;
    std::int64_t rangeMaximum = kDefaultRangeMaximum;

    // What an endpoint's analyser filters on and how long it measures; kept
    // for the commands that set and read them.
    std::string sourceAddress;
    Corvane::Communication::PositiveInt32 sourceUdpPort{1};
    Corvane::Communication::PositiveInt32 destinationUdpPort{1};
    Corvane::Communication::PositiveInt64 duration{1000000000};

    // Whether the analyser reads the frame's time stamp.
    bool reads(const FrameShape& frame) const {
        return frame.timeStampTag && format.type == packet::TagType::TimeStamp &&
               frame.timeStampFormat == format.format && metrics == kDefaultMetrics &&
               frame.timeStampPosition == position;
    }

    // The buckets divide the range: a thousand at most, none narrower than
    // 1 ns, together at least as wide as the range.
    std::int64_t bucketWidth() const {
        return std::max<std::int64_t>(1, CeilingOf(rangeMaximum - rangeMinimum, kMostBuckets));
    }
    std::int64_t bucketCount() const { return CeilingOf(rangeMaximum - rangeMinimum, bucketWidth()); }

private:
    // a / b rounded up, for a >= 0 and b > 0, without overflow.
    static std::int64_t CeilingOf(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }
};

}  // namespace Flumen::Sim
