// One connection to a Rallyhub daemon, the rendezvous server of wireless
// endpoints. It owns the connection's RPC client, one endpoint proxy per
// device the program touched (by device identifier), the users of its last
// UsersGet and its service information, and it turns every remote error on
// the connection into an API exception.
//
//   API::Rallyhub* hub = API::Flumen::InstanceGet()->RallyhubAdd("10.0.0.7");
//   API::WirelessEndpoint* phone = hub->DeviceGet("6a1f...");
//   std::int64_t startAt = hub->DevicesStart({phone});   // Rallyhub clock
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ClientOwner.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class Flumen;
class RallyhubServiceInfo;
class UserMobile;
class WirelessEndpoint;

class Rallyhub : public AbstractObject, public Detail::ClientOwner, public proxy::Proxiable<Rallyhub> {
public:
    // Connects to host:port within `timeout` ns, rounded down to whole seconds
    // (10 s when that gives 0 or less), and learns the daemon's commands. The
    // RPC client's connection errors pass out unchanged. Called by
    // Flumen::RallyhubAdd, which checks the port.
    Rallyhub(Flumen& root, const std::string& host, int port, std::int64_t timeout);
    ~Rallyhub() override;

    // Installs the remote-error translation.
    bool Initialize() override;
    // Puts the client's default error mapping back, destroys the endpoints,
    // users and service information, then closes the connection.
    bool Finalize() override;

    // The daemon's clock, nanoseconds since the epoch; asked on every call.
    std::int64_t TimestampGet() const;
    // Devices connected to the daemon (narrowed to 32 bits).
    int DeviceListLengthGet() const;
    std::vector<std::string> DeviceIdentifiersGet() const;

    // The proxy of that device, created (with its endpoint object) on first use.
    WirelessEndpoint* DeviceGet(std::string deviceIdentifier);
    // Adds a proxy for every endpoint object the daemon lists for this user,
    // then returns every proxy, by device identifier.
    std::vector<WirelessEndpoint*> DeviceListGet();
    // Destroys that very endpoint proxy (and its endpoint object); another
    // object changes nothing.
    void DeviceDestroy(WirelessEndpoint& endpoint);

    // Replaces the users of the previous call (they are destroyed first).
    std::vector<UserMobile*> UsersGet();

    // Starts the endpoints together; answers the start time on the daemon's
    // clock. A null or destroyed endpoint, or one of another Rallyhub, raises
    // an error before anything is sent.
    std::int64_t DevicesStart(const std::vector<WirelessEndpoint*>& endpoints);
    std::int64_t DevicesStartAll();
    // Prepare (PrepareAsync) of each endpoint in order; the first error ends it.
    void DevicesPrepare(const std::vector<WirelessEndpoint*>& endpoints);
    void DevicesPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints);

    // Refreshes every result below the Rallyhub through the root's batched refresh.
    void ResultsRefreshAll();

    RallyhubServiceInfo* ServiceInfoGet();
    Corvane::RPC::Client& getClient() const override;
    Detail::ClientOwnerKind ClientOwnerKindGet() const override;
    Detail::ClientOwner* AsClientOwner() override { return this; }

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
