/*
 * Builds the base with Kind::Random, so the initial value and step are never read and Initialize
 * registers only four attributes.
 */
#include "flumen/api/FrameFieldModifierRandom.h"

namespace API {

FrameFieldModifierRandom::FrameFieldModifierRandom(Frame& frame)
    : FrameFieldModifier(frame, "FrameFieldModifierRandom", Kind::Random) {}

FrameFieldModifierRandom::~FrameFieldModifierRandom() = default;

bool FrameFieldModifierRandom::Initialize() {
    RegisterSettingAttributes();
    return FrameFieldModifier::Initialize();
}

bool FrameFieldModifierRandom::Finalize() { return FrameFieldModifier::Finalize(); }

}  // namespace API
