// A stream size modifier that gives every frame of the stream a growing size
// modifier with the same minimum, maximum, step and iteration. A new one holds
// 60, 1514, 1, 1. Frames added later take the values only through
// ReCommitValues. Removing it sends nothing: the frames keep theirs.
#pragma once

#include <cstdint>

#include "Proxy.h"
#include "SizeModifier.h"

namespace API {

class StreamGrowingSizeModifier : public SizeModifier, public proxy::Proxiable<StreamGrowingSizeModifier> {
public:
    explicit StreamGrowingSizeModifier(Stream& stream);
    ~StreamGrowingSizeModifier() override;

    // Registers "Minimum", "Maximum", "Step" and "Iteration".
    bool Initialize() override;
    bool Finalize() override;

    std::int64_t MinimumGet() const { return minimum_; }
    std::int64_t MaximumGet() const { return maximum_; }
    std::int64_t StepGet() const { return step_; }
    std::int64_t IterationGet() const { return iteration_; }
    // Each commits the four values with the new one. A step or iteration
    // outside 32 bits raises OutOfRange before anything is sent; a failure on
    // a frame leaves the getters unchanged (earlier frames keep the values).
    void MinimumSet(std::int64_t minimum) { Commit(minimum, maximum_, step_, iteration_); }
    void MaximumSet(std::int64_t maximum) { Commit(minimum_, maximum, step_, iteration_); }
    void StepSet(std::int64_t step) { Commit(minimum_, maximum_, step, iteration_); }
    void IterationSet(std::int64_t iteration) { Commit(minimum_, maximum_, step_, iteration); }

    // Gives one frame (of this stream or not) the values kept; the frame's
    // own modifier checks the sizes.
    void ReCommitValues(Frame& frame);

private:
    void Commit(std::int64_t minimum, std::int64_t maximum, std::int64_t step, std::int64_t iteration);
    static void Apply(Frame& frame, std::int32_t minimum, std::int32_t maximum, std::int32_t step,
                      std::int32_t iteration);

    std::int64_t minimum_ = 0, maximum_ = 0, step_ = 0, iteration_ = 0;
};

}  // namespace API
