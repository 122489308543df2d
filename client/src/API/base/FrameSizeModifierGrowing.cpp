#include "FrameSizeModifierGrowing.h"

#include "Corvane/Communication/FrameSizeModifierCommands.h"
#include "Frame.h"

namespace API {

FrameSizeModifierGrowing::FrameSizeModifierGrowing(Frame& frame) : FrameSizeModifier(frame, "FrameSizeModifierGrowing") {
    Commit(kMinimumSize, kDefaultMaximum, 1, 1);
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

void FrameSizeModifierGrowing::Commit(std::int64_t minimum, std::int64_t maximum, std::int64_t step,
                                      std::int64_t iteration) {
    checkSize(minimum);
    checkSize(maximum);
    FrameGet()->send<Corvane::Communication::Frame::SetGrowingSizeModifier>(minimum, maximum, step, iteration);
    minimum_.Keep(minimum);
    maximum_.Keep(maximum);
    step_.Keep(step);
    iteration_.Keep(iteration);
}

}  // namespace API
