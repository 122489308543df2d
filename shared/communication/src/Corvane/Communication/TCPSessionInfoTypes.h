// The counter identifiers of a TCP session's figures and the records that
// carry them: a snapshot (time stamp, counters) and a history (time stamp,
// interval maps, cumulative maps).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/FastMap.h"

// Each X(name, id) entry becomes a CounterId enumerator and a name in the .cpp table. The ids are
// sparse, mostly steps of 10, with +2 entries sitting beside the entry they follow (230
// CurrentCongestionWindow, 232 CurrentFlightSize), so they cannot index an array, and a new entry
// needs an id that is unused in this list. IntervalDuration is 420 here but 170 in the stream and
// trigger lists.
#define FLUMEN_TCP_SESSION_INFO_COUNTERS(X) \
    X(TimeSnapshotCreated, 100)             \
    X(TimeFirstSnapshotCreated, 110)        \
    X(TimeSnapshotRequested, 120)           \
    X(RxSegments, 130)                      \
    X(RxOutOfOrder, 140)                    \
    X(TxSegments, 150)                      \
    X(RxHeaderBytes, 160)                   \
    X(RxPayloadBytes, 170)                  \
    X(TxHeaderBytes, 180)                   \
    X(TxPayloadBytes, 190)                  \
    X(CurrentReceiverWindow, 200)           \
    X(MinimumReceiverWindow, 210)           \
    X(MaximumReceiverWindow, 220)           \
    X(CurrentCongestionWindow, 230)         \
    X(CurrentFlightSize, 232)               \
    X(MinimumCongestionWindow, 240)         \
    X(MinimumFlightSize, 242)               \
    X(MaximumCongestionWindow, 250)         \
    X(MaximumFlightSize, 252)               \
    X(CurrentSlowStartThreshold, 260)       \
    X(MinimumSlowStartThreshold, 270)       \
    X(MaximumSlowStartThreshold, 280)       \
    X(RxtFast, 290)                         \
    X(RxtExpired, 300)                      \
    X(CurrentRoundTripTime, 310)            \
    X(AverageRoundTripTime, 312)            \
    X(MinimumRoundTripTime, 320)            \
    X(MaximumRoundTripTime, 330)            \
    X(TimeLastReceived, 340)                \
    X(TimeLastSent, 350)                    \
    X(TimeSynReceived, 360)                 \
    X(NumSynReceived, 362)                  \
    X(TimeSynSent, 370)                     \
    X(NumSynSent, 372)                      \
    X(TimeEstablished, 380)                 \
    X(TimeFinReceived, 390)                 \
    X(NumFinReceived, 392)                  \
    X(TimeFinSent, 400)                     \
    X(NumFinSent, 402)                      \
    X(ConnectionState, 410)                 \
    X(IntervalDuration, 420)                \
    X(LocalCongestionNotifications, 430)    \
    X(RemoteCongestionNotifications, 440)

namespace Corvane::Communication::TCP::SessionInfo {

// Unlike the stream and trigger counters, no capacity is derived from this list: the map is a
// FastMap rather than a fixed-capacity StaticMap, so nothing here bounds how many counters a reply
// may carry.
enum class CounterId : std::int32_t { FLUMEN_TCP_SESSION_INFO_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

using CounterMap = FastMap<CounterId, std::int64_t>;
using Snapshot = CounterSnapshot<CounterMap>;
using History = CounterHistory<CounterMap>;

// The counter's name; "CounterId(<value>)" for any other value.
std::ostream& operator<<(std::ostream& os, CounterId id);

}  // namespace Corvane::Communication::TCP::SessionInfo
