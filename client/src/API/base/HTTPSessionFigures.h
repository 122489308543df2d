// The figures of one set of HTTP session counters, shared by the session's
// snapshot and the samples of its history: header and payload bytes each way,
// their rates, first and last packet times, latency and the sample's times.
// Each getter reads the counters that the deriving object holds at the time of
// the call; a counter it needs and the map lacks raises CounterUnavailable (a
// DomainError naming the counter), except the latency getters, which fall back.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/communication/HTTPTypes.h"
#include "flumen/api/DataRate.h"

namespace API {

class AttributeTable;
class HTTPSessionInfo;

class HTTPSessionFigures {
public:
    using CounterMap = Corvane::Communication::HTTP::SessionInfo::CounterMap;

    std::int64_t TxByteCountHeaderGet() const;
    std::int64_t TxByteCountPayloadGet() const;
    // The header first: a missing header counter is the one reported.
    std::int64_t TxByteCountTotalGet() const;
    std::int64_t RxByteCountHeaderGet() const;
    std::int64_t RxByteCountPayloadGet() const;
    std::int64_t RxByteCountTotalGet() const;
    // The total over the last minus the first packet time (cumulative
    // counters) or over the interval duration (one interval); 0 bytes over
    // 0 ns when nothing went that way, without reading any time.
    DataRate TxByteCountRateGet() const;
    DataRate RxByteCountRateGet() const;
    // The rate in the direction of the payload as the session's side sees it:
    // GET is received by a client and sent by a server, PUT the reverse;
    // another method raises InvalidEnumException<HTTPRequestMethod>.
    DataRate AverageDataSpeedGet() const;
    std::int64_t TxTimestampFirstGet() const;
    std::int64_t TxTimestampLastGet() const;
    std::int64_t RxTimestampFirstGet() const;
    std::int64_t RxTimestampLastGet() const;
    // The counter when present (even 0), else `fallback`.
    std::int64_t LatencyMinimumGet(std::int64_t fallback) const;
    std::int64_t LatencyMaximumGet(std::int64_t fallback) const;
    std::int64_t LatencyAverageGet(std::int64_t fallback) const;
    std::int64_t JitterGet(std::int64_t fallback) const;
    std::int64_t IntervalDurationGet() const;
    std::int64_t TimeFirstSnapshotCreated() const;
    // When the counters were taken ("TimeSnapshotCreated").
    std::int64_t TimestampGet() const;

protected:
    // `counters` is the deriving object's own map, read at every call, which
    // it may replace; `cumulative` is false for the counters of one interval.
    HTTPSessionFigures(const CounterMap& counters, bool cumulative, const HTTPSessionInfo& session)
        : figures_(counters), cumulative_(cumulative), session_(session) {}
    ~HTTPSessionFigures() = default;

    // The attributes that both describe alike: header, payload and total
    // bytes (the total under `<direction>.<totalName>`), rates, packet times
    // relative to the first sample ("(not available)" for a time of 0) and
    // latency (0 when not measured).
    static AttributeTable FigureAttributes(const std::string& totalName);

private:
    DataRate Rate(std::int64_t total, bool transmit) const;

    const CounterMap& figures_;
    bool cumulative_;
    const HTTPSessionInfo& session_;
};

}  // namespace API
