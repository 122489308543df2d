// A basic trigger: counts the frames its port receives that pass its filter.
// The proxy of one trigger on the server; it keeps the filter it set and owns
// its two result views, the snapshot and the history, each made on first use.
#pragma once

#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/Trigger.h"

namespace API {

class FlumenPort;
class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;

class TriggerBasic : public Trigger,
                     public Corvane::RPC::ClientObject<TriggerBasic>,
                     public proxy::Proxiable<TriggerBasic> {
public:
    // Sends "Trigger.CreateBasic" with the port's id. Made by the port's
    // RxTriggerBasicAdd, which owns it.
    explicit TriggerBasic(FlumenPort& port);
    ~TriggerBasic() override;

    // Registers "Filter", then sets the empty filter (which clears the counters).
    bool Initialize() override;
    // Releases the results, then destroys the server's trigger without waiting.
    bool Finalize() override;

    // Sends the filter, keeps it once the server took it, then ResultClear.
    void FilterSet(const std::string& filter) override;
    // The filter last set; asks nothing.
    std::string FilterGet() const override;

    // Made and fetched on first use, the same object afterwards; a failed
    // first fetch keeps none, and the next call tries again.
    TriggerBasicResultSnapshot* ResultGet();
    TriggerBasicResultHistory* ResultHistoryGet();
    // Empties the history and the snapshot that exist, then clears the
    // counters on the server.
    void ResultClear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
