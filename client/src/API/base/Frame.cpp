/*
 * Implements a stream's frame proxy. The constructor creates the remote frame and reads each
 * automatic switch whose getter the server offers. Impl keeps the content and the four switches in
 * KeptSetting caches: setters go through the server, and getters answer from the cache. Tags,
 * modifiers and result objects sit in optional ChildObject slots and are made on demand. A frame
 * holds at most one field modifier, and a new size modifier replaces the old one. Finalize
 * releases the result objects before the remote destroy is sent.
 */
#include "flumen/api/Frame.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/FrameCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FrameFieldModifierIncremental.h"
#include "flumen/api/FrameFieldModifierRandom.h"
#include "flumen/api/FrameResultHistory.h"
#include "flumen/api/FrameResultSnapshot.h"
#include "flumen/api/FrameSizeModifierGrowing.h"
#include "flumen/api/FrameSizeModifierRandom.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/ModifierSlot.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/Stream.h"
#include "flumen/api/Utils.h"

namespace API {

namespace CF = Corvane::Communication::Frame;

namespace {

// The automatic switches, in the order they are read at creation.
enum Switch { L3Checksum, L3Length, L4Checksum, L4Length, kSwitches };

// The cached content of a new frame, so BytesGet reports 60 zero bytes before any BytesSet.
constexpr std::size_t kInitialSize = 60;

// The bytes of a hex text; a text that is no hex becomes the API's ConfigError.
std::vector<std::uint8_t> ConvertHexText(const std::string& text) {
    // The converter allocates the array; `owned` frees it after the copy, also when building the
    // vector throws. The standard exceptions become the API's argument and range errors.
    try {
        std::uint8_t* array = nullptr;
        const std::int32_t count = ConvertStringToByteString(text, &array);
        std::unique_ptr<std::uint8_t[]> owned(array);
        return std::vector<std::uint8_t>(array, array + count);
    } catch (const std::invalid_argument& e) {
        throw PrivateExceptions::InvalidArgumentException(e.what());
    } catch (const std::out_of_range& e) {
        throw PrivateExceptions::OutOfRange(e.what());
    } catch (const std::length_error& e) {
        throw PrivateExceptions::OutOfRange(e.what());
    }
}

}  // namespace

struct Frame::Impl {
    explicit Impl(Stream& stream) : stream(stream) {}

    template <class SetCommand>
    void Set(Frame& frame, Switch which, bool enable) {
        // The switch's KeptSetting sends the set command and keeps the value the server accepted.
        switches[which].Set<SetCommand>(frame, enable);
    }

    // A flag not known (its change was interrupted) is asked again where the server offers its getter.
    bool Get(const Frame& frame, Switch which) {
        if (!switches[which].Known()) ReadOffered(frame, which);
        return switches[which].Get();
    }

    // Reads the flag from the server, where it offers the getter; else leaves it.
    void ReadOffered(const Frame& frame, Switch which) {
        // The kSwitches case exists only to complete the switch; it reads nothing.
        switch (which) {
            case L3Checksum: return Read<CF::GetL3AutoChecksumEnabled>(frame, which);
            case L3Length: return Read<CF::GetL3AutoLengthEnabled>(frame, which);
            case L4Checksum: return Read<CF::GetL4AutoChecksumEnabled>(frame, which);
            case L4Length: return Read<CF::GetL4AutoLengthEnabled>(frame, which);
            case kSwitches: return;
        }
    }

    template <class GetCommand>
    void Read(const Frame& frame, Switch which) {
        // Without the getter the cached value stays: false from creation, or the last accepted
        // set.
        if (frame.getClient().hasCommandImpl(Corvane::Communication::WireName<GetCommand>()))
            switches[which].Keep(frame.send<GetCommand>());
    }

    Stream& stream;
    // All four start false, so a switch whose getter the server lacks reads as off until it is
    // set.
    Detail::KeptSetting<bool> switches[kSwitches] = {false, false, false, false};
    Detail::KeptSetting<std::vector<std::uint8_t>> content{std::vector<std::uint8_t>(kInitialSize, 0)};
    // Released in reverse order: the results (snapshot first: its record may
    // have come from the history), the field and the size modifier, the tags.
    std::optional<ChildObject<FrameTagTx>> timeTag;
    std::optional<ChildObject<FrameTagTx>> sequenceTag;
    std::optional<ChildObject<FrameSizeModifier>> sizeModifier;
    std::optional<ChildObject<FrameFieldModifier>> fieldModifier;
    std::optional<ChildObject<FrameResultHistory>> resultHistory;
    std::optional<ChildObject<FrameResultSnapshot>> resultSnapshot;

    // The snapshot goes before the history, the same order as member destruction. Finalize calls
    // this before the remote destroy, so the result objects go while the frame still exists on the
    // server.
    void ReleaseResults() noexcept {
        resultSnapshot.reset();
        resultHistory.reset();
    }
};

// The remote id comes from Create in the initializer list, so when Create fails there is no remote
// frame to undo.
Frame::Frame(Stream& stream)
    : AbstractObject(stream, "Frame"),
      Corvane::RPC::ClientObject<Frame>(stream.getClient(), stream.send<CF::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(stream);
        // The switches are read in enum order; the first failing read aborts the rest and goes to
        // the cleanup below.
        for (Switch which : {L3Checksum, L3Length, L4Checksum, L4Length}) impl_->ReadOffered(*this, which);
    } catch (...) {
        // The remote frame exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CF::Destroy>(getRemoteId());
        throw;
    }
}

Frame::~Frame() = default;

// Each switch prints as "1" or "0" through its getter, so printing an unknown flag may query the
// server.
bool Frame::Initialize() {
    RegisterAttribute("Contents", &Frame::BytesGet);
    RegisterAttributeImpl("EnableL3AutoChecksum", [this] { return std::string(L3AutoChecksumGet() ? "1" : "0"); });
    RegisterAttributeImpl("EnableL3AutoLength", [this] { return std::string(L3AutoLengthGet() ? "1" : "0"); });
    RegisterAttributeImpl("EnableL4AutoChecksum", [this] { return std::string(L4AutoChecksumGet() ? "1" : "0"); });
    RegisterAttributeImpl("EnableL4AutoLength", [this] { return std::string(L4AutoLengthGet() ? "1" : "0"); });
    return AbstractObject::Initialize();
}

// The check guards against a missing Impl; the destroy is still sent either way.
bool Frame::Finalize() {
    if (impl_) impl_->ReleaseResults();
    getClient().send_no_return<CF::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

// The text is converted before anything is sent, so bad hex raises without a request. The cache
// changes only through the setting's Set.
void Frame::BytesSet(const std::string& text) {
    std::vector<std::uint8_t> bytes = ConvertHexText(text);
    impl_->content.Set<CF::SetBytes>(*this, bytes);
}

std::string Frame::BytesGet() const { return ToHexString(impl_->content.Get()); }

void Frame::L3AutoChecksumEnable(bool enable) { impl_->Set<CF::SetL3AutoChecksumEnabled>(*this, L3Checksum, enable); }
bool Frame::L3AutoChecksumGet() const { return impl_->Get(*this, L3Checksum); }
void Frame::L3AutoLengthEnable(bool enable) { impl_->Set<CF::SetL3AutoLengthEnabled>(*this, L3Length, enable); }
bool Frame::L3AutoLengthGet() const { return impl_->Get(*this, L3Length); }
void Frame::L4AutoChecksumEnable(bool enable) { impl_->Set<CF::SetL4AutoChecksumEnabled>(*this, L4Checksum, enable); }
bool Frame::L4AutoChecksumGet() const { return impl_->Get(*this, L4Checksum); }
void Frame::L4AutoLengthEnable(bool enable) { impl_->Set<CF::SetL4AutoLengthEnabled>(*this, L4Length, enable); }
bool Frame::L4AutoLengthGet() const { return impl_->Get(*this, L4Length); }

// The server counters are cleared first; if that request fails, the local results stay untouched.
// Only result objects that already exist are cleared.
void Frame::ResultClear() {
    send<CF::ClearCounters>();
    if (impl_->resultHistory) (*impl_->resultHistory)->Clear();
    if (impl_->resultSnapshot) (*impl_->resultSnapshot)->Clear();
    if (impl_->sizeModifier) (*impl_->sizeModifier)->ResultClear();
}

namespace {

// The first call creates the tag; later calls return the same object.
FrameTagTx* Tag(std::optional<ChildObject<FrameTagTx>>& slot, Frame& frame, FrameTagType type) {
    if (!slot) slot.emplace(new FrameTagTx(frame, type));
    return slot->Get();
}

// The occupant of a slot when it is a T, else null.
template <class T, class Slot>
T* Occupant(const std::optional<ChildObject<Slot>>& slot) {
    // dynamic_cast yields null for an occupant of another kind, e.g. a random field modifier asked
    // for as incremental.
    return slot ? dynamic_cast<T*>(slot->Get()) : nullptr;
}

template <class T, class Slot>
std::vector<T*> OccupantList(const std::optional<ChildObject<Slot>>& slot) {
    if (T* occupant = Occupant<T>(slot)) return {occupant};
    return {};
}

}  // namespace

FrameTagTx* Frame::FrameTagTimeGet() { return Tag(impl_->timeTag, *this, FrameTagType::TimeStamp); }
FrameTagTx* Frame::FrameTagSequenceGet() { return Tag(impl_->sequenceTag, *this, FrameTagType::SequenceNumber); }

template <class T>
T* Frame::AddFieldModifier() {
    // The check comes before construction, so a refused second modifier makes nothing on the
    // server.
    if (impl_->fieldModifier) throw Corvane::Communication::UnsupportedConfig("Multiple Frame Field Modifiers");
    auto* modifier = new T(*this);
    impl_->fieldModifier.emplace(modifier);
    return modifier;
}

FrameFieldModifierIncremental* Frame::ModifierFieldIncrementalAdd() {
    return AddFieldModifier<FrameFieldModifierIncremental>();
}
FrameFieldModifierRandom* Frame::ModifierFieldRandomAdd() { return AddFieldModifier<FrameFieldModifierRandom>(); }

std::vector<FrameFieldModifierIncremental*> Frame::ModifierFieldIncrementalGet() const {
    return OccupantList<FrameFieldModifierIncremental>(impl_->fieldModifier);
}
std::vector<FrameFieldModifierRandom*> Frame::ModifierFieldRandomGet() const {
    return OccupantList<FrameFieldModifierRandom>(impl_->fieldModifier);
}

// The argument only names the kind of entry: the slot is emptied whatever it
// holds.
void Frame::ModifierFieldIncrementalDestroy(FrameFieldModifierIncremental&) { impl_->fieldModifier.reset(); }
void Frame::ModifierFieldRandomDestroy(FrameFieldModifierRandom&) { impl_->fieldModifier.reset(); }

template <class T>
T* Frame::ModifierFieldGet() const {
    return Occupant<T>(impl_->fieldModifier);
}
// Only the base type is instantiated here; other T need their own instantiation to link.
template FrameFieldModifier* Frame::ModifierFieldGet<FrameFieldModifier>() const;

template <class T>
T* Frame::SetSizeModifier() {
    // ReplaceModifier builds the new modifier before the old one is dropped, as ModifierSlot.h
    // describes.
    return Detail::ReplaceModifier(impl_->sizeModifier, [this] { return new T(*this); });
}

FrameSizeModifierGrowing* Frame::ModifierSizeGrowingSet() { return SetSizeModifier<FrameSizeModifierGrowing>(); }
FrameSizeModifierRandom* Frame::ModifierSizeRandomSet() { return SetSizeModifier<FrameSizeModifierRandom>(); }

FrameSizeModifier* Frame::ModifierSizeGet() const { return Occupant<FrameSizeModifier>(impl_->sizeModifier); }
FrameSizeModifierGrowing* Frame::ModifierSizeGrowingGet() const {
    return Occupant<FrameSizeModifierGrowing>(impl_->sizeModifier);
}
FrameSizeModifierRandom* Frame::ModifierSizeRandomGet() const {
    return Occupant<FrameSizeModifierRandom>(impl_->sizeModifier);
}

// The slot is emptied whatever it holds, and nothing is sent.
void Frame::ModifierSizeGrowingDestroy(FrameSizeModifierGrowing&) { impl_->sizeModifier.reset(); }
void Frame::ModifierSizeRandomDestroy(FrameSizeModifierRandom&) { impl_->sizeModifier.reset(); }

FrameResultSnapshot* Frame::ResultGet() {
    // The slot is filled only after construction succeeds, so a failed fetch leaves it empty for a
    // retry.
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new FrameResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

FrameResultHistory* Frame::ResultHistoryGet() {
    // The same on-demand rule as the snapshot: made once, then kept.
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new FrameResultHistory(*this));
    return impl_->resultHistory->Get();
}

Stream* Frame::StreamGet() { return &impl_->stream; }
const Stream* Frame::StreamGet() const { return &impl_->stream; }

}  // namespace API
