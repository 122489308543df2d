// The cumulative counters of one HTTP session: header and payload bytes each
// way, first and last packet times, latency, and the snapshot's own times
// (the figures of HTTPSessionFigures).
// Fetched with "HTTP.SessionInfo.GetCumulativeSnapshot" when made and on every
// refresh, singly or in a batch; getters answer from the stored counters.
#pragma once

#include <cstdint>

#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/HTTPSessionFigures.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

class HTTPSessionInfo;

class HTTPResultSnapshot
    : public ResultSnapshotImpl<HTTPResultSnapshot, Corvane::Communication::HTTP::SessionInfo::GetCumulativeSnapshot>,
      public HTTPSessionFigures,
      public proxy::Proxiable<HTTPResultSnapshot> {
    using Base = ResultSnapshotImpl<HTTPResultSnapshot, Corvane::Communication::HTTP::SessionInfo::GetCumulativeSnapshot>;
    friend Base;

public:
    using CounterMap = HTTPSessionFigures::CounterMap;

    // Below the session information, with its client and id; fetches once
    // (its errors pass on). Only the session information makes it.
    explicit HTTPResultSnapshot(HTTPSessionInfo& session);
    ~HTTPResultSnapshot() override;

    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override { return Base::Finalize(); }

    // The counter "TimeSnapshotRequested" of the answer.
    std::int64_t RefreshTimestampGet() const;
    // The time stamp that came with the answer; never fails.
    std::int64_t TimeSnapshotRequested() const;

    // Replaces the counters; the time stamp stays.
    void update(CounterMap counters);

private:
    CounterMap PrepareResult(const Record& record) const { return record.counters; }
    void CommitResult(CounterMap&& counters) noexcept { counters_ = std::move(counters); }

    CounterMap counters_;
};

}  // namespace API
