/*
 * Implements the wireless endpoint's basic latency analyser. It handles the snapshot, the history
 * and ClearCounters like the port analyser, but its filter is a set of fields (source address, UDP
 * source and destination ports, duration) held by the EndpointReceiveFilter in Impl. Each field
 * accessor goes through that filter object with this analyser passed in, and FilterGet returns the
 * text the filter object builds from those fields.
 */
#include "flumen/api/LatencyBasicMobile.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/EndpointReceiveFilter.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace CB = Corvane::Communication::Latency::Basic;

struct LatencyBasicMobile::Impl {
    // Released in reverse order: the filter, the history, the snapshot.
    std::optional<ChildObject<LatencyBasicResultSnapshot>> snapshot;
    std::optional<ChildObject<LatencyBasicResultHistory>> history;
    Detail::EndpointReceiveFilter<Corvane::Communication::Latency::BasicCommands> filter;
};

LatencyBasicMobile::LatencyBasicMobile(WirelessEndpoint& endpoint) : LatencyAnalyser(endpoint, "LatencyBasicMobile") {
    // Same guard as the port analyser: the server object made by the base is destroyed if Impl
    // cannot be allocated.
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        DestroyRemote();
        throw;
    }
}

LatencyBasicMobile::~LatencyBasicMobile() = default;

bool LatencyBasicMobile::Initialize() {
    // Registers the receive-filter attributes and calls Latency::Initialize directly, skipping
    // InitializeAnalyser and so its Filter attribute.
    Detail::RegisterReceiveFilterAttributes(*this);
    return Latency::Initialize();
}

bool LatencyBasicMobile::Finalize() {
    // Every child goes with Impl before FinalizeAnalyser destroys the server object.
    impl_.reset();
    return FinalizeAnalyser();
}

// The filter object is default-made in Impl, so each accessor passes this analyser to it on every
// call.
std::string LatencyBasicMobile::FilterSourceAddressGet() const { return impl_->filter.SourceAddressGet(*this); }

void LatencyBasicMobile::FilterSourceAddressSet(const std::string& address) {
    impl_->filter.SourceAddressSet(*this, address);
}

std::int32_t LatencyBasicMobile::FilterUdpSourcePortGet() const { return impl_->filter.SourcePortGet(*this); }

void LatencyBasicMobile::FilterUdpSourcePortSet(std::int32_t port) { impl_->filter.SourcePortSet(*this, port); }

std::int32_t LatencyBasicMobile::FilterUdpDestinationPortGet() const {
    return impl_->filter.DestinationPortGet(*this);
}

void LatencyBasicMobile::FilterUdpDestinationPortSet(std::int32_t port) {
    impl_->filter.DestinationPortSet(*this, port);
}

std::int64_t LatencyBasicMobile::DurationGet() const { return impl_->filter.DurationGet(*this); }

void LatencyBasicMobile::DurationSet(std::int64_t duration) { impl_->filter.DurationSet(*this, duration); }

void LatencyBasicMobile::FilterSet(const std::string&) {}

// Built by the filter object from its fields, not taken from the filter cached by LatencyAnalyser.
std::string LatencyBasicMobile::FilterGet() const { return impl_->filter.Text(*this); }

LatencyBasicResultSnapshot* LatencyBasicMobile::ResultGet() {
    // Made on first use and then the same object until Finalize releases Impl.
    if (!impl_->snapshot) impl_->snapshot.emplace(new LatencyBasicResultSnapshot(*this));
    return impl_->snapshot->Get();
}

LatencyBasicResultHistory* LatencyBasicMobile::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(new LatencyBasicResultHistory(*this));
    return impl_->history->Get();
}

void LatencyBasicMobile::ResultClear() {
    // The local results are cleared before ClearCounters is sent, so they stay cleared even if
    // that command fails.
    if (impl_->history) (*impl_->history)->Clear();
    if (impl_->snapshot) (*impl_->snapshot)->Clear();
    send<CB::ClearCounters>();
}

}  // namespace API
