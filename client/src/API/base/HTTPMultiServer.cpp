#include "HTTPMultiServer.h"

#include <optional>
#include <ostream>

#include "ChildObject.h"
#include "Corvane/Communication/HTTPMultiCommands.h"
#include "FlumenPort.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiResultSnapshot.h"
#include "TryInstantiate.h"
#include "Utils.h"

namespace API {

namespace MS = Corvane::Communication::HTTP::MultiServer;

std::ostream& operator<<(std::ostream& os, HTTPMultiServerStatus status) {
    switch (status) {
        case HTTPMultiServerStatus::Stopped:
            return os << "Stopped";
        case HTTPMultiServerStatus::Started:
            return os << "Started";
    }
    return os << "(Invalid: " << static_cast<std::int32_t>(status) << ")";
}

struct HTTPMultiServer::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    HTTPMultiServerStatus status = HTTPMultiServerStatus::Stopped;
    // Declared so that the history goes before the snapshot.
    std::optional<ChildObject<HTTPMultiResultSnapshot>> snapshot;
    std::optional<ChildObject<HTTPMultiResultHistory>> history;
    mutable std::optional<std::int32_t> maximumSegmentSize;
    mutable std::optional<std::int32_t> listeningPort;
    mutable std::optional<std::int32_t> receiveWindowInitialSize;
    mutable std::optional<bool> windowScaling;
    mutable std::optional<std::int32_t> windowScaleFactor;
    mutable std::optional<std::int32_t> slowStartThreshold;
    mutable std::optional<TCPCongestionAvoidanceAlgorithm> congestionAvoidance;
    mutable std::optional<std::int64_t> samplingInterval;
    mutable std::optional<std::int64_t> samplingBufferLength;
    std::optional<bool> prague;
};

namespace {

// The kept value, else the server's answer converted and kept; a failure keeps nothing.
template <class C, class Object, class T, class Convert>
T AskOnce(const Object& object, std::optional<T>& field, Convert convert) {
    if (!field) field = convert(object.template send<C>());
    return *field;
}
template <class C, class Object, class T>
T AskOnce(const Object& object, std::optional<T>& field) {
    return AskOnce<C>(object, field, [](T value) { return value; });
}

}  // namespace

HTTPMultiServer::HTTPMultiServer(FlumenPort& port)
    : AbstractObject(port, "HTTPMultiServer"), ClientObject<HTTPMultiServer>(port.getClient(), port.send<MS::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(port);
    } catch (...) {
        getClient().send_no_return<MS::Destroy>(getRemoteId());
        throw;
    }
}

HTTPMultiServer::~HTTPMultiServer() {
    if (!impl_) return;
    impl_->history.reset();
    impl_->snapshot.reset();
}

bool HTTPMultiServer::Initialize() {
    RegisterAttribute("Status", &HTTPMultiServer::StatusGet);
    RegisterAttribute("Port", &HTTPMultiServer::PortGet);
    return AbstractObject::Initialize();
}

bool HTTPMultiServer::Finalize() {
    getClient().send_no_return<MS::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

HTTPMultiServerStatus HTTPMultiServer::StatusGet() const { return impl_->status; }
void HTTPMultiServer::Start() {
    send<MS::Start>();
    impl_->status = HTTPMultiServerStatus::Started;
}
void HTTPMultiServer::Stop() {
    send<MS::Stop>();
    impl_->status = HTTPMultiServerStatus::Stopped;
}

void HTTPMultiServer::PortSet(std::int32_t port) {
    send<MS::SetPort>(try_instantiate<Corvane::Communication::PositiveInt32>(*FlumenServerGet(), port));
    impl_->listeningPort = port;
}
std::int32_t HTTPMultiServer::PortGet() const { return AskOnce<MS::GetPort>(*this, impl_->listeningPort); }
void HTTPMultiServer::MaximumSegmentSizeSet(std::int32_t bytes) {
    send<MS::SetMaximumSegmentSize>(bytes);
    impl_->maximumSegmentSize = bytes;
}
std::int32_t HTTPMultiServer::MaximumSegmentSizeGet() const {
    return AskOnce<MS::GetMaximumSegmentSize>(*this, impl_->maximumSegmentSize);
}
void HTTPMultiServer::ReceiveWindowInitialSizeSet(std::int32_t bytes) {
    send<MS::SetInitialWindowSize>(bytes);
    impl_->receiveWindowInitialSize = bytes;
}
std::int32_t HTTPMultiServer::ReceiveWindowInitialSizeGet() const {
    return AskOnce<MS::GetInitialWindowSize>(*this, impl_->receiveWindowInitialSize);
}
void HTTPMultiServer::ReceiveWindowScalingEnable(bool enable) {
    send<MS::SetWindowScaleEnabled>(enable);
    impl_->windowScaling = enable;
}
bool HTTPMultiServer::ReceiveWindowScalingIsEnabled() const {
    return AskOnce<MS::IsWindowScaleEnabled>(*this, impl_->windowScaling, [](std::int32_t on) { return on != 0; });
}
void HTTPMultiServer::ReceiveWindowScalingValueSet(std::int32_t shift) {
    send<MS::SetWindowScaleFactor>(shift);
    impl_->windowScaleFactor = shift;
}
std::int32_t HTTPMultiServer::ReceiveWindowScalingValueGet() const {
    return AskOnce<MS::GetWindowScaleFactor>(*this, impl_->windowScaleFactor);
}
void HTTPMultiServer::SlowStartThresholdSet(std::int32_t threshold) {
    send<MS::SetSlowStartThreshold>(threshold);
    impl_->slowStartThreshold = threshold;
}
std::int32_t HTTPMultiServer::SlowStartThresholdGet() const {
    return AskOnce<MS::GetSlowStartThreshold>(*this, impl_->slowStartThreshold);
}
void HTTPMultiServer::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm) {
    send<MS::SetCongestionAvoidanceAlgorithm>(StringToLower(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm)));
    impl_->congestionAvoidance = algorithm;
}
TCPCongestionAvoidanceAlgorithm HTTPMultiServer::TcpCongestionAvoidanceAlgorithmGet() const {
    return AskOnce<MS::GetCongestionAvoidanceAlgorithm>(*this, impl_->congestionAvoidance,
                                                        [](const std::string& text) {
                                                            return ParseTCPCongestionAvoidanceAlgorithmFromString(text);
                                                        });
}
void HTTPMultiServer::TcpPragueEnable(bool enable) {
    send<MS::SetPragueEnabled>(enable);
    impl_->prague = enable;
}
bool HTTPMultiServer::TcpPragueIsEnabled() {
    if (impl_->prague) return *impl_->prague;
    return send<MS::IsPragueEnabled>();
}

void HTTPMultiServer::SamplingIntervalDurationSet(std::int64_t nanoseconds) {
    send<MS::SetSnapshotInterval>(nanoseconds);
    impl_->samplingInterval = nanoseconds;
}
std::int64_t HTTPMultiServer::SamplingIntervalDurationGet() const {
    return AskOnce<MS::GetSnapshotInterval>(*this, impl_->samplingInterval);
}
void HTTPMultiServer::SamplingBufferLengthSet(std::int64_t samples) {
    send<MS::SetSnapshotBufferLength>(samples);
    impl_->samplingBufferLength = samples;
}
std::int64_t HTTPMultiServer::SamplingBufferLengthGet() const {
    return AskOnce<MS::GetSnapshotBufferLength>(*this, impl_->samplingBufferLength);
}

HTTPMultiResultSnapshot* HTTPMultiServer::ResultGet() {
    if (!impl_->snapshot) impl_->snapshot.emplace(HTTPMultiResultSnapshot::Create(*this));
    return impl_->snapshot->Get();
}

HTTPMultiResultHistory* HTTPMultiServer::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(HTTPMultiResultHistory::Create(*this));
    return impl_->history->Get();
}

FlumenPort* HTTPMultiServer::FlumenPortGet() const { return &impl_->port; }
FlumenServer* HTTPMultiServer::FlumenServerGet() const { return impl_->port.ServerGet(); }

}  // namespace API
