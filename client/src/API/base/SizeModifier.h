// The base of a stream's size modifiers: one set of sizes for the whole
// stream, written into the size modifier of each of its frames at creation and
// at every change. It sends nothing to the stream itself. A commit checks the
// sizes (at least 60 bytes, at most the port's largest frame), gives every
// current frame the values, and keeps them once every frame took them; a
// value that only some frames took is unknown until it is set again.
#pragma once

#include <cstdint>

#include "flumen/api/Modifier.h"

namespace API {

class Frame;

class SizeModifier : public AbstractModifier {
public:
    SizeModifier(Stream& stream, const std::string& metaDataName, ModifierType type);
    ~SizeModifier() override;

    bool Initialize() override;
    bool Finalize() override;

    // Below 60: FrameTooSmall; above the port's largest frame (one
    // "Port.GetMaximumMDL"): FrameSizeExceedsMDL. A negative size given to a
    // setter arrives here as its unsigned equivalent and so exceeds the port.
    void checkSize(std::uint64_t size) const;

protected:
    // The value as the frames take it; one outside 32 bits raises OutOfRange.
    static std::int32_t FrameValue(std::int64_t value);
};

}  // namespace API
