/*
 * Controls one HTTP request made from a wireless endpoint through remote commands: the constructor
 * creates the request on the server and keeps its remote id, and each setter sends a command. The
 * Impl holds the local side of the settings: KeptSetting values are read back without a call,
 * CachedSetting reads take the client so they can ask the server, and the rest of the getters
 * query the server on every call. Initialize must run to publish the named attributes, and the
 * session information is created lazily and backs both result getters.
 */
#include "flumen/api/HTTPClientMobile.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/Duration.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/HTTPRequestAmount.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace CC = Corvane::Communication::HTTP::Client;

// The starting values are what the local getters answer before any setter succeeds; for example
// HttpMethodGet gives Get and RequestRateLimitGet gives 0.
struct HTTPClientMobile::Impl {
    Detail::KeptSetting<HTTPRequestMethod> method{HTTPRequestMethod::Get};
    Detail::HTTPRequestAmount request{HTTPRequestType::Duration};
    Detail::CachedSetting<std::string> remoteAddress{std::string()};
    Detail::CachedSetting<std::int32_t> remotePort{-1};
    Detail::KeptSetting<std::int64_t> rateLimit{0};
    Detail::KeptSetting<std::int64_t> initialTimeToWait{0};
    Detail::CachedSetting<std::string> serverClientId;
    Detail::KeptSetting<std::int32_t> typeOfService{0};
    Detail::KeptSetting<bool> restartEnabled{false};
    Detail::CachedSetting<bool> pragueEnabled{false};  // false: ask
    Detail::CachedSetting<std::int64_t> historyInterval;
    // Empty until HttpSessionInfoGet; reset by HttpSessionInfoDestroy and by Finalize.
    std::optional<ChildObject<HTTPSessionInfo>> sessionInfo;
};

HTTPClientMobile::HTTPClientMobile(WirelessEndpoint& endpoint)
    : AbstractObject(endpoint, "HTTPClientMobile"),
      ClientObject<HTTPClientMobile>(endpoint.getClient(), endpoint.send<CC::Create>()) {
    // The remote object already exists once the base constructors have run, so if Impl cannot be
    // made it is destroyed without waiting before the exception passes on; otherwise it would stay
    // on the server with no local owner.
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        getClient().send_no_return<CC::Destroy>(getRemoteId());
        throw;
    }
}

HTTPClientMobile::~HTTPClientMobile() = default;

bool HTTPClientMobile::Initialize() {
    // Formats nanoseconds through Duration's string conversion, so the two timing attributes show
    // as durations rather than raw numbers.
    auto duration = [](std::int64_t nanoseconds) {
        return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
    };
    RegisterAttribute("Local.Port", &HTTPClientMobile::LocalPortGet);
    RegisterAttribute("Remote.Address", &HTTPClientMobile::RemoteAddressGet);
    RegisterAttribute("Remote.Port", &HTTPClientMobile::RemotePortGet);
    // Reads the shared amount locally with the Duration type, so reading this attribute sends no
    // command.
    RegisterAttributeImpl("Request.Duration",
                          [this, duration] { return duration(impl_->request.ValueIf(HTTPRequestType::Duration)); });
    RegisterAttributeImpl("Request.InitialTimeToWait", [this, duration] { return duration(impl_->initialTimeToWait.Get()); });
    RegisterAttribute("Request.Method", &HTTPClientMobile::HttpMethodGet);
    RegisterAttribute("Request.Size", &HTTPClientMobile::RequestSizeGet);
    RegisterAttribute("ClientId", &HTTPClientMobile::ClientIdGet);
    RegisterAttribute("ServerClientId", &HTTPClientMobile::ServerClientIdGet);
    RegisterAttribute("ServerId", &HTTPClientMobile::ServerIdGet);
    return AbstractObject::Initialize();
}

bool HTTPClientMobile::Finalize() {
    // Destroy is sent without waiting and any error is swallowed, so Finalize still goes on to
    // release local state when the server cannot be reached.
    try {
        getClient().send_no_return<CC::Destroy>(getRemoteId());
    } catch (...) {
    }
    // The client goes first on the endpoint, then its session information.
    if (impl_) impl_->sessionInfo.reset();
    return AbstractObject::Finalize();
}

// Local port is neither kept nor cached: the setter and the getter each send a command on every
// call.
void HTTPClientMobile::LocalPortSet(std::int32_t port) { send<CC::SetLocalPort>(port); }
std::int32_t HTTPClientMobile::LocalPortGet() const { return send<CC::GetLocalPort>(); }

void HTTPClientMobile::RemoteAddressSet(const std::string& address) {
    impl_->remoteAddress.Set<CC::SetRemoteAddress>(*this, address);
}
std::string HTTPClientMobile::RemoteAddressGet() const { return impl_->remoteAddress.Get<CC::GetRemoteAddress>(*this); }

void HTTPClientMobile::RemotePortSet(std::int32_t port) { impl_->remotePort.Set<CC::SetRemotePort>(*this, port); }
std::int32_t HTTPClientMobile::RemotePortGet() const { return impl_->remotePort.Get<CC::GetRemotePort>(*this); }

void HTTPClientMobile::HttpMethodSet(HTTPRequestMethod method) {
    impl_->method.SetAs<CC::SetMethod>(*this, method, ConvertHTTPRequestMethodToString(method));
}
// Parsing happens before anything is sent, so a name that cannot be parsed leaves both the server
// and the kept method unchanged; the enum overload then sends the method's string form.
void HTTPClientMobile::HttpMethodSet(const std::string& method) {
    HttpMethodSet(ParseHTTPRequestMethodFromString(method));
}
HTTPRequestMethod HTTPClientMobile::HttpMethodGet() const { return impl_->method.Get(); }

// Size and duration write the same amount, each with its own type, and each getter passes its own
// type to ValueIf.
void HTTPClientMobile::RequestSizeSet(std::int64_t bytes) {
    impl_->request.Set<CC::SetRequestSize>(*this, HTTPRequestType::Size, bytes);
}
std::int64_t HTTPClientMobile::RequestSizeGet() const { return impl_->request.ValueIf(HTTPRequestType::Size); }

void HTTPClientMobile::RequestDurationSet(std::int64_t nanoseconds) {
    impl_->request.Set<CC::SetRequestDuration>(*this, HTTPRequestType::Duration, nanoseconds);
}
std::int64_t HTTPClientMobile::RequestDurationGet() const { return impl_->request.ValueIf(HTTPRequestType::Duration); }

void HTTPClientMobile::RequestInitialTimeToWaitSet(std::int64_t nanoseconds) {
    impl_->initialTimeToWait.Set<CC::SetRequestInitialTimeToWait>(*this, nanoseconds);
}
std::int64_t HTTPClientMobile::RequestInitialTimeToWaitGet() const { return impl_->initialTimeToWait.Get(); }

void HTTPClientMobile::RequestRateLimitSet(std::int64_t bytesPerSecond) {
    impl_->rateLimit.Set<CC::SetRateLimit>(*this, bytesPerSecond);
}
std::int64_t HTTPClientMobile::RequestRateLimitGet() const { return impl_->rateLimit.Get(); }

void HTTPClientMobile::TypeOfServiceSet(std::int32_t typeOfService) {
    impl_->typeOfService.Set<CC::SetTypeOfService>(*this, typeOfService);
}
std::int32_t HTTPClientMobile::TypeOfServiceGet() const { return impl_->typeOfService.Get(); }

void HTTPClientMobile::TcpPragueEnable(bool enable) {
    // The lambda sends the new value and then asks the server for its current one; what Keep
    // stores is the result of SendChanging, not enable itself.
    const bool enabled = Detail::SendChanging(
        [&] {
            send<CC::SetPragueEnabled>(enable);
            return send<CC::IsPragueEnabled>();
        },
        impl_->pragueEnabled);
    impl_->pragueEnabled.Keep(enabled);
}
bool HTTPClientMobile::TcpPragueIsEnabled() const {
    return impl_->pragueEnabled.KnownOrAsked<CC::IsPragueEnabled>(*this);
}

void HTTPClientMobile::RestartEnable(bool enable) {
    impl_->restartEnabled.Set<CC::EnableTcpRestart>(*this, enable);
}
bool HTTPClientMobile::RestartIsEnabled() const { return impl_->restartEnabled.Get(); }

// The flag goes out as the integer 1 or 0 and is not stored locally.
void HTTPClientMobile::LatencyEnable(bool enable) { send<CC::SetLatencyEnabled>(enable ? 1 : 0); }

void HTTPClientMobile::HistorySamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->historyInterval.Set<CC::SetHistoryIntervalDuration>(*this, nanoseconds);
}
std::int64_t HTTPClientMobile::HistorySamplingIntervalDurationGet() const {
    return impl_->historyInterval.Get<CC::GetHistoryIntervalDuration>(*this);
}

HTTPRequestStatus HTTPClientMobile::RequestStatusGet() const {
    // The server's status is narrowed to a 32-bit integer and then mapped by
    // HTTPRequestStatusFromWire.
    return Detail::HTTPRequestStatusFromWire(static_cast<std::int32_t>(send<CC::GetRequestStatus>()));
}
// Always empty, whatever the request status.
std::string HTTPClientMobile::ErrorMessageGet() const { return ""; }
// Client and server ids are asked on every call; only the server-side client id goes through a
// cached setting.
std::string HTTPClientMobile::ClientIdGet() const { return send<CC::GetClientId>(); }
std::string HTTPClientMobile::ServerIdGet() const { return send<CC::GetServerId>(); }
std::string HTTPClientMobile::ServerClientIdGet() const {
    return impl_->serverClientId.Get<CC::GetServerClientId>(*this);
}

HTTPSessionInfo* HTTPClientMobile::HttpSessionInfoGet() {
    // Made on the first call and wrapped as a child object of this client; later calls return the
    // same object.
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new HTTPSessionInfo(*this));
    return impl_->sessionInfo->Get();
}
void HTTPClientMobile::HttpSessionInfoDestroy() { impl_->sessionInfo.reset(); }
// Both result getters create the session information if none exists, so calling them after
// HttpSessionInfoDestroy makes a new one.
HTTPResultSnapshot* HTTPClientMobile::ResultGet() { return HttpSessionInfoGet()->ResultGet(); }
HTTPResultHistory* HTTPClientMobile::ResultHistoryGet() { return HttpSessionInfoGet()->ResultHistoryGet(); }

}  // namespace API
