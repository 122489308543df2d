// A stream size modifier that gives every frame of the stream a growing size
// modifier with the same minimum, maximum, step and iteration. A new one holds
// 60, 1514, 1, 1. Frames added later take the values only through
// ReCommitValues. Removing it sends nothing: the frames keep theirs.
#pragma once

#include <cstdint>

#include "flumen/api/FrameSizeModifierGrowing.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/SizeModifier.h"

namespace API {

class StreamGrowingSizeModifier : public SizeModifier, public proxy::Proxiable<StreamGrowingSizeModifier> {
public:
    explicit StreamGrowingSizeModifier(Stream& stream);
    ~StreamGrowingSizeModifier() override;

    // Registers "Minimum", "Maximum", "Step" and "Iteration".
    bool Initialize() override;
    bool Finalize() override;

    std::int64_t MinimumGet() const { return values_.Get(Sizes::kMinimum); }
    std::int64_t MaximumGet() const { return values_.Get(Sizes::kMaximum); }
    std::int64_t StepGet() const { return values_.Get(Sizes::kStep); }
    std::int64_t IterationGet() const { return values_.Get(Sizes::kIteration); }
    // Each commits the four values with the new one. A step or iteration
    // outside 32 bits raises OutOfRange before anything is sent. A failure
    // before any frame took anything leaves the getters unchanged; one after
    // (an interruption, or a frame that refused after earlier frames took
    // the value) leaves the new value unknown until it is set again.
    void MinimumSet(std::int64_t minimum) { Set(Sizes::kMinimum, minimum); }
    void MaximumSet(std::int64_t maximum) { Set(Sizes::kMaximum, maximum); }
    void StepSet(std::int64_t step) { Set(Sizes::kStep, step); }
    void IterationSet(std::int64_t iteration) { Set(Sizes::kIteration, iteration); }

    // Gives one frame (of this stream or not) the values kept; the frame's
    // own modifier checks the sizes.
    void ReCommitValues(Frame& frame);

    void ForgetValues() override { values_.ForgetAll(); }

private:
    using Sizes = FrameSizeModifierGrowing;  // the frames' modifier: the order and names of the values

    void Set(Sizes::Value which, std::int64_t value);
    void Commit(const Sizes::Values& values);
    static void Apply(Frame& frame, const Sizes::Values& values);

    Detail::SettingsSentTogether<std::int64_t, 4> values_;
};

}  // namespace API
