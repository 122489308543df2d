/*
 * Implements the wireless endpoint's latency distribution receiver, built like the port's analyser
 * but with an endpoint receive filter in Impl. The three filter fields and the duration go through
 * that filter; FilterSet ignores its argument, and FilterGet composes the text from the cached
 * fields. The constructor reads the range into the cache and destroys the endpoint's receiver when
 * that fails.
 */
#include "flumen/api/LatencyDistributionMobile.h"

#include <optional>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/api/EndpointReceiveFilter.h"
#include "flumen/api/HandedOutObjects.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace CT = Corvane::Communication::Latency::Tracker;

struct LatencyDistributionMobile::Impl {
    HandedOutObjects<LatencyDistributionResultSnapshot> snapshots;
    std::optional<ChildObject<LatencyDistributionResultHistory>> history;
    Detail::CachedSetting<LatencyDistributionRange> range;
    // Caches the source address, the two ports and the duration, each sent by its own command.
    Detail::EndpointReceiveFilter<Corvane::Communication::Latency::TrackerCommands> filter;
};

LatencyDistributionMobile::LatencyDistributionMobile(WirelessEndpoint& endpoint)
    : LatencyAnalyser(endpoint, "LatencyDistributionMobile") {
    try {
        // Made inside the try, so any failure, allocation included, destroys the endpoint's
        // receiver.
        impl_ = std::make_unique<Impl>();
        RangeGet();
    } catch (...) {
        // The endpoint's receiver exists already: it must not outlive its failed proxy.
        DestroyRemote();
        throw;
    }
}

LatencyDistributionMobile::~LatencyDistributionMobile() = default;

bool LatencyDistributionMobile::Initialize() {
    Detail::RegisterReceiveFilterAttributes(*this);
    return Latency::Initialize();
}

bool LatencyDistributionMobile::Finalize() {
    // The receiver is destroyed while impl_ still holds the results; the results go only
    // afterwards.
    DestroyRemote();
    impl_.reset();
    return Latency::Finalize();
}

std::string LatencyDistributionMobile::FilterSourceAddressGet() const {
    return impl_->filter.SourceAddressGet(*this);
}

void LatencyDistributionMobile::FilterSourceAddressSet(const std::string& address) {
    impl_->filter.SourceAddressSet(*this, address);
}

std::int32_t LatencyDistributionMobile::FilterUdpSourcePortGet() const { return impl_->filter.SourcePortGet(*this); }

void LatencyDistributionMobile::FilterUdpSourcePortSet(std::int32_t port) {
    impl_->filter.SourcePortSet(*this, port);
}

std::int32_t LatencyDistributionMobile::FilterUdpDestinationPortGet() const {
    return impl_->filter.DestinationPortGet(*this);
}

void LatencyDistributionMobile::FilterUdpDestinationPortSet(std::int32_t port) {
    impl_->filter.DestinationPortSet(*this, port);
}

std::int64_t LatencyDistributionMobile::DurationGet() const { return impl_->filter.DurationGet(*this); }

void LatencyDistributionMobile::DurationSet(std::int64_t duration) { impl_->filter.DurationSet(*this, duration); }

// The filter is composed of the cached fields, so a text passed here has no effect.
void LatencyDistributionMobile::FilterSet(const std::string&) {}

// Built from the three cached filter fields; the endpoint is asked for any field not yet known.
std::string LatencyDistributionMobile::FilterGet() const { return impl_->filter.Text(*this); }

LatencyDistributionResultSnapshot* LatencyDistributionMobile::ResultGet() {
    return impl_->snapshots.Replace(
        ChildObject<LatencyDistributionResultSnapshot>(new LatencyDistributionResultSnapshot(*this)));
}

LatencyDistributionResultHistory* LatencyDistributionMobile::ResultHistoryGet() {
    // A failed construction leaves history empty, so the next call tries again.
    if (!impl_->history) impl_->history.emplace(new LatencyDistributionResultHistory(*this));
    return impl_->history->Get();
}

// Only the endpoint's counters are zeroed; the snapshots and the history keep their figures until
// refreshed.
void LatencyDistributionMobile::ResultClear() { send<CT::Reset>(); }

void LatencyDistributionMobile::RangeSet(std::int64_t minimum, std::int64_t maximum) {
    impl_->range.Set<CT::SetRange>(*this, minimum, maximum);
}

LatencyDistributionRange LatencyDistributionMobile::RangeGet() const {
    // Answered from the cache, which holds the range read at creation or the one the last accepted
    // RangeSet gave.
    return impl_->range.Get<CT::GetRange>(*this, &Detail::LatencyRangeOf);
}

std::int64_t LatencyDistributionMobile::RangeMinimumGet() const { return RangeGet().first; }

std::int64_t LatencyDistributionMobile::RangeMaximumGet() const { return RangeGet().second; }

// Not cached: each call sends a command to the endpoint.
std::int64_t LatencyDistributionMobile::BucketWidthGet() const { return send<CT::GetBucketWidth>(); }

std::int32_t LatencyDistributionMobile::BucketCountGet() const { return send<CT::GetBucketCount>(); }

}  // namespace API
