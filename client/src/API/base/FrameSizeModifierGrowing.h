// A size modifier that grows the frame from a minimum towards a maximum by a
// step, sending each size `iteration` times. A new one holds 60, 1514, 1, 1,
// already sent. Only the frame makes one (Frame::ModifierSizeGrowingSet).
#pragma once

#include <cstdint>

#include "FrameSizeModifier.h"
#include "Proxy.h"

namespace API {

class FrameSizeModifierGrowing : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierGrowing> {
public:
    explicit FrameSizeModifierGrowing(Frame& frame);
    ~FrameSizeModifierGrowing() override;

    // Registers "Minimum", "Maximum", "Step" and "Iteration".
    bool Initialize() override;
    bool Finalize() override;

    std::int32_t MinimumGet() const { return static_cast<std::int32_t>(minimum_); }
    std::int32_t MaximumGet() const { return static_cast<std::int32_t>(maximum_); }
    std::int32_t StepGet() const { return static_cast<std::int32_t>(step_); }
    std::int32_t IterationGet() const { return static_cast<std::int32_t>(iteration_); }
    // Each checks both sizes, then sends all four values with the new one;
    // the getters change only when the server accepted them.
    void MinimumSet(std::int32_t minimum) { Commit(minimum, maximum_, step_, iteration_); }
    void MaximumSet(std::int32_t maximum) { Commit(minimum_, maximum, step_, iteration_); }
    void StepSet(std::int32_t step) { Commit(minimum_, maximum_, step, iteration_); }
    void IterationSet(std::int32_t iteration) { Commit(minimum_, maximum_, step_, iteration); }

private:
    void Commit(std::int64_t minimum, std::int64_t maximum, std::int64_t step, std::int64_t iteration);

    std::int64_t minimum_ = 0, maximum_ = 0, step_ = 0, iteration_ = 0;
};

}  // namespace API
