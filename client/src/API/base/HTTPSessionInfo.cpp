/*
 * Represents one HTTP session as seen by a client, a mobile endpoint client or a server; each
 * constructor creates a remote session-info object and reads its request type, value and method
 * once. The Impl records which owner made it, and owner-specific calls branch on that. The
 * snapshot, history and TCP views are made lazily and owned here; Destroy asks the owner to
 * release this object, and Finalize sends the remote Destroy.
 */
#include "flumen/api/HTTPSessionInfo.h"

#include <cmath>
#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/HTTPClient.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/HTTPClientMobile.h"
#include "flumen/api/HTTPResultHistory.h"
#include "flumen/api/HTTPResultSnapshot.h"
#include "flumen/api/HTTPServer.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/TCPSessionInfo.h"

namespace API {

namespace CH = Corvane::Communication::HTTP;
namespace CS = Corvane::Communication::HTTP::SessionInfo;

struct HTTPSessionInfo::Impl {
    // Exactly one of these three pointers is set, by the constructor that was used; the other two
    // stay null.
    HTTPClient* client = nullptr;
    HTTPClientMobile* endpointClient = nullptr;
    HTTPServer* server = nullptr;
    std::string serverClientId;
    // Stays Client unless the server constructor ran.
    Role role = Role::Client;
    // Kept as the raw wire value; type() converts it when asked, so an unknown value only raises
    // then.
    std::int32_t requestType = 0;
    std::int64_t requestValue = 0;
    HTTPRequestMethod method = HTTPRequestMethod::Undefined;
    std::optional<ChildObject<HTTPResultSnapshot>> snapshot;
    // Declared after the snapshot, so that it goes first.
    std::optional<ChildObject<HTTPResultHistory>> history;
    // Last, so that it goes first.
    std::optional<ChildObject<TCPSessionInfo>> tcp;

    HTTPRequestType type() const {
        switch (static_cast<CH::RequestType>(requestType)) {
            case CH::RequestType::Size:
                return HTTPRequestType::Size;
            case CH::RequestType::Duration:
                return HTTPRequestType::Duration;
        }
        // A value outside the known request types raises here, from Initialize, RequestTypeGet or
        // the size and duration getters.
        throw InvalidEnumerator(static_cast<CH::RequestType>(requestType));
    }
};

namespace {

// The three facts of the session; on failure the new remote object goes.
template <class Object>
void ReadSessionFacts(const Object& object, std::int32_t& type, std::int64_t& value, HTTPRequestMethod& method) {
    // Runs inside the constructor after the remote object exists; since the destructor and
    // Finalize never run for a half-built object, the catch below must send Destroy itself.
    try {
        type = object.template send<CS::GetRequestType>();
        value = object.template send<CS::GetRequestValue>();
        method = ParseHTTPRequestMethodFromString(object.template send<CS::GetMethod>());
    } catch (...) {
        try {
            // Errors of the Destroy itself are swallowed so the original exception is the one that
            // propagates.
            object.getClient().template send_no_return<CS::Destroy>(object.getRemoteId());
        } catch (...) {
        }
        throw;
    }
}


}  // namespace

HTTPSessionInfo::HTTPSessionInfo(HTTPClient& client)
    : AbstractObject(client, "HTTPSessionInfo"),
      ClientObject<HTTPSessionInfo>(client.getClient(), client.send<CS::CreateClientInfo>()),
      impl_(std::make_unique<Impl>()) {
    impl_->client = &client;
    ReadSessionFacts(*this, impl_->requestType, impl_->requestValue, impl_->method);
}

// Sends the same create command as the plain client constructor; only the owner pointer differs.
HTTPSessionInfo::HTTPSessionInfo(HTTPClientMobile& client)
    : AbstractObject(client, "HTTPSessionInfo"),
      ClientObject<HTTPSessionInfo>(client.getClient(), client.send<CS::CreateClientInfo>()),
      impl_(std::make_unique<Impl>()) {
    impl_->endpointClient = &client;
    ReadSessionFacts(*this, impl_->requestType, impl_->requestValue, impl_->method);
}

HTTPSessionInfo::HTTPSessionInfo(HTTPServer& server, const std::string& serverClientId)
    : AbstractObject(server, "HTTPSessionInfo"),
      ClientObject<HTTPSessionInfo>(server.getClient(), server.send<CS::CreateServerInfoForClient>(serverClientId)),
      impl_(std::make_unique<Impl>()) {
    impl_->server = &server;
    impl_->serverClientId = serverClientId;
    impl_->role = Role::Server;
    ReadSessionFacts(*this, impl_->requestType, impl_->requestValue, impl_->method);
}

HTTPSessionInfo::~HTTPSessionInfo() = default;

bool HTTPSessionInfo::Initialize() {
    RegisterAttributeImpl("Role", [this] { return ConvertRoleToString(impl_->role); });
    // Request.Status is registered only for sessions of a plain HTTPClient, not for endpoint or
    // server sessions.
    if (impl_->client)
        RegisterAttributeImpl("Request.Status",
                              [this] { return ConvertHTTPRequestStatusToString(impl_->client->RequestStatusGet()); });
    RegisterAttribute("Request.Method", &HTTPSessionInfo::RequestMethodGet);
    // Registers Request.Size or Request.Duration, never both; an unknown raw type raises out of
    // Initialize.
    switch (impl_->type()) {
        case HTTPRequestType::Size:
            RegisterAttributeImpl("Request.Size", [this] {
                return MetaData::ToStringImpl(DataSize(impl_->requestValue), MetaData::Identity<DataSize>{});
            });
            break;
        case HTTPRequestType::Duration:
            RegisterAttributeImpl("Request.Duration", [this] {
                return MetaData::ToStringImpl(Duration(impl_->requestValue), MetaData::Identity<Duration>{});
            });
            break;
    }
    // Creates the snapshot now, which fetches the counters once, so a failed fetch aborts
    // initialization.
    ResultGet();
    return AbstractObject::Initialize();
}

bool HTTPSessionInfo::Finalize() {
    try {
        // Errors are ignored so the local teardown below always runs.
        getClient().send_no_return<CS::Destroy>(getRemoteId());
    } catch (...) {
    }
    // The owned views are released with the Impl, after the remote Destroy has been sent.
    impl_.reset();
    return AbstractObject::Finalize();
}

HTTPSessionInfo::Role HTTPSessionInfo::RoleGet() const { return impl_->role; }
HTTPRequestMethod HTTPSessionInfo::RequestMethodGet() const { return impl_->method; }
HTTPRequestType HTTPSessionInfo::RequestTypeGet() const { return impl_->type(); }
std::int64_t HTTPSessionInfo::RequestValueGet() const { return impl_->requestValue; }
std::int64_t HTTPSessionInfo::RequestSizeGet() const {
    // 0 when the request is duration-based; type() can still raise for an unknown raw type.
    return impl_->type() == HTTPRequestType::Size ? impl_->requestValue : 0;
}
std::int64_t HTTPSessionInfo::RequestDurationGet() const {
    return impl_->type() == HTTPRequestType::Duration ? impl_->requestValue : 0;
}
std::string HTTPSessionInfo::ServerClientIdGet() const { return impl_->serverClientId; }

HTTPRequestStatus HTTPSessionInfo::RequestStatusGet() const {
    // Client sides answer from their owner; only a server-side session asks the remote object and
    // converts the wire value.
    if (impl_->client) return impl_->client->RequestStatusGet();
    if (impl_->endpointClient) return impl_->endpointClient->RequestStatusGet();
    return Detail::HTTPRequestStatusFromWire(static_cast<std::int32_t>(send<CS::GetRequestStatus>()));
}

std::string HTTPSessionInfo::ErrorMessageGet() const {
    if (impl_->client) return impl_->client->ErrorMessageGet();
    if (impl_->endpointClient) return impl_->endpointClient->ErrorMessageGet();
    // For a server-side session, an Error status is reported as a connection reset by the peer,
    // else empty; each call asks the server.
    if (RequestStatusGet() == HTTPRequestStatus::Error) return TCPConnectionResetByPeer().what();
    return "";
}

HTTPResultSnapshot* HTTPSessionInfo::ResultGet() {
    if (!impl_->snapshot) impl_->snapshot.emplace(new HTTPResultSnapshot(*this));
    return impl_->snapshot->Get();
}

HTTPResultHistory* HTTPSessionInfo::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(new HTTPResultHistory(*this));
    return impl_->history->Get();
}

TCPSessionInfo* HTTPSessionInfo::TcpSessionInfoGet() {
    // An endpoint reports no TCP view of its requests.
    if (impl_->endpointClient) throw PrivateExceptions::UnsupportedConfig();
    if (!impl_->tcp) impl_->tcp.emplace(new TCPSessionInfo(*this));
    return impl_->tcp->Get();
}

void HTTPSessionInfo::Destroy() {
    // A copy: the owner frees this object, and its id with it.
    if (impl_->server) return impl_->server->HttpSessionInfoDestroy(std::string(impl_->serverClientId));
    // The client owners take no id: the owner knows its one session object.
    if (impl_->client) return impl_->client->HttpSessionInfoDestroy();
    if (impl_->endpointClient) return impl_->endpointClient->HttpSessionInfoDestroy();
}

std::string HTTPSessionInfo::ConvertRoleToString(Role role) {
    switch (role) {
        case Role::Client:
            return "Client";
        case Role::Server:
            return "Server";
    }
    // Only a role cast from an out-of-range value reaches here.
    throw InvalidEnumerator(role);
}

std::int64_t HTTPSessionInfo::calculateBytesPerSecond(std::int64_t bytes, std::int64_t duration) const {
    // A zero duration returns 0 rather than dividing by zero.
    if (duration == 0) return 0;
    constexpr double kTwo63 = 9223372036854775808.0;
    // Bytes per second from a nanosecond duration, rounded by adding 0.5 and truncating: 3 bytes
    // over 2,000,000,000 ns gives 1.5 + 0.5 = 2.
    double rate = std::trunc(static_cast<double>(bytes) * 1000000000.0 / static_cast<double>(duration) + 0.5);
    // Only whole multiples of 2^64 are taken off, so the low 64 bits stay.
    if (rate >= kTwo63 || rate < -kTwo63) {
        // fmod keeps the sign, then one shift by 2^64 brings the value into [-2^63, 2^63): exactly
        // 2^63 becomes -2^63.
        rate = std::fmod(rate, 2 * kTwo63);
        if (rate >= kTwo63) rate -= 2 * kTwo63;
        else if (rate < -kTwo63) rate += 2 * kTwo63;
    }
    // The value is within the int64 range after the step above.
    return static_cast<std::int64_t>(rate);
}

}  // namespace API
