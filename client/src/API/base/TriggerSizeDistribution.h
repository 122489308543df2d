// A size-distribution trigger: counts the frames its port receives that pass
// its filter, in all and per frame size, and apart those below and above the
// server's range of sizes. The proxy of one trigger on the server; it keeps
// the filter it set and owns its result snapshot, made on first use.
#pragma once

#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/Trigger.h"

namespace API {

class FlumenPort;
class TriggerSizeDistributionResultSnapshot;

class TriggerSizeDistribution : public Trigger,
                                public Corvane::RPC::ClientObject<TriggerSizeDistribution>,
                                public proxy::Proxiable<TriggerSizeDistribution> {
public:
    // Sends "SizeDistribution.Create" with the port's id. Made by the port's
    // RxTriggerSizeDistributionAdd, which owns it.
    explicit TriggerSizeDistribution(FlumenPort& port);
    ~TriggerSizeDistribution() override;

    // Sets the empty filter.
    bool Initialize() override;
    // Releases the snapshot, then destroys the server's trigger without waiting.
    bool Finalize() override;

    // Sends the filter and keeps it once the server took it; the counters and
    // the snapshot stay as they are.
    void FilterSet(const std::string& filter) override;
    // The filter last set; asks nothing.
    std::string FilterGet() const override;

    // Made and fetched on first use, the same object afterwards; a failed
    // first fetch keeps none, and the next call tries again.
    TriggerSizeDistributionResultSnapshot* ResultGet();
    // Clears the counters on the server, then empties the snapshot if there is one.
    void ResultClear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
