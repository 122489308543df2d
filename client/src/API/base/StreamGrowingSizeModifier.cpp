/*
 * Keeps one minimum, maximum, step and iteration for a stream and copies them into the growing
 * size modifier of each of the stream's frames. A setter hands the new value to values_, which
 * calls Commit with all four. Commit checks them, then Apply writes them frame by frame, creating
 * a frame's modifier when it has none. ReCommitValues writes the kept values into one frame
 * without Commit's checks.
 */
#include "flumen/api/StreamGrowingSizeModifier.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameSizeModifierGrowing.h"
#include "flumen/api/Stream.h"

namespace API {

StreamGrowingSizeModifier::StreamGrowingSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamGrowingSizeModifier", ModifierType::GrowingSize),
      values_({60, 1514, 1, 1}, Sizes::kNames) {
    // The defaults reach the frames the stream already has at construction; a failed check or
    // frame throws out of the constructor.
    Commit(values_.All());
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

void StreamGrowingSizeModifier::Set(Sizes::Value which, std::int64_t value) {
    values_.Set(which, value, [this](const Sizes::Values& values) { Commit(values); });
}

void StreamGrowingSizeModifier::Commit(const Sizes::Values& values) {
    // Checked before anything is asked or sent: the frames take 32 bits.
    FrameValue(values[Sizes::kStep]);
    FrameValue(values[Sizes::kIteration]);
    // The cast turns a negative size into a value of at least 2^63, so checkSize sees it as a very
    // large size.
    checkSize(static_cast<std::uint64_t>(values[Sizes::kMinimum]));
    checkSize(static_cast<std::uint64_t>(values[Sizes::kMaximum]));
    // Both sizes passed the port's maximum, so they fit into 32 bits.
    for (Frame* frame : GetFlumenStream()->FrameGet()) Apply(*frame, values);
}

void StreamGrowingSizeModifier::ReCommitValues(Frame& frame) { Apply(frame, values_.All()); }

void StreamGrowingSizeModifier::Apply(Frame& frame, const Sizes::Values& values) {
    FrameSizeModifierGrowing* modifier = frame.ModifierSizeGrowingGet();
    if (!modifier) modifier = frame.ModifierSizeGrowingSet();
    Sizes::Values sent;
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = FrameValue(values[i]);
    modifier->Assign(sent);
}

}  // namespace API
