// A port's receive counters over time: the cumulative and interval samples
// that the server keeps in its buffer, fetched with "Port.GetHistoryCounters"
// and merged into the samples held here, which are kept until cleared.
#pragma once

#include "flumen/communication/PortResultTypes.h"
#include "flumen/api/FlumenPortResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class FlumenPort;

// The port's sampling settings live on the server and are asked every time.
using FlumenPortSampling = SamplingCommands<
    Corvane::Communication::Port::GetIntervalDuration, Corvane::Communication::Port::SetIntervalDuration,
    Corvane::Communication::Port::GetIntervalCount, Corvane::Communication::Port::SetIntervalCount, false>;

class FlumenPortResultHistory
    : public ResultHistoryImpl<FlumenPortResultHistory, Corvane::Communication::Port::GetHistoryCounters,
                               FlumenPortResultData, FlumenPortSampling>,
      public proxy::Proxiable<FlumenPortResultHistory> {
public:
    // The port's history, below the port; fetches the history once (its
    // errors pass on). Only the port makes it.
    explicit FlumenPortResultHistory(FlumenPort& port);
    // Below `owner`, for the port that `client` and `port` address; fetches
    // the history once (its errors pass on).
    FlumenPortResultHistory(AbstractObject& owner, Corvane::RPC::Client& client, Corvane::RPC::RemoteId port);
};

}  // namespace API
