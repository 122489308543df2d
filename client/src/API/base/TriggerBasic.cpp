/*
 * Proxy for a port's basic trigger. The base sends CT::CreateBasic, and Impl keeps the filter last
 * accepted and the two result views, each made on its first request. Changing the filter clears
 * the local results and the server's counters. Finalize releases the views before destroying the
 * remote trigger.
 */
#include "flumen/api/TriggerBasic.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/TriggerCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"

namespace API {

namespace CT = Corvane::Communication::Trigger;

struct TriggerBasic::Impl {
    std::optional<ChildObject<TriggerBasicResultSnapshot>> snapshot;
    std::optional<ChildObject<TriggerBasicResultHistory>> history;
    // Holds the text only after the server accepted it, and FilterGet reads it without asking.
    Detail::KeptSetting<std::string> filter;
};

TriggerBasic::TriggerBasic(FlumenPort& port)
    : Trigger(port, "TriggerBasic"),
      Corvane::RPC::ClientObject<TriggerBasic>(port.getClient(), port.send<CT::CreateBasic>()) {
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        // The remote trigger exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CT::Destroy>(getRemoteId());
        throw;
    }
}

TriggerBasic::~TriggerBasic() = default;

bool TriggerBasic::Initialize() {
    RegisterAttribute("Filter", &TriggerBasic::FilterGet);
    return Trigger::Initialize();
}

bool TriggerBasic::Finalize() {
    // After the first Finalize, impl_ is null, so a second call skips the release and only sends
    // Destroy again.
    if (impl_) {
        // The snapshot is released before the history.
        impl_->snapshot.reset();
        impl_->history.reset();
        impl_.reset();
    }
    getClient().send_no_return<CT::Destroy>(getRemoteId());
    return Trigger::Finalize();
}

void TriggerBasic::FilterSet(const std::string& filter) {
    impl_->filter.Set<CT::SetFilter>(*this, filter);
    // Counts gathered under the old filter would mix with the new ones, so results are reset after
    // the server accepted the filter.
    ResultClear();
}

std::string TriggerBasic::FilterGet() const { return impl_->filter.Get(); }

TriggerBasicResultSnapshot* TriggerBasic::ResultGet() {
    // If the constructor throws, for example because its first fetch failed, the optional stays
    // empty and the next call tries again.
    if (!impl_->snapshot) impl_->snapshot.emplace(new TriggerBasicResultSnapshot(*this));
    return impl_->snapshot->Get();
}

TriggerBasicResultHistory* TriggerBasic::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(new TriggerBasicResultHistory(*this));
    return impl_->history->Get();
}

void TriggerBasic::ResultClear() {
    if (impl_->history) (*impl_->history)->Clear();
    if (impl_->snapshot) {
        (*impl_->snapshot)->Clear();
        // The snapshot's interval duration may have made the history just
        // now, with samples from before the clear.
        if (impl_->history) (*impl_->history)->Clear();
    }
    // The server is cleared last, after the local views are emptied.
    send<CT::ClearCounters>();
}

}  // namespace API
