/*
 * Implements the port's basic latency analyser on LatencyAnalyser, adding a result snapshot and a
 * result history that are made on first use and kept in Impl.
 */
#include "flumen/api/LatencyBasic.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/LatencyBasicResultHistory.h"
#include "flumen/api/LatencyBasicResultSnapshot.h"

namespace API {

namespace CB = Corvane::Communication::Latency::Basic;

struct LatencyBasic::Impl {
    std::optional<ChildObject<LatencyBasicResultSnapshot>> snapshot;
    std::optional<ChildObject<LatencyBasicResultHistory>> history;
};

LatencyBasic::LatencyBasic(FlumenPort& port) : LatencyAnalyser(port, "LatencyBasic") {
    // If Impl cannot be allocated, the server object that the base already created is destroyed
    // before the exception passes on.
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        DestroyRemote();
        throw;
    }
}

LatencyBasic::~LatencyBasic() = default;

bool LatencyBasic::Initialize() { return InitializeAnalyser(); }

bool LatencyBasic::Finalize() {
    if (impl_) {
        // The snapshot is released first, then the history along with Impl, and only then the
        // server object.
        impl_->snapshot.reset();
        impl_.reset();
    }
    return FinalizeAnalyser();
}

void LatencyBasic::FilterSet(const std::string& filter) {
    SendFilter(filter);
    ResultClear();
}

LatencyBasicResultSnapshot* LatencyBasic::ResultGet() {
    // Emplace runs only after the constructor returned, so the optional holds nothing after a
    // failed fetch.
    if (!impl_->snapshot) impl_->snapshot.emplace(new LatencyBasicResultSnapshot(*this));
    return impl_->snapshot->Get();
}

LatencyBasicResultHistory* LatencyBasic::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(new LatencyBasicResultHistory(*this));
    return impl_->history->Get();
}

void LatencyBasic::ResultClear() {
    if (impl_->history) (*impl_->history)->Clear();
    if (impl_->snapshot) (*impl_->snapshot)->Clear();
    send<CB::ClearCounters>();
}

}  // namespace API
