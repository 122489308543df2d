// A stream size modifier that gives every frame of the stream a random size
// modifier with the same minimum and maximum. A new one holds 60 and 1514.
// Frames added later take the values only through ReCommitValues. Removing
// it sends nothing: the frames keep theirs.
#pragma once

#include <cstdint>

#include "flumen/api/FrameSizeModifierRandom.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/SizeModifier.h"

namespace API {

class StreamRandomSizeModifier : public SizeModifier, public proxy::Proxiable<StreamRandomSizeModifier> {
public:
    explicit StreamRandomSizeModifier(Stream& stream);
    ~StreamRandomSizeModifier() override;

    // Registers "Minimum" and "Maximum".
    bool Initialize() override;
    bool Finalize() override;

    std::int64_t MinimumGet() const { return values_.Get(Sizes::kMinimum); }
    std::int64_t MaximumGet() const { return values_.Get(Sizes::kMaximum); }
    // Each commits both values with the new one. A failure before any frame
    // took anything leaves the getters unchanged; one after (an interruption,
    // or a frame that refused after earlier frames took the value) leaves the
    // new value unknown until it is set again.
    void MinimumSet(std::int64_t minimum) { Set(Sizes::kMinimum, minimum); }
    void MaximumSet(std::int64_t maximum) { Set(Sizes::kMaximum, maximum); }

    void ReCommitValues(Frame& frame);

    void ForgetValues() override { values_.ForgetAll(); }

private:
    using Sizes = FrameSizeModifierRandom;  // the frames' modifier: the order and names of the values

    void Set(Sizes::Value which, std::int64_t value);
    void Commit(const Sizes::Values& values);
    static void Apply(Frame& frame, const Sizes::Values& values);

    Detail::SettingsSentTogether<std::int64_t, 2> values_;
};

}  // namespace API
