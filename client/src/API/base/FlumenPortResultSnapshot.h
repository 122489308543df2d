// A port's current cumulative receive counters: unicast and broadcast as the
// server reports them and all frames derived from the two. Fetched with
// "Port.GetCounters" when made and on every refresh, singly or in a batch.
#pragma once

#include <cstdint>
#include <functional>

#include "flumen/communication/PortResultTypes.h"
#include "flumen/api/FlumenPortResultCounterSets.h"
#include "flumen/api/FlumenPortResultRxData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

class FlumenPort;
class FlumenPortResultHistory;

class FlumenPortResultSnapshot
    : public ResultSnapshotImpl<FlumenPortResultSnapshot, Corvane::Communication::Port::GetCounters>,
      public proxy::Proxiable<FlumenPortResultSnapshot> {
    using Base = ResultSnapshotImpl<FlumenPortResultSnapshot, Corvane::Communication::Port::GetCounters>;
    friend Base;

public:
    // The port's history, made on first use; it gives the sampling interval
    // when the server reports no interval duration.
    using HistorySource = std::function<FlumenPortResultHistory&()>;

    // The port's snapshot, below the port; fetches the counters once (its
    // errors pass on). Only the port makes it.
    explicit FlumenPortResultSnapshot(FlumenPort& port);
    // Below `owner`, for the port that `client` and `port` address; fetches
    // the counters once (its errors pass on).
    FlumenPortResultSnapshot(AbstractObject& owner, Corvane::RPC::Client& client, Corvane::RPC::RemoteId port,
                             HistorySource history);

    // "Timestamp" and "Refresh.Timestamp".
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override;

    // Local only: the refresh time stamp becomes 0 and the three counter sets
    // are replaced by empty ones (the old ones die); sends nothing.
    void Clear();

    // The unicast set's Timestamp and IntervalDuration counters.
    std::int64_t TimestampGet() const;
    std::int64_t IntervalDurationGet() const;

    // The snapshot keeps owning the sets; a refresh updates them in place.
    FlumenPortResultRxData* RxUnicastGet() const;
    FlumenPortResultRxData* RxBroadcastGet() const;
    FlumenPortResultRxData* RxAllGet() const;

private:
    Detail::FlumenPortResultCounterSets::Maps PrepareResult(const Record& record);
    void CommitResult(Detail::FlumenPortResultCounterSets::Maps&& maps);

    HistorySource history_;
    Detail::FlumenPortResultCounterSets sets_;
};

}  // namespace API
