#include "HTTPSessionFigures.h"

#include "DataSize.h"
#include "Duration.h"
#include "HTTPSessionInfo.h"
#include "InvalidEnumException.h"
#include "MetaData.h"
#include "ResultCounters.h"
#include "WrappingArithmetic.h"

namespace API {

using Id = Corvane::Communication::HTTP::SessionInfo::CounterId;

namespace {

std::int64_t ValueOr(const HTTPSessionFigures::CounterMap& counters, Id id, std::int64_t fallback) {
    if (const auto* value = counters.find(id)) return *value;
    return fallback;
}

std::string DurationText(std::int64_t nanoseconds) {
    return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
}

}  // namespace

std::int64_t HTTPSessionFigures::TxByteCountHeaderGet() const { return Detail::CounterValue(figures_, Id::TxHeaderBytes); }
std::int64_t HTTPSessionFigures::TxByteCountPayloadGet() const {
    return Detail::CounterValue(figures_, Id::TxPayloadBytes);
}
std::int64_t HTTPSessionFigures::TxByteCountTotalGet() const {
    const std::int64_t header = TxByteCountHeaderGet();
    return Detail::WrappingAdd(header, TxByteCountPayloadGet());
}
std::int64_t HTTPSessionFigures::RxByteCountHeaderGet() const { return Detail::CounterValue(figures_, Id::RxHeaderBytes); }
std::int64_t HTTPSessionFigures::RxByteCountPayloadGet() const {
    return Detail::CounterValue(figures_, Id::RxPayloadBytes);
}
std::int64_t HTTPSessionFigures::RxByteCountTotalGet() const {
    const std::int64_t header = RxByteCountHeaderGet();
    return Detail::WrappingAdd(header, RxByteCountPayloadGet());
}

DataRate HTTPSessionFigures::Rate(std::int64_t total, bool transmit) const {
    if (total == 0) return DataRate(DataSize(0), Duration(0));
    if (!cumulative_) return DataRate(DataSize(total), Duration(IntervalDurationGet()));
    const std::int64_t last = Detail::CounterValue(figures_, transmit ? Id::TimeLastSent : Id::TimeLastReceived);
    const std::int64_t first = Detail::CounterValue(figures_, transmit ? Id::TimeFirstSent : Id::TimeFirstReceived);
    return DataRate(DataSize(total), Duration(Detail::WrappingSubtract(last, first)));
}

DataRate HTTPSessionFigures::TxByteCountRateGet() const { return Rate(TxByteCountTotalGet(), true); }
DataRate HTTPSessionFigures::RxByteCountRateGet() const { return Rate(RxByteCountTotalGet(), false); }

DataRate HTTPSessionFigures::AverageDataSpeedGet() const {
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

std::int64_t HTTPSessionFigures::TxTimestampFirstGet() const { return Detail::CounterValue(figures_, Id::TimeFirstSent); }
std::int64_t HTTPSessionFigures::TxTimestampLastGet() const { return Detail::CounterValue(figures_, Id::TimeLastSent); }
std::int64_t HTTPSessionFigures::RxTimestampFirstGet() const {
    return Detail::CounterValue(figures_, Id::TimeFirstReceived);
}
std::int64_t HTTPSessionFigures::RxTimestampLastGet() const {
    return Detail::CounterValue(figures_, Id::TimeLastReceived);
}
std::int64_t HTTPSessionFigures::LatencyMinimumGet(std::int64_t fallback) const {
    return ValueOr(figures_, Id::MinimumLatency, fallback);
}
std::int64_t HTTPSessionFigures::LatencyMaximumGet(std::int64_t fallback) const {
    return ValueOr(figures_, Id::MaximumLatency, fallback);
}
std::int64_t HTTPSessionFigures::LatencyAverageGet(std::int64_t fallback) const {
    return ValueOr(figures_, Id::AverageLatency, fallback);
}
std::int64_t HTTPSessionFigures::JitterGet(std::int64_t fallback) const { return ValueOr(figures_, Id::Jitter, fallback); }
std::int64_t HTTPSessionFigures::IntervalDurationGet() const {
    return Detail::CounterValue(figures_, Id::IntervalDuration);
}
std::int64_t HTTPSessionFigures::TimeFirstSnapshotCreated() const {
    return Detail::CounterValue(figures_, Id::TimeFirstSnapshotCreated);
}
std::int64_t HTTPSessionFigures::TimestampGet() const { return Detail::CounterValue(figures_, Id::TimeSnapshotCreated); }

void HTTPSessionFigures::RegisterFigureAttributes(MetaData& object, const std::string& totalName) const {
    using Detail::CounterFormat;
    const CounterMap* counters = &figures_;
    auto text = [counters](Id id) { return Detail::CounterText(*counters, id, CounterFormat::DataSize); };
    // A packet time after the session's first sample; 0 means none yet.
    auto relative = [counters](Id id) -> std::string {
        const std::int64_t value = Detail::CounterValue(*counters, id);
        if (value == 0) return "(not available)";
        const std::int64_t first = Detail::CounterValue(*counters, Id::TimeFirstSnapshotCreated);
        return DurationText(Detail::WrappingSubtract(value, first));
    };
    auto rate = [](const DataRate& value) { return MetaData::ToStringImpl(value, MetaData::Identity<DataRate>{}); };
    auto size = [](std::int64_t bytes) { return MetaData::ToStringImpl(DataSize(bytes), MetaData::Identity<DataSize>{}); };
    auto latency = [counters](Id id) { return DurationText(ValueOr(*counters, id, 0)); };

    object.RegisterAttributeImpl("Rx.ByteCount.Header", [text] { return text(Id::RxHeaderBytes); });
    object.RegisterAttributeImpl("Rx.ByteCount.Payload", [text] { return text(Id::RxPayloadBytes); });
    object.RegisterAttributeImpl("Rx.ByteCount.Rate", [this, rate] { return rate(RxByteCountRateGet()); });
    object.RegisterAttributeImpl("Rx." + totalName, [this, size] { return size(RxByteCountTotalGet()); });
    object.RegisterAttributeImpl("Rx.Time.First", [relative] { return relative(Id::TimeFirstReceived); });
    object.RegisterAttributeImpl("Rx.Time.Last", [relative] { return relative(Id::TimeLastReceived); });
    object.RegisterAttributeImpl("Tx.ByteCount.Header", [text] { return text(Id::TxHeaderBytes); });
    object.RegisterAttributeImpl("Tx.ByteCount.Payload", [text] { return text(Id::TxPayloadBytes); });
    object.RegisterAttributeImpl("Tx.ByteCount.Rate", [this, rate] { return rate(TxByteCountRateGet()); });
    object.RegisterAttributeImpl("Tx." + totalName, [this, size] { return size(TxByteCountTotalGet()); });
    object.RegisterAttributeImpl("Tx.Time.First", [relative] { return relative(Id::TimeFirstSent); });
    object.RegisterAttributeImpl("Tx.Time.Last", [relative] { return relative(Id::TimeLastSent); });
    object.RegisterAttributeImpl("Latency.Average", [latency] { return latency(Id::AverageLatency); });
    object.RegisterAttributeImpl("Latency.Minimum", [latency] { return latency(Id::MinimumLatency); });
    object.RegisterAttributeImpl("Latency.Maximum", [latency] { return latency(Id::MaximumLatency); });
    object.RegisterAttributeImpl("Jitter", [latency] { return latency(Id::Jitter); });
}

}  // namespace API
