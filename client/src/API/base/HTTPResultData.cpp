#include "HTTPResultData.h"

#include "HTTPResultHistory.h"
#include "HTTPSessionInfo.h"
#include "ResultCounters.h"

namespace API {

HTTPResultData::HTTPResultData(HTTPResultHistory& history, CounterMap counters, ResultDataType type)
    : CounterResultData(history, "HTTPResultData", std::move(counters), type),
      HTTPSessionFigures(counters_, type == ResultDataType::Cumulative, *history.GetHTTPSessionInfo()) {}

bool HTTPResultData::Initialize() {
    RegisterAttributeImpl("Average dataspeed", [this] {
        return MetaData::ToStringImpl(AverageDataSpeedGet(), MetaData::Identity<DataRate>{});
    });
    RegisterFigureAttributes(*this, "ByteCount");
    return CounterResultData::Initialize();
}

std::int64_t HTTPResultData::TimeSnapshotRequested() const {
    return Counter(Corvane::Communication::HTTP::SessionInfo::CounterId::TimeSnapshotRequested);
}

}  // namespace API
