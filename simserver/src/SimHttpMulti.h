// The stand-in server's model of multi-session HTTP: a client on one port
// keeps its concurrent requests going against a started multi-session server
// on another, found by the layer-3 address of its port and its TCP port.
//
// All in closed form on the server's clock, from the settings fixed at
// Start: after the initial wait every one of the N request slots runs cycles
// of a 1 ms connect and a transfer of the session size (or for the session
// duration) at the session rate (or 100 Mbit/s); a new request starts as soon
// as one ends. Without a server there every attempt is refused after 1 ms and
// tried again. The flow finishes at its total duration, at its total size, or
// once the cumulative connection limit is used up; Stop ends it at once.
// A GET carries the payload to the client, a PUT to the server; each request
// and each response adds a 100-byte header. Used on the I/O thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Corvane/Communication/HTTPMultiClientTypes.h"
#include "ObjectRegistry.h"
#include "RemoteId.h"
#include "SimSampler.h"

namespace Flumen::Sim {

class SimServer;

// What a flow (or all flows into a server) did up to some time.
struct SimHttpMultiTotals {
    std::int64_t payload = 0;        // bytes of the requests' bodies
    bool upload = false;             // whether the payload went to the server
    std::int64_t attempted = 0;      // connection attempts made
    std::int64_t established = 0;    // of which connected
    std::int64_t refused = 0;        // of which refused
    std::int64_t finished = 0;       // requests that ended normally
    std::int64_t aborted = 0;        // requests cut off by Stop
    std::int64_t active = 0;         // requests running
    std::int64_t firstTransfer = 0;  // time of the first byte, 0 when none
    std::int64_t lastTransfer = 0;   // time of the last byte, 0 when none
};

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

    static constexpr std::int64_t kConnectTime = 1000000;    // 1 ms, also the round trip
    static constexpr std::int64_t kDefaultRate = 12500000;   // bytes per second per request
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

    // IncompleteConfig without a remote address or port; a new start begins anew.
    void start(SimServer& sim, std::int64_t at);
    void stop(std::int64_t at);
    Status status(std::int64_t now) const;
    // The server the flow reached at its start, if any.
    const std::optional<Corvane::RPC::RemoteId>& server() const { return flow_ ? flow_->server : kNoServer; }
    // What the flow did up to `at`.
    SimHttpMultiTotals totals(std::int64_t at) const;

private:
    static const std::optional<Corvane::RPC::RemoteId> kNoServer;

    // Fixed at the start.
    struct Flow {
        std::int64_t begin = 0;          // after the initial wait
        std::int64_t slots = 1;
        std::int64_t rate = kDefaultRate;
        std::int64_t sessionBytes = -1;  // -1: a request never ends by itself
        std::int64_t cycle = 0;          // connect plus transfer of one request
        std::int64_t connectionLimit = 0;
        std::int64_t totalSize = 0;
        std::int64_t end = 0;            // when it finishes unless stopped
        bool refused = false;
        bool upload = false;
        std::optional<Corvane::RPC::RemoteId> server;
        std::optional<std::int64_t> stopTime;
    };
    // What the slots did by `elapsed` ns after the begin, before capping.
    SimHttpMultiTotals run(const Flow& flow, std::int64_t elapsed) const;
    std::int64_t finishTime(const Flow& flow, std::int64_t totalDuration) const;

    std::optional<std::int64_t> startTime_;
    std::optional<Flow> flow_;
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
