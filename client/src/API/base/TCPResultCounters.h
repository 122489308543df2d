// The TCP counters of one connection, as a history sample and as the snapshot
// read them: the getters and the description attributes, written once. A
// class derives from TCPResultCounters<Derived> and gives it its counter map:
//
//   const CounterMap& TCPCounters() const { return counters_; }
//
// Every getter raises CounterUnavailable (a DomainError naming the counter)
// when the map lacks a counter it reads; a sum reads its first counter first,
// so the first missing one is the one named. Values are never checked.
#pragma once

#include <cstdint>

#include "flumen/api/AttributeTable.h"
#include "flumen/communication/TCPSessionInfoTypes.h"
#include "flumen/api/DataRate.h"
#include "flumen/api/MetaData.h"
#include "flumen/api/ResultCounters.h"
#include "flumen/api/TCPEnumerations.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {

namespace Detail {
// The 38 attributes of a TCP sample, reading the map that `counters(object)`
// gives when a description is printed. With `withRates`, the snapshot's three
// more: "Cumulative/Interval", "Rx.ByteCount.Rate" and "Tx.ByteCount.Rate".
using TCPCounterSource = const Corvane::Communication::TCP::SessionInfo::CounterMap& (*)(const MetaData& object);
AttributeTable TCPCounterAttributes(TCPCounterSource counters, bool withRates);
}  // namespace Detail

template <class Derived>
class TCPResultCounters {
public:
    using CounterMap = Corvane::Communication::TCP::SessionInfo::CounterMap;
    using CounterId = Corvane::Communication::TCP::SessionInfo::CounterId;

    std::int64_t TxSegmentCountTotalGet() const { return Value(CounterId::TxSegments); }
    std::int64_t RxSegmentCountTotalGet() const { return Value(CounterId::RxSegments); }
    std::int64_t RxSegmentCountOutOfOrderGet() const { return Value(CounterId::RxOutOfOrder); }
    std::int64_t RxLocalCongestionNotificationCountGet() const {
        return Value(CounterId::LocalCongestionNotifications);
    }
    std::int64_t RxRemoteCongestionNotificationCountGet() const {
        return Value(CounterId::RemoteCongestionNotifications);
    }
    // Fast plus time-out retransmissions.
    std::int64_t RetransmissionCountTotalGet() const { return Sum(CounterId::RxtFast, CounterId::RxtExpired); }
    std::int64_t RetransmissionCountFastGet() const { return Value(CounterId::RxtFast); }
    std::int64_t RetransmissionCountSlowGet() const { return Value(CounterId::RxtExpired); }
    // The time (ns) the server made these counters.
    std::int64_t TimestampGet() const { return Value(CounterId::TimeSnapshotCreated); }
    std::int64_t TxByteCountHeaderGet() const { return Value(CounterId::TxHeaderBytes); }
    std::int64_t TxByteCountPayloadGet() const { return Value(CounterId::TxPayloadBytes); }
    std::int64_t TxByteCountTotalGet() const { return Sum(CounterId::TxHeaderBytes, CounterId::TxPayloadBytes); }
    std::int64_t RxByteCountHeaderGet() const { return Value(CounterId::RxHeaderBytes); }
    std::int64_t RxByteCountPayloadGet() const { return Value(CounterId::RxPayloadBytes); }
    std::int64_t RxByteCountTotalGet() const { return Sum(CounterId::RxHeaderBytes, CounterId::RxPayloadBytes); }
    std::int64_t ReceiverWindowCurrentGet() const { return Value(CounterId::CurrentReceiverWindow); }
    std::int64_t ReceiverWindowMinimumGet() const { return Value(CounterId::MinimumReceiverWindow); }
    std::int64_t ReceiverWindowMaximumGet() const { return Value(CounterId::MaximumReceiverWindow); }
    std::int64_t CongestionWindowCurrentGet() const { return Value(CounterId::CurrentCongestionWindow); }
    std::int64_t CongestionWindowMinimumGet() const { return Value(CounterId::MinimumCongestionWindow); }
    std::int64_t CongestionWindowMaximumGet() const { return Value(CounterId::MaximumCongestionWindow); }
    std::int64_t FlightSizeCurrentGet() const { return Value(CounterId::CurrentFlightSize); }
    std::int64_t FlightSizeMinimumGet() const { return Value(CounterId::MinimumFlightSize); }
    std::int64_t FlightSizeMaximumGet() const { return Value(CounterId::MaximumFlightSize); }
    std::int64_t SlowStartThresholdCurrentGet() const { return Value(CounterId::CurrentSlowStartThreshold); }
    std::int64_t SlowStartThresholdMinimumGet() const { return Value(CounterId::MinimumSlowStartThreshold); }
    std::int64_t SlowStartThresholdMaximumGet() const { return Value(CounterId::MaximumSlowStartThreshold); }
    std::int64_t RoundTripTimeCurrentGet() const { return Value(CounterId::CurrentRoundTripTime); }
    std::int64_t RoundTripTimeAverageGet() const { return Value(CounterId::AverageRoundTripTime); }
    std::int64_t RoundTripTimeMinimumGet() const { return Value(CounterId::MinimumRoundTripTime); }
    std::int64_t RoundTripTimeMaximumGet() const { return Value(CounterId::MaximumRoundTripTime); }
    std::int64_t RxTimestampLastGet() const { return Value(CounterId::TimeLastReceived); }
    std::int64_t TxTimestampLastGet() const { return Value(CounterId::TimeLastSent); }
    std::int64_t TimestampSynReceivedGet() const { return Value(CounterId::TimeSynReceived); }
    std::int64_t NumberOfSynReceivedGet() const { return Value(CounterId::NumSynReceived); }
    std::int64_t TimestampSynSentGet() const { return Value(CounterId::TimeSynSent); }
    std::int64_t NumberOfSynSentGet() const { return Value(CounterId::NumSynSent); }
    std::int64_t TimestampEstablishedGet() const { return Value(CounterId::TimeEstablished); }
    std::int64_t TimestampFinReceivedGet() const { return Value(CounterId::TimeFinReceived); }
    std::int64_t NumberOfFinReceivedGet() const { return Value(CounterId::NumFinReceived); }
    std::int64_t TimestampFinSentGet() const { return Value(CounterId::TimeFinSent); }
    std::int64_t NumberOfFinSentGet() const { return Value(CounterId::NumFinSent); }
    // The low 32 bits as the state, unchecked: a value outside 1..11 comes as it is.
    TCPConnectionState ConnectionStateGet() const {
        return static_cast<TCPConnectionState>(Detail::CounterValue32(Counters(), CounterId::ConnectionState));
    }
    // Nanoseconds between two samples of the history.
    std::int64_t IntervalDurationGet() const { return Value(CounterId::IntervalDuration); }
    std::int64_t TimeSnapshotRequested() const { return Value(CounterId::TimeSnapshotRequested); }
    std::int64_t TimeFirstSnapshotCreated() const { return Value(CounterId::TimeFirstSnapshotCreated); }

protected:
    TCPResultCounters() = default;
    ~TCPResultCounters() = default;

    // The attributes of Derived's counters (see Detail::TCPCounterAttributes).
    static AttributeTable TCPAttributes(bool withRates) {
        return Detail::TCPCounterAttributes(
            [](const MetaData& object) -> const CounterMap& {
                return static_cast<const TCPResultCounters&>(static_cast<const Derived&>(object)).Counters();
            },
            withRates);
    }

private:
    const CounterMap& Counters() const { return static_cast<const Derived&>(*this).TCPCounters(); }
    std::int64_t Value(CounterId id) const { return Detail::CounterValue(Counters(), id); }
    std::int64_t Sum(CounterId first, CounterId second) const {
        const std::int64_t a = Value(first);
        return Detail::WrappingAdd(a, Value(second));
    }
};

}  // namespace API
