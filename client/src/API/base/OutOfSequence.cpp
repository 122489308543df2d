/*
 * Client proxy for a server-side out-of-sequence analyser attached to a port. The analyser is
 * created remotely while construction is still running and destroyed remotely in Finalize. Impl
 * holds the kept filter and the snapshot and history results, each made on first request. Changing
 * the filter clears both the server counters and any local results. Tag settings are forwarded as
 * commands and not cached.
 */
#include "flumen/api/OutOfSequence.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/OutOfSequenceCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/OutOfSequenceResultHistory.h"
#include "flumen/api/OutOfSequenceResultSnapshot.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace COS = Corvane::Communication::OutOfSequence;

struct OutOfSequence::Impl {
    Detail::KeptSetting<std::string> filter;
    std::optional<ChildObject<OutOfSequenceResultSnapshot>> snapshot;
    std::optional<ChildObject<OutOfSequenceResultHistory>> history;
};

// The Create command runs in the ClientObject base initializer, so the remote analyser exists
// before the body runs.
OutOfSequence::OutOfSequence(FlumenPort& port)
    : TaggedRx(port, "OutOfSequence", FrameTagType::SequenceNumber),
      Corvane::RPC::ClientObject<OutOfSequence>(port.getClient(), port.send<COS::Create>()) {
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        // The remote analyser exists already: it must not outlive its failed proxy.
        getClient().send_no_return<COS::Destroy>(getRemoteId());
        // The allocation failure still reaches the caller once the remote analyser has been
        // destroyed.
        throw;
    }
}

OutOfSequence::~OutOfSequence() = default;

bool OutOfSequence::Initialize() {
    RegisterAttribute("Filter", &OutOfSequence::FilterGet);
    return TaggedRx::Initialize();
}

bool OutOfSequence::Finalize() {
    // The results are released before Impl and before the remote destroy is sent; impl_ can
    // already be empty here.
    if (impl_) {
        impl_->snapshot.reset();
        impl_->history.reset();
        impl_.reset();
    }
    getClient().send_no_return<COS::Destroy>(getRemoteId());
    return TaggedRx::Finalize();
}

void OutOfSequence::FilterSet(const std::string& filter) {
    // ResultClear follows only a filter the server accepted, so old counts are never shown under
    // the new filter.
    impl_->filter.Set<COS::SetFilter>(*this, filter);
    ResultClear();
}

std::string OutOfSequence::FilterGet() const { return impl_->filter.Get(); }

OutOfSequenceResultSnapshot* OutOfSequence::ResultGet() {
    // Lazily made, then kept; the same pointer is returned on later calls.
    if (!impl_->snapshot) impl_->snapshot.emplace(new OutOfSequenceResultSnapshot(*this));
    return impl_->snapshot->Get();
}

OutOfSequenceResultHistory* OutOfSequence::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(new OutOfSequenceResultHistory(*this));
    return impl_->history->Get();
}

void OutOfSequence::ResultClear() {
    send<COS::ClearCounters>();
    // Local results are emptied only if they were ever made; the server counters are always
    // cleared first.
    if (impl_->snapshot) (*impl_->snapshot)->Clear();
    if (impl_->history) (*impl_->history)->Clear();
}

void OutOfSequence::SetTagFormat(const packet::TagFormat& format) { send<COS::SetTagFormat>(format); }
void OutOfSequence::SetTagMetrics(const packet::TagMetrics& metrics) { send<COS::SetTagMetrics>(metrics); }
void OutOfSequence::SetTagPosition(std::uint32_t position) {
    // Sent as a signed 32-bit value on the wire and cast back to unsigned in GetTagPosition.
    send<COS::SetTagPosition>(static_cast<std::int32_t>(position));
}
void OutOfSequence::SetDefaultTagFormat() { send<COS::SetDefaultTagFormat>(); }
void OutOfSequence::SetDefaultTagMetrics() { send<COS::SetDefaultTagMetrics>(); }
void OutOfSequence::SetDefaultTagPosition() { send<COS::SetDefaultTagPosition>(); }
packet::TagFormat OutOfSequence::GetTagFormat() const { return send<COS::GetTagFormat>(); }
packet::TagMetrics OutOfSequence::GetTagMetrics() const { return send<COS::GetTagMetrics>(); }
std::uint32_t OutOfSequence::GetTagPosition() const {
    return static_cast<std::uint32_t>(send<COS::GetTagPosition>());
}

}  // namespace API
