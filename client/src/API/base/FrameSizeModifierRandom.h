// A size modifier that gives the frame random sizes between a minimum and a
// maximum. A new one holds 60 and 1514, already sent. Only the frame makes one
// (Frame::ModifierSizeRandomSet).
#pragma once

#include <cstdint>

#include "FrameSizeModifier.h"
#include "Proxy.h"
#include "RemoteSetting.h"

namespace API {

class Stream;

class FrameSizeModifierRandom : public FrameSizeModifier, public proxy::Proxiable<FrameSizeModifierRandom> {
public:
    explicit FrameSizeModifierRandom(Frame& frame);
    ~FrameSizeModifierRandom() override;

    // Registers "Minimum" and "Maximum".
    bool Initialize() override;
    bool Finalize() override;

    std::int32_t MinimumGet() const { return static_cast<std::int32_t>(minimum_.Get()); }
    std::int32_t MaximumGet() const { return static_cast<std::int32_t>(maximum_.Get()); }
    // Each checks both sizes, then sends both values with the new one.
    void MinimumSet(std::int32_t minimum) {
        Detail::SendChanging([&] { Commit(minimum, maximum_.Get()); }, minimum_);
    }
    void MaximumSet(std::int32_t maximum) {
        Detail::SendChanging([&] { Commit(minimum_.Get(), maximum); }, maximum_);
    }

    // The stream of the modifier's frame.
    Stream* StreamGet();

private:
    void Commit(std::int64_t minimum, std::int64_t maximum);

    Detail::KeptSetting<std::int64_t> minimum_, maximum_;
};

}  // namespace API
