/*
 * Random size modifier. Every change checks both sizes and then sends minimum and maximum together
 * to the frame. The two values live in a SettingsSentTogether that calls Send with both.
 */
#include "flumen/api/FrameSizeModifierRandom.h"

#include "flumen/communication/FrameSizeModifierCommands.h"
#include "flumen/api/Frame.h"

namespace API {

FrameSizeModifierRandom::FrameSizeModifierRandom(Frame& frame) : FrameSizeModifier(frame, "FrameSizeModifierRandom") {
    // Sends 60 and 1514 at once, so construction fails if either check or the send throws.
    Send(values_.All());
}

FrameSizeModifierRandom::~FrameSizeModifierRandom() = default;

bool FrameSizeModifierRandom::Initialize() {
    RegisterAttribute("Minimum", &FrameSizeModifierRandom::MinimumGet);
    RegisterAttribute("Maximum", &FrameSizeModifierRandom::MaximumGet);
    return FrameSizeModifier::Initialize();
}

bool FrameSizeModifierRandom::Finalize() { return FrameSizeModifier::Finalize(); }

Stream* FrameSizeModifierRandom::StreamGet() { return FrameGet()->StreamGet(); }

void FrameSizeModifierRandom::Set(Value which, std::int64_t value) {
    values_.Set(which, value, [this](const Values& values) { Send(values); });
}

void FrameSizeModifierRandom::Assign(const Values& values) {
    for (const Value which : {kMinimum, kMaximum})
        values_.Set(which, values[which], [this](const Values& sent) { Send(sent); }, values);
}

void FrameSizeModifierRandom::Send(const Values& values) {
    // Both checks run before the send. For example, a minimum of 50 throws FrameTooSmall and
    // leaves the server's setting as it was.
    checkSize(values[kMinimum]);
    checkSize(values[kMaximum]);
    Detail::SendChanging([&] {
        FrameGet()->send<Corvane::Communication::Frame::SetRandomSizeModifier>(values[kMinimum], values[kMaximum]);
    });
}

}  // namespace API
