/*
 * Holds one length and alignment pair reported by the server, under the tag that made it, and
 * exposes both as attributes. Nothing is sent after construction.
 */
#include "flumen/api/FrameTagMetrics.h"

#include "flumen/api/FrameTag.h"

namespace API {

FrameTagMetrics::FrameTagMetrics(FrameTag* tag, const packet::TagMetrics& metrics)
    : AbstractObject(tag, "FrameTagMetrics"), tag_(tag), metrics_(metrics) {}

FrameTagMetrics::~FrameTagMetrics() = default;

bool FrameTagMetrics::Initialize() {
    RegisterAttribute("Length", &FrameTagMetrics::LengthGet);
    RegisterAttribute("Alignment", &FrameTagMetrics::AlignmentGet);
    return AbstractObject::Initialize();
}

bool FrameTagMetrics::Finalize() { return AbstractObject::Finalize(); }

}  // namespace API
