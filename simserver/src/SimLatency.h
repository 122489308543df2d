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
#include <cmath>
#include <map>
#include <vector>
#include <cstdint>
#include <string>
#include <utility>

#include "flumen/communication/PacketTagSupport.h"
#include "flumen/communication/RangedValue.h"
#include "SimReceiver.h"
#include "SimReceiverCommands.h"

namespace Flumen::Sim {

// The minimum, average, maximum and standard deviation of measured
// latencies (ns -> frames; 0 when there are none), ns.
struct LatencyFigures {
    std::int64_t minimum = 0, average = 0, maximum = 0, jitter = 0;

    static LatencyFigures Of(const std::map<std::int64_t, std::int64_t>& latencies) {
        LatencyFigures figures;
        if (latencies.empty()) return figures;
        using Wide = __int128;
        Wide frames = 0, sum = 0;
        for (const auto& [latency, count] : latencies) {
            frames += count;
            sum += static_cast<Wide>(latency) * count;
        }
        // The variance is sum(count * (latency * frames - sum)^2) / frames^3.
        long double spread = 0;
        for (const auto& [latency, count] : latencies) {
            const auto deviation = static_cast<long double>(static_cast<Wide>(latency) * frames - sum);
            spread += static_cast<long double>(count) * deviation * deviation;
        }
        const auto n = static_cast<long double>(frames);
        figures.minimum = latencies.begin()->first;
        figures.maximum = latencies.rbegin()->first;
        figures.average = static_cast<std::int64_t>(sum / frames);
        figures.jitter = std::llround(std::sqrt(spread / (n * n * n)));
        return figures;
    }
};

// The counters every latency analyser reports of what it counted and measured.
template <class Id>
std::map<Id, std::int64_t> LatencyCounters(const FrameCounts& frames, const LatencyCounts& latency,
                                           std::int64_t stamp) {
    auto counters = ReceiverCommands::FrameCounters<Id>(frames, stamp);
    const LatencyFigures figures = LatencyFigures::Of(latency.latencies);
    counters[Id::MinimumLatency] = figures.minimum;
    counters[Id::AverageLatency] = figures.average;
    counters[Id::MaximumLatency] = figures.maximum;
    counters[Id::Jitter] = figures.jitter;
    counters[Id::PacketCountInvalid] = latency.invalid;
    return counters;
}

// The buckets of a distribution's range (anything with rangeMinimum,
// rangeMaximum, bucketWidth() and bucketCount()) for measured latencies, with
// the range counters of `counters` (a map by a distribution's counter ids).
template <class Range, class Counters>
std::vector<std::int64_t> SortIntoBuckets(const Range& range, const LatencyCounts& measured, Counters& counters) {
    using Id = typename Counters::key_type;
    const std::int64_t width = range.bucketWidth();
    std::vector<std::int64_t> buckets(static_cast<std::size_t>(range.bucketCount()), 0);
    std::int64_t below = 0, above = 0;
    for (const auto& [latency, count] : measured.latencies) {
        if (latency < range.rangeMinimum) below += count;
        else if (latency >= range.rangeMaximum) above += count;
        else buckets[static_cast<std::size_t>((latency - range.rangeMinimum) / width)] += count;
    }
    counters[Id::Resolution] = 1;
    counters[Id::RangeMinimum] = range.rangeMinimum;
    counters[Id::RangeMaximum] = range.rangeMaximum;
    counters[Id::BucketWidth] = width;
    counters[Id::BucketCount] = static_cast<std::int64_t>(buckets.size());
    counters[Id::PacketCountBelowMinimum] = below;
    counters[Id::PacketCountAboveMaximum] = above;
    return buckets;
}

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
    std::int64_t bucketWidth() const { return BucketWidthOf(rangeMinimum, rangeMaximum); }
    std::int64_t bucketCount() const { return BucketCountOf(rangeMinimum, rangeMaximum); }
    // The same for any range [minimum, maximum).
    static std::int64_t BucketWidthOf(std::int64_t minimum, std::int64_t maximum) {
        return std::max<std::int64_t>(1, CeilingOf(maximum - minimum, kMostBuckets));
    }
    static std::int64_t BucketCountOf(std::int64_t minimum, std::int64_t maximum) {
        return CeilingOf(maximum - minimum, BucketWidthOf(minimum, maximum));
    }

private:
    // a / b rounded up, for a >= 0 and b > 0, without overflow.
    static std::int64_t CeilingOf(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }
};

}  // namespace Flumen::Sim
