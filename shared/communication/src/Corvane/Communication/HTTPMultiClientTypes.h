// The counters of multi-session HTTP clients and servers and their history.
// The cumulative snapshot is a bare CounterMap.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/FastMap.h"

// Each entry pairs a counter with its fixed id. The list is expanded into CounterId below and into
// the name table in HTTPMultiClientTypes.cpp, so an added entry gets its enumerator and its
// printed name together. The number is the key a CounterMap carries in GetCumulativeSnapshot and
// GetHistory answers, so changing an existing one changes what callers read. State_Closed to
// State_TimeWait take the consecutive ids 600 to 610, one per TCP connection state.
#define FLUMEN_HTTP_MULTI_CLIENT_COUNTERS(X) \
    X(Timestamp, 100)                        \
    X(SnapshotInterval, 110)                 \
    X(Finished, 120)                         \
    X(RxBytes, 200)                          \
    X(RxDuration, 210)                       \
    X(RxTimeFirst, 220)                      \
    X(RxTimeLast, 230)                       \
    X(TxBytes, 250)                          \
    X(TxDuration, 260)                       \
    X(TxTimeFirst, 270)                      \
    X(TxTimeLast, 280)                       \
    X(RxBytesTCP, 300)                       \
    X(RxSegmentsTCP, 310)                    \
    X(RxDurationTCP, 320)                    \
    X(RxTimeFirstTCP, 330)                   \
    X(RxTimeLastTCP, 340)                    \
    X(TxBytesTCP, 350)                       \
    X(TxSegmentsTCP, 360)                    \
    X(TxDurationTCP, 370)                    \
    X(TxTimeFirstTCP, 380)                   \
    X(TxTimeLastTCP, 390)                    \
    X(AverageRoundTripTime, 400)             \
    X(MinimumRoundTripTime, 410)             \
    X(MaximumRoundTripTime, 420)             \
    X(Retransmissions, 430)                  \
    X(ConnectionAttemptsStarted, 510)        \
    X(ConnectionAttemptsSucceeded, 520)      \
    X(ConnectionAttemptsAborted, 530)        \
    X(ConnectionAttemptsRefused, 540)        \
    X(SessionsActive, 550)                   \
    X(SessionsFinished, 560)                 \
    X(SessionsAborted, 570)                  \
    X(SessionsResetByPeer, 580)              \
    X(State_Closed, 600)                     \
    X(State_Listen, 601)                     \
    X(State_SynReceived, 602)                \
    X(State_SynSent, 603)                    \
    X(State_Established, 604)                \
    X(State_FinWait1, 605)                   \
    X(State_FinWait2, 606)                   \
    X(State_Closing, 607)                    \
    X(State_CloseWait, 608)                  \
    X(State_LastAck, 609)                    \
    X(State_TimeWait, 610)                   \
    X(ConnectionTableSize, 700)

namespace Corvane::Communication::HTTP::MultiClient {

// CounterId is a 32-bit scoped enum, so a value outside the list, such as 999, can still be held
// in it; operator<< covers that case.
enum class CounterId : std::int32_t { FLUMEN_HTTP_MULTI_CLIENT_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

using CounterMap = FastMap<CounterId, std::int64_t>;

// The counter's name; "CounterId(<value>)" for any other value.
std::ostream& operator<<(std::ostream& os, CounterId id);

using History = CounterHistory<CounterMap>;

}  // namespace Corvane::Communication::HTTP::MultiClient
