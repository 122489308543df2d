// The wire vocabulary of single-request HTTP clients, HTTP servers and their
// sessions: start types, request statuses and types, URI parts, server status
// and the counters of one session.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "flumen/communication/CounterNames.h"
#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/FastMap.h"

#define FLUMEN_HTTP_SESSION_COUNTERS(X) \
    X(TimeFirstSnapshotCreated, 100)    \
    X(IntervalDuration, 110)            \
    X(TimeSnapshotCreated, 120)         \
    X(TimeSnapshotRequested, 130)       \
    X(TimeFirstReceived, 140)           \
    X(TimeFirstSent, 150)               \
    X(TimeLastReceived, 160)            \
    X(TimeLastSent, 170)                \
    X(RxHeaderBytes, 180)               \
    X(RxPayloadBytes, 190)              \
    X(TxHeaderBytes, 200)               \
    X(TxPayloadBytes, 210)              \
    X(AverageLatency, 220)              \
    X(MinimumLatency, 230)              \
    X(MaximumLatency, 240)              \
    X(Jitter, 250)                      \
    X(LatencySamples, 260)              \
    X(SessionsStarted, 1000)            \
    X(SessionsFinished, 1010)           \
    X(SessionsErrored, 1020)

namespace Corvane::Communication::HTTP {

enum class RequestStartType : std::int32_t { Direct = 1, Scheduled = 2 };

enum class RequestStatus : std::int32_t {
    Configuration = 100,
    Scheduled = 110,
    Connecting = 120,
    Running = 130,
    Finished = 140,
    Stopped = 150,
    Error = 160,
};

enum class RequestType : std::int32_t { Size = 1, Duration = 2 };

namespace Client {
// The keys of the parts of a URI that the server split.
enum class UriInfoId : std::int32_t { RemoteAddress = 10, RemotePort = 20, RequestPage = 30 };
}  // namespace Client

namespace Server {
enum class ServerStatus : std::int32_t { Running = 100, Stopped = 110, Error = 900 };
}  // namespace Server

namespace SessionInfo {

enum class CounterId : std::int32_t { FLUMEN_HTTP_SESSION_COUNTERS(FLUMEN_COUNTER_ENUMERATOR) };

using CounterMap = FastMap<CounterId, std::int64_t>;
using Snapshot = CounterSnapshot<CounterMap>;
// Refresh time stamp, interval samples, cumulative samples.
using History = CounterHistory<CounterMap>;

// The counter's name; "CounterId(<value>)" for any other value.
std::ostream& operator<<(std::ostream& os, CounterId id);

}  // namespace SessionInfo

}  // namespace Corvane::Communication::HTTP
