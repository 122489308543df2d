// The figures of a multi-session HTTP client or server, read from one counter
// map: what a history's sample (HTTPMultiResultData) and the snapshot
// (HTTPMultiResultSnapshot) both answer. Nothing here sends anything.
//
// Getters raise CounterUnavailable (a DomainError naming the counter) when
// the map lacks a counter they read. Times take a `fallback` that they
// return when there is nothing to report: a gate counter (the bytes, or the
// TCP segments) of 0, or a round-trip time of 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/communication/HTTPMultiClientTypes.h"
#include "flumen/api/DataRate.h"

namespace API {

class AttributeTable;

class HTTPMultiCounters {
public:
    using CounterMap = Corvane::Communication::HTTP::MultiClient::CounterMap;
    using CounterId = Corvane::Communication::HTTP::MultiClient::CounterId;

    std::int64_t TimestampGet() const;
    std::int64_t IntervalDurationGet() const;
    // Any value but 0 is finished.
    bool FinishedGet() const;
    std::int64_t RxByteCountGet() const;
    std::int64_t TxByteCountGet() const;
    // The bytes over their duration; a duration of 0 gives an "(unknown)" rate.
    DataRate RxSpeedGet() const;
    DataRate TxSpeedGet() const;
    std::int64_t RxTimestampFirstGet(std::int64_t fallback) const;
    std::int64_t RxTimestampLastGet(std::int64_t fallback) const;
    std::int64_t TxTimestampFirstGet(std::int64_t fallback) const;
    std::int64_t TxTimestampLastGet(std::int64_t fallback) const;
    std::int64_t TcpRxByteCountGet() const;
    std::int64_t TcpTxByteCountGet() const;
    DataRate TcpRxSpeedGet() const;
    DataRate TcpTxSpeedGet() const;
    std::int64_t TcpRxSegmentCountGet() const;
    std::int64_t TcpTxSegmentCountGet() const;
    std::int64_t TcpRxTimestampFirstGet(std::int64_t fallback) const;
    std::int64_t TcpRxTimestampLastGet(std::int64_t fallback) const;
    std::int64_t TcpTxTimestampFirstGet(std::int64_t fallback) const;
    std::int64_t TcpTxTimestampLastGet(std::int64_t fallback) const;
    std::int64_t RoundTripTimeAverageGet(std::int64_t fallback) const;
    std::int64_t RoundTripTimeMinimumGet(std::int64_t fallback) const;
    std::int64_t RoundTripTimeMaximumGet(std::int64_t fallback) const;
    std::int64_t RetransmissionsGet() const;
    std::int64_t ConnectionsAttemptedGet() const;
    std::int64_t ConnectionsEstablishedGet() const;
    std::int64_t ConnectionsAbortedGet() const;
    std::int64_t ConnectionsRefusedGet() const;
    std::int64_t SessionsFinishedGet() const;
    std::int64_t SessionsAbortedGet() const;
    std::int64_t SessionsResetByPeerGet() const;

    // Every counter of the map by its name ("CounterId(<value>)" for an id
    // without one), in the map's order; a repeated id is named twice.
    std::vector<std::string> DebugCountersNamesGet() const;
    // The counter of exactly this name (letter case counts); for a repeated
    // id, its last value.
    std::int64_t DebugCountersGetByName(const std::string& name) const;

    virtual ~HTTPMultiCounters() = default;

protected:
    virtual const CounterMap& Counters() const = 0;

    // "RxByteCount", "TxByteCount", "RxSpeed", "TxSpeed", the connection and
    // the session counts; read from the map when printed.
    static const AttributeTable& CounterAttributes();

private:
    std::int64_t Value(CounterId id) const;
    DataRate Rate(CounterId bytes, CounterId duration) const;
    std::int64_t GatedTime(CounterId gate, CounterId time, std::int64_t fallback) const;
    std::int64_t OrFallback(CounterId id, std::int64_t fallback) const;
};

}  // namespace API
