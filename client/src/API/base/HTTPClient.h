// A single HTTP request that a test port sends to an HTTP server, given by
// address, while the test server measures its HTTP and TCP traffic. Created
// only by its port, which owns it; it owns its schedule, its session
// information and its captured data.
//
//   API::HTTPClient* client = portA->ProtocolHttpClientAdd();
//   client->RemoteAddressSet("10.0.0.2");
//   client->RemotePortSet(80);
//   client->RequestSizeSet(10000000);
//   client->RequestStart();
//   client->WaitUntilFinished(10000000000);   // up to 10 s
//
// Setters send first and keep what the server accepted. Getters of the
// request's bound, rate, page, method, type of service and flow label answer
// locally; a few settings are asked once and kept; the others are asked at
// every read, so the server's current value is returned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/GroupSchedulableObject.h"
#include "flumen/api/HTTPEnumerations.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/SchedulableObject.h"
#include "flumen/api/TCPEnumerations.h"

namespace API {

class CapturedHTTPData;
class FlumenPort;
class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPSessionInfo;
class Schedule;

class HTTPClient : public SchedulableObject,
                   public GroupSchedulableObject,
                   public Corvane::RPC::ClientObject<HTTPClient>,
                   public proxy::Proxiable<HTTPClient> {
public:
    enum class RequestStartType : std::int32_t { Direct = 0, Scheduled = 1 };

    // Sends "HTTP.Client.Create" with the port's id; its failure passes out.
    explicit HTTPClient(FlumenPort& port);
    ~HTTPClient() override;

    bool Initialize() override;
    // Leaves its schedule groups, releases the captured data, the session
    // information and the schedules, then sends "HTTP.Client.Destroy"
    // without waiting; never fails.
    bool Finalize() override;

    Corvane::RPC::Client& getClient() const override { return ClientObject<HTTPClient>::getClient(); }

    // The request's bound: whichever of size and duration was set last wins,
    // and the other getter answers 0.
    void RequestSizeSet(std::int64_t bytes);
    std::int64_t RequestSizeGet() const;
    void RequestDurationSet(std::int64_t nanoseconds);
    std::int64_t RequestDurationGet() const;
    // Bytes per second; 0 for no limit.
    void RequestRateLimitSet(std::int64_t bytesPerSecond);
    std::int64_t RequestRateLimitGet() const;
    void RequestPageSet(const std::string& page);
    std::string RequestPageGet() const;
    // The server splits the URI and answers its parts, which become the remote
    // address, remote port and page. A port part that is no number is a
    // malformed reply: nothing of the answer is kept then.
    void RequestUriSet(const std::string& uri);
    std::string RequestUriGet() const;

    // Ports of 0 or less raise InvalidConfig (a ConfigError) unsent; the upper
    // bound is the server's.
    void LocalPortSet(std::int32_t port);
    std::int32_t LocalPortGet() const;
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(std::int32_t port);
    std::int32_t RemotePortGet() const;

    void HttpMethodSet(HTTPRequestMethod method);
    // Parsed ignoring letter case (ParseEnumException, unsent), sent upper case.
    void HttpMethodSet(const std::string& method);
    // Get until a method is set; never asks the server.
    HTTPRequestMethod HttpMethodGet() const;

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
    // What was requested once TcpPragueEnable succeeded; the server's answer before.
    bool TcpPragueIsEnabled() const;

    void HistorySamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t HistorySamplingIntervalDurationGet() const;
    void HistorySamplingBufferLengthSet(std::int64_t samples);
    std::int64_t HistorySamplingBufferLengthGet() const;
    void TcpHistorySamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t TcpHistorySamplingIntervalDurationGet() const;
    void TcpHistorySamplingBufferLengthSet(std::int64_t samples);
    std::int64_t TcpHistorySamplingBufferLengthGet() const;

    void TypeOfServiceSet(std::int32_t typeOfService);
    std::int32_t TypeOfServiceGet() const;
    void FlowLabelSet(std::int32_t flowLabel);
    std::int32_t FlowLabelGet() const;

    std::string ClientIdGet() const;
    std::string ServerIdGet() const;
    // The id under which an HTTP server knows this request; asked once.
    std::string ServerClientIdGet() const;

    // Scheduled makes the page-request schedule (when the client has none),
    // tells the server and hands the initial time to wait to the schedules;
    // Direct destroys every schedule first.
    void RequestStartTypeSet(RequestStartType type);
    RequestStartType RequestStartTypeGet() const;
    // Kept; with start type Scheduled also set on every schedule first.
    void RequestInitialTimeToWaitSet(std::int64_t nanoseconds);
    std::int64_t RequestInitialTimeToWaitGet() const;

    void RequestStart();
    void RequestStop();
    HTTPRequestStatus RequestStatusGet() const;
    bool HasError() const;
    bool FinishedGet() const;
    bool HasSession() const;
    // Empty without error; the message of a DomainError; "No error message
    // available." for a TechnicalError.
    std::string ErrorMessageGet() const;

    // Poll the status with a growing interval until it ends the wait or the
    // time-out (ns) has been slept; false on time-out.
    bool WaitUntilConnected(std::int64_t timeout);
    bool WaitUntilFinished(std::int64_t timeout);

    // Made on first use and kept until HttpSessionInfoDestroy.
    HTTPSessionInfo* HttpSessionInfoGet();
    void HttpSessionInfoDestroy();
    HTTPResultSnapshot* ResultGet();
    // The session's history, made with the session information if needed.
    HTTPResultHistory* ResultHistoryGet();

    void CaptureEnable(bool enable);
    bool IsCaptureEnabled() const;
    // A new object with the bytes captured now, at every call; it becomes the
    // client's current captured data. The objects returned before stay valid
    // until CaptureClear or the client's end; one that a language binding
    // (Python) took only while the binding refers to it (HandedOutObjects.h).
    CapturedHTTPData* CaptureGet();
    // Releases every captured-data object handed out.
    void CaptureClear();
    void LatencyEnable(bool enable);
    bool IsLatencyEnabled() const;

    // Only HTTPScheduleRequestPage; std::runtime_error "Invalid schedule type".
    Schedule* createSchedule(const std::type_info& type) override;

    FlumenPort* PortGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::string ConvertRequestStartTypeToString(HTTPClient::RequestStartType type);
HTTPClient::RequestStartType ParseRequestStartType(std::string text);

}  // namespace API
