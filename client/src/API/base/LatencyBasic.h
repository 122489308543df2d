// A basic latency analyser on a port: the server object Latency.Basic, which
// measures the minimum, average and maximum latency and the jitter of the
// frames that pass its filter and carry its time-stamp tag. Created only by
// its port, which owns it. Creating it sends Create, the empty filter and
// ClearCounters.
#pragma once

#include <memory>
#include <string>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyAnalyser.h"
#include "flumen/api/Proxy.h"

namespace API {

class LatencyBasicResultHistory;
class LatencyBasicResultSnapshot;

class LatencyBasic : public LatencyAnalyser<LatencyBasic, Corvane::Communication::Latency::BasicCommands>,
                     public proxy::Proxiable<LatencyBasic> {
public:
    explicit LatencyBasic(FlumenPort& port);
    ~LatencyBasic() override;

    bool Initialize() override;
    // Releases the snapshot and the history, then the server object.
    bool Finalize() override;

    // Sends the filter, caches it, then clears the results (ResultClear); a
    // refused filter changes nothing.
    void FilterSet(const std::string& filter) override;

    // Each made (and fetched) on first use and then the same object, valid
    // until the analyser dies; a failed first fetch leaves none.
    LatencyBasicResultSnapshot* ResultGet();
    LatencyBasicResultHistory* ResultHistoryGet();
    // Empties the history and the snapshot held here, then zeroes the
    // server's counters (the local part stays done when that fails).
    void ResultClear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
