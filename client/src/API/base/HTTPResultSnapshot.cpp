/*
 * Holds the cumulative counters of one HTTP session and exposes them through HTTPSessionFigures,
 * which reads counters_ by reference at each call. The base sends the snapshot command to the
 * session information's remote object. PrepareResult copies the fetched map and CommitResult moves
 * it in whole.
 */
#include "flumen/api/HTTPResultSnapshot.h"

#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/ResultCounters.h"
#include "flumen/api/ResultDataType.h"

namespace API {

using Id = Corvane::Communication::HTTP::SessionInfo::CounterId;

HTTPResultSnapshot::HTTPResultSnapshot(HTTPSessionInfo& session)
    : Base(session, "HTTPResultSnapshot", session.getClient(), session.getRemoteId()),
      HTTPSessionFigures(counters_, true, session) {
    // Fetches at once, so a new snapshot already has counters; a failure leaves the constructor by
    // exception.
    RefreshImpl();
}

HTTPResultSnapshot::~HTTPResultSnapshot() = default;

const AttributeTable& HTTPResultSnapshot::ClassAttributes() const {
    // Built on the first call and shared by every snapshot; each lambda reads the snapshot it is
    // given.
    static const AttributeTable table = [] {
        AttributeTableOf<HTTPResultSnapshot> table;
        // Always Cumulative, since a snapshot never holds the counters of one interval.
        table.Add("Cumulative/Interval", [](const HTTPResultSnapshot&) {
            return MetaData::ToStringImpl(ResultDataType::Cumulative, MetaData::Identity<ResultDataType>{});
        });
        table.Add("RefreshTimestamp", [](const HTTPResultSnapshot& snapshot) {
            return Detail::CounterText(snapshot.counters_, Id::TimeSnapshotRequested, Detail::CounterFormat::Decimal);
        });
        table.Add(FigureAttributes("ByteCount.Total"));
        return table;
    }();
    return table;
}

std::int64_t HTTPResultSnapshot::RefreshTimestampGet() const {
    return Detail::CounterValue(counters_, Id::TimeSnapshotRequested);
}
// Answers from the base's stored time stamp, not from the counter map.
std::int64_t HTTPResultSnapshot::TimeSnapshotRequested() const { return Base::RefreshTimestampGet(); }

void HTTPResultSnapshot::update(CounterMap counters) { counters_ = std::move(counters); }

}  // namespace API
