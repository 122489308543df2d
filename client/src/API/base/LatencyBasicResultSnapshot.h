// A basic latency analyser's latest cumulative figures (see
// LatencyResultSnapshot.h), fetched with "Latency.Basic.GetCounters".
#pragma once

#include <cstdint>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyResultSnapshot.h"
#include "flumen/api/Proxy.h"

namespace API {

class LatencyBasic;
class LatencyBasicMobile;

class LatencyBasicResultSnapshot
    : public LatencyResultSnapshot<LatencyBasicResultSnapshot, Corvane::Communication::Latency::Basic::GetCounters,
                                   ResultLatency>,
      public proxy::Proxiable<LatencyBasicResultSnapshot> {
public:
    // Below the analyser; fetches the counters once (its errors pass on).
    // Only the analyser makes it.
    explicit LatencyBasicResultSnapshot(LatencyBasic& analyser);
    // The same below the analyser of a wireless endpoint.
    explicit LatencyBasicResultSnapshot(LatencyBasicMobile& analyser);
    ~LatencyBasicResultSnapshot() override;

    // Nanoseconds, as the server reports it with the counters (no fallback).
    std::int64_t IntervalDurationGet() const;
    const AttributeTable& ClassAttributes() const override;
};

}  // namespace API
