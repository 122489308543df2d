/*
 * Implements one sample of a latency distribution history, which carries both counters and
 * per-bucket packet counts. HistorySamples splits an answer: Interval and Cumulative pair each
 * counter map with its bucket list by index. The history's merge then builds new samples, compares
 * the samples it holds with HoldsCounters and updates them. The buckets are stored packed and
 * shared, so a newer sample's buckets can be taken over without copying.
 */
#include "flumen/api/LatencyDistributionResultData.h"

#include <string>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/api/LatencyDistributionResultHistory.h"

namespace API {

namespace CT = Corvane::Communication::Latency::Tracker;

namespace {

// Pairs entry i of each list by pointer into the answer, so the samples are valid only while the
// answer lives. For example, 3 maps with 2 bucket lists throws MalformedReply.
std::vector<LatencyDistributionSample> Paired(const std::vector<CT::CounterMap>& maps,
                                              const std::vector<CT::Buckets>& buckets, const char* listName) {
    if (maps.size() != buckets.size())
        throw Corvane::Communication::MalformedReply(
            Corvane::Communication::WireName<CT::GetHistoryCounters>() + ": " + std::to_string(maps.size()) + " " +
            listName + " samples with " + std::to_string(buckets.size()) + " bucket lists");
    std::vector<LatencyDistributionSample> samples;
    samples.reserve(maps.size());
    // Holds addresses into maps and buckets, not copies.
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
      buckets_(std::make_shared<const Detail::PackedCounts>(*sample.buckets)) {}

LatencyDistributionResultData::~LatencyDistributionResultData() = default;

const AttributeTable& LatencyDistributionResultData::ClassAttributes() const {
    using Sample = LatencyDistributionResultData;
    // The table is built once, on first use, and every sample shares it.
    static const AttributeTable table = [] {
        AttributeTableOf<Sample> table(LatencyResultData::Attributes());
        table.Add("Interval.Duration", [](const Sample& sample) { return Detail::DurationText(sample.IntervalDurationGet()); });
        table.Add("PacketCount.BelowMinimum",
                  [](const Sample& sample) { return std::to_string(sample.PacketCountBelowMinimumGet()); });
        table.Add("PacketCount.AboveMaximum",
                  [](const Sample& sample) { return std::to_string(sample.PacketCountAboveMaximumGet()); });
        return table;
    }();
    return table;
}

void LatencyDistributionResultData::UpdateCounters(const LatencyDistributionResultData& newer) noexcept {
    counters_ = newer.counters_;
    // Takes the newer sample's pointer, sharing its packed counts instead of copying them.
    buckets_ = newer.buckets_;
}

void LatencyDistributionResultData::update(const CounterMap& counters, const Buckets& buckets) {
    // Packs first: if that throws, neither the buckets nor the counters have changed.
    buckets_ = std::make_shared<const Detail::PackedCounts>(buckets);
    counters_ = counters;
}

bool LatencyDistributionResultData::HoldsCounters(const LatencyDistributionSample& sample) const {
    // A sample matches only when both its counters and its bucket counts equal the answer's.
    return counters_ == *sample.counters && buckets_->Holds(*sample.buckets);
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

// Unpacks into a fresh vector on each call, so the caller gets its own copy.
std::vector<std::int64_t> LatencyDistributionResultData::PacketCountBucketsGet() const { return buckets_->Unpack(); }

}  // namespace API
