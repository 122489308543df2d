/*
 * Proxies one stream on the server: the remote stream is created before any local state exists,
 * setters send and then keep the accepted value, and Finalize releases the local side before
 * sending the remote destroy. Impl holds the frames, the two modifier slots and the three result
 * objects, which are built on first use. After Finalize has moved Impl out, FrameDestroy ignores
 * its callers.
 */
#include "flumen/api/Stream.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/StreamCommands.h"
#include "flumen/api/Duration.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/Frame.h"
#include "flumen/api/ModifierSlot.h"
#include "flumen/api/MultipleBurstModifier.h"
#include "flumen/api/NormalDistributionTimingModifier.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/StreamGrowingSizeModifier.h"
#include "flumen/api/StreamRandomSizeModifier.h"
#include "flumen/api/StreamResultHistory.h"
#include "flumen/api/StreamResultSnapshot.h"
#include "flumen/api/StreamRuntimeStatus.h"

namespace API {

namespace CS = Corvane::Communication::Stream;

struct Stream::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    // These start at the server's own defaults, so a fresh stream sends none of them; the gap and
    // the wait are in nanoseconds, 10000000 being 10 ms.
    Detail::KeptSetting<std::int64_t> numberOfFrames{kDefaultNumberOfFrames};
    Detail::KeptSetting<std::int64_t> interFrameGap{kDefaultInterFrameGap};
    Detail::KeptSetting<std::int64_t> initialTimeToWait{kDefaultInitialTimeToWait};
    // Members go in reverse order of release: the status first, then the
    // snapshot, then the history, then the frames.
    ChildObjects<Frame> frames;
    // The modifier slots lie between the frames and the results, so they are released after the
    // history and before the frames.
    std::optional<ChildObject<AbstractModifier>> sizeModifier;
    std::optional<ChildObject<AbstractModifier>> timingModifier;
    std::optional<ChildObject<StreamResultHistory>> resultHistory;
    std::optional<ChildObject<StreamResultSnapshot>> resultSnapshot;
    std::optional<ChildObject<StreamRuntimeStatus>> runtimeStatus;
};

Stream::Stream(FlumenPort& port)
    : AbstractObject(port, "Stream"), Corvane::RPC::ClientObject<Stream>(port.getClient(), port.send<CS::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(port);
    } catch (...) {
        // The remote stream exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CS::Destroy>(getRemoteId());
        throw;
    }
}

Stream::~Stream() = default;

bool Stream::Initialize() {
    RegisterAttribute("NumberOfFrames", &Stream::NumberOfFramesGet);
    RegisterAttributeImpl("InterPacketGap", [this] {
        // Shown as a Duration, so the text reads as a time rather than a bare nanosecond count.
        return MetaData::ToStringImpl(Duration(InterFrameGapGet()), MetaData::Identity<Duration>{});
    });
    RegisterAttributeImpl("InitialTimeToWait", [this] {
        return MetaData::ToStringImpl(Duration(InitialTimeToWaitGet()), MetaData::Identity<Duration>{});
    });
    return AbstractObject::Initialize();
}

bool Stream::Finalize() {
    // Done while the stream is still whole, before any child is released.
    LeaveScheduleGroups();
    // Detached first: a child that reaches back into the stream while it is
    // released finds no children left instead of a half-destroyed list.
    std::unique_ptr<Impl> impl = std::move(impl_);
    impl.reset();
    // Sent without waiting for an answer; the client base still holds the remote id at this point.
    getClient().send_no_return<CS::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

std::int64_t Stream::NumberOfFramesGet() const { return impl_->numberOfFrames.Get(); }

void Stream::NumberOfFramesSet(std::int64_t frames) {
    // Example: NumberOfFramesSet(-1) goes to the server unchecked; if the server refuses it, the
    // getter still answers the last accepted value.
    impl_->numberOfFrames.Set<CS::SetNumberOfFrames>(*this, frames);
}

std::int64_t Stream::InterFrameGapGet() const { return impl_->interFrameGap.Get(); }

void Stream::InterFrameGapSet(std::int64_t gap) {
    impl_->interFrameGap.Set<CS::SetInterFrameGap>(*this, gap);
}

std::int64_t Stream::InitialTimeToWaitGet() const { return impl_->initialTimeToWait.Get(); }

void Stream::InitialTimeToWaitSet(std::int64_t wait) {
    impl_->initialTimeToWait.Set<CS::SetInitialTimeToWait>(*this, wait);
}

// Start and Stop only send the command; nothing local records whether the stream runs.
void Stream::Start() { send<CS::Start>(); }

void Stream::Stop() { send<CS::Stop>(); }

void Stream::ResultClear() {
    // The server is cleared first; if that send throws, the local snapshot and history keep their
    // values.
    send<CS::ClearCounters>();
    if (impl_->resultSnapshot) (*impl_->resultSnapshot)->Clear();
    if (impl_->resultHistory) (*impl_->resultHistory)->Clear();
}

StreamResultSnapshot* Stream::ResultGet() {
    // If the constructor throws, the optional stays empty and the next call builds the object
    // again.
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new StreamResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

StreamResultHistory* Stream::ResultHistoryGet() {
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new StreamResultHistory(*this));
    return impl_->resultHistory->Get();
}

StreamRuntimeStatus* Stream::StatusGet() {
    if (!impl_->runtimeStatus) impl_->runtimeStatus.emplace(new StreamRuntimeStatus(*this));
    return impl_->runtimeStatus->Get();
}

Frame* Stream::FrameAdd() { return impl_->frames.Add(new Frame(*this)); }

std::vector<Frame*> Stream::FrameGet() const { return impl_->frames.Get(); }

void Stream::FrameDestroy(Frame& frame) {
    // Without Impl (during or after Finalize) nothing happens, which covers frames that reach back
    // while they are released.
    if (impl_) impl_->frames.Remove(frame);
}

template <class T>
T* Stream::SetModifier(bool timing) {
    // The flag alone picks the slot: the size modifiers pass false and the timing modifiers pass
    // true.
    return Detail::ReplaceModifier(timing ? impl_->timingModifier : impl_->sizeModifier,
                                   [this] { return new T(*this); });
}

StreamGrowingSizeModifier* Stream::GrowingSizeModifierAdd() { return SetModifier<StreamGrowingSizeModifier>(false); }
StreamRandomSizeModifier* Stream::RandomSizeModifierAdd() { return SetModifier<StreamRandomSizeModifier>(false); }
MultipleBurstModifier* Stream::MultipleBurstModifierAdd() { return SetModifier<MultipleBurstModifier>(true); }
NormalDistributionTimingModifier* Stream::NormalDistributionTimingModifierAdd() {
    return SetModifier<NormalDistributionTimingModifier>(true);
}

// An empty size slot answers null, whereas an empty timing slot throws below.
AbstractModifier* Stream::ModifierFrameGet() { return impl_->sizeModifier ? impl_->sizeModifier->Get() : nullptr; }

AbstractModifier* Stream::ModifierTimingGet() {
    if (!impl_->timingModifier) throw std::runtime_error(ChildObject<AbstractModifier>::TypeName() + ": value not set.");
    return impl_->timingModifier->Get();
}

// Resetting a slot releases the local modifier only.
void Stream::ModifierFrameDestroy() { impl_->sizeModifier.reset(); }
void Stream::ModifierTimingDestroy() { impl_->timingModifier.reset(); }

FlumenPort* Stream::PortGet() { return &impl_->port; }
const FlumenPort* Stream::PortGet() const { return &impl_->port; }

}  // namespace API
