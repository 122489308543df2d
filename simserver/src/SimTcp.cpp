/*
 * Derives TCP session counters and connection state from the HTTP client the session belongs to.
 * state reads the client's start, session and stop times. counters turns the client's byte counts
 * into segments and header bytes and adds fixed window and round-trip figures. history runs
 * counters through the sampler to give a cumulative and an interval map per window. Test overrides
 * replace computed values: for ConnectionState in state, and for all counters at the end of
 * counters, where dropped ids are removed afterwards. With no client found, counters returns only
 * the overrides minus the dropped ids.
 */
#include "SimTcp.h"

#include <algorithm>

#include "SimHttp.h"

namespace Flumen::Sim {

namespace {

using Id = Corvane::Communication::TCP::SessionInfo::CounterId;
using HttpId = Corvane::Communication::HTTP::SessionInfo::CounterId;
using TcpMap = Corvane::Communication::TCP::SessionInfo::CounterMap;

// Every counted segment adds 32 header bytes.
constexpr std::int64_t kHeaderBytes = 32;  // TCP header with time stamps
constexpr std::int64_t kRoundTrip = 500000;
// The handshake is taken to end at the connection's start time and to begin this long before it.
constexpr std::int64_t kHandshake = 1000000;

enum State : std::int32_t { Closed = 1, Listen = 2, SynSent = 4, Established = 5, TimeWait = 11 };

// A counter missing from the map reads as 0.
std::int64_t HttpValue(const Corvane::Communication::HTTP::SessionInfo::CounterMap& map, HttpId id) {
    const auto* value = map.find(id);
    return value ? *value : 0;
}

// Ceiling division by mss. For example, 3000 bytes with mss 1460 gives 2999 / 1460 + 1 = 3, 1460
// bytes gives 1, and 0 or fewer gives 0.
std::int64_t Segments(std::int64_t bytes, std::int64_t mss) { return bytes <= 0 ? 0 : (bytes - 1) / mss + 1; }

// The counters that grow; an interval sample takes their difference.
constexpr Id kGrowing[] = {Id::RxSegments, Id::TxSegments, Id::RxHeaderBytes, Id::RxPayloadBytes,
                           Id::TxHeaderBytes, Id::TxPayloadBytes};

}  // namespace

// Checks run in order: override, then no client or not yet started, then no session yet, then
// finished. Until the session exists the server side reports Listen. The client side reports
// SynSent only within kConnectTime of the start with no failure outcome, and Closed otherwise.
std::int32_t SimTcpSessionInfo::state(const ObjectRegistry& objects, std::int64_t now) const {
    if (auto it = overrides.find(static_cast<std::int32_t>(Id::ConnectionState)); it != overrides.end())
        return static_cast<std::int32_t>(it->second);
    const SimHttpClient* http = objects.find<SimHttpClient>(client);
    if (!http || !http->startTime || now < *http->startTime) return serverSide ? Listen : Closed;
    if (!http->hasSession(now)) {
        const bool connecting = http->outcome == SimHttpFailure::None && now < *http->startTime + SimHttpClient::kConnectTime;
        return connecting && !serverSide ? SynSent : serverSide ? Listen : Closed;
    }
    // A session is finished once it was stopped or its payload so far reaches the total. The
    // server side then reports Closed and the client side TimeWait.
    const bool done = (http->stopTime && now >= *http->stopTime) || http->payloadAt(now) >= http->totalPayload;
    if (done) return serverSide ? Closed : TimeWait;
    return Established;
}

TcpMap SimTcpSessionInfo::counters(const ObjectRegistry& objects, std::int64_t now, std::int64_t stamp) const {
    std::map<std::int32_t, std::int64_t> values;
    auto set = [&values](Id id, std::int64_t value) { values[static_cast<std::int32_t>(id)] = value; };
    if (const SimHttpClient* http = objects.find<SimHttpClient>(client)) {
        const auto map = http->counters(now, serverSide);
        // mss is clamped to at least 1, so Segments never divides by zero.
        const std::int64_t mss = std::max<std::int32_t>(http->maximumSegmentSize, 1);
        const std::int64_t start = HttpValue(map, HttpId::TimeFirstSnapshotCreated);
        const bool connected = start != 0;
        const std::int64_t rxBytes = HttpValue(map, HttpId::RxHeaderBytes) + HttpValue(map, HttpId::RxPayloadBytes);
        const std::int64_t txBytes = HttpValue(map, HttpId::TxHeaderBytes) + HttpValue(map, HttpId::TxPayloadBytes);
        const std::int32_t now_state = state(objects, now);
        const bool closing = now_state == Closed || now_state == TimeWait;
        // Each direction gains one SYN once connected and one FIN once closing. For example, 3000
        // bytes sent with mss 1460 while closing gives 3 + 1 + 1 = 5 segments and 160 header
        // bytes.
        const std::int64_t handshake = connected ? 1 : 0;
        const std::int64_t fin = connected && closing ? 1 : 0;
        const std::int64_t rxSegments = Segments(rxBytes, mss) + handshake + fin;
        const std::int64_t txSegments = Segments(txBytes, mss) + handshake + fin;
        const std::int64_t lastRx = std::max(HttpValue(map, HttpId::TimeLastReceived), start);
        const std::int64_t lastTx = std::max(HttpValue(map, HttpId::TimeLastSent), start);
        const std::int64_t window = 65535;
        // The congestion window is ten segments plus the bytes sent, capped at 1 MiB. For example,
        // mss 1460 with 3000 bytes sent gives 17600.
        const std::int64_t cwnd = connected ? std::min<std::int64_t>(10 * mss + txBytes, 1 << 20) : 0;

        set(Id::TimeSnapshotCreated, stamp);
        set(Id::TimeFirstSnapshotCreated, connected ? start - kHandshake : 0);
        set(Id::TimeSnapshotRequested, now);
        set(Id::RxSegments, rxSegments);
        set(Id::RxOutOfOrder, 0);
        set(Id::TxSegments, txSegments);
        set(Id::RxHeaderBytes, rxSegments * kHeaderBytes);
        set(Id::RxPayloadBytes, rxBytes);
        set(Id::TxHeaderBytes, txSegments * kHeaderBytes);
        set(Id::TxPayloadBytes, txBytes);
        set(Id::CurrentReceiverWindow, window);
        set(Id::MinimumReceiverWindow, connected ? window / 2 : 0);
        set(Id::MaximumReceiverWindow, window);
        set(Id::CurrentCongestionWindow, cwnd);
        set(Id::CurrentFlightSize, connected && !closing ? std::min(cwnd, window) : 0);
        set(Id::MinimumCongestionWindow, connected ? 10 * mss : 0);
        set(Id::MinimumFlightSize, 0);
        set(Id::MaximumCongestionWindow, cwnd);
        set(Id::MaximumFlightSize, connected ? std::min(cwnd, window) : 0);
        set(Id::CurrentSlowStartThreshold, http->slowStartThreshold);
        set(Id::MinimumSlowStartThreshold, http->slowStartThreshold);
        set(Id::MaximumSlowStartThreshold, http->slowStartThreshold);
        set(Id::RxtFast, 0);
        set(Id::RxtExpired, 0);
        set(Id::CurrentRoundTripTime, connected ? kRoundTrip : 0);
        set(Id::AverageRoundTripTime, connected ? kRoundTrip : 0);
        set(Id::MinimumRoundTripTime, connected ? kRoundTrip - 100000 : 0);
        set(Id::MaximumRoundTripTime, connected ? kRoundTrip + 100000 : 0);
        set(Id::TimeLastReceived, connected ? lastRx : 0);
        set(Id::TimeLastSent, connected ? lastTx : 0);
        // The client sends the SYN, the server answers it.
        set(Id::TimeSynReceived, connected ? start - kHandshake / 2 : 0);
        set(Id::NumSynReceived, handshake);
        set(Id::TimeSynSent, connected ? start - (serverSide ? kHandshake / 2 : kHandshake) : 0);
        set(Id::NumSynSent, handshake);
        set(Id::TimeEstablished, connected ? start : 0);
        set(Id::TimeFinReceived, fin ? std::max(lastRx, lastTx) : 0);
        set(Id::NumFinReceived, fin);
        set(Id::TimeFinSent, fin ? std::max(lastRx, lastTx) : 0);
        set(Id::NumFinSent, fin);
        set(Id::ConnectionState, now_state);
        set(Id::IntervalDuration, sampler.intervalDuration());
        set(Id::LocalCongestionNotifications, 0);
        set(Id::RemoteCongestionNotifications, 0);
    }
    // Overrides go in after the computed values and dropped ids are erased last, so a dropped id
    // stays absent even when overridden.
    for (const auto& [id, value] : overrides) values[id] = value;
    for (std::int32_t id : dropped) values.erase(id);
    TcpMap result;
    // The int-keyed map is converted to the counter-id map the result type needs.
    for (const auto& [id, value] : values) result[static_cast<Id>(id)] = value;
    return result;
}

Corvane::Communication::TCP::SessionInfo::History SimTcpSessionInfo::history(const ObjectRegistry& objects,
                                                                              std::int64_t now) {
    // Each window's cumulative map is taken at its end. Its interval differs only for the growing
    // counters, which are the end value minus the value just before the window's stamp; the first
    // window's interval equals its cumulative map.
    return sampler.history<TcpMap>(now, [this, &objects](const SimSampler::Window& window) {
        TcpMap cumulative = counters(objects, window.end, window.stamp);
        TcpMap interval = cumulative;
        if (!window.first) {
            const TcpMap before = counters(objects, window.stamp - 1, window.stamp);
            for (Id id : kGrowing)
                if (const auto* earlier = before.find(id))
                    if (const auto* later = cumulative.find(id)) interval[id] = *later - *earlier;
        }
        return std::make_pair(std::move(cumulative), std::move(interval));
    });
}

}  // namespace Flumen::Sim
