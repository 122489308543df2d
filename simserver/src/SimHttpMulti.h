// The stand-in server's model of multi-session HTTP: a client on one port
// keeps its concurrent requests going against a started multi-session server
// on another, found by the layer-3 address of its port and its TCP port.
//
// Start fixes the flow (SimHttpMultiFlow.h) from the settings: after the
// initial wait every one of the N request slots runs requests of a 1 ms
// connect and a transfer of the session size (or for the session duration),
// one after the other. Each request moves its payload at the session rate (or
// 100 Mbit/s), less when the ports' links are full: the flows share them
// (SimHttpMultiLinks.h). Without a server there every attempt is refused after
// 1 ms and tried again. The flow finishes at its total duration, at its total
// size, or once the cumulative connection limit is used up; Stop ends it at
// once. Requests still under way then are aborted, attempts still connecting
// too. A GET carries the payload to the client, a PUT to the server; each
// request and each response adds a 100-byte header. Used on the I/O thread
// only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "flumen/communication/HTTPMultiClientTypes.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimHttpMultiFlow.h"
#include "SimSampler.h"

namespace Flumen::Sim {

class SimServer;

// What the client sent and received (payload and headers); a server sees it
// the other way round.
struct SimHttpMultiBytes {
    std::int64_t sent = 0;
    std::int64_t received = 0;
};

class SimHttpMultiServer : public SimObject {
public:
    SimHttpMultiServer(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port)
        : SimObject(server, std::move(id)), port(std::move(port)) {}

    const Corvane::RPC::RemoteId port;
    std::int32_t tcpPort = 80;
    std::int32_t maximumSegmentSize = 65535;
    std::int32_t initialWindowSize = 65535;
    bool windowScaling = false;
    std::int32_t windowScaleFactor = 0;
    std::int32_t slowStartThreshold = 65535;
    std::string congestionAvoidance = "newreno";
    bool prague = false;
    bool started = false;
    SimSampler sampler;
};

class SimHttpMultiClient : public SimObject {
public:
    SimHttpMultiClient(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port)
        : SimObject(server, std::move(id)), port(std::move(port)) {}

    static constexpr std::int64_t kDefaultRate = 12500000;  // bytes per second per request
    static constexpr std::int64_t kHeaderBytes = 100;

    enum class Status { Configuration, Scheduled, Running, Finished, Stopped };

    const Corvane::RPC::RemoteId port;
    // Configuration.
    std::int64_t totalDuration = 0;
    std::int64_t totalSize = 0;
    std::int64_t sessionDuration = 0;
    std::int64_t sessionSize = 0;
    std::int64_t sessionRateLimit = 0;
    std::int32_t maximumConcurrentRequests = 1;
    std::int32_t cumulativeConnectionLimit = 0;
    std::int32_t maximumConcurrentConnectionAttempts = 1;
    std::string remoteAddress;
    std::int32_t remotePort = 0;
    std::int32_t localPortFirst = 49152;
    std::int32_t localPortLast = 65535;
    std::int32_t maximumSegmentSize = 65535;
    std::int32_t initialWindowSize = 65535;
    bool windowScaling = false;
    std::int32_t windowScale = 0;
    std::int32_t slowStartThreshold = 65535;
    std::string congestionAvoidance = "newreno";
    bool prague = false;
    std::int32_t typeOfService = 0;
    std::int32_t flowLabel = 0;
    std::string method = "GET";
    std::int64_t initialTimeToWait = 0;
    SimSampler sampler;

    // IncompleteConfig without a remote address or port; a new start stops
    // the running flow and begins anew.
    void start(SimServer& sim, std::int64_t at);
    // The flow ends at `at` and gives its share of the links back.
    void stop(SimServer& sim, std::int64_t at);
    // The flow's state and figures as far as the links were settled
    // (SettleHttpMultiFlows).
    Status status(std::int64_t now) const;
    // The server the flow reached at its start, if any.
    const std::optional<Corvane::RPC::RemoteId>& server() const { return flow_ ? flow_->settings().server : kNoServer; }
    // What the flow did up to `at`.
    SimHttpMultiTotals totals(std::int64_t at) const { return flow_ ? flow_->totals(at) : SimHttpMultiTotals{}; }
    // The flow of the last start, if any.
    SimHttpMultiFlow* flow() { return flow_ ? &*flow_ : nullptr; }

private:
    static const std::optional<Corvane::RPC::RemoteId> kNoServer;

    std::optional<std::int64_t> startTime_;
    std::optional<SimHttpMultiFlow> flow_;
};

// Adds `more` to `sum`: counts add up, the transfer spans widen.
void SimHttpMultiAdd(SimHttpMultiTotals& sum, SimHttpMultiBytes& sumBytes, const SimHttpMultiTotals& more);

// The counters of a client's flow, or of a server over the flows it serves
// (`clientSide` false), as the wire reports them: `at` is the sample's time,
// `interval` its sampling interval.
Corvane::Communication::HTTP::MultiClient::CounterMap SimHttpMultiCounters(const SimHttpMultiTotals& totals,
                                                                           const SimHttpMultiBytes& bytes,
                                                                           bool clientSide, std::int64_t at,
                                                                           std::int64_t interval, bool finished);

}  // namespace Flumen::Sim
