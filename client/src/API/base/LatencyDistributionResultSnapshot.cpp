#include "LatencyDistributionResultSnapshot.h"

#include <string>

#include "LatencyDistribution.h"
#include "LatencyDistributionMobile.h"

namespace API {

LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(LatencyDistribution& analyser)
    : LatencyResultSnapshot(analyser, "LatencyDistributionResult", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyDistributionResultSnapshot::LatencyDistributionResultSnapshot(LatencyDistributionMobile& analyser)
    : LatencyResultSnapshot(analyser, "LatencyDistributionResult", analyser.getClient(), analyser.getRemoteId()) {
    RefreshImpl();
}

LatencyDistributionResultSnapshot::~LatencyDistributionResultSnapshot() = default;

bool LatencyDistributionResultSnapshot::Initialize() {
    RegisterAttributeImpl("Range.Minimum", [this] { return Detail::DurationText(RangeMinimumGet()); });
    RegisterAttributeImpl("Range.Maximum", [this] { return Detail::DurationText(RangeMaximumGet()); });
    RegisterAttributeImpl("PacketCount.BelowMinimum", [this] { return std::to_string(PacketCountBelowMinimumGet()); });
    RegisterAttributeImpl("PacketCount.AboveMaximum", [this] { return std::to_string(PacketCountAboveMaximumGet()); });
    return LatencyResultSnapshot::Initialize();
}

std::int64_t LatencyDistributionResultSnapshot::PacketCountInvalidGet() const {
    return CounterOrZero(CounterId::PacketCountInvalid);
}

std::int64_t LatencyDistributionResultSnapshot::RangeMinimumGet() const { return Counter(CounterId::RangeMinimum); }

std::int64_t LatencyDistributionResultSnapshot::RangeMaximumGet() const { return Counter(CounterId::RangeMaximum); }

std::int64_t LatencyDistributionResultSnapshot::BucketWidthGet() const { return Counter(CounterId::BucketWidth); }

std::int32_t LatencyDistributionResultSnapshot::BucketCountGet() const {
    return Detail::CounterValue32(RecordGet().counters, CounterId::BucketCount);
}

std::int64_t LatencyDistributionResultSnapshot::PacketCountBelowMinimumGet() const {
    return CounterOrZero(CounterId::PacketCountBelowMinimum);
}

std::int64_t LatencyDistributionResultSnapshot::PacketCountAboveMaximumGet() const {
    return CounterOrZero(CounterId::PacketCountAboveMaximum);
}

std::vector<std::int64_t> LatencyDistributionResultSnapshot::PacketCountBucketsGet() const {
    return RecordGet().buckets;
}

}  // namespace API
