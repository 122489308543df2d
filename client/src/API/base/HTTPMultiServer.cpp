/*
 * Implements the multi-session HTTP server object. The constructor creates the remote server
 * through its port, and all local state lives in Impl: the kept status, the cached TCP and
 * sampling settings, and the result objects made on first use. Settings go through Detail's
 * setting helpers, each bound to its command. Start and Stop send first and record the status only
 * afterwards. Finalize destroys the remote server, while the destructor only drops the result
 * objects, history first.
 */
#include "flumen/api/HTTPMultiServer.h"

#include <optional>
#include <ostream>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/HTTPMultiCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/HTTPMultiResultHistory.h"
#include "flumen/api/HTTPMultiResultSnapshot.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TryInstantiate.h"
#include "flumen/api/Utils.h"

namespace API {

namespace MS = Corvane::Communication::HTTP::MultiServer;

// A value outside the enum, such as a cast 7, prints as "(Invalid: 7)" rather than leaving the
// function without a return.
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
    Detail::KeptSetting<HTTPMultiServerStatus> status{HTTPMultiServerStatus::Stopped,
                                                      {"the status", "call Start or Stop again"}};
    // Declared so that the history goes before the snapshot.
    std::optional<ChildObject<HTTPMultiResultSnapshot>> snapshot;
    std::optional<ChildObject<HTTPMultiResultHistory>> history;
    Detail::CachedSetting<std::int32_t> maximumSegmentSize;
    Detail::CachedSetting<std::int32_t> listeningPort;
    Detail::CachedSetting<std::int32_t> receiveWindowInitialSize;
    Detail::CachedSetting<bool> windowScaling;
    Detail::CachedSetting<std::int32_t> windowScaleFactor;
    Detail::CachedSetting<std::int32_t> slowStartThreshold;
    Detail::CachedSetting<TCPCongestionAvoidanceAlgorithm> congestionAvoidance;
    Detail::CachedSetting<std::int64_t> samplingInterval;
    Detail::CachedSetting<std::int64_t> samplingBufferLength;
    Detail::CachedSetting<bool> prague;
};

// Create runs in the base initializer, so the remote server exists before Impl is built. If
// building Impl throws, the remote server is destroyed without waiting for a reply and the
// exception is rethrown.
HTTPMultiServer::HTTPMultiServer(FlumenPort& port)
    : AbstractObject(port, "HTTPMultiServer"), ClientObject<HTTPMultiServer>(port.getClient(), port.send<MS::Create>()) {
    try {
        impl_ = std::make_unique<Impl>(port);
    } catch (...) {
        getClient().send_no_return<MS::Destroy>(getRemoteId());
        throw;
    }
}

// Deletes the history before the snapshot, the same order member destruction would use, and sends
// nothing itself, since Finalize sends Destroy.
HTTPMultiServer::~HTTPMultiServer() {
    if (!impl_) return;
    impl_->history.reset();
    impl_->snapshot.reset();
}

// The attributes are registered before the base Initialize runs; "Port" reads through PortGet.
bool HTTPMultiServer::Initialize() {
    RegisterAttribute("Status", &HTTPMultiServer::StatusGet);
    RegisterAttribute("Port", &HTTPMultiServer::PortGet);
    return AbstractObject::Initialize();
}

// Destroy goes out before the base finalizes and does not wait for an answer.
bool HTTPMultiServer::Finalize() {
    getClient().send_no_return<MS::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

HTTPMultiServerStatus HTTPMultiServer::StatusGet() const { return impl_->status.Get(); }
// If the send throws, Keep is never reached, so the status is not recorded as Started.
void HTTPMultiServer::Start() {
    Detail::SendChanging([&] { send<MS::Start>(); }, impl_->status);
    impl_->status.Keep(HTTPMultiServerStatus::Started);
}
void HTTPMultiServer::Stop() {
    Detail::SendChanging([&] { send<MS::Stop>(); }, impl_->status);
    impl_->status.Keep(HTTPMultiServerStatus::Stopped);
}

// The PositiveInt32 argument is built before SetAs is called, so a port of 0 or -1 fails before
// anything is sent.
void HTTPMultiServer::PortSet(std::int32_t port) {
    impl_->listeningPort.SetAs<MS::SetPort>(
        *this, port, try_instantiate<Corvane::Communication::PositiveInt32>(*FlumenServerGet(), port));
}
std::int32_t HTTPMultiServer::PortGet() const { return impl_->listeningPort.Get<MS::GetPort>(*this); }
void HTTPMultiServer::MaximumSegmentSizeSet(std::int32_t bytes) {
    impl_->maximumSegmentSize.Set<MS::SetMaximumSegmentSize>(*this, bytes);
}
std::int32_t HTTPMultiServer::MaximumSegmentSizeGet() const {
    return impl_->maximumSegmentSize.Get<MS::GetMaximumSegmentSize>(*this);
}
void HTTPMultiServer::ReceiveWindowInitialSizeSet(std::int32_t bytes) {
    impl_->receiveWindowInitialSize.Set<MS::SetInitialWindowSize>(*this, bytes);
}
std::int32_t HTTPMultiServer::ReceiveWindowInitialSizeGet() const {
    return impl_->receiveWindowInitialSize.Get<MS::GetInitialWindowSize>(*this);
}
void HTTPMultiServer::ReceiveWindowScalingEnable(bool enable) {
    impl_->windowScaling.Set<MS::SetWindowScaleEnabled>(*this, enable);
}
bool HTTPMultiServer::ReceiveWindowScalingIsEnabled() const {
    // The server answers an int32, and any value but 0 reads as enabled; for example, 2 gives
    // true.
    return impl_->windowScaling.Get<MS::IsWindowScaleEnabled>(*this, [](std::int32_t on) { return on != 0; });
}
void HTTPMultiServer::ReceiveWindowScalingValueSet(std::int32_t shift) {
    impl_->windowScaleFactor.Set<MS::SetWindowScaleFactor>(*this, shift);
}
std::int32_t HTTPMultiServer::ReceiveWindowScalingValueGet() const {
    return impl_->windowScaleFactor.Get<MS::GetWindowScaleFactor>(*this);
}
void HTTPMultiServer::SlowStartThresholdSet(std::int32_t threshold) {
    impl_->slowStartThreshold.Set<MS::SetSlowStartThreshold>(*this, threshold);
}
std::int32_t HTTPMultiServer::SlowStartThresholdGet() const {
    return impl_->slowStartThreshold.Get<MS::GetSlowStartThreshold>(*this);
}
void HTTPMultiServer::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm) {
    // The string is produced before SetAs is called, so a conversion that throws leaves nothing
    // sent.
    impl_->congestionAvoidance.SetAs<MS::SetCongestionAvoidanceAlgorithm>(
        *this, algorithm, ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}
TCPCongestionAvoidanceAlgorithm HTTPMultiServer::TcpCongestionAvoidanceAlgorithmGet() const {
    return impl_->congestionAvoidance.Get<MS::GetCongestionAvoidanceAlgorithm>(
        *this, ParseTCPCongestionAvoidanceAlgorithmFromString);
}
void HTTPMultiServer::TcpPragueEnable(bool enable) {
    impl_->prague.Set<MS::SetPragueEnabled>(*this, enable);
}
// Not const, because KnownOrAsked may send a command on a read, which the header says happens at
// each read until TcpPragueEnable succeeds.
bool HTTPMultiServer::TcpPragueIsEnabled() {
    return impl_->prague.KnownOrAsked<MS::IsPragueEnabled>(*this);
}

void HTTPMultiServer::SamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->samplingInterval.Set<MS::SetSnapshotInterval>(*this, nanoseconds);
}
std::int64_t HTTPMultiServer::SamplingIntervalDurationGet() const {
    return impl_->samplingInterval.Get<MS::GetSnapshotInterval>(*this);
}
void HTTPMultiServer::SamplingBufferLengthSet(std::int64_t samples) {
    impl_->samplingBufferLength.Set<MS::SetSnapshotBufferLength>(*this, samples);
}
std::int64_t HTTPMultiServer::SamplingBufferLengthGet() const {
    return impl_->samplingBufferLength.Get<MS::GetSnapshotBufferLength>(*this);
}

// Create is evaluated before emplace, so a throwing fetch leaves the optional empty and the next
// call tries again.
HTTPMultiResultSnapshot* HTTPMultiServer::ResultGet() {
    if (!impl_->snapshot) impl_->snapshot.emplace(HTTPMultiResultSnapshot::Create(*this));
    return impl_->snapshot->Get();
}

// Same pattern; once made, every later call returns the same history.
HTTPMultiResultHistory* HTTPMultiServer::ResultHistoryGet() {
    if (!impl_->history) impl_->history.emplace(HTTPMultiResultHistory::Create(*this));
    return impl_->history->Get();
}

// The port is held by reference in Impl and owns this server.
FlumenPort* HTTPMultiServer::FlumenPortGet() const { return &impl_->port; }
FlumenServer* HTTPMultiServer::FlumenServerGet() const { return impl_->port.ServerGet(); }

}  // namespace API
