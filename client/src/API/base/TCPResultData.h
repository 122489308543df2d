// One sample of the TCP counters of one connection, cumulative or of one
// interval, as a TCP result history keeps it. It answers from its counters
// alone and sends nothing; the history makes, updates and destroys it, and
// the history's description and refresh do not reach it.
#pragma once

#include <cstdint>
#include <optional>

#include "flumen/api/CounterResultData.h"
#include "flumen/communication/TCPSessionInfoTypes.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TCPResultCounters.h"

namespace API {

class TCPResultHistory;

// A sample's time is the counter 100.
using TCPCounterSample = CounterResultData<Corvane::Communication::TCP::SessionInfo::CounterMap,
                                           Corvane::Communication::TCP::SessionInfo::CounterId::TimeSnapshotCreated>;

class TCPResultData : public TCPCounterSample,
                      public TCPResultCounters<TCPResultData>,
                      public proxy::Proxiable<TCPResultData> {
    using Base = TCPCounterSample;

public:
    using CounterMap = Corvane::Communication::TCP::SessionInfo::CounterMap;
    using CounterId = Corvane::Communication::TCP::SessionInfo::CounterId;

    // Only the history makes its samples.
    TCPResultData(TCPResultHistory& history, const CounterMap& counters, ResultDataType type);

    // The 38 description attributes.
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override { return Base::Finalize(); }
    void RefreshImpl() override {}

    // Replaces the counters whole: a counter the new map lacks becomes unavailable.
    void update(CounterMap counters) { counters_ = std::move(counters); }

    const CounterMap& TCPCounters() const { return counters_; }
};

}  // namespace API
