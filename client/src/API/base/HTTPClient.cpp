/*
 * Client-side handle for one HTTP client object on the server, made on a port. Most setters send a
 * command through an Impl setting that also keeps or caches the value, and getters either read
 * that value or ask the server. The start type and the initial wait are tied to the object's
 * schedules, which are made, changed and removed through the SchedulableObject base. Session info
 * and captured data are child objects made on request and released in Finalize before the server
 * object is destroyed. The wait methods poll the request status at growing intervals until a
 * wanted state, an error or the timeout.
 */
#include "flumen/api/HTTPClient.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "flumen/api/CapturedHTTPData.h"
#include "flumen/api/ChildObject.h"
#include "flumen/communication/HTTPCommands.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/api/Duration.h"
#include "flumen/api/EnumConversion.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/HTTPScheduleRequestPage.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/HTTPRequestAmount.h"
#include "flumen/api/HandedOutObjects.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TryInstantiate.h"
#include "flumen/api/Utils.h"
#include "flumen/api/WaitSleep.h"

namespace API {

namespace CH = Corvane::Communication::HTTP;
namespace CC = Corvane::Communication::HTTP::Client;

namespace {

// The texts are lower case, and parsing ignores case, so "Scheduled" also reads as Scheduled.
constexpr Detail::EnumText<HTTPClient::RequestStartType> kStartTypes[] = {
    {HTTPClient::RequestStartType::Direct, "direct"},
    {HTTPClient::RequestStartType::Scheduled, "scheduled"},
};

// Durations and timeouts here count nanoseconds: a millisecond is 1,000,000 and a second is
// 1,000,000,000.
constexpr std::int64_t kMillisecond = 1000000;
constexpr std::int64_t kSecond = 1000 * kMillisecond;

// The next poll interval: 10 % more, whole milliseconds, at most 1 s.
std::int64_t NextPollInterval(std::int64_t milliseconds) { return std::min<std::int64_t>(milliseconds * 11 / 10, 1000); }

// A port text as the server writes it: an optional sign, then decimal digits
// only, within int. Anything else is a malformed reply.
std::int32_t ParsePortText(const std::string& text) {
    // Example: "+8080" drops the sign and gives 8080, and "-1" gives -1, since only the int range
    // is checked. "", "+", "80a" and any eleven-digit text all throw. At most ten digits keep the
    // magnitude within int64, so from_chars cannot overflow before the range check.
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    std::int64_t magnitude = 0;
    const bool plain = !digits.empty() && digits.size() <= 10 &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (plain) std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (!plain || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw Corvane::Communication::MalformedReply("HTTP.Client.SetRequestURI: remote port \"" + text +
                                                     "\" is no number");
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string ConvertRequestStartTypeToString(HTTPClient::RequestStartType type) {
    return Detail::EnumToText<HTTPClient::RequestStartType>(kStartTypes, type);
}

HTTPClient::RequestStartType ParseRequestStartType(std::string text) {
    return Detail::EnumFromTextIgnoringCase<HTTPClient::RequestStartType>(kStartTypes, text, "RequestStartType: ");
}

// Local state of the client. KeptSetting fields start from the values shown and are read without
// asking the server. CachedSetting getters are given a command to ask the server with.
struct HTTPClient::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    Detail::KeptSetting<RequestStartType> startType{RequestStartType::Direct};
    Detail::KeptSetting<std::int64_t> initialTimeToWait{0};
    Detail::HTTPRequestAmount request{HTTPRequestType::Size};
    Detail::KeptSetting<std::int64_t> rateLimit{0};
    Detail::KeptSetting<std::string> requestPage;
    Detail::CachedSetting<std::string> remoteAddress{std::string()};
    Detail::CachedSetting<std::int32_t> remotePort;
    Detail::KeptSetting<HTTPRequestMethod> method{HTTPRequestMethod::Get};
    Detail::CachedSetting<std::int32_t> maximumSegmentSize;
    Detail::CachedSetting<std::int32_t> receiveWindowScale;
    Detail::CachedSetting<std::int64_t> historyInterval;
    Detail::CachedSetting<std::int64_t> historyBufferLength;
    Detail::CachedSetting<std::int64_t> tcpHistoryInterval;
    Detail::CachedSetting<std::int64_t> tcpHistoryBufferLength;
    Detail::CachedSetting<bool> pragueRequested;
    Detail::KeptSetting<std::int32_t> typeOfService{0};
    Detail::KeptSetting<std::int32_t> flowLabel{0};
    Detail::KeptSetting<bool> captureEnabled{false};
    Detail::KeptSetting<bool> latencyEnabled{false};
    Detail::CachedSetting<std::string> serverClientId;
    // Released in reverse order: the captured data first, then the session.
    std::optional<ChildObject<HTTPSessionInfo>> sessionInfo;
    HandedOutObjects<CapturedHTTPData> captures;
};

// The initialiser list sends Create over the port and takes the returned remote id. If building
// Impl then throws, Destroy is sent for that id before the exception passes on, so the server
// object does not outlive the failed construction.
HTTPClient::HTTPClient(FlumenPort& port)
    : SchedulableObject(port, "HTTPClient"), ClientObject<HTTPClient>(port.getClient(), port.send<CC::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(port);
    } catch (...) {
        getClient().send_no_return<CC::Destroy>(getRemoteId());
        throw;
    }
}

HTTPClient::~HTTPClient() = default;

bool HTTPClient::Initialize() {
    // Boolean attributes print as "1" or "0".
    auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    RegisterAttributeImpl("HasSession", [this, flag] { return flag(HasSession()); });
    RegisterAttributeImpl("Capture.Enabled", [this, flag] { return flag(IsCaptureEnabled()); });
    RegisterAttribute("Local.Port", &HTTPClient::LocalPortGet);
    RegisterAttribute("Remote.Address", &HTTPClient::RemoteAddressGet);
    RegisterAttribute("Remote.Port", &HTTPClient::RemotePortGet);
    RegisterAttributeImpl("Request.Duration", [this] {
        // Reads the kept request amount as a duration, through the same ValueIf call that
        // RequestDurationGet uses.
        return MetaData::ToStringImpl(Duration(impl_->request.ValueIf(HTTPRequestType::Duration)), MetaData::Identity<Duration>{});
    });
    RegisterAttribute("Request.Method", &HTTPClient::HttpMethodGet);
    RegisterAttribute("Request.Size", &HTTPClient::RequestSizeGet);
    RegisterAttributeImpl("Request.StartType", [this] { return ConvertRequestStartTypeToString(impl_->startType.Get()); });
    RegisterAttribute("Request.Status", &HTTPClient::RequestStatusGet);
    RegisterAttribute("Request.URI", &HTTPClient::RequestUriGet);
    RegisterAttribute("ClientId", &HTTPClient::ClientIdGet);
    RegisterAttribute("ServerClientId", &HTTPClient::ServerClientIdGet);
    RegisterAttribute("ServerId", &HTTPClient::ServerIdGet);
    RegisterAttribute("History.Sampling.IntervalDuration", &HTTPClient::HistorySamplingIntervalDurationGet);
    RegisterAttribute("History.Sampling.BufferLength", &HTTPClient::HistorySamplingBufferLengthGet);
    RegisterAttribute("TCP.CongestionAvoidanceAlgorithm", &HTTPClient::TcpCongestionAvoidanceAlgorithmGet);
    RegisterAttributeImpl("TCP.EnablePrague", [this, flag] { return flag(TcpPragueIsEnabled()); });
    RegisterAttribute("TCP.MaximumSegmentSize", &HTTPClient::MaximumSegmentSizeGet);
    RegisterAttribute("TCP.ReceiveWindow.InitialSize", &HTTPClient::ReceiveWindowInitialSizeGet);
    RegisterAttributeImpl("TCP.ReceiveWindow.ScalingEnabled",
                          [this, flag] { return flag(ReceiveWindowScalingIsEnabled()); });
    RegisterAttribute("TCP.ReceiveWindow.ScalingValue", &HTTPClient::ReceiveWindowScalingValueGet);
    RegisterAttribute("TCP.History.Sampling.IntervalDuration", &HTTPClient::TcpHistorySamplingIntervalDurationGet);
    RegisterAttribute("TCP.History.Sampling.BufferLength", &HTTPClient::TcpHistorySamplingBufferLengthGet);
    RegisterAttribute("TypeOfService", &HTTPClient::TypeOfServiceGet);
    RegisterAttribute("FlowLabel", &HTTPClient::FlowLabelGet);
    return SchedulableObject::Initialize();
}

// The steps run in order: the groups are left while the object is still whole, the captures are
// cleared before the session info, and the schedules are removed. Only then is the server object
// destroyed.
bool HTTPClient::Finalize() {
    LeaveScheduleGroups();
    if (impl_) {
        impl_->captures.Clear();
        impl_->sessionInfo.reset();
    }
    ScheduleRemoveAll();
    getClient().send_no_return<CC::Destroy>(getRemoteId());
    return SchedulableObject::Finalize();
}

void HTTPClient::RequestSizeSet(std::int64_t bytes) {
    // Size and duration share one request amount. Each setter passes the type it sets, and each
    // getter reads through ValueIf with its own type.
    impl_->request.Set<CC::SetRequestSize>(*this, HTTPRequestType::Size, bytes);
}
std::int64_t HTTPClient::RequestSizeGet() const { return impl_->request.ValueIf(HTTPRequestType::Size); }

void HTTPClient::RequestDurationSet(std::int64_t nanoseconds) {
    impl_->request.Set<CC::SetRequestDuration>(*this, HTTPRequestType::Duration, nanoseconds);
}
std::int64_t HTTPClient::RequestDurationGet() const { return impl_->request.ValueIf(HTTPRequestType::Duration); }

void HTTPClient::RequestRateLimitSet(std::int64_t bytesPerSecond) {
    impl_->rateLimit.Set<CC::SetRateLimit>(*this, bytesPerSecond);
}
std::int64_t HTTPClient::RequestRateLimitGet() const { return impl_->rateLimit.Get(); }

void HTTPClient::RequestPageSet(const std::string& page) {
    impl_->requestPage.Set<CC::SetRequestPage>(*this, page);
}
std::string HTTPClient::RequestPageGet() const { return impl_->requestPage.Get(); }

void HTTPClient::RequestUriSet(const std::string& uri) {
    // The server's reply splits the URI into parts. The three fields the reply may change are
    // handed to SendChanging together with the send.
    const auto parts = Detail::SendChanging([&] { return send<CC::SetRequestURI>(uri); }, impl_->remoteAddress,
                                            impl_->remotePort, impl_->requestPage);
    const auto address = parts.find(CC::UriInfoId::RemoteAddress);
    const auto port = parts.find(CC::UriInfoId::RemotePort);
    const auto page = parts.find(CC::UriInfoId::RequestPage);
    // Read whole before anything is kept: a bad part leaves every field as it was.
    std::optional<std::int32_t> portNumber;
    // Example: a reply with port "8080" and a page keeps port 8080 and that page. A part missing
    // from the reply leaves its field unchanged.
    if (port != parts.end()) portNumber = ParsePortText(port->second);
    if (address != parts.end()) impl_->remoteAddress.Keep(address->second);
    if (portNumber) impl_->remotePort.Keep(*portNumber);
    if (page != parts.end()) impl_->requestPage.Keep(page->second);
}
// The server is asked on every call; the kept parts are not used.
std::string HTTPClient::RequestUriGet() const { return send<CC::GetRequestURI>(); }

void HTTPClient::LocalPortSet(std::int32_t port) {
    // The port is wrapped as PositiveInt32 against the server before the command is sent, and
    // nothing is kept.
    send<CC::SetLocalPort>(try_instantiate<Corvane::Communication::PositiveInt32>(*ServerGet(), port));
}
std::int32_t HTTPClient::LocalPortGet() const { return send<CC::GetLocalPort>(); }

void HTTPClient::RemoteAddressSet(const std::string& address) {
    impl_->remoteAddress.Set<CC::SetRemoteAddress>(*this, address);
}
std::string HTTPClient::RemoteAddressGet() const { return impl_->remoteAddress.Get<CC::GetRemoteAddress>(*this); }

void HTTPClient::RemotePortSet(std::int32_t port) {
    // SetAs keeps the plain port while it sends the wrapped PositiveInt32.
    impl_->remotePort.SetAs<CC::SetRemotePort>(
        *this, port, try_instantiate<Corvane::Communication::PositiveInt32>(*ServerGet(), port));
}
std::int32_t HTTPClient::RemotePortGet() const { return impl_->remotePort.Get<CC::GetRemotePort>(*this); }

void HTTPClient::HttpMethodSet(HTTPRequestMethod method) {
    // The enum is kept, and its text is what gets sent.
    impl_->method.SetAs<CC::SetMethod>(*this, method, ConvertHTTPRequestMethodToString(method));
}
// The text is parsed first, so text that cannot be parsed sends nothing.
void HTTPClient::HttpMethodSet(const std::string& method) { HttpMethodSet(ParseHTTPRequestMethodFromString(method)); }
HTTPRequestMethod HTTPClient::HttpMethodGet() const { return impl_->method.Get(); }

void HTTPClient::MaximumSegmentSizeSet(std::int32_t bytes) {
    impl_->maximumSegmentSize.Set<CC::SetMaximumSegmentSize>(*this, bytes);
}
std::int32_t HTTPClient::MaximumSegmentSizeGet() const {
    return impl_->maximumSegmentSize.Get<CC::GetMaximumSegmentSize>(*this);
}

// The initial window size, the window-scaling switch and the slow-start threshold keep nothing
// locally: their getters ask the server each time.
void HTTPClient::ReceiveWindowInitialSizeSet(std::int32_t bytes) { send<CC::SetInitialWindowSize>(bytes); }
std::int32_t HTTPClient::ReceiveWindowInitialSizeGet() const { return send<CC::GetInitialWindowSize>(); }

void HTTPClient::ReceiveWindowScalingEnable(bool enable) { send<CC::SetWindowScaleEnabled>(enable); }
bool HTTPClient::ReceiveWindowScalingIsEnabled() const { return send<CC::IsWindowScaleEnabled>(); }

void HTTPClient::ReceiveWindowScalingValueSet(std::int32_t shift) {
    impl_->receiveWindowScale.Set<CC::SetReceiveWindowScale>(*this, shift);
}
std::int32_t HTTPClient::ReceiveWindowScalingValueGet() const {
    return impl_->receiveWindowScale.Get<CC::GetReceiveWindowScale>(*this);
}

void HTTPClient::SlowStartThresholdSet(std::int32_t threshold) { send<CC::SetSlowStartThreshold>(threshold); }
std::int32_t HTTPClient::SlowStartThresholdGet() const { return send<CC::GetSlowStartThreshold>(); }

void HTTPClient::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm) {
    send<CC::SetCongestionAvoidanceAlgorithm>(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}
TCPCongestionAvoidanceAlgorithm HTTPClient::TcpCongestionAvoidanceAlgorithmGet() const {
    // The server answers with text, which is parsed back into the enum.
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<CC::GetCongestionAvoidanceAlgorithm>());
}

void HTTPClient::TcpPragueEnable(bool enable) {
    impl_->pragueRequested.Set<CC::SetPragueEnabled>(*this, enable);
}
bool HTTPClient::TcpPragueIsEnabled() const {
    return impl_->pragueRequested.KnownOrAsked<CC::IsPragueEnabled>(*this);
}

void HTTPClient::HistorySamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->historyInterval.Set<CC::SetHistoryIntervalDuration>(*this, nanoseconds);
}
std::int64_t HTTPClient::HistorySamplingIntervalDurationGet() const {
    return impl_->historyInterval.Get<CC::GetHistoryIntervalDuration>(*this);
}
void HTTPClient::HistorySamplingBufferLengthSet(std::int64_t samples) {
    impl_->historyBufferLength.Set<CC::SetHistoryIntervalBufferLength>(*this, samples);
}
std::int64_t HTTPClient::HistorySamplingBufferLengthGet() const {
    return impl_->historyBufferLength.Get<CC::GetHistoryBufferLength>(*this);
}
void HTTPClient::TcpHistorySamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->tcpHistoryInterval.Set<CC::SetTcpHistoryIntervalDuration>(*this, nanoseconds);
}
std::int64_t HTTPClient::TcpHistorySamplingIntervalDurationGet() const {
    return impl_->tcpHistoryInterval.Get<CC::GetTcpHistoryIntervalDuration>(*this);
}
void HTTPClient::TcpHistorySamplingBufferLengthSet(std::int64_t samples) {
    impl_->tcpHistoryBufferLength.Set<CC::SetTcpHistoryIntervalBufferLength>(*this, samples);
}
std::int64_t HTTPClient::TcpHistorySamplingBufferLengthGet() const {
    return impl_->tcpHistoryBufferLength.Get<CC::GetTcpHistoryBufferLength>(*this);
}

void HTTPClient::TypeOfServiceSet(std::int32_t typeOfService) {
    impl_->typeOfService.Set<CC::SetTypeOfService>(*this, typeOfService);
}
// The type-of-service and flow-label getters read kept values, starting at 0, without asking the
// server.
std::int32_t HTTPClient::TypeOfServiceGet() const { return impl_->typeOfService.Get(); }
void HTTPClient::FlowLabelSet(std::int32_t flowLabel) {
    impl_->flowLabel.Set<CC::SetFlowLabel>(*this, flowLabel);
}
std::int32_t HTTPClient::FlowLabelGet() const { return impl_->flowLabel.Get(); }

std::string HTTPClient::ClientIdGet() const { return send<CC::GetClientId>(); }
std::string HTTPClient::ServerIdGet() const { return send<CC::GetServerId>(); }
// The client and server ids are asked of the server on each call, but the server's client id goes
// through a cached setting.
std::string HTTPClient::ServerClientIdGet() const {
    return impl_->serverClientId.Get<CC::GetServerClientId>(*this);
}

void HTTPClient::RequestStartTypeSet(RequestStartType type) {
    // Choosing the current start type sends nothing.
    if (impl_->startType.Is(type)) return;
    switch (type) {
        case RequestStartType::Direct:
            // Schedules are dropped before the switch to direct start is sent.
            ScheduleRemoveAll();
            impl_->startType.SetAs<CC::SetRequestStartType>(*this, type, CH::RequestStartType::Direct);
            return;
        case RequestStartType::Scheduled:
            // Scheduled start needs at least one schedule, so a request-page schedule is made when
            // none exists. An existing schedule list is kept as it is.
            if (ScheduleGet().empty()) addSchedule(createSchedule(typeid(HTTPScheduleRequestPage)));
            impl_->startType.SetAs<CC::SetRequestStartType>(*this, type, CH::RequestStartType::Scheduled);
            // A wait left unknown by an interrupted change stays so until it is set.
            if (impl_->initialTimeToWait.Known()) RequestInitialTimeToWaitSet(impl_->initialTimeToWait.Get());
            return;
    }
    // Reached only for a value outside the two named start types.
    throw InvalidEnumerator(type);
}
HTTPClient::RequestStartType HTTPClient::RequestStartTypeGet() const { return impl_->startType.Get(); }

void HTTPClient::RequestInitialTimeToWaitSet(std::int64_t nanoseconds) {
    // With direct start the wait is only kept, and RequestStartTypeSet hands it to the schedules
    // on the switch to scheduled start. With scheduled start every current schedule gets the wait
    // before it is kept.
    const RequestStartType startType = impl_->startType.Get();
    switch (startType) {
        case RequestStartType::Direct:
            break;
        case RequestStartType::Scheduled:
            Detail::SendChanging(
                [&] {
                    for (Schedule* schedule : ScheduleGet()) schedule->InitialTimeToWaitSet(nanoseconds);
                },
                impl_->initialTimeToWait);
            break;
        default:
            throw InvalidEnumerator(startType);
    }
    impl_->initialTimeToWait.Keep(nanoseconds);
}
std::int64_t HTTPClient::RequestInitialTimeToWaitGet() const { return impl_->initialTimeToWait.Get(); }

// Start and stop are sent at once, and nothing is kept.
void HTTPClient::RequestStart() { send<CC::StartRequest>(); }
void HTTPClient::RequestStop() { send<CC::StopRequest>(); }

HTTPRequestStatus HTTPClient::RequestStatusGet() const {
    // The wire status is read as an int and mapped by HTTPRequestStatusFromWire.
    return Detail::HTTPRequestStatusFromWire(static_cast<std::int32_t>(send<CC::GetRequestStatus>()));
}
bool HTTPClient::HasError() const { return RequestStatusGet() == HTTPRequestStatus::Error; }
bool HTTPClient::FinishedGet() const { return send<CC::IsFinished>(); }
bool HTTPClient::HasSession() const { return send<CC::HasSession>(); }

// The error is read by catching what RethrowException raises. A TechnicalError gives a fixed text,
// a DomainError gives its own message, and no exception gives an empty string. Any other exception
// passes out.
std::string HTTPClient::ErrorMessageGet() const {
    try {
        send<CC::RethrowException>();
    } catch (const TechnicalError&) {
        return "No error message available.";
    } catch (const DomainError& error) {
        return error.what();
    }
    return "";
}

bool HTTPClient::WaitUntilConnected(std::int64_t timeout) {
    std::int64_t remaining = timeout;
    // Polling starts at 100 ms and grows through NextPollInterval: 100, 110, 121, 133, 146 and so
    // on, up to 1000 ms.
    std::int64_t intervalMs = 100;
    for (;;) {
        const std::int64_t step = intervalMs * kMillisecond;
        const HTTPRequestStatus status = RequestStatusGet();
        switch (status) {
            case HTTPRequestStatus::Running:
            case HTTPRequestStatus::Finished:
                return true;
            case HTTPRequestStatus::Configuration:
                throw PrivateExceptions::InvalidActionForState(status);
            case HTTPRequestStatus::Stopped:
                throw ConfigError(status);
            case HTTPRequestStatus::Error:
                // The session info object is made when none is kept, before the error is raised.
                HttpSessionInfoGet();
                throw TechnicalError(status);
            default:
                break;
        }
        // Example with a 250 ms timeout: sleep 100 (150 left), then sleep 110 (40 left). The next
        // step of 121 ms is too long, so it sleeps the 40 ms left. One more status check follows,
        // and with nothing left it returns false. A timeout of 0 or less checks the status once.
        if (step < remaining) {
            Detail::WaitSleep(step);
            remaining -= step;
            intervalMs = NextPollInterval(intervalMs);
        } else if (remaining < 1) {
            return false;
        } else {
            Detail::WaitSleep(remaining);
            remaining = 0;
        }
    }
}

bool HTTPClient::WaitUntilFinished(std::int64_t timeout) {
    std::int64_t remaining = timeout;
    // Polling for the finish starts at 50 ms: 50, 55, 60, 66 and so on, up to 1000 ms.
    std::int64_t intervalMs = 50;
    for (;;) {
        const HTTPRequestStatus status = RequestStatusGet();
        switch (status) {
            case HTTPRequestStatus::Finished:
                return true;
            case HTTPRequestStatus::Configuration:
            case HTTPRequestStatus::Stopped:
                throw PrivateExceptions::InvalidActionForState(status);
            case HTTPRequestStatus::Error:
                // The session info object is made when none is kept, before the server is asked to
                // raise the error.
                if (!impl_->sessionInfo) HttpSessionInfoGet();
                send<CC::RethrowException>();
                // The server names no error for a failed request: polling on
                // could never end, so the failure is reported as it stands.
                throw TechnicalError(status);
            default:
                break;
        }
        // Steps of the growing interval are slept only while more than a second remains. A step is
        // at most 1 s, so the rest, also at most 1 s, is then slept in one piece and followed by a
        // last status check. Example: a 1.5 s timeout sleeps 50, 55, 60, 66, 72, 79, 86 and 94 ms,
        // leaving 938 ms, which it sleeps at once.
        if (remaining > kSecond) {
            const std::int64_t step = intervalMs * kMillisecond;
            Detail::WaitSleep(step);
            remaining -= step;
            intervalMs = NextPollInterval(intervalMs);
        } else if (remaining < 1) {
            return false;
        } else {
            Detail::WaitSleep(remaining);
            remaining = 0;
        }
    }
}

HTTPSessionInfo* HTTPClient::HttpSessionInfoGet() {
    // Made on the first request and kept until HttpSessionInfoDestroy or Finalize. ResultGet and
    // ResultHistoryGet go through it, so they make it too.
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new HTTPSessionInfo(*this));
    return impl_->sessionInfo->Get();
}
void HTTPClient::HttpSessionInfoDestroy() { impl_->sessionInfo.reset(); }
HTTPResultSnapshot* HTTPClient::ResultGet() { return HttpSessionInfoGet()->ResultGet(); }
HTTPResultHistory* HTTPClient::ResultHistoryGet() { return HttpSessionInfoGet()->ResultHistoryGet(); }

void HTTPClient::CaptureEnable(bool enable) {
    impl_->captureEnabled.Set<CC::SetCaptureEnabled>(*this, enable);
}
bool HTTPClient::IsCaptureEnabled() const { return impl_->captureEnabled.Get(); }
CapturedHTTPData* HTTPClient::CaptureGet() {
    // Each call builds a new CapturedHTTPData and passes it to captures.Replace, whose result is
    // returned.
    return impl_->captures.Replace(ChildObject<CapturedHTTPData>(new CapturedHTTPData(*this)));
}
void HTTPClient::CaptureClear() { impl_->captures.Clear(); }

void HTTPClient::LatencyEnable(bool enable) {
    // The flag is kept only after the send returns, so a send that throws leaves the old value.
    Detail::SendChanging([&] { send<CC::SetLatencyEnabled>(enable ? 1 : 0); }, impl_->latencyEnabled);
    impl_->latencyEnabled.Keep(enable);
}
bool HTTPClient::IsLatencyEnabled() const { return impl_->latencyEnabled.Get(); }

Schedule* HTTPClient::createSchedule(const std::type_info& type) {
    // Only the request-page schedule is made here; any other type throws std::runtime_error.
    if (type == typeid(HTTPScheduleRequestPage)) return new HTTPScheduleRequestPage(*this);
    throw std::runtime_error("Invalid schedule type");
}

FlumenPort* HTTPClient::PortGet() const { return &impl_->port; }

}  // namespace API
