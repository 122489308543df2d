/*
 * Builds an HTTP session's history sample, whose figures read its own counters, and its shared
 * print table.
 */
#include "flumen/api/HTTPResultData.h"

#include "flumen/api/AttributeTable.h"
#include "flumen/api/HTTPResultHistory.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/ResultCounters.h"

namespace API {

// Base classes are built in declaration order, so counters is moved into the base first.
// HTTPSessionFigures must therefore bind counters_, not the moved-from parameter.
HTTPResultData::HTTPResultData(HTTPResultHistory& history, CounterMap counters, ResultDataType type)
    : CounterResultData(history, "HTTPResultData", std::move(counters), type),
      HTTPSessionFigures(counters_, type == ResultDataType::Cumulative, *history.GetHTTPSessionInfo()) {}

const AttributeTable& HTTPResultData::ClassAttributes() const {
    // Built once on first call and shared by every sample.
    static const AttributeTable table = [] {
        AttributeTableOf<HTTPResultData> table;
        table.Add("Average dataspeed", &HTTPResultData::AverageDataSpeedGet);
        table.Add(FigureAttributes("ByteCount"));
        return table;
    }();
    return table;
}

std::int64_t HTTPResultData::TimeSnapshotRequested() const {
    return Counter(Corvane::Communication::HTTP::SessionInfo::CounterId::TimeSnapshotRequested);
}

}  // namespace API
