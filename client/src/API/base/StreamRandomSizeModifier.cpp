/*
 * Keeps one minimum and maximum for a stream and copies them into the random size modifier of each
 * of its frames. A setter hands the new value to values_, which calls Commit with both. Commit
 * checks the sizes with checkSize, then Apply writes them frame by frame, creating a frame's
 * modifier when it has none.
 */
#include "flumen/api/StreamRandomSizeModifier.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameSizeModifierRandom.h"
#include "flumen/api/Stream.h"

namespace API {

StreamRandomSizeModifier::StreamRandomSizeModifier(Stream& stream)
    : SizeModifier(stream, "StreamRandomSizeModifier", ModifierType::RandomSize), values_({60, 1514}, Sizes::kNames) {
    Commit(values_.All());
}

StreamRandomSizeModifier::~StreamRandomSizeModifier() = default;

bool StreamRandomSizeModifier::Initialize() {
    RegisterAttribute("Minimum", &StreamRandomSizeModifier::MinimumGet);
    RegisterAttribute("Maximum", &StreamRandomSizeModifier::MaximumGet);
    return SizeModifier::Initialize();
}

bool StreamRandomSizeModifier::Finalize() { return SizeModifier::Finalize(); }

void StreamRandomSizeModifier::Set(Sizes::Value which, std::int64_t value) {
    values_.Set(which, value, [this](const Sizes::Values& values) { Commit(values); });
}

void StreamRandomSizeModifier::Commit(const Sizes::Values& values) {
    // A negative size cast to unsigned reaches checkSize as a value of at least 2^63.
    checkSize(static_cast<std::uint64_t>(values[Sizes::kMinimum]));
    checkSize(static_cast<std::uint64_t>(values[Sizes::kMaximum]));
    for (Frame* frame : GetFlumenStream()->FrameGet()) Apply(*frame, values);
}

// No checkSize here: the kept values go straight to Apply.
void StreamRandomSizeModifier::ReCommitValues(Frame& frame) { Apply(frame, values_.All()); }

void StreamRandomSizeModifier::Apply(Frame& frame, const Sizes::Values& values) {
    FrameSizeModifierRandom* modifier = frame.ModifierSizeRandomGet();
    if (!modifier) modifier = frame.ModifierSizeRandomSet();
    // The sizes as 32-bit values, as the frames take them.
    modifier->Assign({static_cast<std::int32_t>(values[Sizes::kMinimum]), static_cast<std::int32_t>(values[Sizes::kMaximum])});
}

}  // namespace API
