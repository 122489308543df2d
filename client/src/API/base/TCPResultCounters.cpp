/*
 * Builds the description attribute table that the TCP sample and snapshot classes share. Each
 * entry pairs a name with a closure that runs when a description is printed. The closure gets the
 * object's counter map through the given source function and formats one of four things: a
 * counter, a sum, a rate, or a time relative to the first sample. Sums use wrapping addition and
 * differences use wrapping subtraction. The base set is 5 counts, 6 byte entries, 19 window and
 * time entries, 1 retransmission total and 7 relative times, which makes 38.
 */
#include "flumen/api/TCPResultCounters.h"

#include <string>

#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/ResultDataType.h"

namespace API::Detail {

namespace {

using Id = Corvane::Communication::TCP::SessionInfo::CounterId;
using Map = Corvane::Communication::TCP::SessionInfo::CounterMap;

// Five plain decimal counts, added before every other attribute.
constexpr CounterAttribute<Id> kCountAttributes[] = {
    {"Tx.SegmentCount", Id::TxSegments, CounterFormat::Decimal},
    {"Rx.SegmentCount", Id::RxSegments, CounterFormat::Decimal},
    {"Rx.SegmentCount.OutOfOrder", Id::RxOutOfOrder, CounterFormat::Decimal},
    {"Rx.LocalCongestionNotificationCount", Id::LocalCongestionNotifications, CounterFormat::Decimal},
    {"Rx.RemoteCongestionNotificationCount", Id::RemoteCongestionNotifications, CounterFormat::Decimal},
};

// Nineteen entries: windows, flight size and slow-start threshold print as DataSize, round-trip
// times as Duration, and the two retransmission counts and Timestamp as decimals.
constexpr CounterAttribute<Id> kWindowAttributes[] = {
    {"ReceiverWindow.Current", Id::CurrentReceiverWindow, CounterFormat::DataSize},
    {"ReceiverWindow.Minimum", Id::MinimumReceiverWindow, CounterFormat::DataSize},
    {"ReceiverWindow.Maximum", Id::MaximumReceiverWindow, CounterFormat::DataSize},
    {"CongestionWindow.Current", Id::CurrentCongestionWindow, CounterFormat::DataSize},
    {"CongestionWindow.Minimum", Id::MinimumCongestionWindow, CounterFormat::DataSize},
    {"CongestionWindow.Maximum", Id::MaximumCongestionWindow, CounterFormat::DataSize},
    {"FlightSize.Current", Id::CurrentFlightSize, CounterFormat::DataSize},
    {"FlightSize.Minimum", Id::MinimumFlightSize, CounterFormat::DataSize},
    {"FlightSize.Maximum", Id::MaximumFlightSize, CounterFormat::DataSize},
    {"SlowStartThreshold.Current", Id::CurrentSlowStartThreshold, CounterFormat::DataSize},
    {"SlowStartThreshold.Minimum", Id::MinimumSlowStartThreshold, CounterFormat::DataSize},
    {"SlowStartThreshold.Maximum", Id::MaximumSlowStartThreshold, CounterFormat::DataSize},
    {"RoundTripTime.Average", Id::AverageRoundTripTime, CounterFormat::Duration},
    {"RoundTripTime.Current", Id::CurrentRoundTripTime, CounterFormat::Duration},
    {"RoundTripTime.Minimum", Id::MinimumRoundTripTime, CounterFormat::Duration},
    {"RoundTripTime.Maximum", Id::MaximumRoundTripTime, CounterFormat::Duration},
    {"RetransmissionCount.Fast", Id::RxtFast, CounterFormat::Decimal},
    {"RetransmissionCount.Slow", Id::RxtExpired, CounterFormat::Decimal},
    {"Timestamp", Id::TimeSnapshotCreated, CounterFormat::Decimal},
};

// An event's time relative to the first sample of the session (a signed
// difference). With a `count` counter, "(not available)" while it is 0.
struct RelativeTime {
    // The attribute name under which the time is listed.
    const char* name;
    // The counter that holds the event's time.
    Id event;
    // Whether `count` is checked before `event` is read.
    bool guarded;
    // The counter whose zero makes the time unavailable; in unguarded entries it repeats `event`
    // and is never read.
    Id count;
};

// Only the two FIN entries are guarded: with NumFinSent at 0, "Time.FinSent" prints "(not
// available)" instead of a difference.
constexpr RelativeTime kRelativeTimes[] = {
    {"Rx.Time.Last", Id::TimeLastReceived, false, Id::TimeLastReceived},
    {"Tx.Time.Last", Id::TimeLastSent, false, Id::TimeLastSent},
    {"Time.SynSent", Id::TimeSynSent, false, Id::TimeSynSent},
    {"Time.SynReceived", Id::TimeSynReceived, false, Id::TimeSynReceived},
    {"Time.Established", Id::TimeEstablished, false, Id::TimeEstablished},
    {"Time.FinSent", Id::TimeFinSent, true, Id::NumFinSent},
    {"Time.FinReceived", Id::TimeFinReceived, true, Id::NumFinReceived},
};

// Reads `first` in its own statement because the evaluation order of function arguments is
// unspecified; this keeps the first missing counter as the one raised.
std::int64_t Sum(const Map& counters, Id first, Id second) {
    const std::int64_t a = CounterValue(counters, first);
    return WrappingAdd(a, CounterValue(counters, second));
}

// With wrapping subtraction, an event at 5000 and a first sample at 2000 give Duration(3000); an
// event before the first sample gives a negative duration.
std::string SinceFirstSample(const Map& counters, Id event) {
    const std::int64_t at = CounterValue(counters, event);
    const std::int64_t first = CounterValue(counters, Id::TimeFirstSnapshotCreated);
    return MetaData::ToStringImpl(Duration(WrappingSubtract(at, first)), MetaData::Identity<Duration>{});
}

// Used for totals, which no single counter holds.
std::string SizeText(std::int64_t bytes) {
    return MetaData::ToStringImpl(DataSize(bytes), MetaData::Identity<DataSize>{});
}

// A byte total over the time from the first sample to the last segment.
std::string RateText(const Map& counters, Id header, Id payload, Id last) {
    // The byte total is header plus payload, wrapping like the getters' sums.
    const std::int64_t total = Sum(counters, header, payload);
    // The end is the last segment's time, not the sample's time: a last segment at 3000 with a
    // first sample at 1000 rates the total over Duration(2000).
    const std::int64_t end = CounterValue(counters, last);
    const std::int64_t first = CounterValue(counters, Id::TimeFirstSnapshotCreated);
    return MetaData::ToStringImpl(DataRate(DataSize(total), Duration(WrappingSubtract(end, first))),
                                  MetaData::Identity<DataRate>{});
}

}  // namespace

// `counters` is a plain function pointer copied into every closure, so the table can be built once
// and kept in a static.
AttributeTable TCPCounterAttributes(TCPCounterSource counters, bool withRates) {
    AttributeTableOf<MetaData> table;
    // Lifts a formatter from map to text into a reader from object to text, capturing both the
    // source and the formatter by value.
    auto text = [counters](auto format) {
        return [counters, format](const MetaData& object) { return format(counters(object)); };
    };
    AddCounterAttributes(table, kCountAttributes, counters);
    // Only the snapshot asks for rates; its counters are cumulative, so "Cumulative/Interval" is a
    // constant.
    if (withRates) {
        table.Add("Cumulative/Interval", [](const MetaData&) {
            return MetaData::ToStringImpl(ResultDataType::Cumulative, MetaData::Identity<ResultDataType>{});
        });
        // Received bytes end at TimeLastReceived; the Tx entry below ends at TimeLastSent instead.
        table.Add("Rx.ByteCount.Rate", text([](const Map& map) {
                      return RateText(map, Id::RxHeaderBytes, Id::RxPayloadBytes, Id::TimeLastReceived);
                  }));
        table.Add("Tx.ByteCount.Rate", text([](const Map& map) {
                      return RateText(map, Id::TxHeaderBytes, Id::TxPayloadBytes, Id::TimeLastSent);
                  }));
    }
    table.Add("Rx.ByteCount.Header",
              text([](const Map& map) { return CounterText(map, Id::RxHeaderBytes, CounterFormat::DataSize); }));
    table.Add("Rx.ByteCount.Payload",
              text([](const Map& map) { return CounterText(map, Id::RxPayloadBytes, CounterFormat::DataSize); }));
    // The total is summed here, because no counter holds it; a missing header counter is raised
    // before the payload counter.
    table.Add("Rx.ByteCount.Total",
              text([](const Map& map) { return SizeText(Sum(map, Id::RxHeaderBytes, Id::RxPayloadBytes)); }));
    table.Add("Tx.ByteCount.Header",
              text([](const Map& map) { return CounterText(map, Id::TxHeaderBytes, CounterFormat::DataSize); }));
    table.Add("Tx.ByteCount.Payload",
              text([](const Map& map) { return CounterText(map, Id::TxPayloadBytes, CounterFormat::DataSize); }));
    table.Add("Tx.ByteCount.Total",
              text([](const Map& map) { return SizeText(Sum(map, Id::TxHeaderBytes, Id::TxPayloadBytes)); }));
    // Window, round-trip and retransmission attributes follow the byte counts.
    AddCounterAttributes(table, kWindowAttributes, counters);
    // Printed as a plain number: 3 fast plus 2 slow retransmissions give "5".
    table.Add("RetransmissionCount.Total",
              text([](const Map& map) { return std::to_string(Sum(map, Id::RxtFast, Id::RxtExpired)); }));
    for (const RelativeTime& time : kRelativeTimes) {
        // Each closure holds its own copy of the entry.
        table.Add(time.name, [counters, time](const MetaData& object) -> std::string {
            const Map& map = counters(object);
            // The count is checked before the event counter is read, so an unavailable FIN time is
            // never asked for while its count is 0.
            if (time.guarded && CounterValue(map, time.count) == 0) return "(not available)";
            return SinceFirstSample(map, time.event);
        });
    }
    return table;
}

}  // namespace API::Detail
