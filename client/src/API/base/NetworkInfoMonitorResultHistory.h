// The samples of a network-information monitor, fetched from the endpoint's
// agent (which answers its whole buffer every time) and kept here in time
// order until the program clears them; with the sampling interval.
//
// A fetch merges: a sample of the newest held time updates that sample in
// place, an older one is dropped, a newer one is appended. A fetch, single or
// batched, changes nothing unless every sample of it can be taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/communication/MobileDeviceCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RefreshableResultImpl.h"

namespace API {

class NetworkInfoMonitor;
class NetworkInfoMonitorResultData;

class NetworkInfoMonitorResultHistory
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<NetworkInfoMonitorResultHistory,
                                    Corvane::Communication::MobileDevice::NetworkInfoMonitorHistoryGet>,
      public proxy::Proxiable<NetworkInfoMonitorResultHistory> {
    using Refresher = RefreshableResultImpl<NetworkInfoMonitorResultHistory,
                                            Corvane::Communication::MobileDevice::NetworkInfoMonitorHistoryGet>;
    friend Refresher;

public:
    using Record = Corvane::Communication::MobileDevice::NetworkInfoMonitorResultHistory;

    // Holds nothing until the first fetch.
    explicit NetworkInfoMonitorResultHistory(NetworkInfoMonitor& monitor);
    ~NetworkInfoMonitorResultHistory() override;

    bool Initialize() override;
    bool Finalize() override;
    // One fetch.
    void RefreshImpl() override;

    // 0 before the first fetch.
    std::int64_t RefreshTimestampGet() const;
    // Asked once, then remembered; a remembered -1 (a setting not known yet) is asked again.
    std::int64_t SamplingIntervalDurationGet() const;
    // Once the agent took it: remembered, and the samples held are dropped.
    void SamplingIntervalDurationSet(std::int64_t nanoseconds);
    // Drops every sample; sends nothing.
    void Clear();

    // Oldest first; the history keeps owning them.
    std::vector<NetworkInfoMonitorResultData*> IntervalGet() const;
    std::size_t IntervalLengthGet() const;
    // OutOfRange at or past the end.
    NetworkInfoMonitorResultData* IntervalGetByIndex(std::size_t index) const;
    // The sample of exactly this time; OutOfRange when none.
    NetworkInfoMonitorResultData* IntervalGetByTime(std::int64_t timestamp) const;
    // The newest closed sample: the last but one (the last is still running),
    // the only one when there is one; OutOfRange when empty.
    NetworkInfoMonitorResultData* IntervalLatestGet() const;

    // Applies one fetched record exactly as a fetch does.
    void AcceptResult(const Record& record);

private:
    struct PendingMerge;
    void AppendToBatch(Refresher::Batch& batch) const;
    PendingMerge PrepareAccept(const Record& record);
    void CommitAccept(PendingMerge&& pending);

    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
