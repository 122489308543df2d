// A latency distribution analyser's latest cumulative figures and bucket
// counts (see LatencyResultSnapshot.h), fetched with
// "Latency.Tracker.GetCounters". Its invalid, below-range and above-range
// counts read 0 when the server left them out.
#pragma once

#include <cstdint>
#include <vector>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyResultSnapshot.h"
#include "flumen/api/Proxy.h"

namespace API {

class LatencyDistribution;
class LatencyDistributionMobile;

class LatencyDistributionResultSnapshot
    : public LatencyResultSnapshot<LatencyDistributionResultSnapshot,
                                   Corvane::Communication::Latency::Tracker::GetCounters, ResultLatencyDistribution>,
      public proxy::Proxiable<LatencyDistributionResultSnapshot> {
public:
    // Below the analyser; fetches the counters once (its errors pass on).
    // Only the analyser makes it.
    explicit LatencyDistributionResultSnapshot(LatencyDistribution& analyser);
    // The same below the analyser of a wireless endpoint.
    explicit LatencyDistributionResultSnapshot(LatencyDistributionMobile& analyser);
    ~LatencyDistributionResultSnapshot() override;

    std::int64_t PacketCountInvalidGet() const override;
    // The range [minimum, maximum) as the server reported it, nanoseconds.
    std::int64_t RangeMinimumGet() const override;
    std::int64_t RangeMaximumGet() const override;
    std::int64_t BucketWidthGet() const override;
    // The low 32 bits of the counter, signed.
    std::int32_t BucketCountGet() const override;
    std::int64_t PacketCountBelowMinimumGet() const override;
    std::int64_t PacketCountAboveMaximumGet() const override;
    // A copy; empty when there are none.
    std::vector<std::int64_t> PacketCountBucketsGet() const override;
    const AttributeTable& ClassAttributes() const override;
};

}  // namespace API
