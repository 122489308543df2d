/*
 * Drives a multi-session HTTP client object held by the server: the constructor creates it
 * remotely, each setter forwards one command and records the accepted value in the Impl, and
 * Finalize destroys it. Most settings are of two kinds. Kept ones have getters that answer only
 * from the Impl, while cached ones have getters that take a query command and so can ask the
 * server. The status, the finish flag and the receive-window, slow-start and congestion settings
 * bypass the Impl and are sent every time. The result snapshot and history are child objects made
 * lazily and torn down history first.
 */
#include "flumen/api/HTTPMultiClient.h"

#include <optional>
#include <ostream>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/HTTPMultiCommands.h"
#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/HTTPMultiResultHistory.h"
#include "flumen/api/HTTPMultiResultSnapshot.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/Utils.h"

namespace API {

namespace MC = Corvane::Communication::HTTP::MultiClient;

std::ostream& operator<<(std::ostream& os, HTTPMultiClientStatus status) {
    return os << ConvertHTTPMultiClientStatusToString(status);
}

// Holds the port reference for FlumenPortGet and one setting object per value the client
// remembers. A kept setting's Get takes no command, so its brace initializer is what the getter
// returns before any set.
struct HTTPMultiClient::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    Detail::KeptSetting<std::string> remoteAddress;
    Detail::KeptSetting<std::int32_t> remotePort{0};
    Detail::CachedSetting<std::int32_t> receiveWindowScale;
    Detail::CachedSetting<std::int32_t> maximumSegmentSize{0};
    Detail::KeptSetting<std::int32_t> maximumConcurrentRequests{1};
    Detail::CachedSetting<std::int32_t> maximumConcurrentConnectionAttempts;
    Detail::KeptSetting<std::int32_t> cumulativeConnectionLimit{0};
    Detail::KeptSetting<std::int32_t> typeOfService{0};
    Detail::KeptSetting<std::int32_t> flowLabel{0};
    Detail::KeptSetting<std::int64_t> totalDuration{0};
    Detail::KeptSetting<std::int64_t> sessionDuration{0};
    Detail::KeptSetting<std::int64_t> totalSize{0};
    Detail::KeptSetting<std::int64_t> sessionSize{0};
    Detail::KeptSetting<std::int64_t> sessionRateLimit{0};
    Detail::KeptSetting<std::int64_t> initialTimeToWait{0};
    Detail::CachedSetting<std::vector<std::int32_t>> localPortRange{std::vector<std::int32_t>()};
    Detail::CachedSetting<std::int64_t> snapshotInterval;
    Detail::CachedSetting<std::int64_t> snapshotBufferLength;
    Detail::CachedSetting<bool> prague;
    Detail::CachedSetting<HTTPRequestMethod> method;
    // Declared so that the history goes before the snapshot.
    std::optional<ChildObject<HTTPMultiResultSnapshot>> snapshot;
    std::optional<ChildObject<HTTPMultiResultHistory>> history;
};

// The Create command is sent in the base initializer, before the body runs, so the remote object
// already exists when Impl is built.
HTTPMultiClient::HTTPMultiClient(FlumenPort& port)
    : AbstractObject(port, "HTTPMultiClient"), ClientObject<HTTPMultiClient>(port.getClient(), port.send<MC::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(port);
    } catch (...) {
        getClient().send_no_return<MC::Destroy>(getRemoteId());
        throw;
    }
}

// Resets the history and then the snapshot explicitly, in the order their declaration also gives,
// before Impl itself goes; with no Impl there is nothing to reset.
HTTPMultiClient::~HTTPMultiClient() {
    if (!impl_) return;
    impl_->history.reset();
    impl_->snapshot.reset();
}

bool HTTPMultiClient::Initialize() {
    RegisterAttribute("RemoteAddress", &HTTPMultiClient::RemoteAddressGet);
    RegisterAttribute("RemotePort", &HTTPMultiClient::RemotePortGet);
    // Both formatters turn a raw count into the text of a Duration or a DataSize, so these
    // attribute values read as formatted durations and sizes rather than bare integers.
    auto duration = [](std::int64_t nanoseconds) {
        return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
    };
    auto size = [](std::int64_t bytes) { return MetaData::ToStringImpl(DataSize(bytes), MetaData::Identity<DataSize>{}); };
    RegisterAttributeImpl("Duration", [this, duration] { return duration(impl_->totalDuration.Get()); });
    RegisterAttributeImpl("Size", [this, size] { return size(impl_->totalSize.Get()); });
    RegisterAttributeImpl("SessionDuration", [this, duration] { return duration(impl_->sessionDuration.Get()); });
    RegisterAttributeImpl("SessionSize", [this, size] { return size(impl_->sessionSize.Get()); });
    // NumberOfConnections reports the maximum concurrent requests setting, not a count of open
    // connections; like the others it reads the Impl and sends nothing.
    RegisterAttributeImpl("NumberOfConnections", [this] { return std::to_string(impl_->maximumConcurrentRequests.Get()); });
    RegisterAttributeImpl("CumulativeConnectionLimit",
                          [this] { return std::to_string(impl_->cumulativeConnectionLimit.Get()); });
    return AbstractObject::Initialize();
}

bool HTTPMultiClient::Finalize() {
    getClient().send_no_return<MC::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

HTTPMultiClientStatus HTTPMultiClient::StatusGet() const {
    // The server's code is cast to the wire Status and mapped case by case. A code matching none
    // of the five cases leaves the switch and throws, with that code inside the exception.
    const std::int32_t status = send<MC::GetStatus>();
    switch (static_cast<MC::Status>(status)) {
        case MC::Status::Configuration:
            return HTTPMultiClientStatus::Configuration;
        case MC::Status::Scheduled:
            return HTTPMultiClientStatus::Scheduled;
        case MC::Status::Running:
            return HTTPMultiClientStatus::Running;
        case MC::Status::Finished:
            return HTTPMultiClientStatus::Finished;
        case MC::Status::Stopped:
            return HTTPMultiClientStatus::Stopped;
    }
    throw InvalidEnumException<MC::Status>(static_cast<MC::Status>(status));
}

bool HTTPMultiClient::FinishedGet() const { return send<MC::IsFinished>(); }

void HTTPMultiClient::DurationSet(std::int64_t nanoseconds) {
    // Each kept setter passes its command type and this client; the setting sends the value and
    // records it, so the matching getter answers without a round trip.
    impl_->totalDuration.Set<MC::SetTotalDuration>(*this, nanoseconds);
}
std::int64_t HTTPMultiClient::DurationGet() { return impl_->totalDuration.Get(); }
void HTTPMultiClient::SizeSet(std::int64_t bytes) {
    impl_->totalSize.Set<MC::SetTotalSize>(*this, bytes);
}
std::int64_t HTTPMultiClient::SizeGet() { return impl_->totalSize.Get(); }
void HTTPMultiClient::SessionDurationSet(std::int64_t nanoseconds) {
    impl_->sessionDuration.Set<MC::SetSessionDuration>(*this, nanoseconds);
}
std::int64_t HTTPMultiClient::SessionDurationGet() const { return impl_->sessionDuration.Get(); }
void HTTPMultiClient::SessionSizeSet(std::int64_t bytes) {
    impl_->sessionSize.Set<MC::SetSessionSize>(*this, bytes);
}
std::int64_t HTTPMultiClient::SessionSizeGet() const { return impl_->sessionSize.Get(); }
void HTTPMultiClient::SessionRateLimitSet(std::int64_t bytesPerSecond) {
    impl_->sessionRateLimit.Set<MC::SetSessionRateLimit>(*this, bytesPerSecond);
}
std::int64_t HTTPMultiClient::SessionRateLimitGet() const { return impl_->sessionRateLimit.Get(); }
void HTTPMultiClient::MaximumConcurrentRequestsSet(std::int32_t requests) {
    impl_->maximumConcurrentRequests.Set<MC::SetMaximumConcurrentRequests>(*this, requests);
}
std::int32_t HTTPMultiClient::MaximumConcurrentRequestsGet() { return impl_->maximumConcurrentRequests.Get(); }
void HTTPMultiClient::CumulativeConnectionLimitSet(std::int32_t connections) {
    impl_->cumulativeConnectionLimit.Set<MC::SetCumulativeConnectionLimit>(*this, connections);
}
std::int32_t HTTPMultiClient::CumulativeConnectionLimitGet() { return impl_->cumulativeConnectionLimit.Get(); }
void HTTPMultiClient::MaximumConcurrentConnectionAttemptsSet(std::int32_t attempts) {
    impl_->maximumConcurrentConnectionAttempts.Set<MC::SetMaximumConcurrentConnectionAttempts>(*this, attempts);
}
std::int32_t HTTPMultiClient::MaximumConcurrentConnectionAttemptsGet() {
    // Unlike the kept pairs above, this getter names a query command, so the setting can ask the
    // server instead of answering from memory.
    return impl_->maximumConcurrentConnectionAttempts.Get<MC::GetMaximumConcurrentConnectionAttempts>(*this);
}

void HTTPMultiClient::RemoteAddressSet(const std::string& address) {
    impl_->remoteAddress.Set<MC::SetRemoteAddress>(*this, address);
}
std::string HTTPMultiClient::RemoteAddressGet() const { return impl_->remoteAddress.Get(); }
void HTTPMultiClient::RemotePortSet(std::int32_t port) {
    impl_->remotePort.Set<MC::SetRemotePort>(*this, port);
}
std::int32_t HTTPMultiClient::RemotePortGet() const { return impl_->remotePort.Get(); }
void HTTPMultiClient::LocalPortRangeSet(std::int32_t first, std::int32_t second) {
    // Keep runs only after SendChanging returns, so if sending throws out of it, the previously
    // kept range stays.
    Detail::SendChanging([&] { send<MC::SetLocalPortRange>(first, second); }, impl_->localPortRange);
    impl_->localPortRange.Keep({first, second});
}
std::vector<std::int32_t> HTTPMultiClient::LocalPortRangeGet() const {
    return impl_->localPortRange.Get<MC::GetLocalPortRange>(*this);
}

void HTTPMultiClient::MaximumSegmentSizeSet(std::int32_t bytes) {
    impl_->maximumSegmentSize.Set<MC::SetMaximumSegmentSize>(*this, bytes);
}
std::int32_t HTTPMultiClient::MaximumSegmentSizeGet() const {
    return impl_->maximumSegmentSize.Get<MC::GetMaximumSegmentSize>(*this);
}
// These receive-window settings have no Impl entry: each set and get is its own round trip, so
// every get reflects the server's current value.
void HTTPMultiClient::ReceiveWindowInitialSizeSet(std::int32_t bytes) { send<MC::SetInitialWindowSize>(bytes); }
std::int32_t HTTPMultiClient::ReceiveWindowInitialSizeGet() const { return send<MC::GetInitialWindowSize>(); }
void HTTPMultiClient::ReceiveWindowScalingEnable(bool enable) { send<MC::SetWindowScaleEnabled>(enable); }
bool HTTPMultiClient::ReceiveWindowScalingIsEnabled() const { return send<MC::IsWindowScaleEnabled>(); }
void HTTPMultiClient::ReceiveWindowScalingValueSet(std::int32_t shift) {
    // The scale shift goes through a cached setting, unlike the initial size and the enable flag.
    impl_->receiveWindowScale.Set<MC::SetReceiveWindowScale>(*this, shift);
}
std::int32_t HTTPMultiClient::ReceiveWindowScalingValueGet() const {
    return impl_->receiveWindowScale.Get<MC::GetReceiveWindowScale>(*this);
}
void HTTPMultiClient::SlowStartThresholdSet(std::int32_t threshold) { send<MC::SetSlowStartThreshold>(threshold); }
std::int32_t HTTPMultiClient::SlowStartThresholdGet() const { return send<MC::GetSlowStartThreshold>(); }
void HTTPMultiClient::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm) {
    // The algorithm travels as text both ways: it is converted before sending and parsed from the
    // server's answer.
    send<MC::SetCongestionAvoidanceAlgorithm>(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}
TCPCongestionAvoidanceAlgorithm HTTPMultiClient::TcpCongestionAvoidanceAlgorithmGet() const {
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<MC::GetCongestionAvoidanceAlgorithm>());
}
void HTTPMultiClient::TcpPragueEnable(bool enable) {
    impl_->prague.Set<MC::SetPragueEnabled>(*this, enable);
}
bool HTTPMultiClient::TcpPragueIsEnabled() {
    return impl_->prague.KnownOrAsked<MC::IsPragueEnabled>(*this);
}
void HTTPMultiClient::TypeOfServiceSet(std::int32_t typeOfService) {
    impl_->typeOfService.Set<MC::SetTypeOfService>(*this, typeOfService);
}
std::int32_t HTTPMultiClient::TypeOfServiceGet() const { return impl_->typeOfService.Get(); }
void HTTPMultiClient::FlowLabelSet(std::int32_t label) {
    impl_->flowLabel.Set<MC::SetFlowLabel>(*this, label);
}
std::int32_t HTTPMultiClient::FlowLabelGet() const { return impl_->flowLabel.Get(); }

void HTTPMultiClient::HttpMethodSet(HTTPRequestMethod method) {
    // SetAs sends the upper-case text but records the enum itself, so the kept value needs no
    // parsing; only a read that goes to the server parses text back.
    impl_->method.SetAs<MC::SetHTTPMethod>(*this, method, ConvertHTTPRequestMethodToString(method));
}
void HTTPMultiClient::HttpMethodSet(const std::string& method) { HttpMethodSet(ParseHTTPRequestMethodFromString(method)); }
HTTPRequestMethod HTTPMultiClient::HttpMethodGet() const {
    return impl_->method.Get<MC::GetHTTPMethod>(*this, ParseHTTPRequestMethodFromString);
}
void HTTPMultiClient::InitialTimeToWaitSet(std::int64_t nanoseconds) {
    impl_->initialTimeToWait.Set<MC::SetInitialTimeToWait>(*this, nanoseconds);
}
std::int64_t HTTPMultiClient::InitialTimeToWaitGet() const { return impl_->initialTimeToWait.Get(); }

// Start takes no arguments, so the server runs with whatever the setters above have already sent.
void HTTPMultiClient::Start() { send<MC::Start>(); }
void HTTPMultiClient::Stop() { send<MC::Stop>(); }

void HTTPMultiClient::SamplingIntervalDurationSet(std::int64_t nanoseconds) {
    // These shape the server's sampling of the history; their getters name query commands, so they
    // can ask.
    impl_->snapshotInterval.Set<MC::SetSnapshotInterval>(*this, nanoseconds);
}
std::int64_t HTTPMultiClient::SamplingIntervalDurationGet() const {
    return impl_->snapshotInterval.Get<MC::GetSnapshotInterval>(*this);
}
void HTTPMultiClient::SamplingBufferLengthSet(std::int64_t samples) {
    impl_->snapshotBufferLength.Set<MC::SetSnapshotBufferLength>(*this, samples);
}
std::int64_t HTTPMultiClient::SamplingBufferLengthGet() const {
    return impl_->snapshotBufferLength.Get<MC::GetSnapshotBufferLength>(*this);
}

HTTPMultiResultSnapshot* HTTPMultiClient::ResultGet() {
    // The child is created on the first call, and the optional keeps it, so later calls return the
    // same pointer until the client is destroyed.
    if (!impl_->snapshot) impl_->snapshot.emplace(HTTPMultiResultSnapshot::Create(*this));
    return impl_->snapshot->Get();
}

HTTPMultiResultHistory* HTTPMultiClient::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(HTTPMultiResultHistory::Create(*this));
    return impl_->history->Get();
}

// Returns the address of the port passed to the constructor, which is never null while the client
// exists.
FlumenPort* HTTPMultiClient::FlumenPortGet() const { return &impl_->port; }

}  // namespace API
