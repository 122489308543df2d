// One sample of a latency distribution analyser's history (see
// LatencyResultData.h), with the configured range and the packet count of
// each bucket.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "flumen/communication/LatencyTrackerTypes.h"
#include "flumen/api/LatencyResultData.h"
#include "flumen/api/PackedCounts.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class LatencyDistributionResultHistory;

// One sample of a history answer: its counters and its bucket counts, both
// held by the answer.
struct LatencyDistributionSample {
    const Corvane::Communication::Latency::Tracker::CounterMap* counters;
    const Corvane::Communication::Latency::Tracker::Buckets* buckets;
};

// A history answer pairs interval (cumulative) sample i with interval
// (cumulative) bucket list i; an answer with unpaired lists is malformed.
template <>
struct HistorySamples<Corvane::Communication::Latency::Tracker::ResultHistory> {
    using Record = Corvane::Communication::Latency::Tracker::ResultHistory;
    using Sample = LatencyDistributionSample;
    static std::vector<Sample> Interval(const Record& record);
    static std::vector<Sample> Cumulative(const Record& record);
};

class LatencyDistributionResultData
    : public LatencyResultData<Corvane::Communication::Latency::Tracker::CounterMap>,
      public proxy::Proxiable<LatencyDistributionResultData> {
public:
    using Buckets = Corvane::Communication::Latency::Tracker::Buckets;

    // Only the history makes its samples.
    LatencyDistributionResultData(LatencyDistributionResultHistory& history, const LatencyDistributionSample& sample,
                                  ResultDataType type);
    ~LatencyDistributionResultData() override;

    // What the history's merge asks of a sample.
    static std::optional<std::int64_t> SampleTime(const LatencyDistributionSample& sample) {
        return CounterResultData::SampleTime(*sample.counters);
    }
    void UpdateCounters(const LatencyDistributionResultData& newer) noexcept;
    bool HoldsCounters(const LatencyDistributionSample& sample) const;

    // Replaces the counters and the bucket counts by those of a newer answer
    // for the same sample; when copying the buckets fails, nothing changes.
    void update(const CounterMap& counters, const Buckets& buckets);

    // Nanoseconds; no fallback: CounterUnavailable without the counter.
    std::int64_t IntervalDurationGet() const;
    // The range [minimum, maximum) in nanoseconds, as the sample was taken.
    std::int64_t RangeMinimumGet() const;
    std::int64_t RangeMaximumGet() const;
    std::int64_t BucketWidthGet() const;
    // The low 32 bits of the counter, signed.
    std::int32_t BucketCountGet() const;
    std::int64_t PacketCountBelowMinimumGet() const;
    std::int64_t PacketCountAboveMaximumGet() const;
    // A copy of the packet counts of the buckets, in the server's order;
    // empty when there are none.
    std::vector<std::int64_t> PacketCountBucketsGet() const;
    const AttributeTable& ClassAttributes() const override;

private:
    // Packed, as most buckets are empty; shared, so that taking over a newer
    // sample's buckets cannot fail.
    std::shared_ptr<const Detail::PackedCounts> buckets_;
};

}  // namespace API
