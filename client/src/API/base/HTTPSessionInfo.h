// One HTTP request session as one side saw it: the client side of a port's
// or an endpoint's HTTP client, or the server side of one client that an HTTP server served
// (named by its server-client id). What cannot change during a session (role,
// method, request type and value) is read once when it is made; the status
// and error text are asked at every call. It owns the session's result snapshot
// and, once asked for, its result history.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/HTTPEnumerations.h"
#include "flumen/api/Proxy.h"

namespace API {

class HTTPClient;
class HTTPClientMobile;
class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPServer;
class TCPSessionInfo;

class HTTPSessionInfo : public AbstractObject,
                        public Corvane::RPC::ClientObject<HTTPSessionInfo>,
                        public proxy::Proxiable<HTTPSessionInfo> {
public:
    enum class Role : std::int32_t { Client = 0, Server = 1 };

    // Send the create command, then the three queries; when a query fails the
    // new remote object is destroyed before the error passes on.
    explicit HTTPSessionInfo(HTTPClient& client);
    explicit HTTPSessionInfo(HTTPClientMobile& client);
    HTTPSessionInfo(HTTPServer& server, const std::string& serverClientId);
    ~HTTPSessionInfo() override;

    // Registers the attributes and makes the result snapshot.
    bool Initialize() override;
    // Sends "HTTP.SessionInfo.Destroy" without waiting, then releases the snapshot.
    bool Finalize() override;

    Role RoleGet() const;
    HTTPRequestMethod RequestMethodGet() const;
    HTTPRequestType RequestTypeGet() const;
    // Bytes or nanoseconds, as the request type says.
    std::int64_t RequestValueGet() const;
    std::int64_t RequestSizeGet() const;
    std::int64_t RequestDurationGet() const;
    // Empty for the client side.
    std::string ServerClientIdGet() const;
    HTTPRequestStatus RequestStatusGet() const;
    std::string ErrorMessageGet() const;

    HTTPResultSnapshot* ResultGet();
    // Made and fetched on first use (its errors pass on, and the next call
    // tries again), then the same object.
    HTTPResultHistory* ResultHistoryGet();
    // The TCP view of the session, made on the first call and kept.
    TCPSessionInfo* TcpSessionInfoGet();

    // Asks the owner to drop this object; nothing may touch it afterwards.
    void Destroy();

    static std::string ConvertRoleToString(Role role);

private:
    // Bytes per second of `bytes` over `duration` nanoseconds, rounded half
    // up; 0 for a duration of 0; a rate beyond 64 bits wraps.
    std::int64_t calculateBytesPerSecond(std::int64_t bytes, std::int64_t duration) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
