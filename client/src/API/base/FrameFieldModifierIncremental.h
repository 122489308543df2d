// A field modifier that moves the field's value from an initial value by a signed step, within a minimum and a maximum.
// Only the frame makes one (Frame::ModifierFieldIncrementalAdd).
#pragma once

#include "flumen/api/FrameFieldModifier.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameFieldModifierIncremental : public FrameFieldModifier, public proxy::Proxiable<FrameFieldModifierIncremental> {
public:
    explicit FrameFieldModifierIncremental(Frame& frame);
    ~FrameFieldModifierIncremental() override;

    bool Initialize() override;
    bool Finalize() override;

    std::int32_t OffsetGet() const override { return SettingsGet().offset; }
    void OffsetSet(std::int32_t offset) override { SetOffset(offset); }
    std::int32_t LengthGet() const override { return SettingsGet().length; }
    void LengthSet(std::int32_t length) override { SetLength(length); }
    std::int64_t InitialValueGet() const { return SettingsGet().initialValue; }
    void InitialValueSet(std::int64_t value) { SetInitialValue(value); }
    std::int64_t StepGet() const { return SettingsGet().step; }
    void StepSet(std::int64_t step) { SetStep(step); }
    std::int64_t MinimumGet() const { return SettingsGet().minimum; }
    void MinimumSet(std::int64_t value) { SetMinimum(value); }
    std::int64_t MaximumGet() const { return SettingsGet().maximum; }
    void MaximumSet(std::int64_t value) { SetMaximum(value); }
};

}  // namespace API
