/*
 * Client proxy for a stream on a wireless endpoint. Construction sends the create command through
 * the RPC base, and the Impl then holds the settings, the frames and the result objects made on
 * demand. Getters and setters go through the kept or cached settings, which send the matching
 * stream command. Finalize drops the Impl before sending the destroy command, and RefreshImpl and
 * FrameDestroy check impl_ for null so they do nothing once it is gone.
 */
#include "flumen/api/StreamMobile.h"

#include <optional>

#include "flumen/api/RemoteSetting.h"
#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/EndpointStreamCommands.h"
#include "flumen/communication/StreamCommands.h"
#include "flumen/api/Duration.h"
#include "flumen/api/FrameMobile.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/StreamResultHistory.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace CS = Corvane::Communication::Stream;

// Everything the stream owns, kept behind impl_ so Finalize can release it in one step.
struct StreamMobile::Impl {
    explicit Impl(StreamMobile& owner) : owner(owner) {}

    StreamMobile& owner;
    // Local only: a new stream on the endpoint starts with these as well.
    Detail::KeptSetting<std::int64_t> numberOfFrames{100};
    Detail::KeptSetting<std::int64_t> interFrameGap{10000000};
    Detail::KeptSetting<std::int64_t> initialTimeToWait{0};
    Detail::CachedSetting<std::string> destinationAddress{""};
    Detail::CachedSetting<std::int32_t> destinationPort{0};
    Detail::CachedSetting<std::int32_t> sourcePort{0};
    Detail::KeptSetting<std::int32_t> typeOfService{0};
    // Released in reverse order: the history, the snapshot, the frames (newest first).
    ChildObjects<FrameMobile> frames;
    // Empty until ResultGet or a refresh; RefreshImpl makes one even when there was none.
    std::optional<ChildObject<StreamResultSnapshot>> resultSnapshot;
    // Made only by ResultHistoryGet and never replaced.
    std::optional<ChildObject<StreamResultHistory>> resultHistory;
};

StreamMobile::StreamMobile(WirelessEndpoint& endpoint)
    : AbstractObject(endpoint, "StreamMobile"),
      Corvane::RPC::ClientObject<StreamMobile>(endpoint.getClient(), endpoint.send<CS::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(*this);
    } catch (...) {
        // The endpoint's stream exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CS::Destroy>(getRemoteId());
        // The exception that stopped construction passes on after the destroy command is sent.
        throw;
    }
}

StreamMobile::~StreamMobile() = default;

bool StreamMobile::Initialize() {
    RegisterAttribute("Source Port", &StreamMobile::SourcePortGet);
    RegisterAttribute("Destination Address", &StreamMobile::DestinationAddressGet);
    RegisterAttribute("Destination Port", &StreamMobile::DestinationPortGet);
    // The count is shown as decimal text; the two times are shown as Duration values.
    RegisterAttributeImpl("NumberOfFrames", [this] { return std::to_string(NumberOfFramesGet()); });
    RegisterAttributeImpl("InterPacketGap", [this] {
        return MetaData::ToStringImpl(Duration(InterFrameGapGet()), MetaData::Identity<Duration>{});
    });
    RegisterAttributeImpl("InitialTimeToWait", [this] {
        return MetaData::ToStringImpl(Duration(InitialTimeToWaitGet()), MetaData::Identity<Duration>{});
    });
    return AbstractObject::Initialize();
}

bool StreamMobile::Finalize() {
    // Detached first: a child that reaches back into the stream while it is
    // released finds no children left instead of a half-destroyed list.
    std::unique_ptr<Impl> impl = std::move(impl_);
    impl.reset();
    getClient().send_no_return<CS::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

void StreamMobile::RefreshImpl() {
    // After Finalize impl_ is null, so a late refresh does nothing.
    if (!impl_) return;
    // Made in full before the old one goes, so a failed fetch keeps the old one.
    ChildObject<StreamResultSnapshot> fresh(new StreamResultSnapshot(*this));
    std::optional<ChildObject<StreamResultSnapshot>> previous = std::move(impl_->resultSnapshot);
    impl_->resultSnapshot.emplace(std::move(fresh));
    previous.reset();
}

std::int64_t StreamMobile::NumberOfFramesGet() const { return impl_->numberOfFrames.Get(); }

void StreamMobile::NumberOfFramesSet(std::int64_t frames) {
    impl_->numberOfFrames.Set<CS::SetNumberOfFrames>(*this, frames);
}

std::int64_t StreamMobile::InterFrameGapGet() const { return impl_->interFrameGap.Get(); }

void StreamMobile::InterFrameGapSet(std::int64_t gap) {
    impl_->interFrameGap.Set<CS::SetInterFrameGap>(*this, gap);
}

std::int64_t StreamMobile::InitialTimeToWaitGet() const { return impl_->initialTimeToWait.Get(); }

void StreamMobile::InitialTimeToWaitSet(std::int64_t wait) {
    impl_->initialTimeToWait.Set<CS::SetInitialTimeToWait>(*this, wait);
}

std::int32_t StreamMobile::SourcePortGet() const { return impl_->sourcePort.Get<CS::GetLocalPort>(*this); }

void StreamMobile::SourcePortSet(std::int32_t port) { impl_->sourcePort.Set<CS::SetLocalPort>(*this, port); }

std::string StreamMobile::DestinationAddressGet() const {
    return impl_->destinationAddress.Get<CS::GetRemoteAddress>(*this);
}

void StreamMobile::DestinationAddressSet(const std::string& address) {
    impl_->destinationAddress.Set<CS::SetRemoteAddress>(*this, address);
}

std::int32_t StreamMobile::DestinationPortGet() const {
    return impl_->destinationPort.Get<CS::GetRemotePort>(*this);
}

void StreamMobile::DestinationPortSet(std::int32_t port) {
    impl_->destinationPort.Set<CS::SetRemotePort>(*this, port);
}

std::int32_t StreamMobile::TypeOfServiceGet() const { return impl_->typeOfService.Get(); }

void StreamMobile::TypeOfServiceSet(std::int32_t typeOfService) {
    impl_->typeOfService.Set<CS::SetTypeOfService>(*this, typeOfService);
}

// The new frame passes to the child list, and the pointer its Add returns is handed back.
FrameMobile* StreamMobile::FrameAdd() { return impl_->frames.Add(new FrameMobile(*this)); }

std::vector<FrameMobile*> StreamMobile::FrameGet() const { return impl_->frames.Get(); }

void StreamMobile::FrameDestroy(FrameMobile& frame) {
    // If this runs while Finalize releases the frames, impl_ is already null and nothing is
    // removed.
    if (impl_) impl_->frames.Remove(frame);
}

void StreamMobile::ResultClear() {
    // The endpoint is cleared first; if that send throws, the local snapshot and history keep
    // their values.
    send<CS::ClearCounters>();
    if (impl_->resultSnapshot) (*impl_->resultSnapshot)->Clear();
    if (impl_->resultHistory) (*impl_->resultHistory)->Clear();
}

StreamResultSnapshot* StreamMobile::ResultGet() {
    // The first call makes the snapshot, which fetches the counters once; later calls return the
    // held one until a refresh swaps it.
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new StreamResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

StreamResultHistory* StreamMobile::ResultHistoryGet() {
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new StreamResultHistory(*this));
    return impl_->resultHistory->Get();
}

}  // namespace API
