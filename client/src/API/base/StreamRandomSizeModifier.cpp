#include "StreamRandomSizeModifier.h"

#include "Frame.h"
#include "FrameSizeModifierRandom.h"
#include "Stream.h"

namespace API {

StreamRandomSizeModifier::StreamRandomSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamRandomSizeModifier", ModifierType::RandomSize) {
    Commit(60, 1514);
}

StreamRandomSizeModifier::~StreamRandomSizeModifier() = default;

bool StreamRandomSizeModifier::Initialize() {
    RegisterAttribute("Minimum", &StreamRandomSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamRandomSizeModifier::MaximumGet);
    return SizeModifier::Initialize();
}

bool StreamRandomSizeModifier::Finalize() { return SizeModifier::Finalize(); }

void StreamRandomSizeModifier::Commit(std::int64_t minimum, std::int64_t maximum) {
    checkSize(static_cast<std::uint64_t>(minimum));
    checkSize(static_cast<std::uint64_t>(maximum));
    for (Frame* frame : GetFlumenStream()->FrameGet())
        Apply(*frame, static_cast<std::int32_t>(minimum), static_cast<std::int32_t>(maximum));
    minimum_ = minimum;
    maximum_ = maximum;
}

void StreamRandomSizeModifier::ReCommitValues(Frame& frame) {
    Apply(frame, static_cast<std::int32_t>(minimum_), static_cast<std::int32_t>(maximum_));
}

void StreamRandomSizeModifier::Apply(Frame& frame, std::int32_t minimum, std::int32_t maximum) {
    FrameSizeModifierRandom* modifier = frame.ModifierSizeRandomGet();
    if (!modifier) modifier = frame.ModifierSizeRandomSet();
    modifier->MinimumSet(minimum);
    modifier->MaximumSet(maximum);
}

}  // namespace API
