/*
 * Reads the counters of a multi-session HTTP result. Every getter goes through Value, which looks
 * the id up in the map returned by Counters(), and the rate and timestamp getters combine two
 * counters. Timestamps are used only when their byte or segment counter is nonzero, and round-trip
 * times only when they are nonzero themselves; otherwise the caller's fallback is returned. Debug
 * helpers expose each counter by its printed name, and a static attribute table gives text for the
 * byte, speed, connection and session counts.
 */
#include "flumen/api/HTTPMultiCounters.h"

#include <sstream>

#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/MetaData.h"
#include "flumen/api/ResultCounters.h"

namespace API {

using Id = HTTPMultiCounters::CounterId;

namespace {

// A counter's name is the text its stream operator writes, so the debug helpers match names in
// exactly that form.
std::string NameOf(Id id) {
    std::ostringstream os;
    os << id;
    return os.str();
}

}  // namespace

std::int64_t HTTPMultiCounters::Value(CounterId id) const { return Detail::CounterValue(Counters(), id); }

// Builds the rate from the byte counter taken as a DataSize and the duration counter taken as a
// Duration; the division, and what a zero duration yields, are left to DataRate.
DataRate HTTPMultiCounters::Rate(CounterId bytes, CounterId duration) const {
    const std::int64_t size = Value(bytes);
    return DataRate(DataSize(size), Duration(Value(duration)));
}

// A timestamp is used only once its gate counter has moved: with RxBytes at 0,
// RxTimestampFirstGet(-1) returns -1 whatever RxTimeFirst holds.
std::int64_t HTTPMultiCounters::GatedTime(CounterId gate, CounterId time, std::int64_t fallback) const {
    if (Value(gate) == 0) return fallback;
    return Value(time);
}

// Zero counts as absent, so a measured value of 0 also yields the fallback; for example,
// AverageRoundTripTime 0 with a fallback of -1 gives -1.
std::int64_t HTTPMultiCounters::OrFallback(CounterId id, std::int64_t fallback) const {
    const std::int64_t value = Value(id);
    return value == 0 ? fallback : value;
}

std::int64_t HTTPMultiCounters::TimestampGet() const { return Value(Id::Timestamp); }
std::int64_t HTTPMultiCounters::IntervalDurationGet() const { return Value(Id::SnapshotInterval); }
// Any nonzero counter value counts as finished.
bool HTTPMultiCounters::FinishedGet() const { return Value(Id::Finished) != 0; }
std::int64_t HTTPMultiCounters::RxByteCountGet() const { return Value(Id::RxBytes); }
std::int64_t HTTPMultiCounters::TxByteCountGet() const { return Value(Id::TxBytes); }
DataRate HTTPMultiCounters::RxSpeedGet() const { return Rate(Id::RxBytes, Id::RxDuration); }
DataRate HTTPMultiCounters::TxSpeedGet() const { return Rate(Id::TxBytes, Id::TxDuration); }
std::int64_t HTTPMultiCounters::RxTimestampFirstGet(std::int64_t fallback) const {
    return GatedTime(Id::RxBytes, Id::RxTimeFirst, fallback);
}
std::int64_t HTTPMultiCounters::RxTimestampLastGet(std::int64_t fallback) const {
    return GatedTime(Id::RxBytes, Id::RxTimeLast, fallback);
}
std::int64_t HTTPMultiCounters::TxTimestampFirstGet(std::int64_t fallback) const {
    return GatedTime(Id::TxBytes, Id::TxTimeFirst, fallback);
}
std::int64_t HTTPMultiCounters::TxTimestampLastGet(std::int64_t fallback) const {
    return GatedTime(Id::TxBytes, Id::TxTimeLast, fallback);
}
std::int64_t HTTPMultiCounters::TcpRxByteCountGet() const { return Value(Id::RxBytesTCP); }
std::int64_t HTTPMultiCounters::TcpTxByteCountGet() const { return Value(Id::TxBytesTCP); }
DataRate HTTPMultiCounters::TcpRxSpeedGet() const { return Rate(Id::RxBytesTCP, Id::RxDurationTCP); }
DataRate HTTPMultiCounters::TcpTxSpeedGet() const { return Rate(Id::TxBytesTCP, Id::TxDurationTCP); }
std::int64_t HTTPMultiCounters::TcpRxSegmentCountGet() const { return Value(Id::RxSegmentsTCP); }
std::int64_t HTTPMultiCounters::TcpTxSegmentCountGet() const { return Value(Id::TxSegmentsTCP); }
// The TCP timestamps are gated on the TCP segment counts, not on the TCP byte counts.
std::int64_t HTTPMultiCounters::TcpRxTimestampFirstGet(std::int64_t fallback) const {
    return GatedTime(Id::RxSegmentsTCP, Id::RxTimeFirstTCP, fallback);
}
std::int64_t HTTPMultiCounters::TcpRxTimestampLastGet(std::int64_t fallback) const {
    return GatedTime(Id::RxSegmentsTCP, Id::RxTimeLastTCP, fallback);
}
std::int64_t HTTPMultiCounters::TcpTxTimestampFirstGet(std::int64_t fallback) const {
    return GatedTime(Id::TxSegmentsTCP, Id::TxTimeFirstTCP, fallback);
}
std::int64_t HTTPMultiCounters::TcpTxTimestampLastGet(std::int64_t fallback) const {
    return GatedTime(Id::TxSegmentsTCP, Id::TxTimeLastTCP, fallback);
}
std::int64_t HTTPMultiCounters::RoundTripTimeAverageGet(std::int64_t fallback) const {
    return OrFallback(Id::AverageRoundTripTime, fallback);
}
std::int64_t HTTPMultiCounters::RoundTripTimeMinimumGet(std::int64_t fallback) const {
    return OrFallback(Id::MinimumRoundTripTime, fallback);
}
std::int64_t HTTPMultiCounters::RoundTripTimeMaximumGet(std::int64_t fallback) const {
    return OrFallback(Id::MaximumRoundTripTime, fallback);
}
std::int64_t HTTPMultiCounters::RetransmissionsGet() const { return Value(Id::Retransmissions); }
std::int64_t HTTPMultiCounters::ConnectionsAttemptedGet() const { return Value(Id::ConnectionAttemptsStarted); }
std::int64_t HTTPMultiCounters::ConnectionsEstablishedGet() const { return Value(Id::ConnectionAttemptsSucceeded); }
std::int64_t HTTPMultiCounters::ConnectionsAbortedGet() const { return Value(Id::ConnectionAttemptsAborted); }
std::int64_t HTTPMultiCounters::ConnectionsRefusedGet() const { return Value(Id::ConnectionAttemptsRefused); }
std::int64_t HTTPMultiCounters::SessionsFinishedGet() const { return Value(Id::SessionsFinished); }
std::int64_t HTTPMultiCounters::SessionsAbortedGet() const { return Value(Id::SessionsAborted); }
std::int64_t HTTPMultiCounters::SessionsResetByPeerGet() const { return Value(Id::SessionsResetByPeer); }

std::vector<std::string> HTTPMultiCounters::DebugCountersNamesGet() const {
    const CounterMap& counters = Counters();
    std::vector<std::string> names;
    // Names come out in the order of the map's keys, one per counter.
    names.reserve(counters.size());
    for (const Id id : counters.keys()) names.push_back(NameOf(id));
    return names;
}

std::int64_t HTTPMultiCounters::DebugCountersGetByName(const std::string& name) const {
    const CounterMap& counters = Counters();
    const std::int64_t* found = nullptr;
    // The scan visits every entry without stopping, so if two ids print the same name the later
    // one wins; the found pointer points into the map's value storage.
    for (std::size_t i = 0; i < counters.size(); ++i)
        if (NameOf(counters.keyAt(i)) == name) found = &counters.values()[i];
    // An unknown name throws CounterUnavailable carrying that name rather than returning 0.
    if (!found) throw PrivateExceptions::CounterUnavailable(name);
    return *found;
}

const AttributeTable& HTTPMultiCounters::CounterAttributes() {
    using Detail::CounterFormat;
    using Counters = HTTPMultiCounters;
    // The table is built once, on the first call, as a function-local static and is shared by
    // every later call.
    static const AttributeTable table = [] {
        AttributeTableOf<Counters> table;
        // Byte counts use the shared counter text in DataSize format, speeds use their DataRate
        // text, and the connection and session counts are plain decimal integers.
        auto size = [](Id id) {
            return [id](const Counters& counters) {
                return Detail::CounterText(counters.Counters(), id, CounterFormat::DataSize);
            };
        };
        auto rate = [](DataRate (Counters::*getter)() const) {
            return [getter](const Counters& counters) { return (counters.*getter)().toString(); };
        };
        auto count = [](std::int64_t (Counters::*getter)() const) {
            return [getter](const Counters& counters) { return std::to_string((counters.*getter)()); };
        };
        // Only these eleven attributes are registered; the timestamps and the TCP and round-trip
        // counters are reachable only through their getters and the debug helpers.
        table.Add("RxByteCount", size(Id::RxBytes));
        table.Add("TxByteCount", size(Id::TxBytes));
        table.Add("RxSpeed", rate(&Counters::RxSpeedGet));
        table.Add("TxSpeed", rate(&Counters::TxSpeedGet));
        table.Add("ConnectionsAttempted", count(&Counters::ConnectionsAttemptedGet));
        table.Add("ConnectionsEstablished", count(&Counters::ConnectionsEstablishedGet));
        table.Add("ConnectionsAborted", count(&Counters::ConnectionsAbortedGet));
        table.Add("ConnectionsRefused", count(&Counters::ConnectionsRefusedGet));
        table.Add("SessionsFinished", count(&Counters::SessionsFinishedGet));
        table.Add("SessionsAborted", count(&Counters::SessionsAbortedGet));
        table.Add("SessionsResetByPeer", count(&Counters::SessionsResetByPeerGet));
        return table;
    }();
    return table;
}

}  // namespace API
