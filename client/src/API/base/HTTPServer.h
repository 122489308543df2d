// An HTTP server on a test port: it listens on a TCP port and answers the
// requests of HTTP clients. Created only by its port, which owns it. For each
// client it served (by server-client id) it hands out one session information.
//
// Cached getters ask the server once and keep the answer; setters keep what
// the server accepted.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TCPEnumerations.h"

namespace API {

class FlumenPort;
class FlumenServer;
class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPSessionInfo;

enum class HTTPServerStatus : std::int32_t { Running = 0, Stopped = 1, Error = 2, Unknown = 3 };

// "Running", "Stopped", "Error", "Unknown"; "(Invalid: <value>)" otherwise.
std::ostream& operator<<(std::ostream& os, HTTPServerStatus status);

class HTTPServer : public AbstractObject,
                   public Corvane::RPC::ClientObject<HTTPServer>,
                   public proxy::Proxiable<HTTPServer> {
public:
    // Sends "HTTP.Server.Create" with the port's id; its failure passes out.
    explicit HTTPServer(FlumenPort& port);
    ~HTTPServer() override;

    bool Initialize() override;
    // Releases the session information objects, then sends
    // "HTTP.Server.Destroy" without waiting; never fails.
    bool Finalize() override;

    void Start();
    void Stop();
    // Unknown for an answer it does not know.
    HTTPServerStatus StatusGet() const;
    // 0 or less raises InvalidConfig (a ConfigError) unsent.
    void PortSet(std::int32_t port);
    std::int32_t PortGet() const;

    void MaximumSegmentSizeSet(std::int32_t bytes);
    std::int32_t MaximumSegmentSizeGet() const;
    void ReceiveWindowInitialSizeSet(std::int32_t bytes);
    std::int32_t ReceiveWindowInitialSizeGet() const;
    void ReceiveWindowScalingEnable(bool enable);
    bool ReceiveWindowScalingIsEnabled() const;
    void ReceiveWindowScalingValueSet(std::int32_t shift);
    std::int32_t ReceiveWindowScalingValueGet() const;
    void SlowStartThresholdSet(std::int32_t threshold);
    std::int32_t SlowStartThresholdGet() const;
    void TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm);
    TCPCongestionAvoidanceAlgorithm TcpCongestionAvoidanceAlgorithmGet() const;
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled();
    // Whether the server keeps the sessions of the clients it served; true
    // until set, without asking.
    void SessionStorageEnable(bool enable);
    bool SessionStorageIsEnabled();

    void HistorySamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t HistorySamplingIntervalDurationGet() const;
    void HistorySamplingBufferLengthSet(std::int64_t samples);
    std::int64_t HistorySamplingBufferLengthGet() const;
    void TcpHistorySamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t TcpHistorySamplingIntervalDurationGet() const;
    void TcpHistorySamplingBufferLengthSet(std::int64_t samples);
    std::int64_t TcpHistorySamplingBufferLengthGet() const;

    // The server-client ids of the clients served, in the server's order.
    std::vector<std::string> ClientIdentifiersGet() const;
    // Whether the server lists `id` now (exact match).
    bool HasSession(const std::string& id) const;
    // One object per id, made on first use; the server judges the id.
    HTTPSessionInfo* HttpSessionInfoGet(const std::string& id);
    HTTPResultSnapshot* ResultGet(const std::string& id);
    HTTPResultHistory* ResultHistoryGet(const std::string& id);
    // Releases the object of `id`; an id without one is ignored.
    void HttpSessionInfoDestroy(const std::string& id);

    FlumenPort* FlumenPortGet() const;
    FlumenServer* FlumenServerGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
