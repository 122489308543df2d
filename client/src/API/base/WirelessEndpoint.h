// The proxy of one agent application (phone, tablet, computer) registered at
// a Rallyhub. Every getter asks the Rallyhub anew; only the identifier, the
// owner, the capabilities and the device information are held here.
//
// The scenario runs in four steps, each in an asynchronous form that only
// sends (and sends nothing while a request of its kind is pending) and a
// blocking form that collects the pending request, or sends one, and waits
// at most a time-out derived from the heartbeat intervals; after a
// ResponseTimeout the request stays pending for the next call. An interrupt
// (Ctrl-C) in any round trip of a blocking step, its request or the interval
// look-ups, gives the request up: the next step of its kind sends its own.
//
//   endpoint->Lock(true);
//   endpoint->PrepareAsync();                 // returns at once
//   endpoint->Prepare();                      // collects that request
//   std::int64_t startAt = endpoint->Start(); // Rallyhub clock
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/EndpointEnumerations.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class Capability;
class DeviceInfo;
class HTTPClientMobile;
class Rallyhub;
class StreamMobile;
class TriggerBasicMobile;
class LatencyBasicMobile;
class LatencyDistributionMobile;

class WirelessEndpoint : public AbstractObject,
                         public Corvane::RPC::ClientObject<WirelessEndpoint>,
                         public proxy::Proxiable<WirelessEndpoint> {
public:
    // Creates the endpoint object on the Rallyhub for `deviceIdentifier` and
    // this user; a failure after that destroys it again.
    WirelessEndpoint(Rallyhub& rallyhub, const std::string& deviceIdentifier);
    // Adopts an existing endpoint object (which may be another client's) and
    // asks its device identifier.
    WirelessEndpoint(Rallyhub& rallyhub, const Corvane::RPC::RemoteId& id);
    ~WirelessEndpoint() override;

    bool Initialize() override;
    // Drops pending scenario requests, releases the children and destroys the
    // endpoint object on the Rallyhub without waiting.
    bool Finalize() override;
    // Asks the capabilities again.
    void RefreshImpl() override;

    const std::string& DeviceIdentifierGet() const;
    Rallyhub* RallyhubGet();

    std::string AppVersionGet() const;
    DeviceStatus StatusGet() const;
    std::int64_t HeartbeatCountGet() const;
    std::int64_t HeartbeatIntervalGet() const;
    void HeartbeatIntervalSet(std::int64_t interval);
    std::int64_t HeartbeatMaxFailcountGet() const;
    void HeartbeatMaxFailcountSet(std::int64_t count);
    std::int64_t HeartbeatTimestampLastGet() const;
    // 0 when the Rallyhub has no scenario heartbeat.
    std::int64_t ScenarioHeartbeatIntervalGet() const;
    // UnsupportedFeature when the Rallyhub has no scenario heartbeat.
    void ScenarioHeartbeatIntervalSet(std::int64_t interval);
    std::int64_t ScenarioDurationGet() const;
    void ScenarioDurationSet(std::int64_t duration) const;

    void Lock(bool lock) const;
    // Changes the lock only when it is in `expectedState`; true when it changed.
    bool LockTry(bool lock, bool expectedState) const;
    bool LockGet() const;
    std::string LockOwnerGet() const;
    bool LockIsOwner() const;

    std::string LogGet() const;
    void LogClear() const;
    LogLevel LogLevelGet() const;
    void LogLevelSet(LogLevel level) const;

    // Asks the Rallyhub to clear the scenario results; local results stay.
    void ResultClear();

    // The capabilities: fifteen defaults completed by what the Rallyhub reports.
    std::vector<Capability*> CapabilityListGet() const;
    Capability* CapabilityGetByName(const std::string& name) const;
    bool CapabilityIsSupported(const std::string& name) const;

    DeviceInfo* DeviceInfoGet() const;

    // HTTP requests the endpoint makes during its scenario. Add creates one on
    // the endpoint (its failure adds nothing); Remove destroys one without
    // waiting and ignores a client that is not this endpoint's.
    HTTPClientMobile* ProtocolHttpClientAdd();
    std::vector<HTTPClientMobile*> ProtocolHttpClientGet();
    void ProtocolHttpClientRemove(HTTPClientMobile& client);
    // The endpoint's traffic objects, each family in order of creation. Add
    // creates the object on the endpoint (its failure adds nothing), Get
    // lists a copy, Remove destroys one; an object of another endpoint is
    // ignored.
    TriggerBasicMobile* RxTriggerBasicAdd();
    std::vector<TriggerBasicMobile*> RxTriggerBasicGet();
    void RxTriggerBasicRemove(TriggerBasicMobile& trigger);
    LatencyBasicMobile* RxLatencyBasicAdd();
    std::vector<LatencyBasicMobile*> RxLatencyBasicGet();
    void RxLatencyBasicRemove(LatencyBasicMobile& latency);
    LatencyDistributionMobile* RxLatencyDistributionAdd();
    std::vector<LatencyDistributionMobile*> RxLatencyDistributionGet();
    void RxLatencyDistributionRemove(LatencyDistributionMobile& latency);
    StreamMobile* TxStreamAdd();
    std::vector<StreamMobile*> TxStreamGet();
    void TxStreamRemove(StreamMobile& stream);

    void Prepare();
    void PrepareAsync();
    // The start time, nanoseconds since the epoch on the Rallyhub's clock.
    std::int64_t Start();
    void StartAsync();
    // UnsupportedFeature when the Rallyhub cannot stop an endpoint.
    void Stop();
    void StopAsync();
    void ResultGet();
    void ResultAsyncGet();

private:
    friend class Rallyhub;
    // The Rallyhub drops this proxy without destroying the remote object,
    // which belongs to another proxy.
    void ForgetRemoteObject();

    class Impl;
    std::unique_ptr<Impl> impl_;
    bool destroyRemote_ = true;
};

}  // namespace API
