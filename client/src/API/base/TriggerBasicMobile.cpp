/*
 * Proxy for a wireless endpoint's basic trigger. The base sends CT::CreateBasic to the endpoint.
 * Impl holds the two result views and an EndpointReceiveFilter, which sends and caches the source
 * address, the two UDP ports and the duration through this proxy. FilterGet builds its text from
 * those settings, and FilterSet leaves them unchanged.
 */
#include "flumen/api/TriggerBasicMobile.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/EndpointReceiverCommands.h"
#include "flumen/communication/TriggerCommands.h"
#include "flumen/api/EndpointReceiveFilter.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace CT = Corvane::Communication::Trigger;

struct TriggerBasicMobile::Impl {
    // Finalize releases the snapshot, then the history.
    std::optional<ChildObject<TriggerBasicResultSnapshot>> resultSnapshot;
    std::optional<ChildObject<TriggerBasicResultHistory>> resultHistory;
    // Each call passes *this, so its commands go out under this trigger's remote id.
    Detail::EndpointReceiveFilter<CT::EndpointFilterCommands> filter;
};

TriggerBasicMobile::TriggerBasicMobile(WirelessEndpoint& endpoint)
    : Trigger(endpoint, "TriggerBasicMobile"),
      Corvane::RPC::ClientObject<TriggerBasicMobile>(endpoint.getClient(), endpoint.send<CT::CreateBasic>()) {
    // The endpoint's trigger already exists by the time this body runs, so a failure here has to
    // destroy it.
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        // The endpoint's trigger exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CT::Destroy>(getRemoteId());
        throw;
    }
}

TriggerBasicMobile::~TriggerBasicMobile() = default;

bool TriggerBasicMobile::Initialize() {
    Detail::RegisterReceiveFilterAttributes(*this);
    return Trigger::Initialize();
}

bool TriggerBasicMobile::Finalize() {
    // Moving Impl out first leaves impl_ null while the result views are torn down, and a repeated
    // Finalize finds nothing to release.
    std::unique_ptr<Impl> impl = std::move(impl_);
    if (impl) {
        impl->resultSnapshot.reset();
        impl->resultHistory.reset();
    }
    impl.reset();
    // Sent without waiting, so Finalize does not fail on a server-side error.
    getClient().send_no_return<CT::Destroy>(getRemoteId());
    return Trigger::Finalize();
}

// Read through the filter's cache, which may ask the endpoint while the value is unknown.
std::string TriggerBasicMobile::FilterSourceAddressGet() const { return impl_->filter.SourceAddressGet(*this); }

void TriggerBasicMobile::FilterSourceAddressSet(const std::string& address) {
    impl_->filter.SourceAddressSet(*this, address);
}

std::int32_t TriggerBasicMobile::FilterUdpSourcePortGet() const { return impl_->filter.SourcePortGet(*this); }

// A port below 1 is refused by the filter before anything is sent or cached.
void TriggerBasicMobile::FilterUdpSourcePortSet(std::int32_t port) { impl_->filter.SourcePortSet(*this, port); }

std::int32_t TriggerBasicMobile::FilterUdpDestinationPortGet() const {
    return impl_->filter.DestinationPortGet(*this);
}

void TriggerBasicMobile::FilterUdpDestinationPortSet(std::int32_t port) {
    impl_->filter.DestinationPortSet(*this, port);
}

std::int64_t TriggerBasicMobile::DurationGet() const { return impl_->filter.DurationGet(*this); }

// Nanoseconds, checked by the filter in the same way as the ports.
void TriggerBasicMobile::DurationSet(std::int64_t duration) { impl_->filter.DurationSet(*this, duration); }

// The argument is ignored, and the filter text is derived from the three settings instead.
void TriggerBasicMobile::FilterSet(const std::string&) {}

// Building the text may query the endpoint once for each setting that is still unknown.
std::string TriggerBasicMobile::FilterGet() const { return impl_->filter.Text(*this); }

TriggerBasicResultSnapshot* TriggerBasicMobile::ResultGet() {
    // A snapshot that fails to construct leaves the optional empty, so the next call retries.
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new TriggerBasicResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

TriggerBasicResultHistory* TriggerBasicMobile::ResultHistoryGet() {
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new TriggerBasicResultHistory(*this));
    return impl_->resultHistory->Get();
}

void TriggerBasicMobile::ResultClear() {
    // Clears the history first and the snapshot second. Either step is skipped if that view was
    // never made.
    if (impl_->resultHistory) (*impl_->resultHistory)->Clear();
    if (impl_->resultSnapshot) (*impl_->resultSnapshot)->Clear();
    // The endpoint's counters are cleared after the local views.
    send<CT::ClearCounters>();
}

}  // namespace API
