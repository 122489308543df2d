#include "HTTPResultSnapshot.h"

#include "HTTPSessionInfo.h"
#include "ResultCounters.h"
#include "ResultDataType.h"

namespace API {

using Id = Corvane::Communication::HTTP::SessionInfo::CounterId;

HTTPResultSnapshot::HTTPResultSnapshot(HTTPSessionInfo& session)
    : Base(session, "HTTPResultSnapshot", session.getClient(), session.getRemoteId()),
      HTTPSessionFigures(counters_, true, session) {
    RefreshImpl();
}

HTTPResultSnapshot::~HTTPResultSnapshot() = default;

bool HTTPResultSnapshot::Initialize() {
    RegisterAttributeImpl("Cumulative/Interval", [] {
        return MetaData::ToStringImpl(ResultDataType::Cumulative, MetaData::Identity<ResultDataType>{});
    });
    RegisterAttributeImpl("RefreshTimestamp", [this] {
        return Detail::CounterText(counters_, Id::TimeSnapshotRequested, Detail::CounterFormat::Decimal);
    });
    RegisterFigureAttributes(*this, "ByteCount.Total");
    return Base::Initialize();
}

std::int64_t HTTPResultSnapshot::RefreshTimestampGet() const {
    return Detail::CounterValue(counters_, Id::TimeSnapshotRequested);
}
std::int64_t HTTPResultSnapshot::TimeSnapshotRequested() const { return Base::RefreshTimestampGet(); }

void HTTPResultSnapshot::update(CounterMap counters) { counters_ = std::move(counters); }

}  // namespace API
