// One sample of an HTTP session's result history, cumulative (counted from
// the start of the session) or of one interval: the figures of
// HTTPSessionFigures over the sample's counters, whose rates divide by the
// packet times of a cumulative sample and by the interval duration of an
// interval sample. Its history owns it; the history's description and refresh
// do not reach it. It sends nothing.
#pragma once

#include <cstdint>

#include "flumen/api/CounterResultData.h"
#include "flumen/communication/HTTPTypes.h"
#include "flumen/api/HTTPSessionFigures.h"
#include "flumen/api/Proxy.h"

namespace API {

class HTTPResultHistory;

class HTTPResultData
    : public CounterResultData<Corvane::Communication::HTTP::SessionInfo::CounterMap,
                               Corvane::Communication::HTTP::SessionInfo::CounterId::TimeSnapshotCreated>,
      public HTTPSessionFigures,
      public proxy::Proxiable<HTTPResultData> {
public:
    using CounterMap = Corvane::Communication::HTTP::SessionInfo::CounterMap;

    // Only the history makes its samples.
    HTTPResultData(HTTPResultHistory& history, CounterMap counters, ResultDataType type);

    // "Average dataspeed" and the figures.
    const AttributeTable& ClassAttributes() const override;
    void RefreshImpl() override {}

    // The counter "TimeSnapshotRequested".
    std::int64_t TimeSnapshotRequested() const;

    // Replaces the counters by those of a newer answer for the same sample.
    void update(CounterMap counters) noexcept { UpdateCounters(std::move(counters)); }
};

}  // namespace API
