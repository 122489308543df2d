/*
 * Proxy for a frame on a wireless endpoint's stream. The constructor creates the frame on the
 * server through the stream before anything local is built, and destroys it again if building Impl
 * fails. Impl holds the stream reference and the cached payload. It also holds the tag and result
 * objects, which are made on first request and released with Impl.
 */
#include "flumen/api/FrameMobile.h"

#include <optional>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/EndpointStreamCommands.h"
#include "flumen/communication/FrameCommands.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameResultSnapshot.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/Utils.h"

namespace API {

namespace CF = Corvane::Communication::Frame;

struct FrameMobile::Impl {
    explicit Impl(StreamMobile& stream) : stream(stream) {}

    StreamMobile& stream;
    // Starts as 60 zero bytes; PayloadGet returns them until a PayloadSet is accepted.
    Detail::KeptSetting<std::vector<std::uint8_t>> payload{std::vector<std::uint8_t>(60, 0)};
    // Released in reverse order: the history, the snapshot, the tag.
    std::optional<ChildObject<FrameTagTx>> timeTag;
    std::optional<ChildObject<FrameResultSnapshot>> resultSnapshot;
    std::optional<ChildObject<FrameResultHistory>> resultHistory;
};

FrameMobile::FrameMobile(StreamMobile& stream)
    : AbstractObject(stream, "FrameMobile"),
      Corvane::RPC::ClientObject<FrameMobile>(stream.getClient(), stream.send<CF::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(stream);
    } catch (...) {
        // The endpoint's frame exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CF::Destroy>(getRemoteId());
        throw;
    }
}

FrameMobile::~FrameMobile() = default;

bool FrameMobile::Initialize() {
    RegisterAttribute("Payload", &FrameMobile::PayloadGet);
    return AbstractObject::Initialize();
}

bool FrameMobile::Finalize() {
    getClient().send_no_return<CF::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

void FrameMobile::PayloadSet(const std::string& text) {
    // The hex conversion runs before Set, so text that does not convert throws before anything is
    // sent.
    impl_->payload.Set<CF::SetPayload>(*this, HexTextToBytes(text));
}

std::string FrameMobile::PayloadGet() const { return ToHexString(impl_->payload.Get()); }

FrameTagTx* FrameMobile::FrameTagTimeGet() {
    if (!impl_->timeTag) impl_->timeTag.emplace(new FrameTagTx(*this, FrameTagType::TimeStamp));
    return impl_->timeTag->Get();
}

StreamMobile* FrameMobile::StreamGet() { return &impl_->stream; }

void FrameMobile::ResultClear() {
    // The endpoint is cleared first; if that send throws, the local history and snapshot keep
    // their samples.
    send<CF::ClearCounters>();
    if (impl_->resultHistory) (*impl_->resultHistory)->Clear();
    if (impl_->resultSnapshot) (*impl_->resultSnapshot)->Clear();
}

FrameResultSnapshot* FrameMobile::ResultGet() {
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new FrameResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

FrameResultHistory* FrameMobile::ResultHistoryGet() {
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new FrameResultHistory(*this));
    return impl_->resultHistory->Get();
}

}  // namespace API
