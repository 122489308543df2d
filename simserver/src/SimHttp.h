// The stand-in server's model of single HTTP requests between its ports: an
// HTTP client on one port requests from an HTTP server on another, found by
// the layer-3 address of its port and its TCP port. The client of a wireless
// endpoint runs in its endpoint's scenario against a far server that the
// model plays itself: it needs a remote address and port, nothing more. Progress is computed in
// closed form on the server's clock: a request connects 1 ms after its start,
// then moves its payload at its rate limit (or 1 Gbit/s) to its size or for
// its duration. Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flumen/communication/HTTPTypes.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimSampler.h"
#include "SimSchedule.h"

namespace Flumen::Sim {

class SimServer;

// What an HTTP request ended in, when it failed.
enum class SimHttpFailure { None, Refused, TimedOut, Reset };

class SimHttpServer : public SimObject {
public:
    SimHttpServer(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port)
        : SimObject(server, std::move(id)), port(std::move(port)) {}

    const Corvane::RPC::RemoteId port;
    std::int32_t tcpPort = 80;
    bool started = false;
    bool storeSessions = true;
    std::int32_t maximumSegmentSize = 1460;
    std::int32_t initialWindowSize = 65535;
    bool windowScaling = true;
    std::int32_t windowScale = 7;
    std::int32_t slowStartThreshold = 65535;
    std::string congestionAvoidance = "newreno";
    bool prague = false;
    std::int64_t historyInterval = 1000000000;
    std::int64_t historyBufferLength = 60;
    std::int64_t tcpHistoryInterval = 1000000000;
    std::int64_t tcpHistoryBufferLength = 60;
    // The clients that connected while sessions were stored: their
    // server-client ids and the ids of their client objects.
    struct Session {
        std::string serverClientId;
        Corvane::RPC::RemoteId client;
    };
    std::vector<Session> sessions;
};

class SimHttpClient : public SimObject, public SimGroupMember {
public:
    SimHttpClient(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port)
        : SimObject(server, std::move(id)), port(std::move(port)) {}

    static constexpr std::int64_t kConnectTime = 1000000;        // 1 ms
    static constexpr std::int64_t kConnectTimeout = 3000000000;  // 3 s
    static constexpr std::int64_t kDefaultRate = 125000000;      // bytes per second

    // The port, or for a client of a wireless endpoint the endpoint.
    const Corvane::RPC::RemoteId port;
    bool onEndpoint = false;
    // An endpoint's request starts this long after its scenario; a lost
    // connection would be set up again.
    std::int64_t initialTimeToWait = 0;
    bool restart = false;
    // Whether Prague can be on: an endpoint's device must report "Tcp.L4S".
    bool pragueSupported = true;
    // Configuration.
    Corvane::Communication::HTTP::RequestType requestType = Corvane::Communication::HTTP::RequestType::Size;
    std::int64_t requestValue = 0;
    std::int64_t rateLimit = 0;
    std::string page = "/";
    std::string remoteAddress;
    std::int32_t remotePort = 80;
    std::int32_t localPort = 49152;
    std::string method = "GET";
    std::int32_t maximumSegmentSize = 1460;
    std::int32_t initialWindowSize = 65535;
    bool windowScaling = true;
    std::int32_t windowScale = 7;
    std::int32_t slowStartThreshold = 65535;
    std::string congestionAvoidance = "newreno";
    bool prague = false;
    bool capture = false;
    bool latency = false;
    std::int64_t historyInterval = 1000000000;
    std::int64_t historyBufferLength = 60;
    std::int64_t tcpHistoryInterval = 1000000000;
    std::int64_t tcpHistoryBufferLength = 60;
    std::int32_t typeOfService = 0;
    std::int32_t flowLabel = 0;
    Corvane::Communication::HTTP::RequestStartType startType = Corvane::Communication::HTTP::RequestStartType::Direct;
    std::vector<Corvane::RPC::RemoteId> schedules;

    // The request, once started: when, what it reached, and when it stopped.
    std::optional<std::int64_t> startTime;
    SimHttpFailure outcome = SimHttpFailure::None;
    std::optional<Corvane::RPC::RemoteId> server;
    std::optional<std::int64_t> stopTime;
    // Fixed at the start.
    std::int64_t totalPayload = 0;
    std::int64_t rate = kDefaultRate;

    std::string clientId() const { return "http-client-" + getRemoteId().toString(); }
    // The id under which a server knows the request: fixed from the start,
    // so that a client may ask for it before its request connects.
    std::string serverClientId() const {
        std::string id = kServerId;
        id.append(":").append(clientId());  // appended: GCC 12 misreads `string&& + ...`
        return id;
    }
    static constexpr const char* kServerId = "flumen-simserver";

    // Starts the request at `at` (a new start begins anew).
    void startRequest(SimServer& sim, std::int64_t at);
    void stopRequest(std::int64_t at);

    Corvane::Communication::HTTP::RequestStatus status(SimServer& sim, std::int64_t now) const;
    // The error the request ended in; None otherwise.
    SimHttpFailure failure(std::int64_t now) const;
    bool hasSession(std::int64_t now) const;
    // Payload bytes moved by `now`.
    std::int64_t payloadAt(std::int64_t now) const;
    // Whether the payload flows from the client to the server.
    bool uploads() const { return method == "PUT" || method == "POST"; }
    std::string requestHeader() const;
    std::string responseHeader() const;
    // The client's counters; the server's are the same with the directions swapped.
    Corvane::Communication::HTTP::SessionInfo::CounterMap counters(std::int64_t now, bool serverSide) const;
    // The response as the client received it by `now` (at most 32 MiB).
    std::string captured(std::int64_t now) const;

    void groupPrepare(SimServer&) override {}
    void groupStart(SimServer& sim, std::int64_t now) override;
    void groupStop(SimServer& sim, std::int64_t now) override;

private:
    std::int64_t connectTime() const { return *startTime + kConnectTime; }
    std::int64_t endTime() const;
    bool connected(std::int64_t now) const;
};

// One side's view of a request: the client's, or a server's of one client.
class SimHttpSessionInfo : public SimObject {
public:
    SimHttpSessionInfo(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId client,
                       bool serverSide)
        : SimObject(server, std::move(id)), client(std::move(client)), serverSide(serverSide) {}

    const Corvane::RPC::RemoteId client;
    const bool serverSide;
    // The session's history: 1 s samples, 10 kept, unless set.
    SimSampler sampler;
};

// The client and session-information commands, for whatever made the clients.
void RegisterHttpClientCommands(SimServer& sim);

}  // namespace Flumen::Sim
