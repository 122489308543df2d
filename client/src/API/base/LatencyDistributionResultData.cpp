#include "LatencyDistributionResultData.h"

#include <string>

#include "Corvane/Communication/LatencyCommands.h"
#include "Corvane/Communication/MalformedReply.h"
#include "LatencyDistributionResultHistory.h"

namespace API {

namespace CT = Corvane::Communication::Latency::Tracker;

namespace {

std::vector<LatencyDistributionSample> Paired(const std::vector<CT::CounterMap>& maps,
                                              const std::vector<CT::Buckets>& buckets, const char* listName) {
    if (maps.size() != buckets.size())
        throw Corvane::Communication::MalformedReply(
            Corvane::Communication::WireName<CT::GetHistoryCounters>() + ": " + std::to_string(maps.size()) + " " +
            listName + " samples with " + std::to_string(buckets.size()) + " bucket lists");
    std::vector<LatencyDistributionSample> samples;
    samples.reserve(maps.size());
    for (std::size_t i = 0; i < maps.size(); ++i) samples.push_back({&maps[i], &buckets[i]});
    return samples;
}

}  // namespace

std::vector<LatencyDistributionSample> HistorySamples<CT::ResultHistory>::Interval(const Record& record) {
    return Paired(record.interval, record.intervalBuckets, "interval");
}

std::vector<LatencyDistributionSample> HistorySamples<CT::ResultHistory>::Cumulative(const Record& record) {
    return Paired(record.cumulative, record.cumulativeBuckets, "cumulative");
}

LatencyDistributionResultData::LatencyDistributionResultData(LatencyDistributionResultHistory& history,
                                                             const LatencyDistributionSample& sample,
                                                             ResultDataType type)
    : LatencyResultData(history, "LatencyDistributionResult", *sample.counters, type),
      buckets_(std::make_shared<const Buckets>(*sample.buckets)) {}

LatencyDistributionResultData::~LatencyDistributionResultData() = default;

bool LatencyDistributionResultData::Initialize() {
    RegisterAttributeImpl("Interval.Duration", [this] { return Detail::DurationText(IntervalDurationGet()); });
    RegisterAttributeImpl("PacketCount.BelowMinimum", [this] { return std::to_string(PacketCountBelowMinimumGet()); });
    RegisterAttributeImpl("PacketCount.AboveMaximum", [this] { return std::to_string(PacketCountAboveMaximumGet()); });
    return LatencyResultData::Initialize();
}

void LatencyDistributionResultData::UpdateCounters(const LatencyDistributionResultData& newer) noexcept {
    counters_ = newer.counters_;
    buckets_ = newer.buckets_;
}

void LatencyDistributionResultData::update(const CounterMap& counters, const Buckets& buckets) {
    buckets_ = std::make_shared<const Buckets>(buckets);
    counters_ = counters;
}

bool LatencyDistributionResultData::HoldsCounters(const LatencyDistributionSample& sample) const {
    return counters_ == *sample.counters && *buckets_ == *sample.buckets;
}

std::int64_t LatencyDistributionResultData::IntervalDurationGet() const { return Counter(CounterId::IntervalDuration); }
std::int64_t LatencyDistributionResultData::RangeMinimumGet() const { return Counter(CounterId::RangeMinimum); }
std::int64_t LatencyDistributionResultData::RangeMaximumGet() const { return Counter(CounterId::RangeMaximum); }
std::int64_t LatencyDistributionResultData::BucketWidthGet() const { return Counter(CounterId::BucketWidth); }
std::int32_t LatencyDistributionResultData::BucketCountGet() const { return Counter32(CounterId::BucketCount); }

std::int64_t LatencyDistributionResultData::PacketCountBelowMinimumGet() const {
    return Counter(CounterId::PacketCountBelowMinimum);
}

std::int64_t LatencyDistributionResultData::PacketCountAboveMaximumGet() const {
    return Counter(CounterId::PacketCountAboveMaximum);
}

std::vector<std::int64_t> LatencyDistributionResultData::PacketCountBucketsGet() const { return *buckets_; }

}  // namespace API
