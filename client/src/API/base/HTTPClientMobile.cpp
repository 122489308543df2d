#include "HTTPClientMobile.h"

#include <optional>

#include "ChildObject.h"
#include "Corvane/Communication/HTTPCommands.h"
#include "Duration.h"
#include "HTTPSessionInfo.h"
#include "RemoteSetting.h"
#include "WirelessEndpoint.h"

namespace API {

namespace CC = Corvane::Communication::HTTP::Client;

struct HTTPClientMobile::Impl {
    HTTPRequestMethod method = HTTPRequestMethod::Get;
    HTTPRequestType requestType = HTTPRequestType::Duration;
    std::int64_t requestValue = 0;
    Detail::CachedSetting<std::string> remoteAddress{std::string()};
    Detail::CachedSetting<std::int32_t> remotePort{-1};
    std::int64_t rateLimit = 0;
    std::int64_t initialTimeToWait = 0;
    Detail::CachedSetting<std::string> serverClientId;
    std::int32_t typeOfService = 0;
    bool restartEnabled = false;
    bool pragueEnabled = false;
    Detail::CachedSetting<std::int64_t> historyInterval;
    std::optional<ChildObject<HTTPSessionInfo>> sessionInfo;

    std::int64_t valueIf(HTTPRequestType type) const { return requestType == type ? requestValue : 0; }
};

HTTPClientMobile::HTTPClientMobile(WirelessEndpoint& endpoint)
    : AbstractObject(endpoint, "HTTPClientMobile"),
      ClientObject<HTTPClientMobile>(endpoint.getClient(), endpoint.send<CC::Create>()) {
    try {
        impl_ = std::make_unique<Impl>();
    } catch (...) {
        getClient().send_no_return<CC::Destroy>(getRemoteId());
        throw;
    }
}

HTTPClientMobile::~HTTPClientMobile() = default;

bool HTTPClientMobile::Initialize() {
    auto duration = [](std::int64_t nanoseconds) {
        return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
    };
    RegisterAttribute("Local.Port", &HTTPClientMobile::LocalPortGet);
    RegisterAttribute("Remote.Address", &HTTPClientMobile::RemoteAddressGet);
    RegisterAttribute("Remote.Port", &HTTPClientMobile::RemotePortGet);
    RegisterAttributeImpl("Request.Duration",
                          [this, duration] { return duration(impl_->valueIf(HTTPRequestType::Duration)); });
    RegisterAttributeImpl("Request.InitialTimeToWait", [this, duration] { return duration(impl_->initialTimeToWait); });
    RegisterAttribute("Request.Method", &HTTPClientMobile::HttpMethodGet);
    RegisterAttribute("Request.Size", &HTTPClientMobile::RequestSizeGet);
    RegisterAttribute("ClientId", &HTTPClientMobile::ClientIdGet);
    RegisterAttribute("ServerClientId", &HTTPClientMobile::ServerClientIdGet);
    RegisterAttribute("ServerId", &HTTPClientMobile::ServerIdGet);
    return AbstractObject::Initialize();
}

bool HTTPClientMobile::Finalize() {
    try {
        getClient().send_no_return<CC::Destroy>(getRemoteId());
    } catch (...) {
    }
    // The client goes first on the endpoint, then its session information.
    if (impl_) impl_->sessionInfo.reset();
    return AbstractObject::Finalize();
}

void HTTPClientMobile::LocalPortSet(std::int32_t port) { send<CC::SetLocalPort>(port); }
std::int32_t HTTPClientMobile::LocalPortGet() const { return send<CC::GetLocalPort>(); }

void HTTPClientMobile::RemoteAddressSet(const std::string& address) {
    impl_->remoteAddress.Set<CC::SetRemoteAddress>(*this, address);
}
std::string HTTPClientMobile::RemoteAddressGet() const { return impl_->remoteAddress.Get<CC::GetRemoteAddress>(*this); }

void HTTPClientMobile::RemotePortSet(std::int32_t port) { impl_->remotePort.Set<CC::SetRemotePort>(*this, port); }
std::int32_t HTTPClientMobile::RemotePortGet() const { return impl_->remotePort.Get<CC::GetRemotePort>(*this); }

void HTTPClientMobile::HttpMethodSet(HTTPRequestMethod method) {
    send<CC::SetMethod>(ConvertHTTPRequestMethodToString(method));
    impl_->method = method;
}
void HTTPClientMobile::HttpMethodSet(const std::string& method) {
    HttpMethodSet(ParseHTTPRequestMethodFromString(method));
}
HTTPRequestMethod HTTPClientMobile::HttpMethodGet() const { return impl_->method; }

void HTTPClientMobile::RequestSizeSet(std::int64_t bytes) {
    send<CC::SetRequestSize>(bytes);
    impl_->requestType = HTTPRequestType::Size;
    impl_->requestValue = bytes;
}
std::int64_t HTTPClientMobile::RequestSizeGet() const { return impl_->valueIf(HTTPRequestType::Size); }

void HTTPClientMobile::RequestDurationSet(std::int64_t nanoseconds) {
    send<CC::SetRequestDuration>(nanoseconds);
    impl_->requestType = HTTPRequestType::Duration;
    impl_->requestValue = nanoseconds;
}
std::int64_t HTTPClientMobile::RequestDurationGet() const { return impl_->valueIf(HTTPRequestType::Duration); }

void HTTPClientMobile::RequestInitialTimeToWaitSet(std::int64_t nanoseconds) {
    Detail::SendThenCache<CC::SetRequestInitialTimeToWait>(*this, impl_->initialTimeToWait, nanoseconds);
}
std::int64_t HTTPClientMobile::RequestInitialTimeToWaitGet() const { return impl_->initialTimeToWait; }

void HTTPClientMobile::RequestRateLimitSet(std::int64_t bytesPerSecond) {
    Detail::SendThenCache<CC::SetRateLimit>(*this, impl_->rateLimit, bytesPerSecond);
}
std::int64_t HTTPClientMobile::RequestRateLimitGet() const { return impl_->rateLimit; }

void HTTPClientMobile::TypeOfServiceSet(std::int32_t typeOfService) {
    Detail::SendThenCache<CC::SetTypeOfService>(*this, impl_->typeOfService, typeOfService);
}
std::int32_t HTTPClientMobile::TypeOfServiceGet() const { return impl_->typeOfService; }

void HTTPClientMobile::TcpPragueEnable(bool enable) {
    send<CC::SetPragueEnabled>(enable);
    impl_->pragueEnabled = send<CC::IsPragueEnabled>();
}
bool HTTPClientMobile::TcpPragueIsEnabled() const { return impl_->pragueEnabled || send<CC::IsPragueEnabled>(); }

void HTTPClientMobile::RestartEnable(bool enable) {
    Detail::SendThenCache<CC::EnableTcpRestart>(*this, impl_->restartEnabled, enable);
}
bool HTTPClientMobile::RestartIsEnabled() const { return impl_->restartEnabled; }

void HTTPClientMobile::LatencyEnable(bool enable) { send<CC::SetLatencyEnabled>(enable ? 1 : 0); }

void HTTPClientMobile::HistorySamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->historyInterval.Set<CC::SetHistoryIntervalDuration>(*this, nanoseconds);
}
std::int64_t HTTPClientMobile::HistorySamplingIntervalDurationGet() const {
    return impl_->historyInterval.Get<CC::GetHistoryIntervalDuration>(*this);
}

HTTPRequestStatus HTTPClientMobile::RequestStatusGet() const {
    return Detail::HTTPRequestStatusFromWire(static_cast<std::int32_t>(send<CC::GetRequestStatus>()));
}
std::string HTTPClientMobile::ErrorMessageGet() const { return ""; }
std::string HTTPClientMobile::ClientIdGet() const { return send<CC::GetClientId>(); }
std::string HTTPClientMobile::ServerIdGet() const { return send<CC::GetServerId>(); }
std::string HTTPClientMobile::ServerClientIdGet() const {
    return impl_->serverClientId.Get<CC::GetServerClientId>(*this);
}

HTTPSessionInfo* HTTPClientMobile::HttpSessionInfoGet() {
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new HTTPSessionInfo(*this));
    return impl_->sessionInfo->Get();
}
void HTTPClientMobile::HttpSessionInfoDestroy() { impl_->sessionInfo.reset(); }
HTTPResultSnapshot* HTTPClientMobile::ResultGet() { return HttpSessionInfoGet()->ResultGet(); }
HTTPResultHistory* HTTPClientMobile::ResultHistoryGet() { return HttpSessionInfoGet()->ResultHistoryGet(); }

}  // namespace API
