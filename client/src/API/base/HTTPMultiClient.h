// A multi-session HTTP client on a test port: a flow of many concurrent HTTP
// requests, each over its own TCP connection, toward a multi-session HTTP
// server, bounded by a total duration and size, by a duration, size and rate
// per request, and by limits on concurrent requests, concurrent connection
// attempts and connections made in all. Created only by its port, which owns
// it.
//
//   API::HTTPMultiClient* client = portA->ProtocolHttpMultiClientAdd();
//   client->RemoteAddressSet("10.0.0.2");
//   client->RemotePortSet(80);
//   client->MaximumConcurrentRequestsSet(20);
//   client->SessionSizeSet(1000000);
//   client->DurationSet(10000000000);   // 10 s
//   client->Start();
//
// Setters send first and keep what the server accepted; nothing is checked
// here, the server judges every value. Most getters answer from what was set
// (a value never set reads as its default: 1 concurrent request, else 0 or
// empty); some ask once and keep the answer; the TCP window, slow-start and
// congestion settings, the status and whether the flow finished are asked
// at every read.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/HTTPEnumerations.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TCPEnumerations.h"

namespace API {

class FlumenPort;
class HTTPMultiResultHistory;
class HTTPMultiResultSnapshot;

// The text of ConvertHTTPMultiClientStatusToString; nothing is written for a
// value without one, which throws InvalidEnumException<HTTPMultiClientStatus>.
std::ostream& operator<<(std::ostream& os, HTTPMultiClientStatus status);

class HTTPMultiClient : public AbstractObject,
                        public Corvane::RPC::ClientObject<HTTPMultiClient>,
                        public proxy::Proxiable<HTTPMultiClient> {
public:
    // Sends "HTTP.MultiClient.Create" with the port's id; its failure passes out.
    explicit HTTPMultiClient(FlumenPort& port);
    ~HTTPMultiClient() override;

    // Registers "RemoteAddress", "RemotePort", "Duration", "Size",
    // "SessionDuration", "SessionSize", "NumberOfConnections" and
    // "CumulativeConnectionLimit", all read locally.
    bool Initialize() override;
    // Sends "HTTP.MultiClient.Destroy" without waiting; never fails.
    bool Finalize() override;

    // The server's view; InvalidEnumException<...MultiClient::Status> for
    // a status it does not know.
    HTTPMultiClientStatus StatusGet() const;
    // True once the flow finished or was stopped.
    bool FinishedGet() const;

    // The whole flow, in nanoseconds and bytes; 0 is no limit.
    void DurationSet(std::int64_t nanoseconds);
    std::int64_t DurationGet();
    void SizeSet(std::int64_t bytes);
    std::int64_t SizeGet();
    // One request; 0 is no limit.
    void SessionDurationSet(std::int64_t nanoseconds);
    std::int64_t SessionDurationGet() const;
    void SessionSizeSet(std::int64_t bytes);
    std::int64_t SessionSizeGet() const;
    // Bytes per second per request; 0 is no limit.
    void SessionRateLimitSet(std::int64_t bytesPerSecond);
    std::int64_t SessionRateLimitGet() const;
    void MaximumConcurrentRequestsSet(std::int32_t requests);
    std::int32_t MaximumConcurrentRequestsGet();
    // Connections made in all; 0 is no limit.
    void CumulativeConnectionLimitSet(std::int32_t connections);
    std::int32_t CumulativeConnectionLimitGet();
    // Connections in the SYN-SENT state at once.
    void MaximumConcurrentConnectionAttemptsSet(std::int32_t attempts);
    std::int32_t MaximumConcurrentConnectionAttemptsGet();

    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(std::int32_t port);
    std::int32_t RemotePortGet() const;
    // Sent and kept in the given order, neither ordered nor bounded here.
    void LocalPortRangeSet(std::int32_t first, std::int32_t second);
    std::vector<std::int32_t> LocalPortRangeGet() const;

    // A kept 0 counts as not known: the next read asks the server.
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
    // Asked at every read until set once.
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled();
    void TypeOfServiceSet(std::int32_t typeOfService);
    std::int32_t TypeOfServiceGet() const;
    void FlowLabelSet(std::int32_t label);
    std::int32_t FlowLabelGet() const;

    // Sent as the upper-case name; the text form is parsed first (letter
    // case ignored, ParseEnumException for an unknown name, nothing sent).
    void HttpMethodSet(HTTPRequestMethod method);
    void HttpMethodSet(const std::string& method);
    HTTPRequestMethod HttpMethodGet() const;
    void InitialTimeToWaitSet(std::int64_t nanoseconds);
    std::int64_t InitialTimeToWaitGet() const;

    // ConfigError from the server without a remote address or port.
    void Start();
    void Stop();

    // The sampling of the result history, kept by the server per client.
    void SamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t SamplingIntervalDurationGet() const;
    void SamplingBufferLengthSet(std::int64_t samples);
    std::int64_t SamplingBufferLengthGet() const;

    // Made on first use (fetching once), then the same object.
    HTTPMultiResultSnapshot* ResultGet();
    HTTPMultiResultHistory* ResultHistoryGet();

    FlumenPort* FlumenPortGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
