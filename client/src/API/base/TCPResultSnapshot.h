// The cumulative TCP counters of the connection of one HTTP session, as the
// server last reported them: fetched with "TCP.SessionInfo.GetCumulativeSnapshot"
// when made and on every refresh, singly or in a batch. Its getters are those
// of a TCP sample, read from the snapshot's own counters.
#pragma once

#include "flumen/communication/TCPCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultSnapshotImpl.h"
#include "flumen/api/TCPResultCounters.h"

namespace API {

class TCPSessionInfo;

class TCPResultSnapshot
    : public ResultSnapshotImpl<TCPResultSnapshot, Corvane::Communication::TCP::SessionInfo::GetCumulativeSnapshot>,
      public TCPResultCounters<TCPResultSnapshot>,
      public proxy::Proxiable<TCPResultSnapshot> {
    using Base =
        ResultSnapshotImpl<TCPResultSnapshot, Corvane::Communication::TCP::SessionInfo::GetCumulativeSnapshot>;
    friend Base;

public:
    using CounterMap = Corvane::Communication::TCP::SessionInfo::CounterMap;

    // Below the session information, with its client and id; fetches once
    // (its errors pass on). Only the session information makes it.
    explicit TCPResultSnapshot(TCPSessionInfo& session);
    ~TCPResultSnapshot() override;

    // The 41 description attributes.
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override { return Base::Finalize(); }

    // The time stamp that came with the last answer (not the counter
    // "TimeSnapshotCreated" that TimestampGet reads); never fails.
    using Base::RefreshTimestampGet;
    // Replaces the counters whole; the refresh time stamp stays.
    void update(CounterMap counters) { counters_ = std::move(counters); }

    const CounterMap& TCPCounters() const { return counters_; }

private:
    CounterMap PrepareResult(const Record& record) const { return record.counters; }
    void CommitResult(CounterMap&& counters) noexcept { counters_ = std::move(counters); }

    CounterMap counters_;
};

}  // namespace API
