#include "HTTPResultSnapshot.h"

#include "HTTPSessionInfo.h"
#include "InvalidEnumException.h"
#include "ResultCounters.h"
#include "ResultDataType.h"

namespace API {

using Id = Corvane::Communication::HTTP::SessionInfo::CounterId;

namespace {

std::int64_t ValueOr(const HTTPResultSnapshot::CounterMap& counters, Id id, std::int64_t fallback) {
    if (const auto* value = counters.find(id)) return *value;
    return fallback;
}

DataRate RateOver(std::int64_t total, const HTTPResultSnapshot::CounterMap& counters, Id last, Id first) {
    if (total == 0) return DataRate(DataSize(0), Duration(0));
    const std::int64_t end = Detail::CounterValue(counters, last);
    return DataRate(DataSize(total), Duration(end - Detail::CounterValue(counters, first)));
}

}  // namespace

HTTPResultSnapshot::HTTPResultSnapshot(HTTPSessionInfo& session)
    : Base(session, "HTTPResultSnapshot", session.getClient(), session.getRemoteId()), session_(session) {
    RefreshImpl();
}

HTTPResultSnapshot::~HTTPResultSnapshot() = default;

bool HTTPResultSnapshot::Initialize() {
    using Detail::CounterFormat;
    auto text = [this](Id id, CounterFormat format) { return Detail::CounterText(counters_, id, format); };
    auto relative = [this](Id id) -> std::string {
        const std::int64_t value = Detail::CounterValue(counters_, id);
        if (value == 0) return "(not available)";
        const std::int64_t start = Detail::CounterValue(counters_, Id::TimeFirstSnapshotCreated);
        return MetaData::ToStringImpl(Duration(value - start), MetaData::Identity<Duration>{});
    };
    auto rate = [](const DataRate& value) { return MetaData::ToStringImpl(value, MetaData::Identity<DataRate>{}); };
    auto size = [](std::int64_t bytes) { return MetaData::ToStringImpl(DataSize(bytes), MetaData::Identity<DataSize>{}); };
    auto duration = [this](Id id) {
        return MetaData::ToStringImpl(Duration(ValueOr(counters_, id, 0)), MetaData::Identity<Duration>{});
    };
    RegisterAttributeImpl("Cumulative/Interval", [] {
        return MetaData::ToStringImpl(ResultDataType::Cumulative, MetaData::Identity<ResultDataType>{});
    });
    RegisterAttributeImpl("RefreshTimestamp", [text] { return text(Id::TimeSnapshotRequested, CounterFormat::Decimal); });
    RegisterAttributeImpl("Rx.ByteCount.Header", [text] { return text(Id::RxHeaderBytes, CounterFormat::DataSize); });
    RegisterAttributeImpl("Rx.ByteCount.Payload", [text] { return text(Id::RxPayloadBytes, CounterFormat::DataSize); });
    RegisterAttributeImpl("Rx.ByteCount.Rate", [this, rate] { return rate(RxByteCountRateGet()); });
    RegisterAttributeImpl("Rx.ByteCount.Total", [this, size] { return size(RxByteCountTotalGet()); });
    RegisterAttributeImpl("Rx.Time.First", [relative] { return relative(Id::TimeFirstReceived); });
    RegisterAttributeImpl("Rx.Time.Last", [relative] { return relative(Id::TimeLastReceived); });
    RegisterAttributeImpl("Tx.ByteCount.Header", [text] { return text(Id::TxHeaderBytes, CounterFormat::DataSize); });
    RegisterAttributeImpl("Tx.ByteCount.Payload", [text] { return text(Id::TxPayloadBytes, CounterFormat::DataSize); });
    RegisterAttributeImpl("Tx.ByteCount.Rate", [this, rate] { return rate(TxByteCountRateGet()); });
    RegisterAttributeImpl("Tx.ByteCount.Total", [this, size] { return size(TxByteCountTotalGet()); });
    RegisterAttributeImpl("Tx.Time.First", [relative] { return relative(Id::TimeFirstSent); });
    RegisterAttributeImpl("Tx.Time.Last", [relative] { return relative(Id::TimeLastSent); });
    RegisterAttributeImpl("Latency.Average", [duration] { return duration(Id::AverageLatency); });
    RegisterAttributeImpl("Latency.Minimum", [duration] { return duration(Id::MinimumLatency); });
    RegisterAttributeImpl("Latency.Maximum", [duration] { return duration(Id::MaximumLatency); });
    RegisterAttributeImpl("Jitter", [duration] { return duration(Id::Jitter); });
    return Base::Initialize();
}

std::int64_t HTTPResultSnapshot::TxByteCountHeaderGet() const { return Detail::CounterValue(counters_, Id::TxHeaderBytes); }
std::int64_t HTTPResultSnapshot::TxByteCountPayloadGet() const {
    return Detail::CounterValue(counters_, Id::TxPayloadBytes);
}
// The header first: a missing header counter is the one reported.
std::int64_t HTTPResultSnapshot::TxByteCountTotalGet() const {
    const std::int64_t header = TxByteCountHeaderGet();
    return header + TxByteCountPayloadGet();
}
std::int64_t HTTPResultSnapshot::RxByteCountHeaderGet() const { return Detail::CounterValue(counters_, Id::RxHeaderBytes); }
std::int64_t HTTPResultSnapshot::RxByteCountPayloadGet() const {
    return Detail::CounterValue(counters_, Id::RxPayloadBytes);
}
std::int64_t HTTPResultSnapshot::RxByteCountTotalGet() const {
    const std::int64_t header = RxByteCountHeaderGet();
    return header + RxByteCountPayloadGet();
}

DataRate HTTPResultSnapshot::TxByteCountRateGet() const {
    return RateOver(TxByteCountTotalGet(), counters_, Id::TimeLastSent, Id::TimeFirstSent);
}
DataRate HTTPResultSnapshot::RxByteCountRateGet() const {
    return RateOver(RxByteCountTotalGet(), counters_, Id::TimeLastReceived, Id::TimeFirstReceived);
}

DataRate HTTPResultSnapshot::AverageDataSpeedGet() const {
    const bool clientSide = session_.RoleGet() == HTTPSessionInfo::Role::Client;
    const HTTPRequestMethod method = session_.RequestMethodGet();
    switch (method) {
        case HTTPRequestMethod::Get:
            return clientSide ? RxByteCountRateGet() : TxByteCountRateGet();
        case HTTPRequestMethod::Put:
            return clientSide ? TxByteCountRateGet() : RxByteCountRateGet();
        default:
            throw InvalidEnumerator(method);
    }
}

std::int64_t HTTPResultSnapshot::TxTimestampFirstGet() const { return Detail::CounterValue(counters_, Id::TimeFirstSent); }
std::int64_t HTTPResultSnapshot::TxTimestampLastGet() const { return Detail::CounterValue(counters_, Id::TimeLastSent); }
std::int64_t HTTPResultSnapshot::RxTimestampFirstGet() const {
    return Detail::CounterValue(counters_, Id::TimeFirstReceived);
}
std::int64_t HTTPResultSnapshot::RxTimestampLastGet() const {
    return Detail::CounterValue(counters_, Id::TimeLastReceived);
}
std::int64_t HTTPResultSnapshot::LatencyMinimumGet(std::int64_t fallback) const {
    return ValueOr(counters_, Id::MinimumLatency, fallback);
}
std::int64_t HTTPResultSnapshot::LatencyMaximumGet(std::int64_t fallback) const {
    return ValueOr(counters_, Id::MaximumLatency, fallback);
}
std::int64_t HTTPResultSnapshot::LatencyAverageGet(std::int64_t fallback) const {
    return ValueOr(counters_, Id::AverageLatency, fallback);
}
std::int64_t HTTPResultSnapshot::JitterGet(std::int64_t fallback) const { return ValueOr(counters_, Id::Jitter, fallback); }
std::int64_t HTTPResultSnapshot::IntervalDurationGet() const {
    return Detail::CounterValue(counters_, Id::IntervalDuration);
}
std::int64_t HTTPResultSnapshot::TimeFirstSnapshotCreated() const {
    return Detail::CounterValue(counters_, Id::TimeFirstSnapshotCreated);
}
std::int64_t HTTPResultSnapshot::TimestampGet() const {
    return Detail::CounterValue(counters_, Id::TimeSnapshotCreated);
}
std::int64_t HTTPResultSnapshot::RefreshTimestampGet() const {
    return Detail::CounterValue(counters_, Id::TimeSnapshotRequested);
}
std::int64_t HTTPResultSnapshot::TimeSnapshotRequested() const { return Base::RefreshTimestampGet(); }

void HTTPResultSnapshot::update(CounterMap counters) { counters_ = std::move(counters); }

}  // namespace API
