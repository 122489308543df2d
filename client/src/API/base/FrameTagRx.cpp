#include "flumen/api/FrameTagRx.h"

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TaggedRx.h"

namespace API {

FrameTagRx::FrameTagRx(TaggedRx& receiver, FrameTagType type) : FrameTag(receiver, "FrameTagRx", type) {}

FrameTagRx::~FrameTagRx() = default;

bool FrameTagRx::Initialize() { return FrameTag::Initialize(); }
bool FrameTagRx::Finalize() { return FrameTag::Finalize(); }

TaggedRx* FrameTagRx::GetFlumenTaggedRx() const {
    auto* receiver = dynamic_cast<TaggedRx*>(const_cast<FrameTagRx*>(this)->ParentGet());
    if (!receiver) throw PrivateExceptions::BadCastException("FlumenTaggedRx");
    return receiver;
}

TaggedRx& FrameTagRx::Receiver() const { return *GetFlumenTaggedRx(); }

namespace {

// What a receive tag keeps of the receiver's tag that a change makes stale:
// the metrics, and with a format change the format too.
struct KeptChildren {
    FrameTagRx& tag;
    bool format;

    void Forget() {
        tag.MetricsDestroy();
        if (format) tag.FormatDestroy();
    }
};

// Sends a change and drops what it makes stale, so the next read asks the
// receiver: after the reply, or at once when the change is interrupted (it may
// have reached the receiver). A refused change keeps them.
template <class Send>
void Change(FrameTagRx& tag, bool format, Send send) {
    KeptChildren kept{tag, format};
    Detail::SendChanging(send, kept);
    kept.Forget();
}

}  // namespace

FrameTag::frame_position_type FrameTagRx::PositionGet() { return Receiver().GetTagPosition(); }
void FrameTagRx::PositionSet(frame_position_type position) { Receiver().SetTagPosition(position); }
packet::TagFormat FrameTagRx::GetFormat() { return Receiver().GetTagFormat(); }
packet::TagMetrics FrameTagRx::GetMetrics() { return Receiver().GetTagMetrics(); }

void FrameTagRx::FormatSet(const FrameTagFormat& format) {
    FrameTagFormat* current = FormatGet();
    if (current == &format) return;
    const packet::TagFormat wanted = format.GetPacketTagFormat();
    if (current->GetPacketTagFormat() == wanted) return;
    if (current->TypeGet() != format.TypeGet())
        throw PrivateExceptions::InvalidArgumentException("FrameTagFormat is for different Frame Tag Type");
    SetFormat(wanted);
}

void FrameTagRx::FormatSetFromString(const std::string& text) { SetFormat(GetFormatFromString(text)); }

packet::TagFormat FrameTagRx::GetFormatFromString(const std::string& text) {
    if (FormatGet()->TypeGet() == FrameTagType::SequenceNumber)
        return packet::TagFormat(packet::TagType::SequenceNumber,
                                 static_cast<std::int32_t>(ConvertSequenceNumberFormatFromString(text)));
    return packet::TagFormat(packet::TagType::TimeStamp,
                             static_cast<std::int32_t>(ConvertTimeStampFormatFromString(text)));
}

void FrameTagRx::SetFormat(const packet::TagFormat& format) {
    Change(*this, true, [&] { Receiver().SetTagFormat(format); });
}

void FrameTagRx::FormatDefaultSet() {
    Change(*this, true, [&] { Receiver().SetDefaultTagFormat(); });
}

void FrameTagRx::MetricsSet(const FrameTagMetrics& metrics) {
    Change(*this, false, [&] { Receiver().SetTagMetrics(metrics.GetPacketTagMetrics()); });
}

void FrameTagRx::MetricsDefaultSet() {
    Change(*this, false, [&] { Receiver().SetDefaultTagMetrics(); });
}

void FrameTagRx::PositionDefaultSet() { Receiver().SetDefaultTagPosition(); }

}  // namespace API
