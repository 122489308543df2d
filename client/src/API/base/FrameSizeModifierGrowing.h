// A size modifier that grows the frame from a minimum towards a maximum by a
// step, sending each size `iteration` times. A new one holds 60, 1514, 1, 1,
// already sent. Only the frame makes one (Frame::ModifierSizeGrowingSet).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "flumen/api/FrameSizeModifier.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

class FrameSizeModifierGrowing : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierGrowing> {
public:
    explicit FrameSizeModifierGrowing(Frame& frame);
    ~FrameSizeModifierGrowing() override;

    // Registers "Minimum", "Maximum", "Step" and "Iteration".
    bool Initialize() override;
    bool Finalize() override;

    enum Value : std::size_t { kMinimum, kMaximum, kStep, kIteration };
    using Values = std::array<std::int64_t, 4>;
    // How an unknown value is named, here and by the stream's growing modifier.
    static constexpr std::array<Detail::SettingName, 4> kNames{{{"the minimum", "set it again with MinimumSet"},
                                                                {"the maximum", "set it again with MaximumSet"},
                                                                {"the step", "set it again with StepSet"},
                                                                {"the iteration", "set it again with IterationSet"}}};

    std::int32_t MinimumGet() const { return static_cast<std::int32_t>(values_.Get(kMinimum)); }
    std::int32_t MaximumGet() const { return static_cast<std::int32_t>(values_.Get(kMaximum)); }
    std::int32_t StepGet() const { return static_cast<std::int32_t>(values_.Get(kStep)); }
    std::int32_t IterationGet() const { return static_cast<std::int32_t>(values_.Get(kIteration)); }
    // Each checks both sizes, then sends all four values with the new one;
    // the getters change only when the server accepted them. While another
    // value is unknown (its change was interrupted), IncompleteConfig names
    // it, unless this one is unknown too: then the unknown ones are sent as
    // last asked for, and all are known once the server has accepted them.
    void MinimumSet(std::int32_t minimum) { Set(kMinimum, minimum); }
    void MaximumSet(std::int32_t maximum) { Set(kMaximum, maximum); }
    void StepSet(std::int32_t step) { Set(kStep, step); }
    void IterationSet(std::int32_t iteration) { Set(kIteration, iteration); }

    // The four setters in that order, as the stream's modifier gives its
    // values; a value left unknown is sent as its new one meanwhile.
    void Assign(const Values& values);

    void ForgetValues() override { values_.ForgetAll(); }

private:
    void Set(Value which, std::int64_t value);
    void Send(const Values& values);

    Detail::SettingsSentTogether<std::int64_t, 4> values_{{kMinimumSize, kDefaultMaximum, 1, 1}, kNames};
};

}  // namespace API
