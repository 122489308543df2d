/*
 * Builds the base with Kind::Incremental, so the cache and the attributes include the initial
 * value and step, and Initialize registers those six attributes first.
 */
#include "flumen/api/FrameFieldModifierIncremental.h"

namespace API {

FrameFieldModifierIncremental::FrameFieldModifierIncremental(Frame& frame)
    : FrameFieldModifier(frame, "FrameFieldModifierIncremental", Kind::Incremental) {}

FrameFieldModifierIncremental::~FrameFieldModifierIncremental() = default;

bool FrameFieldModifierIncremental::Initialize() {
    RegisterSettingAttributes();
    return FrameFieldModifier::Initialize();
}

bool FrameFieldModifierIncremental::Finalize() { return FrameFieldModifier::Finalize(); }

}  // namespace API
