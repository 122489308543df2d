/*
 * Computes HTTP session figures from the counter map a deriving object keeps, reading that map at
 * every call so a replaced map is seen at once. Plain getters pull one counter through
 * Detail::CounterValue; totals and rates combine counters with wrapping arithmetic; the average
 * speed picks a direction from the session's role and request method. FigureAttributes turns the
 * same getters into a text table shared by the snapshot and the history samples.
 */
#include "flumen/api/HTTPSessionFigures.h"

#include "flumen/api/AttributeTable.h"
#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/MetaData.h"
#include "flumen/api/ResultCounters.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {

using Id = Corvane::Communication::HTTP::SessionInfo::CounterId;

namespace {

// Unlike CounterValue, never raises: a present counter wins even when it is 0, and only an absent
// one gives the fallback.
std::int64_t ValueOr(const HTTPSessionFigures::CounterMap& counters, Id id, std::int64_t fallback) {
    if (const auto* value = counters.find(id)) return *value;
    return fallback;
}

// Formats nanoseconds as Duration text, used for packet times, latencies and jitter.
std::string DurationText(std::int64_t nanoseconds) {
    return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
}

}  // namespace

std::int64_t HTTPSessionFigures::TxByteCountHeaderGet() const { return Detail::CounterValue(figures_, Id::TxHeaderBytes); }
std::int64_t HTTPSessionFigures::TxByteCountPayloadGet() const {
    return Detail::CounterValue(figures_, Id::TxPayloadBytes);
}
std::int64_t HTTPSessionFigures::TxByteCountTotalGet() const {
    // Read into a local first so the header counter is looked up before the payload counter.
    const std::int64_t header = TxByteCountHeaderGet();
    // Adds with wraparound instead of plain signed overflow when the sum exceeds the int64 range.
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
    // Checked first so a direction with no traffic reads no time counters, and an absent one
    // raises nothing.
    if (total == 0) return DataRate(DataSize(0), Duration(0));
    // Interval counters cover one sampling interval, so the interval duration is the denominator.
    if (!cumulative_) return DataRate(DataSize(total), Duration(IntervalDurationGet()));
    const std::int64_t last = Detail::CounterValue(figures_, transmit ? Id::TimeLastSent : Id::TimeLastReceived);
    const std::int64_t first = Detail::CounterValue(figures_, transmit ? Id::TimeFirstSent : Id::TimeFirstReceived);
    // Example: 1,000,000 bytes with first time 2,000,000,000 and last time 4,000,000,000 gives
    // 1,000,000 bytes over 2,000,000,000 ns.
    return DataRate(DataSize(total), Duration(Detail::WrappingSubtract(last, first)));
}

DataRate HTTPSessionFigures::TxByteCountRateGet() const { return Rate(TxByteCountTotalGet(), true); }
DataRate HTTPSessionFigures::RxByteCountRateGet() const { return Rate(RxByteCountTotalGet(), false); }

DataRate HTTPSessionFigures::AverageDataSpeedGet() const {
    // Role and method are read from the session on every call.
    const bool clientSide = session_.RoleGet() == HTTPSessionInfo::Role::Client;
    const HTTPRequestMethod method = session_.RequestMethodGet();
    switch (method) {
        case HTTPRequestMethod::Get:
            return clientSide ? RxByteCountRateGet() : TxByteCountRateGet();
        case HTTPRequestMethod::Put:
            return clientSide ? TxByteCountRateGet() : RxByteCountRateGet();
        default:
            // Reached for Undefined or any other method, since only GET and PUT have a payload
            // direction here.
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
    // The latency getters use ValueOr, so a sample without latency data returns the caller's
    // fallback instead of raising.
    return ValueOr(figures_, Id::MinimumLatency, fallback);
}
std::int64_t HTTPSessionFigures::LatencyMaximumGet(std::int64_t fallback) const {
    return ValueOr(figures_, Id::MaximumLatency, fallback);
}
std::int64_t HTTPSessionFigures::LatencyAverageGet(std::int64_t fallback) const {
    return ValueOr(figures_, Id::AverageLatency, fallback);
}
std::int64_t HTTPSessionFigures::JitterGet(std::int64_t fallback) const { return ValueOr(figures_, Id::Jitter, fallback); }
// Rate reads this only when cumulative_ is false.
std::int64_t HTTPSessionFigures::IntervalDurationGet() const {
    return Detail::CounterValue(figures_, Id::IntervalDuration);
}
std::int64_t HTTPSessionFigures::TimeFirstSnapshotCreated() const {
    return Detail::CounterValue(figures_, Id::TimeFirstSnapshotCreated);
}
std::int64_t HTTPSessionFigures::TimestampGet() const { return Detail::CounterValue(figures_, Id::TimeSnapshotCreated); }

AttributeTable HTTPSessionFigures::FigureAttributes(const std::string& totalName) {
    using Detail::CounterFormat;
    using Figures = HTTPSessionFigures;
    AttributeTableOf<Figures> table;
    // Each helper returns a lambda that captures only a counter id or getter, so the table holds
    // no object and works for whatever figures are passed in at read time.
    auto text = [](Id id) {
        return [id](const Figures& figures) { return Detail::CounterText(figures.figures_, id, CounterFormat::DataSize); };
    };
    // A packet time after the session's first sample; 0 means none yet.
    auto relative = [](Id id) {
        return [id](const Figures& figures) -> std::string {
            const std::int64_t value = Detail::CounterValue(figures.figures_, id);
            // Checked before the first-sample time is read, so a zero packet time never needs
            // TimeFirstSnapshotCreated.
            if (value == 0) return "(not available)";
            const std::int64_t first = Detail::CounterValue(figures.figures_, Id::TimeFirstSnapshotCreated);
            // Example: a packet time of 5,000,000 with the first sample at 3,000,000 shows as the
            // Duration of 2,000,000 ns.
            return DurationText(Detail::WrappingSubtract(value, first));
        };
    };
    // Takes a member pointer so the rate is computed at read time by the same getter code.
    auto rate = [](DataRate (Figures::*getter)() const) {
        return [getter](const Figures& figures) {
            return MetaData::ToStringImpl((figures.*getter)(), MetaData::Identity<DataRate>{});
        };
    };
    auto size = [](std::int64_t (Figures::*getter)() const) {
        return [getter](const Figures& figures) {
            // Wraps the total in DataSize so it prints as a data size.
            return MetaData::ToStringImpl(DataSize((figures.*getter)()), MetaData::Identity<DataSize>{});
        };
    };
    auto latency = [](Id id) {
        // A fallback of 0 makes an unmeasured latency or jitter print as a zero duration.
        return [id](const Figures& figures) { return DurationText(ValueOr(figures.figures_, id, 0)); };
    };
    table.Add("Rx.ByteCount.Header", text(Id::RxHeaderBytes));
    table.Add("Rx.ByteCount.Payload", text(Id::RxPayloadBytes));
    table.Add("Rx.ByteCount.Rate", rate(&Figures::RxByteCountRateGet));
    // The caller supplies the total's name: the snapshot passes "ByteCount.Total", giving
    // "Rx.ByteCount.Total".
    table.Add("Rx." + totalName, size(&Figures::RxByteCountTotalGet));
    table.Add("Rx.Time.First", relative(Id::TimeFirstReceived));
    table.Add("Rx.Time.Last", relative(Id::TimeLastReceived));
    table.Add("Tx.ByteCount.Header", text(Id::TxHeaderBytes));
    table.Add("Tx.ByteCount.Payload", text(Id::TxPayloadBytes));
    table.Add("Tx.ByteCount.Rate", rate(&Figures::TxByteCountRateGet));
    table.Add("Tx." + totalName, size(&Figures::TxByteCountTotalGet));
    table.Add("Tx.Time.First", relative(Id::TimeFirstSent));
    table.Add("Tx.Time.Last", relative(Id::TimeLastSent));
    table.Add("Latency.Average", latency(Id::AverageLatency));
    table.Add("Latency.Minimum", latency(Id::MinimumLatency));
    table.Add("Latency.Maximum", latency(Id::MaximumLatency));
    table.Add("Jitter", latency(Id::Jitter));
    return table;
}

}  // namespace API
