// A latency distribution analyser on a port: the server object
// Latency.Tracker, which sorts the latency of each frame that passes its
// filter and carries its time-stamp tag into buckets over a range [minimum,
// maximum) of nanoseconds (by default [0, 1 s) in a thousand buckets). Created
// only by its port, which owns it. Creating it sends Create, GetRange and the
// empty filter; a failure after Create destroys the server object again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyAnalyser.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameTagTx;
class LatencyDistributionResultHistory;
class LatencyDistributionResultSnapshot;

// (minimum, maximum), nanoseconds; the maximum lies outside the range.
using LatencyDistributionRange = std::pair<std::int64_t, std::int64_t>;

namespace Detail {
// The range in a "Latency.Tracker.GetRange" answer; MalformedReply unless it holds two values.
LatencyDistributionRange LatencyRangeOf(const std::vector<std::int64_t>& answer);
}  // namespace Detail

class LatencyDistribution
    : public LatencyAnalyser<LatencyDistribution, Corvane::Communication::Latency::TrackerCommands>,
      public proxy::Proxiable<LatencyDistribution> {
public:
    explicit LatencyDistribution(FlumenPort& port);
    ~LatencyDistribution() override;

    bool Initialize() override;
    // Releases the server object, then the results.
    bool Finalize() override;

    // Sends the filter and caches it; the results stay as they are.
    void FilterSet(const std::string& filter) override;

    // A new snapshot, fetched now, on every call; the newest is the
    // analyser's current one, which its refresh and description reach. The
    // snapshots returned before stay valid until the analyser's end; one
    // that a language binding (Python) took only while the binding refers
    // to it (HandedOutObjects.h).
    LatencyDistributionResultSnapshot* ResultGet();
    // Made (and fetched) on first use and then the same object.
    LatencyDistributionResultHistory* ResultHistoryGet();
    // Zeroes the server's counters and buckets ("Latency.Tracker.Reset");
    // the results held here keep their figures until their next refresh.
    void ResultClear();

    // The server refuses a range it cannot take (a minimum not below the
    // maximum, a negative minimum); the cached range then stays.
    void RangeSet(std::int64_t minimum, std::int64_t maximum);
    // From the cache: the range read at creation or last set; no command.
    LatencyDistributionRange RangeGet() const;
    std::int64_t RangeMinimumGet() const;
    std::int64_t RangeMaximumGet() const;
    // Asked from the server on every call: nanoseconds, and the number of buckets.
    std::int64_t BucketWidthGet() const;
    std::int32_t BucketCountGet() const;

    // Copies a transmit tag's format, metrics and position to the analyser,
    // each sent as it is (steps done stay done when a later one fails). The
    // tag's type is not compared with the analyser's: the server decides.
    void FrameTagSet(FrameTagTx& tag);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
