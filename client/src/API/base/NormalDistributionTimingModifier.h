// A timing modifier that spreads the stream's gaps in a normal distribution
// around the stream's gap. A new one holds a variance of 10000000, already
// sent. Removing it sends nothing: the server keeps the timing last sent.
#pragma once

#include <cstdint>

#include "flumen/api/Modifier.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

class NormalDistributionTimingModifier : public AbstractModifier,
                                         public proxy::Proxiable<NormalDistributionTimingModifier> {
public:
    static constexpr std::int64_t kDefaultVariance = 10000000;

    explicit NormalDistributionTimingModifier(Stream& stream);
    ~NormalDistributionTimingModifier() override;

    // Registers "Variance".
    bool Initialize() override;
    bool Finalize() override;

    std::int64_t VarianceGet() const { return variance_.Get(); }
    // Sends it unchecked; kept once the server accepted it.
    void VarianceSet(std::int64_t variance);

    void ForgetValues() override { variance_.Forget(Detail::kReplacementFailed); }

private:
    Detail::KeptSetting<std::int64_t> variance_{0, {"the variance", "set it again with VarianceSet"}};
};

}  // namespace API
