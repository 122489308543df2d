// A size modifier that gives the frame random sizes between a minimum and a
// maximum. A new one holds 60 and 1514, already sent. Only the frame makes one
// (Frame::ModifierSizeRandomSet).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "flumen/api/FrameSizeModifier.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

class Stream;

class FrameSizeModifierRandom : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierRandom> {
public:
    explicit FrameSizeModifierRandom(Frame& frame);
    ~FrameSizeModifierRandom() override;

    // Registers "Minimum" and "Maximum".
    bool Initialize() override;
    bool Finalize() override;

    enum Value : std::size_t { kMinimum, kMaximum };
    using Values = std::array<std::int64_t, 2>;
    // How an unknown value is named, here and by the stream's random modifier.
    static constexpr std::array<Detail::SettingName, 2> kNames{
        {{"the minimum", "set it again with MinimumSet"}, {"the maximum", "set it again with MaximumSet"}}};

    std::int32_t MinimumGet() const { return static_cast<std::int32_t>(values_.Get(kMinimum)); }
    std::int32_t MaximumGet() const { return static_cast<std::int32_t>(values_.Get(kMaximum)); }
    // Each checks both sizes, then sends both values with the new one. While
    // the other value is unknown (its change was interrupted),
    // IncompleteConfig names it, unless this one is unknown too: then the
    // other is sent as last asked for, and both are known once accepted.
    void MinimumSet(std::int32_t minimum) { Set(kMinimum, minimum); }
    void MaximumSet(std::int32_t maximum) { Set(kMaximum, maximum); }

    // MinimumSet, then MaximumSet, as the stream's modifier gives its values;
    // a value left unknown is sent as its new one meanwhile.
    void Assign(const Values& values);

    void ForgetValues() override { values_.ForgetAll(); }

    // The stream of the modifier's frame.
    Stream* StreamGet();

private:
    void Set(Value which, std::int64_t value);
    void Send(const Values& values);

    Detail::SettingsSentTogether<std::int64_t, 2> values_{{kMinimumSize, kDefaultMaximum}, kNames};
};

}  // namespace API
