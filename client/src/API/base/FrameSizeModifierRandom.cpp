#include "FrameSizeModifierRandom.h"

#include "Corvane/Communication/FrameSizeModifierCommands.h"
#include "Frame.h"

namespace API {

FrameSizeModifierRandom::FrameSizeModifierRandom(Frame& frame) : FrameSizeModifier(frame, "FrameSizeModifierRandom") {
    Commit(kMinimumSize, kDefaultMaximum);
}

FrameSizeModifierRandom::~FrameSizeModifierRandom() = default;

bool FrameSizeModifierRandom::Initialize() {
    RegisterAttribute("Minimum", &FrameSizeModifierRandom::MinimumGet);
    RegisterAttribute("Maximum", &FrameSizeModifierRandom::MaximumGet);
    return FrameSizeModifier::Initialize();
}

bool FrameSizeModifierRandom::Finalize() { return FrameSizeModifier::Finalize(); }

Stream* FrameSizeModifierRandom::StreamGet() { return FrameGet()->StreamGet(); }

void FrameSizeModifierRandom::Commit(std::int64_t minimum, std::int64_t maximum) {
    checkSize(minimum);
    checkSize(maximum);
    FrameGet()->send<Corvane::Communication::Frame::SetRandomSizeModifier>(minimum, maximum);
    minimum_.Keep(minimum);
    maximum_.Keep(maximum);
}

}  // namespace API
