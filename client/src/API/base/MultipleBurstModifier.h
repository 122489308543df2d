// A timing modifier that sends the stream's frames in bursts of `BurstSize`
// frames, the next burst starting `InterBurstGap` after the end of the last.
// A new one holds 1 s and 100, already sent. Removing it sends nothing: the
// server keeps the timing last sent.
#pragma once

#include <cstdint>

#include "Modifier.h"
#include "Proxy.h"
#include "RemoteSetting.h"

namespace API {

class MultipleBurstModifier : public AbstractModifier, public proxy::Proxiable<MultipleBurstModifier> {
public:
    static constexpr std::int64_t kDefaultInterBurstGap = 1000000000;
    static constexpr std::int64_t kDefaultBurstSize = 100;

    explicit MultipleBurstModifier(Stream& stream);
    ~MultipleBurstModifier() override;

    // Registers "BurstSize" and "InterBurstGap".
    bool Initialize() override;
    bool Finalize() override;

    // Nanoseconds.
    std::int64_t InterBurstGapGet() const { return interBurstGap_.Get(); }
    std::int64_t BurstSizeGet() const { return burstSize_.Get(); }
    // Each sends both values with the new one; unchecked.
    void InterBurstGapSet(std::int64_t gap) {
        Detail::SendChanging([&] { Commit(gap, burstSize_.Get()); }, interBurstGap_);
    }
    void BurstSizeSet(std::int64_t size) {
        Detail::SendChanging([&] { Commit(interBurstGap_.Get(), size); }, burstSize_);
    }

private:
    void Commit(std::int64_t gap, std::int64_t size);

    Detail::KeptSetting<std::int64_t> interBurstGap_;
    Detail::KeptSetting<std::int64_t> burstSize_;
};

}  // namespace API
