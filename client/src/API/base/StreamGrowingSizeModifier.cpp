#include "StreamGrowingSizeModifier.h"

#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "Stream.h"

namespace API {

StreamGrowingSizeModifier::StreamGrowingSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamGrowingSizeModifier", ModifierType::GrowingSize) {
    Commit(60, 1514, 1, 1);
}

StreamGrowingSizeModifier::~StreamGrowingSizeModifier() = default;

bool StreamGrowingSizeModifier::Initialize() {
    RegisterAttribute("Minimum", &StreamGrowingSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamGrowingSizeModifier::MaximumGet);
    RegisterAttribute("Step", &StreamGrowingSizeModifier::StepGet);
    RegisterAttribute("Iteration", &StreamGrowingSizeModifier::IterationGet);
    return SizeModifier::Initialize();
}

bool StreamGrowingSizeModifier::Finalize() { return SizeModifier::Finalize(); }

void StreamGrowingSizeModifier::Commit(std::int64_t minimum, std::int64_t maximum, std::int64_t step,
                                       std::int64_t iteration) {
    // Checked before anything is asked or sent: the frames take 32 bits.
    const std::int32_t frameStep = FrameValue(step);
    const std::int32_t frameIteration = FrameValue(iteration);
    checkSize(static_cast<std::uint64_t>(minimum));
    checkSize(static_cast<std::uint64_t>(maximum));
    // Both sizes passed the port's maximum, so they fit into 32 bits.
    for (Frame* frame : GetFlumenStream()->FrameGet())
        Apply(*frame, static_cast<std::int32_t>(minimum), static_cast<std::int32_t>(maximum), frameStep,
              frameIteration);
    minimum_ = minimum;
    maximum_ = maximum;
    step_ = step;
    iteration_ = iteration;
}

void StreamGrowingSizeModifier::ReCommitValues(Frame& frame) {
    Apply(frame, static_cast<std::int32_t>(minimum_), static_cast<std::int32_t>(maximum_), FrameValue(step_),
          FrameValue(iteration_));
}

void StreamGrowingSizeModifier::Apply(Frame& frame, std::int32_t minimum, std::int32_t maximum, std::int32_t step,
                                      std::int32_t iteration) {
    FrameSizeModifierGrowing* modifier = frame.ModifierSizeGrowingGet();
    if (!modifier) modifier = frame.ModifierSizeGrowingSet();
    modifier->MinimumSet(minimum);
    modifier->MaximumSet(maximum);
    modifier->StepSet(step);
    modifier->IterationSet(iteration);
}

}  // namespace API
