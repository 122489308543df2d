// A timing modifier that sends the stream's frames in bursts of `BurstSize`
// frames, the next burst starting `InterBurstGap` after the end of the last.
// A new one holds 1 s and 100, already sent. Removing it sends nothing: the
// server keeps the timing last sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "flumen/api/Modifier.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"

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
    std::int64_t InterBurstGapGet() const { return values_.Get(kGap); }
    std::int64_t BurstSizeGet() const { return values_.Get(kSize); }
    // Each sends both values with the new one; unchecked. While the other
    // value is unknown (its change was interrupted), IncompleteConfig names it.
    void InterBurstGapSet(std::int64_t gap) { Set(kGap, gap); }
    void BurstSizeSet(std::int64_t size) { Set(kSize, size); }

    void ForgetValues() override { values_.ForgetAll(); }

private:
    enum Value : std::size_t { kGap, kSize };
    using Values = std::array<std::int64_t, 2>;

    void Set(Value which, std::int64_t value);
    void Send(const Values& values);

    Detail::SettingsSentTogether<std::int64_t, 2> values_{
        {kDefaultInterBurstGap, kDefaultBurstSize},
        {{{"the inter-burst gap", "set it again with InterBurstGapSet"},
          {"the burst size", "set it again with BurstSizeSet"}}}};
};

}  // namespace API
