// A stream size modifier that gives every frame of the stream a random size
// modifier with the same minimum and maximum. A new one holds 60 and 1514.
// Frames added later take the values only through ReCommitValues. Removing
// it sends nothing: the frames keep theirs.
#pragma once

#include <cstdint>

#include "Proxy.h"
#include "SizeModifier.h"

namespace API {

class StreamRandomSizeModifier : public SizeModifier, public proxy::Proxiable<StreamRandomSizeModifier> {
public:
    explicit StreamRandomSizeModifier(Stream& stream);
    ~StreamRandomSizeModifier() override;

    // Registers "Minimum" and "Maximum".
    bool Initialize() override;
    bool Finalize() override;

    std::int64_t MinimumGet() const { return minimum_; }
    std::int64_t MaximumGet() const { return maximum_; }
    // Each commits both values with the new one; a failure on a frame leaves
    // the getters unchanged (earlier frames keep the values).
    void MinimumSet(std::int64_t minimum) { Commit(minimum, maximum_); }
    void MaximumSet(std::int64_t maximum) { Commit(minimum_, maximum); }

    void ReCommitValues(Frame& frame);

private:
    void Commit(std::int64_t minimum, std::int64_t maximum);
    static void Apply(Frame& frame, std::int32_t minimum, std::int32_t maximum);

    std::int64_t minimum_ = 0, maximum_ = 0;
};

}  // namespace API
