// A multi-session HTTP server on a test port: it listens on a TCP port and
// answers the many concurrent requests of multi-session HTTP clients.
// Created only by its port, which owns it.
//
// Every setter is one command and keeps what the server accepted; every
// getter answers from that, asking the server once for a value it does not
// hold (TcpPragueIsEnabled asks at every read until set once). The started
// or stopped status is this object's own, never asked.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TCPEnumerations.h"

namespace API {

class FlumenPort;
class FlumenServer;
class HTTPMultiResultHistory;
class HTTPMultiResultSnapshot;

enum class HTTPMultiServerStatus : std::int32_t { Stopped = 0, Started = 1 };

// "Stopped", "Started"; "(Invalid: <value>)" otherwise.
std::ostream& operator<<(std::ostream& os, HTTPMultiServerStatus status);

class HTTPMultiServer : public AbstractObject,
                        public Corvane::RPC::ClientObject<HTTPMultiServer>,
                        public proxy::Proxiable<HTTPMultiServer> {
public:
    // Sends "HTTP.MultiServer.Create" with the port's id; its failure passes out.
    explicit HTTPMultiServer(FlumenPort& port);
    ~HTTPMultiServer() override;

    // Registers "Status" and "Port" (which asks the server once when not known).
    bool Initialize() override;
    // Sends "HTTP.MultiServer.Destroy" without waiting; never fails.
    bool Finalize() override;

    // Started after a successful Start, Stopped after a successful Stop.
    HTTPMultiServerStatus StatusGet() const;
    void Start();
    void Stop();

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
    // Sent as the lower-case name; InvalidEnumException for another value.
    void TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm);
    TCPCongestionAvoidanceAlgorithm TcpCongestionAvoidanceAlgorithmGet() const;
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled();

    // The sampling of the result history, kept by the server.
    void SamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t SamplingIntervalDurationGet() const;
    void SamplingBufferLengthSet(std::int64_t samples);
    std::int64_t SamplingBufferLengthGet() const;

    // Made on first use (fetching once), then the same object.
    HTTPMultiResultSnapshot* ResultGet();
    HTTPMultiResultHistory* ResultHistoryGet();

    FlumenPort* FlumenPortGet() const;
    FlumenServer* FlumenServerGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
