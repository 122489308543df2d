/*
 * Growing size modifier. Every change checks both sizes and then sends minimum, maximum, step and
 * iteration together to the frame. The four values live in a SettingsSentTogether that calls Send
 * with the full set.
 */
#include "flumen/api/FrameSizeModifierGrowing.h"

#include "flumen/communication/FrameSizeModifierCommands.h"
#include "flumen/api/Frame.h"

namespace API {

FrameSizeModifierGrowing::FrameSizeModifierGrowing(Frame& frame) : FrameSizeModifier(frame, "FrameSizeModifierGrowing") {
    // The defaults are sent at once, so construction throws if the port's maximum is below 1514 or
    // the send fails.
    Send(values_.All());
}

FrameSizeModifierGrowing::~FrameSizeModifierGrowing() = default;

bool FrameSizeModifierGrowing::Initialize() {
    RegisterAttribute("Minimum", &FrameSizeModifierGrowing::MinimumGet);
    RegisterAttribute("Maximum", &FrameSizeModifierGrowing::MaximumGet);
    RegisterAttribute("Step", &FrameSizeModifierGrowing::StepGet);
    RegisterAttribute("Iteration", &FrameSizeModifierGrowing::IterationGet);
    return FrameSizeModifier::Initialize();
}

bool FrameSizeModifierGrowing::Finalize() { return FrameSizeModifier::Finalize(); }

void FrameSizeModifierGrowing::Set(Value which, std::int64_t value) {
    values_.Set(which, value, [this](const Values& values) { Send(values); });
}

void FrameSizeModifierGrowing::Assign(const Values& values) {
    for (const Value which : {kMinimum, kMaximum, kStep, kIteration})
        values_.Set(which, values[which], [this](const Values& sent) { Send(sent); }, values);
}

void FrameSizeModifierGrowing::Send(const Values& values) {
    // Only the two sizes are checked, and before anything is sent; step and iteration go through
    // unchecked.
    checkSize(values[kMinimum]);
    checkSize(values[kMaximum]);
    Detail::SendChanging([&] {
        FrameGet()->send<Corvane::Communication::Frame::SetGrowingSizeModifier>(values[kMinimum], values[kMaximum],
                                                                                values[kStep], values[kIteration]);
    });
}

}  // namespace API
