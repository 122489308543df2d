// A timing modifier that sends the stream's frames in bursts of `BurstSize`
// frames, the next burst starting `InterBurstGap` after the end of the last.
// A new one holds 1 s and 100, already sent. Removing it sends nothing: the
// server keeps the timing last sent.
#pragma once

#include <cstdint>

#include "Modifier.h"
#include "Proxy.h"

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
    std::int64_t InterBurstGapGet() const { return interBurstGap_; }
    std::int64_t BurstSizeGet() const { return burstSize_; }
    // Each sends both values with the new one; unchecked.
    void InterBurstGapSet(std::int64_t gap) { Commit(gap, burstSize_); }
    void BurstSizeSet(std::int64_t size) { Commit(interBurstGap_, size); }

private:
    void Commit(std::int64_t gap, std::int64_t size);

    std::int64_t interBurstGap_ = 0;
    std::int64_t burstSize_ = 0;
};

}  // namespace API
