/*
 * Proxies one size-distribution trigger on the server: the constructor creates it remotely through
 * the port. The private Impl holds the kept filter setting and the lazily made result snapshot.
 * Finalize releases the snapshot before telling the server to destroy the trigger.
 */
#include "flumen/api/TriggerSizeDistribution.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/SizeDistributionCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TriggerSizeDistributionResultSnapshot.h"

namespace API {

namespace CSD = Corvane::Communication::SizeDistribution;

struct TriggerSizeDistribution::Impl {
    std::optional<ChildObject<TriggerSizeDistributionResultSnapshot>> snapshot;
    Detail::KeptSetting<std::string> filter;
};

TriggerSizeDistribution::TriggerSizeDistribution(FlumenPort& port)
    : Trigger(port, "TriggerSizeDistribution"),
      Corvane::RPC::ClientObject<TriggerSizeDistribution>(port.getClient(), port.send<CSD::Create>()) {
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        // The remote trigger exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CSD::Destroy>(getRemoteId());
        throw;
    }
}

TriggerSizeDistribution::~TriggerSizeDistribution() = default;

bool TriggerSizeDistribution::Initialize() { return Trigger::Initialize(); }

bool TriggerSizeDistribution::Finalize() {
    // impl_ is null afterwards, so the filter and result methods are for use only before Finalize.
    impl_.reset();
    getClient().send_no_return<CSD::Destroy>(getRemoteId());
    return Trigger::Finalize();
}

void TriggerSizeDistribution::FilterSet(const std::string& filter) {
    impl_->filter.Set<CSD::SetFilter>(*this, filter);
}

std::string TriggerSizeDistribution::FilterGet() const { return impl_->filter.Get(); }

TriggerSizeDistributionResultSnapshot* TriggerSizeDistribution::ResultGet() {
    // If the snapshot's constructor throws, emplace never completes, so snapshot stays empty and
    // the next call tries again.
    if (!impl_->snapshot) impl_->snapshot.emplace(new TriggerSizeDistributionResultSnapshot(*this));
    return impl_->snapshot->Get();
}

void TriggerSizeDistribution::ResultClear() {
    // Server first: if the send throws, the local snapshot keeps its figures.
    send<CSD::ClearCounters>();
    if (impl_->snapshot) (*impl_->snapshot)->Clear();
}

}  // namespace API
