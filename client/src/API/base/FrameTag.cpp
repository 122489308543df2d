/*
 * Base of the transmit and receive frame tags. It keeps the tag type and builds the format and
 * metrics child objects lazily, from what the subclass's GetFormat and GetMetrics return. The
 * children stay in the Children holder until they are dropped, and Finalize drops both before the
 * base finalises.
 */
#include "flumen/api/FrameTag.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/InvalidEnumException.h"

namespace API {

struct FrameTag::Children {
    std::optional<ChildObject<FrameTagFormat>> format;
    std::optional<ChildObject<FrameTagMetrics>> metrics;
};

FrameTag::FrameTag(AbstractObject& parent, const std::string& metaDataName, FrameTagType type)
    : AbstractObject(parent, metaDataName), type_(type), children_(std::make_unique<Children>()) {}

FrameTag::~FrameTag() = default;

bool FrameTag::Initialize() {
    RegisterAttributeImpl("Type", [this] { return ConvertFrameTagTypeToString(TypeGet()); });
    RegisterAttributeImpl("Position", [this] { return std::to_string(PositionGet()); });
    return AbstractObject::Initialize();
}

bool FrameTag::Finalize() {
    MetricsDestroy();
    FormatDestroy();
    return AbstractObject::Finalize();
}

FrameTagFormat* FrameTag::FormatGet() {
    // GetFormat is called only when nothing is kept. If it throws, the optional stays empty and
    // the next call asks again.
    if (!children_->format) children_->format.emplace(new FrameTagFormat(this, GetFormat()));
    return children_->format->Get();
}

std::string FrameTag::FormatStringGet() { return FormatGet()->FormatStringGet(); }

FrameTagMetrics* FrameTag::MetricsGet() {
    if (!children_->metrics) children_->metrics.emplace(new FrameTagMetrics(this, GetMetrics()));
    return children_->metrics->Get();
}

void FrameTag::FormatDestroy() { children_->format.reset(); }
void FrameTag::MetricsDestroy() { children_->metrics.reset(); }

std::int32_t FrameTag::WireType() const {
    // Only the two named types pass this check, so the value sent is 0 or 1.
    if (type_ != FrameTagType::TimeStamp && type_ != FrameTagType::SequenceNumber) throw InvalidEnumerator(type_);
    return static_cast<std::int32_t>(type_);
}

}  // namespace API
