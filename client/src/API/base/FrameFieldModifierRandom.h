// A field modifier that gives the field random values between a minimum and a maximum.
// Only the frame makes one (Frame::ModifierFieldRandomAdd).
#pragma once

#include "flumen/api/FrameFieldModifier.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameFieldModifierRandom : public FrameFieldModifier, public proxy::Proxiable<FrameFieldModifierRandom> {
public:
    explicit FrameFieldModifierRandom(Frame& frame);
    ~FrameFieldModifierRandom() override;

    bool Initialize() override;
    bool Finalize() override;

    std::int32_t OffsetGet() const override { return SettingsGet().offset; }
    void OffsetSet(std::int32_t offset) override { SetOffset(offset); }
    std::int32_t LengthGet() const override { return SettingsGet().length; }
    void LengthSet(std::int32_t length) override { SetLength(length); }

    std::int64_t MinimumGet() const { return SettingsGet().minimum; }
    void MinimumSet(std::int64_t value) { SetMinimum(value); }
    std::int64_t MaximumGet() const { return SettingsGet().maximum; }
    void MaximumSet(std::int64_t value) { SetMaximum(value); }
};

}  // namespace API
