/*
 * Fixes the tagged receiver to the time-stamp tag; Initialize and Finalize only forward to
 * TaggedRx.
 */
#include "flumen/api/Latency.h"

namespace API {

Latency::Latency(AbstractObject& parent, const std::string& metaDataName)
    : TaggedRx(parent, metaDataName, FrameTagType::TimeStamp) {}

Latency::~Latency() = default;

bool Latency::Initialize() { return TaggedRx::Initialize(); }

bool Latency::Finalize() { return TaggedRx::Finalize(); }

}  // namespace API
