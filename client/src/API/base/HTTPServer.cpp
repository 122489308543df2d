/*
 * Wraps one remote HTTP server: the constructor creates it on the port's connection, and most
 * getters and setters forward one command each. Some settings go through the Impl's cached or kept
 * settings, which remember values locally. Session information objects are made lazily per
 * server-client id and held in a map, so Finalize can release them before the server's own Destroy
 * is sent.
 */
#include "flumen/api/HTTPServer.h"

#include <map>
#include <optional>
#include <ostream>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TryInstantiate.h"
#include "flumen/api/Utils.h"

namespace API {

namespace CS = Corvane::Communication::HTTP::Server;

// An out-of-range value, such as a cast integer, falls through the switch: 7 prints "(Invalid:
// 7)".
std::ostream& operator<<(std::ostream& os, HTTPServerStatus status) {
    switch (status) {
        case HTTPServerStatus::Running:
            return os << "Running";
        case HTTPServerStatus::Stopped:
            return os << "Stopped";
        case HTTPServerStatus::Error:
            return os << "Error";
        case HTTPServerStatus::Unknown:
            return os << "Unknown";
    }
    return os << "(Invalid: " << static_cast<std::int32_t>(status) << ")";
}

struct HTTPServer::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    // One session object per server-client id; only HttpSessionInfoGet adds entries, and only
    // HttpSessionInfoDestroy and Finalize remove them.
    std::map<std::string, ChildObject<HTTPSessionInfo>> sessions;
    Detail::CachedSetting<std::int64_t> historyInterval;
    Detail::CachedSetting<std::int64_t> historyBufferLength;
    Detail::CachedSetting<std::int64_t> tcpHistoryInterval;
    Detail::CachedSetting<std::int64_t> tcpHistoryBufferLength;
    Detail::CachedSetting<std::int32_t> maximumSegmentSize;
    Detail::CachedSetting<bool> prague;
    Detail::KeptSetting<bool> sessionStorage{true};
};

HTTPServer::HTTPServer(FlumenPort& port)
    : AbstractObject(port, "HTTPServer"), ClientObject<HTTPServer>(port.getClient(), port.send<CS::Create>()) {
    // The remote server already exists once the base classes are built, so if making the Impl
    // fails, Destroy is sent before the exception goes on.
    try {
        impl_ = std::make_unique<Impl>(port);
    } catch (...) {
        getClient().send_no_return<CS::Destroy>(getRemoteId());
        throw;
    }
}

HTTPServer::~HTTPServer() = default;

bool HTTPServer::Initialize() {
    // Counts the ids the server lists when the attribute is read, one command per read.
    RegisterAttributeImpl("NumberOfClients", [this] { return std::to_string(ClientIdentifiersGet().size()); });
    // Getters run when an attribute is read, so uncached ones send their command at that moment.
    RegisterAttribute("Status", &HTTPServer::StatusGet);
    RegisterAttribute("LocalPort", &HTTPServer::PortGet);
    RegisterAttribute("History.Sampling.IntervalDuration", &HTTPServer::HistorySamplingIntervalDurationGet);
    RegisterAttribute("History.Sampling.BufferLength", &HTTPServer::HistorySamplingBufferLengthGet);
    RegisterAttribute("TCP.CongestionAvoidanceAlgorithm", &HTTPServer::TcpCongestionAvoidanceAlgorithmGet);
    RegisterAttribute("TCP.MaximumSegmentSize", &HTTPServer::MaximumSegmentSizeGet);
    RegisterAttribute("TCP.ReceiveWindow.InitialSize", &HTTPServer::ReceiveWindowInitialSizeGet);
    // Rendered by hand as "1" or "0".
    RegisterAttributeImpl("TCP.ReceiveWindow.ScalingEnabled",
                          [this] { return std::string(ReceiveWindowScalingIsEnabled() ? "1" : "0"); });
    RegisterAttribute("TCP.ReceiveWindow.ScalingValue", &HTTPServer::ReceiveWindowScalingValueGet);
    RegisterAttribute("TCP.History.Sampling.IntervalDuration", &HTTPServer::TcpHistorySamplingIntervalDurationGet);
    RegisterAttribute("TCP.History.Sampling.BufferLength", &HTTPServer::TcpHistorySamplingBufferLengthGet);
    return AbstractObject::Initialize();
}

bool HTTPServer::Finalize() {
    // Session objects are released before the server's Destroy is sent; impl_ is checked before
    // use.
    if (impl_) impl_->sessions.clear();
    getClient().send_no_return<CS::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

void HTTPServer::Start() { send<CS::Start>(); }
void HTTPServer::Stop() { send<CS::Stop>(); }

HTTPServerStatus HTTPServer::StatusGet() const {
    // Any answer other than the three known codes maps to Unknown rather than raising.
    switch (send<CS::GetStatus>()) {
        case 100:
            return HTTPServerStatus::Running;
        case 110:
            return HTTPServerStatus::Stopped;
        case 900:
            return HTTPServerStatus::Error;
        default:
            return HTTPServerStatus::Unknown;
    }
}

void HTTPServer::PortSet(std::int32_t port) {
    // The value is checked and wrapped as a PositiveInt32 first, so a rejected port leaves the
    // server unchanged.
    send<CS::SetPort>(try_instantiate<Corvane::Communication::PositiveInt32>(*FlumenServerGet(), port));
}
std::int32_t HTTPServer::PortGet() const { return send<CS::GetPort>(); }

void HTTPServer::MaximumSegmentSizeSet(std::int32_t bytes) {
    // Goes through the cached setting, so a later MaximumSegmentSizeGet can answer from what was
    // set.
    impl_->maximumSegmentSize.Set<CS::SetMaximumSegmentSize>(*this, bytes);
}
std::int32_t HTTPServer::MaximumSegmentSizeGet() const {
    return impl_->maximumSegmentSize.Get<CS::GetMaximumSegmentSize>(*this);
}
// The receive-window and slow-start settings are not cached: each get asks the server.
void HTTPServer::ReceiveWindowInitialSizeSet(std::int32_t bytes) { send<CS::SetInitialWindowSize>(bytes); }
std::int32_t HTTPServer::ReceiveWindowInitialSizeGet() const { return send<CS::GetInitialWindowSize>(); }
void HTTPServer::ReceiveWindowScalingEnable(bool enable) { send<CS::EnableWindowScaling>(enable); }
// Any nonzero answer counts as enabled.
bool HTTPServer::ReceiveWindowScalingIsEnabled() const { return send<CS::GetWindowScaling>() != 0; }
void HTTPServer::ReceiveWindowScalingValueSet(std::int32_t shift) { send<CS::SetReceiveWindowScale>(shift); }
std::int32_t HTTPServer::ReceiveWindowScalingValueGet() const { return send<CS::GetReceiveWindowScale>(); }
void HTTPServer::SlowStartThresholdSet(std::int32_t threshold) { send<CS::SetSlowStartThreshold>(threshold); }
std::int32_t HTTPServer::SlowStartThresholdGet() const { return send<CS::GetSlowStartThreshold>(); }

void HTTPServer::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm) {
    // The algorithm travels as text; the getter parses the server's text back into the
    // enumeration.
    send<CS::SetCongestionAvoidanceAlgorithm>(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}
TCPCongestionAvoidanceAlgorithm HTTPServer::TcpCongestionAvoidanceAlgorithmGet() const {
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<CS::GetCongestionAvoidanceAlgorithm>());
}

void HTTPServer::TcpPragueEnable(bool enable) {
    impl_->prague.Set<CS::SetPragueEnabled>(*this, enable);
}
bool HTTPServer::TcpPragueIsEnabled() {
    return impl_->prague.KnownOrAsked<CS::IsPragueEnabled>(*this);
}

void HTTPServer::SessionStorageEnable(bool enable) {
    // Sends StoreSessions and keeps the value, which SessionStorageIsEnabled then returns without
    // a command.
    impl_->sessionStorage.Set<CS::StoreSessions>(*this, enable);
}
bool HTTPServer::SessionStorageIsEnabled() { return impl_->sessionStorage.Get(); }

void HTTPServer::HistorySamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->historyInterval.Set<CS::SetHistoryIntervalDuration>(*this, nanoseconds);
}
std::int64_t HTTPServer::HistorySamplingIntervalDurationGet() const {
    return impl_->historyInterval.Get<CS::GetHistoryIntervalDuration>(*this);
}
void HTTPServer::HistorySamplingBufferLengthSet(std::int64_t samples) {
    impl_->historyBufferLength.Set<CS::SetHistoryIntervalBufferLength>(*this, samples);
}
std::int64_t HTTPServer::HistorySamplingBufferLengthGet() const {
    return impl_->historyBufferLength.Get<CS::GetHistoryBufferLength>(*this);
}
void HTTPServer::TcpHistorySamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->tcpHistoryInterval.Set<CS::SetTcpHistoryIntervalDuration>(*this, nanoseconds);
}
std::int64_t HTTPServer::TcpHistorySamplingIntervalDurationGet() const {
    return impl_->tcpHistoryInterval.Get<CS::GetTcpHistoryIntervalDuration>(*this);
}
void HTTPServer::TcpHistorySamplingBufferLengthSet(std::int64_t samples) {
    impl_->tcpHistoryBufferLength.Set<CS::SetTcpHistoryIntervalBufferLength>(*this, samples);
}
std::int64_t HTTPServer::TcpHistorySamplingBufferLengthGet() const {
    return impl_->tcpHistoryBufferLength.Get<CS::GetTcpHistoryBufferLength>(*this);
}

// Asks anew on each call; the list is not kept.
std::vector<std::string> HTTPServer::ClientIdentifiersGet() const { return send<CS::GetClientIdentifiers>(); }

bool HTTPServer::HasSession(const std::string& id) const {
    // A linear search over a freshly fetched list, so the answer reflects the server at the time
    // of the call.
    const std::vector<std::string> ids = ClientIdentifiersGet();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

HTTPSessionInfo* HTTPServer::HttpSessionInfoGet(const std::string& id) {
    // The local map is looked up first; only an id without an object costs a remote create.
    auto found = impl_->sessions.find(id);
    if (found == impl_->sessions.end())
        found = impl_->sessions.emplace(id, ChildObject<HTTPSessionInfo>(new HTTPSessionInfo(*this, id))).first;
    return found->second.Get();
}

// Both make the session information for `id` on demand, so asking for a result of a new id sends a
// create for it.
HTTPResultSnapshot* HTTPServer::ResultGet(const std::string& id) { return HttpSessionInfoGet(id)->ResultGet(); }
HTTPResultHistory* HTTPServer::ResultHistoryGet(const std::string& id) {
    return HttpSessionInfoGet(id)->ResultHistoryGet();
}

void HTTPServer::HttpSessionInfoDestroy(const std::string& id) {
    // Erasing releases the session object; an id not in the map changes nothing.
    if (impl_) impl_->sessions.erase(id);
}

// Both go through impl_, which the constructor sets before it returns.
FlumenPort* HTTPServer::FlumenPortGet() const { return &impl_->port; }
FlumenServer* HTTPServer::FlumenServerGet() const { return impl_->port.ServerGet(); }

}  // namespace API
