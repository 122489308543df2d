// One sample of the aggregate counters of a multi-session HTTP client or
// server, cumulative or of one interval, as its history keeps it. It holds
// the sample's counter map as received and never talks to the server.
#pragma once

#include "flumen/api/CounterResultData.h"
#include "flumen/api/HTTPMultiCounters.h"
#include "flumen/api/Proxy.h"

namespace API {

class HTTPMultiResultHistory;

class HTTPMultiResultData : public CounterResultData<HTTPMultiCounters::CounterMap>,
                            public HTTPMultiCounters,
                            public proxy::Proxiable<HTTPMultiResultData> {
public:
    using CounterMap = HTTPMultiCounters::CounterMap;
    using CounterId = HTTPMultiCounters::CounterId;

    // Below `history`, which lists its samples itself; only the history makes it.
    HTTPMultiResultData(HTTPMultiResultHistory& history, const CounterMap& counters, ResultDataType type);
    ~HTTPMultiResultData() override;

    // The counter attributes of HTTPMultiCounters.
    const AttributeTable& ClassAttributes() const override;
    void RefreshImpl() override {}

protected:
    const CounterMap& Counters() const override { return counters_; }
};

}  // namespace API
