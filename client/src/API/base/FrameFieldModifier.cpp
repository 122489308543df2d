/*
 * Client-side handle for a field modifier that the server holds on a frame. The constructor adds
 * the server object with the kind's add command and wraps the returned id in Remote, whose
 * destructor sends the destroy request; releasing remote_ in Finalize or during a failed
 * construction therefore removes it from the server. Remote also caches the settings. SettingsGet
 * reads them all again only while the stale flag is set. Setters update the cache after the send
 * returns, and changes to the range reread the range values.
 */
#include "flumen/api/FrameFieldModifier.h"

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/FrameModifierCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Frame.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CM = Corvane::Communication::FrameModifier;

struct FrameFieldModifier::Remote : Corvane::RPC::ClientObject<Remote> {
    Remote(Corvane::RPC::Client& client, Corvane::RPC::RemoteId id) : ClientObject(client, std::move(id)) {}
    // Sends the destroy request without waiting for an answer, whenever remote_ lets go of this
    // object.
    ~Remote() { getClient().send_no_return<CM::DestroyFieldModifier>(getRemoteId()); }

    // Reads every setting from the server.
    void Read(Kind kind) {
        // Set first, so a send that throws midway leaves the cache marked stale. The next
        // SettingsGet then rereads everything instead of returning a mix of old and new values.
        stale = true;
        settings.offset = send<CM::GetFieldModifierOffset>();
        settings.length = send<CM::GetFieldModifierLength>();
        // A random modifier never reads the initial value or the step, so they stay 0 in its
        // cache.
        if (kind == Kind::Incremental) settings.initialValue = send<CM::GetFieldModifierInitialValue>();
        settings.minimum = send<CM::GetFieldModifierMinimumValue>();
        settings.maximum = send<CM::GetFieldModifierMaximumValue>();
        if (kind == Kind::Incremental) settings.step = send<CM::GetFieldModifierValueStep>();
        stale = false;
    }

    // An interrupted change leaves every setting to be read again.
    void Forget() { stale = true; }

    Settings settings;
    bool stale = false;
};

namespace {

// Checks that the client knows the add command's wire name before sending it, so a server without
// it gives UnsupportedFeature. Returns the new object's remote id.
template <class Add>
Corvane::RPC::RemoteId AddFieldModifier(Frame& frame) {
    if (!frame.getClient().hasCommandImpl(Corvane::Communication::WireName<Add>()))
        throw UnsupportedFeature("Frame Field Modifiers");
    return frame.send<Add>();
}

}  // namespace

FrameFieldModifier::FrameFieldModifier(Frame& frame, const std::string& metaDataName, Kind kind)
    : AbstractObject(frame, metaDataName), frame_(frame), kind_(kind) {
    remote_ = std::make_unique<Remote>(frame.getClient(), kind == Kind::Incremental
                                                              ? AddFieldModifier<CM::AddIncrementalFieldModifier>(frame)
                                                              : AddFieldModifier<CM::AddRandomFieldModifier>(frame));
    // A failed read destroys the new server object with `remote_`.
    remote_->Read(kind_);
}

FrameFieldModifier::~FrameFieldModifier() = default;

bool FrameFieldModifier::Initialize() { return AbstractObject::Initialize(); }

bool FrameFieldModifier::Finalize() {
    // Destroying Remote sends the destroy request before the base finalizes.
    remote_.reset();
    return AbstractObject::Finalize();
}

const FrameFieldModifier::Settings& FrameFieldModifier::SettingsGet() const {
    // Allowed in a const method because remote_ is a pointer. A failing reread throws to the
    // caller and leaves the flag set.
    if (remote_->stale) remote_->Read(kind_);
    return remote_->settings;
}

void FrameFieldModifier::SetOffset(std::int32_t offset) {
    Detail::SendChanging([&] { remote_->send<CM::SetFieldModifierOffset>(offset); }, *remote_);
    // The cache changes only after the send returns, so a throwing send keeps the old value.
    remote_->settings.offset = offset;
}

void FrameFieldModifier::SetLength(std::int32_t length) {
    Detail::SendChanging([&] { remote_->send<CM::SetFieldModifierLength>(length); }, *remote_);
    remote_->settings.length = length;
}

void FrameFieldModifier::SetStep(std::int64_t step) {
    Detail::SendChanging([&] { remote_->send<CM::SetFieldModifierValueStep>(step); }, *remote_);
    remote_->settings.step = step;
}

void FrameFieldModifier::SetInitialValue(std::int64_t value) {
    Detail::SendChanging([&] { remote_->send<CM::SetFieldModifierInitialValue>(value); }, *remote_);
    ReadRange();
}

void FrameFieldModifier::SetMinimum(std::int64_t value) {
    Detail::SendChanging([&] { remote_->send<CM::SetFieldModifierMinimumValue>(value); }, *remote_);
    ReadRange();
}

void FrameFieldModifier::SetMaximum(std::int64_t value) {
    Detail::SendChanging([&] { remote_->send<CM::SetFieldModifierMaximumValue>(value); }, *remote_);
    ReadRange();
}

void FrameFieldModifier::ReadRange() {
    // The server may have moved the others to keep the range whole.
    Detail::SendChanging(
        [&] {
            Settings& s = remote_->settings;
            if (kind_ == Kind::Incremental) s.initialValue = remote_->send<CM::GetFieldModifierInitialValue>();
            s.minimum = remote_->send<CM::GetFieldModifierMinimumValue>();
            s.maximum = remote_->send<CM::GetFieldModifierMaximumValue>();
        },
        *remote_);
}

void FrameFieldModifier::RegisterSettingAttributes() {
    RegisterAttribute("Offset", &FrameFieldModifier::OffsetGet);
    RegisterAttribute("Length", &FrameFieldModifier::LengthGet);
    // Offset and Length go through the virtual getters. The range values and step have no public
    // getter in this base, so lambdas read SettingsGet. An incremental modifier registers six
    // attributes, a random one four.
    if (kind_ == Kind::Incremental)
        RegisterAttributeImpl("Initial value", [this] { return std::to_string(SettingsGet().initialValue); });
    RegisterAttributeImpl("Minimum value", [this] { return std::to_string(SettingsGet().minimum); });
    RegisterAttributeImpl("Maximum value", [this] { return std::to_string(SettingsGet().maximum); });
    if (kind_ == Kind::Incremental)
        RegisterAttributeImpl("Step", [this] { return std::to_string(SettingsGet().step); });
}

}  // namespace API
