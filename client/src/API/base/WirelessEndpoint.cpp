/*
 * Proxies one wireless endpoint on a Rallyhub. Construction either asks the Rallyhub to create the
 * remote endpoint for a device or attaches to an existing remote id; both paths build an Impl
 * holding the traffic child lists, device info, capabilities and four scenario steps. Capabilities
 * start from a default table and are merged with the Rallyhub's report when it knows
 * CapabilitiesGet. Most getters and setters send one command each. Prepare, Start, Stop and
 * ResultGet each keep one pending request, which the Async variant sends and the blocking variant
 * waits for within a heartbeat-based time-out. Finalize releases the Impl before sending Destroy.
 */
#include "flumen/api/WirelessEndpoint.h"

#include <array>
#include <chrono>
#include <future>
#include <optional>

#include "flumen/api/Capability.h"
#include "flumen/api/CapabilityBuilder.h"
#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/MobileDeviceCommands.h"
#include "flumen/api/DeviceInfo.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/HTTPClientMobile.h"
#include "flumen/api/Rallyhub.h"
#include "flumen/api/ScenarioResponseTimeout.h"
#include "flumen/api/LatencyBasicMobile.h"
#include "flumen/api/LatencyDistributionMobile.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/TriggerBasicMobile.h"
#include "flumen/api/Utils.h"

namespace API {

namespace CC = Corvane::Communication;
namespace MD = Corvane::Communication::MobileDevice;
using CC::CapabilityType;

namespace {

// The capabilities an endpoint has before the Rallyhub says otherwise, in list order.
struct DefaultCapability {
    // True makes an integer capability whose value is 1 or 0 from the value field; false makes a
    // boolean capability.
    bool integer;
    CapabilityType type;
    bool value;
    const char* version;
};

// Fifteen entries, added in this order; capabilities the Rallyhub reports beyond them are appended
// after.
constexpr std::array<DefaultCapability, 15> kDefaultCapabilities{{
    {false, CapabilityType::IPv4, true, "1.0.0"},
    {false, CapabilityType::IPv6, false, "1.1.0"},
    {true, CapabilityType::VlanStacking, false, "1.0.0"},
    {false, CapabilityType::TxLatency, false, "1.1.0"},
    {false, CapabilityType::RxLatencyBasic, false, "1.1.0"},
    {false, CapabilityType::RxLatencyDistribution, false, "1.1.0"},
    {false, CapabilityType::RxLatencyDistributionOverTime, false, "2.20.0"},
    {false, CapabilityType::TxOutOfSequence, false, "2.14.0"},
    {false, CapabilityType::RxOutOfSequenceBasic, false, "2.14.0"},
    {false, CapabilityType::ScenarioStop, false, "2.18.0"},
    {false, CapabilityType::ScenarioLiveResultUpdates, false, "2.21.0"},
    {false, CapabilityType::HttpRequestDuration, true, "2.0.0"},
    {false, CapabilityType::HttpRequestSize, false, "2.22.0"},
    {false, CapabilityType::HttpRequestUri, false, "2.0.0"},
    {false, CapabilityType::TcpL4S, false, "2.22.0"},
}};

// One scenario step: at most one pending request of its command.
template <class C>
class ScenarioRequest {
public:
    using Result = typename C::result_type;

    // The operation text is what ResponseTimeout reports.
    explicit ScenarioRequest(const char* operation) : operation_(operation) {}

    void SendUnlessPending(const WirelessEndpoint& endpoint) {
        // A second Async call while a request is still pending sends nothing, so two calls make
        // one request.
        if (!pending_.valid()) pending_ = endpoint.send_async<C>();
    }

    // Waits for the pending request (sent now if there is none) within the
    // response time-out; ResponseTimeout keeps it pending. The look-ups of
    // the time-out belong to the step: an interruption in any of its round
    // trips gives up the request, so the next step sends its own.
    Result Collect(const WirelessEndpoint& endpoint) {
        SendUnlessPending(endpoint);
        try {
            // Asked in this order: the heartbeat interval, then the scenario's.
            const std::int64_t heartbeat = endpoint.HeartbeatIntervalGet();
            const std::int64_t scenarioHeartbeat = endpoint.ScenarioHeartbeatIntervalGet();
            const std::int64_t timeoutMs = Detail::CalculateResponseTimeoutMs(heartbeat, scenarioHeartbeat);
            const auto deadline = Detail::ResponseDeadline(std::chrono::steady_clock::now(), timeoutMs);
            // The deadline is derived fresh on each Collect from the current heartbeat settings,
            // costing two extra round trips per step.
            if (pending_.wait_until(deadline) != std::future_status::ready) throw ResponseTimeout(operation_);
        } catch (const Corvane::RPC::CallInterrupted&) {
            pending_.abandonCall();
            throw;
        }
        // Reached only once the reply is ready.
        return pending_.get();
    }

private:
    const char* operation_;
    Corvane::RPC::Future<Result> pending_;
};

}  // namespace

class WirelessEndpoint::Impl {
public:
    Impl(Rallyhub& rallyhub, std::string deviceIdentifier, WirelessEndpoint& endpoint)
        : rallyhub(rallyhub), deviceIdentifier(std::move(deviceIdentifier)), endpoint(endpoint) {
        // The Impl is not yet in impl_ while this runs, so the capability commands below go out
        // through the endpoint's client, not through the Impl.
        deviceInfo.emplace(new DeviceInfo(endpoint));
        InitializeCapabilities();
    }

    void InitializeCapabilities() {
        // Once the list has entries this returns at once, so the defaults are added only on the
        // first call and later reports come only through RefreshCapabilities.
        if (!capabilities.empty()) return;
        for (const DefaultCapability& entry : kDefaultCapabilities) {
            if (entry.integer)
                capabilities.Add(new Capability(&endpoint, CC::IntegerCapability(entry.type, entry.value ? 1 : 0,
                                                                                 entry.version)));
            else
                capabilities.Add(new Capability(&endpoint, CC::BooleanCapability(entry.type, entry.value, entry.version)));
        }
        // The Rallyhub's report is merged over the defaults just added.
        RefreshCapabilities();
    }

    void RefreshCapabilities() {
        // A Rallyhub without CapabilitiesGet leaves the defaults as they are.
        if (!endpoint.getClient().hasCommandImpl(CC::WireName<MD::CapabilitiesGet>())) return;
        const CC::CapabilityList reported = endpoint.send<MD::CapabilitiesGet>();
        // Merged booleans first, then integers, then texts; a type reported twice updates the same
        // entry twice, the later report last.
        for (const auto& capability : reported.booleans) Merge(capability);
        for (const auto& capability : reported.integers) Merge(capability);
        for (const auto& capability : reported.texts) Merge(capability);
    }

    template <class T>
    void Merge(const CC::Capability<T>& reported) {
        // Search by type: a known capability is updated in place, so pointers handed out earlier
        // stay valid; an unknown type is appended.
        for (Capability* known : capabilities.Get())
            if (known->TypeGet() == reported.type) return known->Update(reported);
        capabilities.Add(new Capability(&endpoint, reported));
    }

    Rallyhub& rallyhub;
    const std::string deviceIdentifier;
    // The traffic families, released in reverse order: streams first, HTTP clients last.
    ChildObjects<HTTPClientMobile> httpClients;
    ChildObjects<TriggerBasicMobile> rxTriggers;
    ChildObjects<LatencyBasicMobile> rxLatencyBasics;
    ChildObjects<LatencyDistributionMobile> rxLatencyDistributions;
    ChildObjects<StreamMobile> txStreams;
    // Declared after the traffic families and destroyed in reverse order, so capabilities and
    // device info go before the streams; moving a member changes the release order.
    ChildObjects<Capability> capabilities;
    std::optional<ChildObject<DeviceInfo>> deviceInfo;
    WirelessEndpoint& endpoint;
    // Each step has its own pending request, so a Prepare and a Start may be pending at the same
    // time.
    ScenarioRequest<MD::Prepare> prepare{"WirelessEndpoint::Prepare"};
    ScenarioRequest<MD::Start> start{"WirelessEndpoint::Start"};
    ScenarioRequest<MD::Stop> stop{"WirelessEndpoint::Stop"};
    ScenarioRequest<MD::GetResult> result{"WirelessEndpoint::ResultGet"};
};

// The remote endpoint is made in the base initializer: Create is sent with the device id and the
// user@host text before the body runs.
WirelessEndpoint::WirelessEndpoint(Rallyhub& rallyhub, const std::string& deviceIdentifier)
    : AbstractObject(rallyhub, "WirelessEndpoint"),
      Corvane::RPC::ClientObject<WirelessEndpoint>(rallyhub.getClient(),
                                                   rallyhub.getClient().send<MD::Create>(deviceIdentifier,
                                                                                         IdentifyUser())) {
    try {
        // Building the Impl sends CapabilitiesGet when supported; a failure there lands in the
        // handler below.
        impl_ = std::make_unique<Impl>(rallyhub, deviceIdentifier, *this);
    } catch (...) {
        // The endpoint object exists already: it must not outlive its failed proxy.
        getClient().send_no_return<MD::Destroy>(getRemoteId());
        throw;
    }
}

// Attaches to an existing remote object: no Create is sent, and the device id is asked from the
// server.
WirelessEndpoint::WirelessEndpoint(Rallyhub& rallyhub, const Corvane::RPC::RemoteId& id)
    : AbstractObject(rallyhub, "WirelessEndpoint"), Corvane::RPC::ClientObject<WirelessEndpoint>(rallyhub.getClient(), id) {
    // There is no handler here, so a failed Impl sends no Destroy for an object this proxy did not
    // create.
    impl_ = std::make_unique<Impl>(rallyhub, send<MD::DeviceIdGet>(), *this);
}

WirelessEndpoint::~WirelessEndpoint() = default;

bool WirelessEndpoint::Initialize() {
    RegisterAttribute("AppVersion", &WirelessEndpoint::AppVersionGet);
    RegisterAttribute("DeviceID", &WirelessEndpoint::DeviceIdentifierGet);
    RegisterAttribute("HeatbeatCount", &WirelessEndpoint::HeartbeatCountGet);
    RegisterAttribute("HeartBeatInterval", &WirelessEndpoint::HeartbeatIntervalGet);
    RegisterAttribute("ScenarioHeartBeatInterval", &WirelessEndpoint::ScenarioHeartbeatIntervalGet);
    RegisterAttribute("ScenarioDuration", &WirelessEndpoint::ScenarioDurationGet);
    RegisterAttribute("HeartbeatMaxFailCount", &WirelessEndpoint::HeartbeatMaxFailcountGet);
    RegisterAttribute("HeartbeatTimestampLast", &WirelessEndpoint::HeartbeatTimestampLastGet);
    RegisterAttribute("Locked", &WirelessEndpoint::LockGet);
    RegisterAttribute("LockOwner", &WirelessEndpoint::LockOwnerGet);
    RegisterAttribute("State", &WirelessEndpoint::StatusGet);
    return AbstractObject::Initialize();
}

bool WirelessEndpoint::Finalize() {
    // impl_ is already null while the Impl and its children are released, so Remove calls made
    // during that release do nothing.
    std::unique_ptr<Impl> impl = std::move(impl_);
    impl.reset();
    // The children are gone before Destroy goes out; after ForgetRemoteObject nothing is sent.
    if (destroyRemote_) getClient().send_no_return<MD::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

void WirelessEndpoint::RefreshImpl() {
    // After Finalize there is no Impl, and a refresh does nothing.
    if (impl_) impl_->RefreshCapabilities();
}

// From here on, Finalize releases the local objects but sends no Destroy.
void WirelessEndpoint::ForgetRemoteObject() { destroyRemote_ = false; }

TriggerBasicMobile* WirelessEndpoint::RxTriggerBasicAdd() {
    // The new trigger is built on this endpoint and handed to the list, whose Add returns it.
    return impl_->rxTriggers.Add(new TriggerBasicMobile(*this));
}

std::vector<TriggerBasicMobile*> WirelessEndpoint::RxTriggerBasicGet() { return impl_->rxTriggers.Get(); }

void WirelessEndpoint::RxTriggerBasicRemove(TriggerBasicMobile& trigger) {
    if (impl_) impl_->rxTriggers.Remove(trigger);
}

LatencyBasicMobile* WirelessEndpoint::RxLatencyBasicAdd() {
    return impl_->rxLatencyBasics.Add(new LatencyBasicMobile(*this));
}

std::vector<LatencyBasicMobile*> WirelessEndpoint::RxLatencyBasicGet() { return impl_->rxLatencyBasics.Get(); }

void WirelessEndpoint::RxLatencyBasicRemove(LatencyBasicMobile& latency) {
    if (impl_) impl_->rxLatencyBasics.Remove(latency);
}

LatencyDistributionMobile* WirelessEndpoint::RxLatencyDistributionAdd() {
    return impl_->rxLatencyDistributions.Add(new LatencyDistributionMobile(*this));
}

std::vector<LatencyDistributionMobile*> WirelessEndpoint::RxLatencyDistributionGet() {
    return impl_->rxLatencyDistributions.Get();
}

void WirelessEndpoint::RxLatencyDistributionRemove(LatencyDistributionMobile& latency) {
    if (impl_) impl_->rxLatencyDistributions.Remove(latency);
}

StreamMobile* WirelessEndpoint::TxStreamAdd() { return impl_->txStreams.Add(new StreamMobile(*this)); }

std::vector<StreamMobile*> WirelessEndpoint::TxStreamGet() { return impl_->txStreams.Get(); }

void WirelessEndpoint::TxStreamRemove(StreamMobile& stream) {
    if (impl_) impl_->txStreams.Remove(stream);
}

const std::string& WirelessEndpoint::DeviceIdentifierGet() const { return impl_->deviceIdentifier; }

Rallyhub* WirelessEndpoint::RallyhubGet() { return &impl_->rallyhub; }

std::string WirelessEndpoint::AppVersionGet() const { return send<MD::AppVersionGet>(); }

DeviceStatus WirelessEndpoint::StatusGet() const { return Detail::ConvertDeviceState(send<MD::StateGet>()); }

std::int64_t WirelessEndpoint::HeartbeatCountGet() const { return send<MD::GetHeartbeatCount>(); }

std::int64_t WirelessEndpoint::HeartbeatIntervalGet() const { return send<MD::GetHeartbeatInterval>(); }

void WirelessEndpoint::HeartbeatIntervalSet(std::int64_t interval) { send<MD::SetHeartbeatInterval>(interval); }

std::int64_t WirelessEndpoint::HeartbeatMaxFailcountGet() const { return send<MD::GetHeartbeatMaxFailCount>(); }

void WirelessEndpoint::HeartbeatMaxFailcountSet(std::int64_t count) { send<MD::SetHeartbeatMaxFailCount>(count); }

std::int64_t WirelessEndpoint::HeartbeatTimestampLastGet() const { return send<MD::GetHeartbeatLastTimestamp>(); }

std::int64_t WirelessEndpoint::ScenarioHeartbeatIntervalGet() const {
    // Without the command this returns 0, which is what the scenario steps then pass as the
    // scenario heartbeat when working out their time-out.
    if (!getClient().hasCommandImpl(CC::WireName<MD::GetScenarioHeartbeatInterval>())) return 0;
    return send<MD::GetScenarioHeartbeatInterval>();
}

void WirelessEndpoint::ScenarioHeartbeatIntervalSet(std::int64_t interval) {
    // Unlike the getter, which falls back to 0, a set the Rallyhub cannot carry throws.
    if (!getClient().hasCommandImpl(CC::WireName<MD::SetScenarioHeartbeatInterval>())) throw UnsupportedFeature();
    send<MD::SetScenarioHeartbeatInterval>(interval);
}

std::int64_t WirelessEndpoint::ScenarioDurationGet() const { return send<MD::ScenarioDurationGet>(); }

void WirelessEndpoint::ScenarioDurationSet(std::int64_t duration) const { send<MD::ScenarioDurationSet>(duration); }

void WirelessEndpoint::Lock(bool lock) const { send<MD::Lock>(lock); }

bool WirelessEndpoint::LockTry(bool lock, bool expectedState) const { return send<MD::TryLock>(lock, expectedState); }

bool WirelessEndpoint::LockGet() const { return send<MD::LockGet>(); }

std::string WirelessEndpoint::LockOwnerGet() const { return send<MD::LockOwnerGet>(); }

bool WirelessEndpoint::LockIsOwner() const { return send<MD::LockIsOwner>(); }

std::string WirelessEndpoint::LogGet() const { return send<MD::LogGet>(); }

void WirelessEndpoint::LogClear() const { send<MD::LogClear>(); }

LogLevel WirelessEndpoint::LogLevelGet() const { return Detail::ConvertLogLevel(send<MD::LogLevelGet>()); }

void WirelessEndpoint::LogLevelSet(LogLevel level) const { send<MD::LogLevelSet>(Detail::ConvertLogLevel(level)); }

void WirelessEndpoint::ResultClear() { send<MD::ClearResult>(); }

std::vector<Capability*> WirelessEndpoint::CapabilityListGet() const {
    // The list already holds the defaults from construction, so this returns at once; new reports
    // arrive only through RefreshImpl.
    impl_->InitializeCapabilities();
    return impl_->capabilities.Get();
}

Capability* WirelessEndpoint::CapabilityGetByName(const std::string& name) const {
    return Detail::FindCapabilityByName(CapabilityListGet(), name);
}

bool WirelessEndpoint::CapabilityIsSupported(const std::string& name) const {
    return Detail::CapabilityIsSupported(CapabilityListGet(), name);
}

// Always present: the Impl constructor fills it before anything else.
DeviceInfo* WirelessEndpoint::DeviceInfoGet() const { return impl_->deviceInfo->Get(); }

HTTPClientMobile* WirelessEndpoint::ProtocolHttpClientAdd() {
    return impl_->httpClients.Add(new HTTPClientMobile(*this));
}
std::vector<HTTPClientMobile*> WirelessEndpoint::ProtocolHttpClientGet() { return impl_->httpClients.Get(); }
void WirelessEndpoint::ProtocolHttpClientRemove(HTTPClientMobile& client) { impl_->httpClients.Remove(client); }

// If PrepareAsync sent a request that is still pending, this waits for that request instead of
// sending another.
void WirelessEndpoint::Prepare() { impl_->prepare.Collect(*this); }

void WirelessEndpoint::PrepareAsync() { impl_->prepare.SendUnlessPending(*this); }

// Returns the reply of the Start command.
std::int64_t WirelessEndpoint::Start() { return impl_->start.Collect(*this); }

void WirelessEndpoint::StartAsync() { impl_->start.SendUnlessPending(*this); }

namespace {

void RequireStopCommand(const WirelessEndpoint& endpoint) {
    // Checked before the stop step is touched, so an older Rallyhub gets no request at all.
    if (!endpoint.getClient().hasCommandImpl(CC::WireName<MD::Stop>()))
        throw UnsupportedFeature("This Rallyhub does not support stopping the Wireless Endpoint.");
}

}  // namespace

void WirelessEndpoint::Stop() {
    RequireStopCommand(*this);
    impl_->stop.Collect(*this);
}

void WirelessEndpoint::StopAsync() {
    RequireStopCommand(*this);
    impl_->stop.SendUnlessPending(*this);
}

// The reply is collected, clearing the pending request, but not returned.
void WirelessEndpoint::ResultGet() { impl_->result.Collect(*this); }

void WirelessEndpoint::ResultAsyncGet() { impl_->result.SendUnlessPending(*this); }

}  // namespace API
