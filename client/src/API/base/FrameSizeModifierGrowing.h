// A size modifier that grows the frame from a minimum towards a maximum by a
// step, sending each size `iteration` times. A new one holds 60, 1514, 1, 1,
// already sent. Only the frame makes one (Frame::ModifierSizeGrowingSet).
#pragma once

#include <cstdint>

#include "FrameSizeModifier.h"
#include "Proxy.h"
#include "RemoteSetting.h"

namespace API {

class FrameSizeModifierGrowing : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierGrowing> {
public:
    explicit FrameSizeModifierGrowing(Frame& frame);
    ~FrameSizeModifierGrowing() override;

    // Registers "Minimum", "Maximum", "Step" and "Iteration".
    bool Initialize() override;
    bool Finalize() override;

    std::int32_t MinimumGet() const { return static_cast<std::int32_t>(minimum_.Get()); }
    std::int32_t MaximumGet() const { return static_cast<std::int32_t>(maximum_.Get()); }
    std::int32_t StepGet() const { return static_cast<std::int32_t>(step_.Get()); }
    std::int32_t IterationGet() const { return static_cast<std::int32_t>(iteration_.Get()); }
    // Each checks both sizes, then sends all four values with the new one;
    // the getters change only when the server accepted them.
    void MinimumSet(std::int32_t minimum) {
        Detail::SendChanging([&] { Commit(minimum, maximum_.Get(), step_.Get(), iteration_.Get()); }, minimum_);
    }
    void MaximumSet(std::int32_t maximum) {
        Detail::SendChanging([&] { Commit(minimum_.Get(), maximum, step_.Get(), iteration_.Get()); }, maximum_);
    }
    void StepSet(std::int32_t step) {
        Detail::SendChanging([&] { Commit(minimum_.Get(), maximum_.Get(), step, iteration_.Get()); }, step_);
    }
    void IterationSet(std::int32_t iteration) {
        Detail::SendChanging([&] { Commit(minimum_.Get(), maximum_.Get(), step_.Get(), iteration); }, iteration_);
    }

private:
    void Commit(std::int64_t minimum, std::int64_t maximum, std::int64_t step, std::int64_t iteration);

    Detail::KeptSetting<std::int64_t> minimum_, maximum_, step_, iteration_;
};

}  // namespace API
