/*
 * A receive endpoint that holds one frame tag of a fixed type, built on first request; the tag can
 * take its format, metrics and position from a transmit tag of the same type, or be set back to
 * defaults.
 */
#include "flumen/api/TaggedRx.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/FrameTagRx.h"
#include "flumen/api/FrameTagTx.h"

namespace API {

struct TaggedRx::Impl {
    explicit Impl(FrameTagType type) : type(type) {}
    const FrameTagType type;
    // Stays empty until FrameTagGet first asks for the tag.
    std::optional<ChildObject<FrameTagRx>> tag;
};

TaggedRx::TaggedRx(AbstractObject& parent, const std::string& metaDataName, FrameTagType type)
    : Rx(parent, metaDataName), impl_(std::make_unique<Impl>(type)) {}

TaggedRx::~TaggedRx() = default;

bool TaggedRx::Initialize() { return Rx::Initialize(); }

bool TaggedRx::Finalize() {
    // The tag goes first, then the rest of Impl, then the base; the null check lets a second
    // Finalize pass through.
    if (impl_) impl_->tag.reset();
    impl_.reset();
    return Rx::Finalize();
}

FrameTagType TaggedRx::FrameTagTypeGet() const { return impl_->type; }

FrameTagRx* TaggedRx::FrameTagGet() {
    // Later calls return this same tag.
    if (!impl_->tag) impl_->tag.emplace(new FrameTagRx(*this, impl_->type));
    return impl_->tag->Get();
}

void TaggedRx::FrameTagSet(FrameTagTx& tag) {
    // The type is checked before anything is read or copied, so a mismatch leaves the receive tag
    // unchanged.
    if (tag.TypeGet() != impl_->type)
        throw PrivateExceptions::InvalidArgumentException("FrameTag is of incorrect Type");
    FrameTagFormat* format = tag.FormatGet();
    FrameTagMetrics* metrics = tag.MetricsGet();
    const FrameTag::frame_position_type position = tag.PositionGet();
    // Creates the receive tag here if it does not exist yet.
    FrameTagRx* receiveTag = FrameTagGet();
    receiveTag->FormatSet(*format);
    receiveTag->MetricsSet(*metrics);
    receiveTag->PositionSet(position);
}

void TaggedRx::FrameTagDefaultSet() {
    FrameTagRx* receiveTag = FrameTagGet();
    receiveTag->FormatDefaultSet();
    receiveTag->MetricsDefaultSet();
    receiveTag->PositionDefaultSet();
}

}  // namespace API
