/*
 * Shared base of the frame size modifiers. It keeps the frame, checks sizes against the fixed
 * minimum and the port's maximum, and lazily owns the result snapshot in Impl.
 */
#include "flumen/api/FrameSizeModifier.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/Frame.h"
#include "flumen/api/FrameSizeModifierResultSnapshot.h"
#include "flumen/api/Stream.h"

namespace API {

struct FrameSizeModifier::Impl {
    std::optional<ChildObject<FrameSizeModifierResultSnapshot>> result;
};

FrameSizeModifier::FrameSizeModifier(Frame& frame, const std::string& metaDataName)
    : AbstractObject(frame, metaDataName), frame_(frame), impl_(std::make_unique<Impl>()) {}

FrameSizeModifier::~FrameSizeModifier() = default;

bool FrameSizeModifier::Initialize() { return AbstractObject::Initialize(); }

bool FrameSizeModifier::Finalize() {
    impl_->result.reset();
    return AbstractObject::Finalize();
}

void FrameSizeModifier::checkSize(std::int64_t size) const {
    // The lower bound is tested first, so a size below 60 throws without asking the port. For
    // example, with a port maximum of 1514, sizes 59 and 1515 throw, while 60 and 1514 pass.
    if (size < kMinimumSize) throw PrivateExceptions::FrameTooSmall(std::to_string(size));
    const std::uint32_t maximum = frame_.StreamGet()->PortGet()->MDLMaximumGet();
    // The message carries the port's maximum, not the rejected size.
    if (size > static_cast<std::int64_t>(maximum))
        throw PrivateExceptions::FrameSizeExceedsMDL(std::to_string(maximum));
}

FrameSizeModifierResultSnapshot* FrameSizeModifier::ResultGet() {
    if (!impl_->result) impl_->result.emplace(new FrameSizeModifierResultSnapshot(*this));
    return impl_->result->Get();
}

void FrameSizeModifier::ResultClear() {
    if (impl_->result) (*impl_->result)->Clear();
}

}  // namespace API
