// The latency distribution receiver of a wireless endpoint: the endpoint
// sorts the latency of the UDP frames it receives from one source address,
// UDP source port and UDP destination port into buckets over a range
// [minimum, maximum) of nanoseconds. Created only by its endpoint, which owns
// it; it owns its results.
//
// The filter fields and the duration are cached as for the basic receiver;
// the range is the one the endpoint reported at creation or last accepted.
// Creating it sends "Latency.Tracker.Create" and "Latency.Tracker.GetRange";
// when the second fails, the endpoint's receiver is destroyed again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyAnalyser.h"
#include "flumen/api/LatencyDistribution.h"
#include "flumen/api/Proxy.h"

namespace API {

class LatencyDistributionResultHistory;
class LatencyDistributionResultSnapshot;
class WirelessEndpoint;

class LatencyDistributionMobile
    : public LatencyAnalyser<LatencyDistributionMobile, Corvane::Communication::Latency::TrackerCommands>,
      public proxy::Proxiable<LatencyDistributionMobile> {
public:
    explicit LatencyDistributionMobile(WirelessEndpoint& endpoint);
    ~LatencyDistributionMobile() override;

    // Registers "Duration" and the three "Filter." attributes.
    bool Initialize() override;
    // Destroys the endpoint's receiver without waiting, then releases the results.
    bool Finalize() override;

    // As for the basic receiver.
    std::string FilterSourceAddressGet() const;
    void FilterSourceAddressSet(const std::string& address);
    std::int32_t FilterUdpSourcePortGet() const;
    void FilterUdpSourcePortSet(std::int32_t port);
    std::int32_t FilterUdpDestinationPortGet() const;
    void FilterUdpDestinationPortSet(std::int32_t port);
    std::int64_t DurationGet() const;
    void DurationSet(std::int64_t duration);
    void FilterSet(const std::string& filter) override;
    std::string FilterGet() const override;

    // A new snapshot, fetched now, on every call, which becomes the current
    // one. The snapshots returned before stay valid until the analyser's
    // end; one that a language binding (Python) took only while the binding
    // refers to it (HandedOutObjects.h).
    LatencyDistributionResultSnapshot* ResultGet();
    // Made (and fetched) on first use and then the same object.
    LatencyDistributionResultHistory* ResultHistoryGet();
    // Zeroes the endpoint's counters and buckets; results held here keep
    // their figures until their next refresh.
    void ResultClear();

    // The endpoint judges the range; the cache takes it once accepted.
    void RangeSet(std::int64_t minimum, std::int64_t maximum);
    LatencyDistributionRange RangeGet() const;
    std::int64_t RangeMinimumGet() const;
    std::int64_t RangeMaximumGet() const;
    // Asked on every call.
    std::int64_t BucketWidthGet() const;
    std::int32_t BucketCountGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
