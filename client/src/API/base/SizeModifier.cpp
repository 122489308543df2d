/*
 * Checks frame sizes for the size modifiers and narrows values to the 32 bits the frames take.
 */
#include "flumen/api/SizeModifier.h"

#include <limits>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/Stream.h"

namespace API {

SizeModifier::SizeModifier(Stream& stream, const std::string& metaDataName, ModifierType type)
    : AbstractModifier(stream, metaDataName, type) {}

SizeModifier::~SizeModifier() = default;

bool SizeModifier::Initialize() { return AbstractModifier::Initialize(); }
bool SizeModifier::Finalize() { return AbstractModifier::Finalize(); }

void SizeModifier::checkSize(std::uint64_t size) const {
    constexpr std::uint64_t kMinimumSize = 60;
    // Example: 59 raises FrameTooSmall with "59"; with a port maximum of 1518, 1519 raises
    // FrameSizeExceedsMDL carrying 1518, the maximum, not the size.
    if (size < kMinimumSize) throw PrivateExceptions::FrameTooSmall(std::to_string(size));
    // The maximum is asked of the port on every check.
    const std::uint64_t maximum = GetFlumenStream()->PortGet()->MDLMaximumGet();
    if (maximum < size) throw PrivateExceptions::FrameSizeExceedsMDL(std::to_string(maximum));
}

std::int32_t SizeModifier::FrameValue(std::int64_t value) {
    // Both limits are inclusive: 2147483647 passes, 2147483648 raises OutOfRange.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw PrivateExceptions::OutOfRange(std::to_string(value) + " does not fit into 32 bits");
    return static_cast<std::int32_t>(value);
}

}  // namespace API
