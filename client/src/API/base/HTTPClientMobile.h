// A single HTTP request that a wireless endpoint makes against an HTTP server
// of the test system: a download (GET) or an upload (PUT) of a size or for a
// duration, optionally rate limited, delayed, restarted after a lost
// connection, with TCP Prague. The endpoint's scenario runs it; there is no
// start or stop here. Created only by its endpoint, which owns it; it owns
// its session information, made on demand, which owns the results.
//
//   API::HTTPClientMobile* client = endpoint->ProtocolHttpClientAdd();
//   client->RemoteAddressSet("10.0.0.2");
//   client->RemotePortSet(80);
//   client->RequestSizeSet(10000000);
//   ... the endpoint's scenario runs ...
//   client->RequestStatusGet();                  // Finished
//   client->ResultGet()->Refresh();
//
// Setters send first and keep what the endpoint accepted; the request's
// bound, rate, wait, method, type of service and restart answer locally; the
// remote address and port, the server-client id and the history interval are
// asked once; the local port, the two ids and the status at every read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/HTTPEnumerations.h"
#include "flumen/api/Proxy.h"

namespace API {

class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPSessionInfo;
class WirelessEndpoint;

class HTTPClientMobile : public AbstractObject,
                         public Corvane::RPC::ClientObject<HTTPClientMobile>,
                         public proxy::Proxiable<HTTPClientMobile> {
public:
    // Sends "HTTP.Client.Create" with the endpoint's id; its failure passes out.
    explicit HTTPClientMobile(WirelessEndpoint& endpoint);
    ~HTTPClientMobile() override;

    bool Initialize() override;
    // Releases the session information, then sends "HTTP.Client.Destroy"
    // without waiting; never fails.
    bool Finalize() override;

    // Ports below 1 throw InvalidConfig unsent; the upper bound is the endpoint's.
    void LocalPortSet(std::int32_t port);
    std::int32_t LocalPortGet() const;
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(std::int32_t port);
    std::int32_t RemotePortGet() const;

    void HttpMethodSet(HTTPRequestMethod method);
    // Parsed ignoring letter case (ParseEnumException, unsent), sent upper case.
    void HttpMethodSet(const std::string& method);
    // Get until a method is set; never asks.
    HTTPRequestMethod HttpMethodGet() const;

    // The request's bound: whichever of size and duration was set last wins,
    // and the other getter answers 0. A size of 0 is unlimited.
    void RequestSizeSet(std::int64_t bytes);
    std::int64_t RequestSizeGet() const;
    void RequestDurationSet(std::int64_t nanoseconds);
    std::int64_t RequestDurationGet() const;
    void RequestInitialTimeToWaitSet(std::int64_t nanoseconds);
    std::int64_t RequestInitialTimeToWaitGet() const;
    // Bytes per second; 0 for no limit.
    void RequestRateLimitSet(std::int64_t bytesPerSecond);
    std::int64_t RequestRateLimitGet() const;
    // The IPv4 type of service or IPv6 traffic class byte, unchecked.
    void TypeOfServiceSet(std::int32_t typeOfService);
    std::int32_t TypeOfServiceGet() const;

    // Asks for TCP Prague, then reads back whether the endpoint enabled it
    // (false where it has no support).
    void TcpPragueEnable(bool enable);
    // True without asking once the endpoint said so; asked otherwise.
    bool TcpPragueIsEnabled() const;
    // A new connection after a lost one.
    void RestartEnable(bool enable);
    bool RestartIsEnabled() const;
    void LatencyEnable(bool enable = true);

    void HistorySamplingIntervalDurationSet(std::int64_t nanoseconds);
    std::int64_t HistorySamplingIntervalDurationGet() const;

    HTTPRequestStatus RequestStatusGet() const;
    // An endpoint reports no error text: always empty.
    std::string ErrorMessageGet() const;
    std::string ClientIdGet() const;
    std::string ServerIdGet() const;
    std::string ServerClientIdGet() const;

    // Made on first use, then the same object until destroyed.
    HTTPSessionInfo* HttpSessionInfoGet();
    void HttpSessionInfoDestroy();
    HTTPResultSnapshot* ResultGet();
    HTTPResultHistory* ResultHistoryGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
