// The cumulative counters of one multi-session HTTP client or server: the
// totals over all its sessions as the test server last reported them. Made
// by its owner's first ResultGet, which fetches the counters once; fetched
// again at every refresh, singly or batched (one command per owner kind and
// test server). Getters answer from the last answer without sending.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/HTTPMultiCounters.h"
#include "flumen/api/Proxy.h"

namespace API {

class HTTPMultiClient;
class HTTPMultiServer;

class HTTPMultiResultSnapshot : public AbstractRefreshableResult,
                                public HTTPMultiCounters,
                                public proxy::Proxiable<HTTPMultiResultSnapshot> {
public:
    // A new snapshot below the owner, with its first counters (the fetch's
    // errors pass on and nothing is made); the caller owns it.
    static HTTPMultiResultSnapshot* Create(HTTPMultiClient& client);
    static HTTPMultiResultSnapshot* Create(HTTPMultiServer& server);
    ~HTTPMultiResultSnapshot() override = 0;

    // The counter attributes of HTTPMultiCounters.
    const AttributeTable& ClassAttributes() const override;
    bool Initialize() override { return AbstractRefreshableResult::Initialize(); }
    bool Finalize() override { return AbstractRefreshableResult::Finalize(); }

    // This host's clock, in nanoseconds since the epoch, when the last answer
    // was applied (the answer carries no time of its own).
    virtual std::int64_t RefreshTimestampGet() const = 0;

protected:
    HTTPMultiResultSnapshot(AbstractObject& owner, const std::string& metaDataName);

    const CounterMap& Counters() const override { return counters_; }

    CounterMap counters_;
};

}  // namespace API
