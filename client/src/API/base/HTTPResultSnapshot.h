// The cumulative counters of one HTTP session: header and payload bytes each
// way, first and last packet times, latency, and the snapshot's own times.
// Fetched with "HTTP.SessionInfo.GetCumulativeSnapshot" when made and on every
// refresh, singly or in a batch; getters answer from the stored counters.
#pragma once

#include <cstdint>

#include "Corvane/Communication/HTTPCommands.h"
#include "DataRate.h"
#include "Proxy.h"
#include "ResultSnapshotImpl.h"

namespace API {

class HTTPSessionInfo;

class HTTPResultSnapshot
    : public ResultSnapshotImpl<HTTPResultSnapshot, Corvane::Communication::HTTP::SessionInfo::GetCumulativeSnapshot>,
      public proxy::Proxiable<HTTPResultSnapshot> {
    using Base = ResultSnapshotImpl<HTTPResultSnapshot, Corvane::Communication::HTTP::SessionInfo::GetCumulativeSnapshot>;
    friend Base;

public:
    using CounterMap = Corvane::Communication::HTTP::SessionInfo::CounterMap;

    // Below the session information, with its client and id; fetches once
    // (its errors pass on). Only the session information makes it.
    explicit HTTPResultSnapshot(HTTPSessionInfo& session);
    ~HTTPResultSnapshot() override;

    bool Initialize() override;
    bool Finalize() override { return Base::Finalize(); }

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the last answer lacks a counter it reads.
    std::int64_t TxByteCountHeaderGet() const;
    std::int64_t TxByteCountPayloadGet() const;
    std::int64_t TxByteCountTotalGet() const;
    std::int64_t RxByteCountHeaderGet() const;
    std::int64_t RxByteCountPayloadGet() const;
    std::int64_t RxByteCountTotalGet() const;
    // The total over last minus first packet time; 0 bytes over 0 ns when
    // nothing went that way.
    DataRate TxByteCountRateGet() const;
    DataRate RxByteCountRateGet() const;
    // The rate in the direction of the payload as the session's side sees it:
    // GET is received by a client and sent by a server, PUT the reverse;
    // another method raises InvalidEnumException<HTTPRequestMethod>.
    DataRate AverageDataSpeedGet() const;
    std::int64_t TxTimestampFirstGet() const;
    std::int64_t TxTimestampLastGet() const;
    std::int64_t RxTimestampFirstGet() const;
    std::int64_t RxTimestampLastGet() const;
    // The counter when present, else `fallback`.
    std::int64_t LatencyMinimumGet(std::int64_t fallback) const;
    std::int64_t LatencyMaximumGet(std::int64_t fallback) const;
    std::int64_t LatencyAverageGet(std::int64_t fallback) const;
    std::int64_t JitterGet(std::int64_t fallback) const;
    std::int64_t IntervalDurationGet() const;
    std::int64_t TimeFirstSnapshotCreated() const;
    std::int64_t TimestampGet() const;
    // The counter "TimeSnapshotRequested" of the answer.
    std::int64_t RefreshTimestampGet() const;
    // The time stamp that came with the answer; never fails.
    std::int64_t TimeSnapshotRequested() const;

    // Replaces the counters; the time stamp stays.
    void update(CounterMap counters);

private:
    CounterMap PrepareResult(const Record& record) const { return record.counters; }
    void CommitResult(CounterMap&& counters) noexcept { counters_ = std::move(counters); }

    HTTPSessionInfo& session_;
    CounterMap counters_;
};

}  // namespace API
