// One sample of the TCP counters of one connection, cumulative or of one
// interval, as a TCP result history keeps it. It answers from its counters
// alone and sends nothing; the history makes, updates and destroys it, and
// the history's description and refresh do not reach it.
#pragma once

#include <cstdint>
#include <optional>

#include "CounterResultData.h"
#include "Corvane/Communication/TCPSessionInfoTypes.h"
#include "Proxy.h"
#include "TCPResultCounters.h"

namespace API {

class TCPResultHistory;

class TCPResultData : public CounterResultData<Corvane::Communication::TCP::SessionInfo::CounterMap>,
                      public TCPResultCounters<TCPResultData>,
                      public proxy::Proxiable<TCPResultData> {
    using Base = CounterResultData<Corvane::Communication::TCP::SessionInfo::CounterMap>;

public:
    using CounterMap = Corvane::Communication::TCP::SessionInfo::CounterMap;
    using CounterId = Corvane::Communication::TCP::SessionInfo::CounterId;

    // Only the history makes its samples.
    TCPResultData(TCPResultHistory& history, const CounterMap& counters, ResultDataType type);

    // A sample's time is its counter "TimeSnapshotCreated"; a map without it is no sample.
    static std::optional<std::int64_t> SampleTime(const CounterMap& counters);

    // Registers the 38 description attributes.
    bool Initialize() override;
    bool Finalize() override { return Base::Finalize(); }
    void RefreshImpl() override {}

    // Replaces the counters whole: a counter the new map lacks becomes unavailable.
    void update(CounterMap counters) { counters_ = std::move(counters); }

    const CounterMap& TCPCounters() const { return counters_; }
};

}  // namespace API
