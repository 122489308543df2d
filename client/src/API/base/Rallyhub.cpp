/*
 * Implements one Rallyhub connection. Impl owns the RPC client, the error translator, the endpoint
 * proxies keyed by device identifier, the users list and the service information. Most queries
 * forward one daemon command through that client. Proxies come from DeviceGet by identifier or
 * from DeviceListGet by remote id, and both end in the same map, so an identifier has at most one
 * proxy. Finalize tears the children down while the client is still open.
 */
#include "flumen/api/Rallyhub.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/rpc/Client.h"
#include "flumen/communication/RallyhubCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/LivePointers.h"
#include "flumen/logging/Logger.h"
#include "flumen/api/RallyhubServiceInfo.h"
#include "flumen/api/RemoteErrorTranslator.h"
#include "flumen/api/UserMobile.h"
#include "flumen/api/Utils.h"
#include "flumen/api/WirelessEndpoint.h"

namespace API {

namespace RH = Corvane::Communication::RHDaemon;

namespace {

// Whole seconds, rounded toward zero and kept within the client's range.
std::int32_t TimeoutSeconds(std::int64_t nanoseconds) {
    // Integer division rounds toward zero: 2,500,000,000 ns gives 2 and -1,500,000,000 gives -1.
    // Values past the int32 range are clamped, so 3e18 ns (3e9 s) becomes 2,147,483,647.
    const std::int64_t seconds = nanoseconds / 1000000000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

class Rallyhub::Impl {
public:
    Impl(Rallyhub& self, Flumen& root, const std::string& host, int port, std::int64_t timeout)
        : root(root),
          translator(host),
          client(host, static_cast<std::uint16_t>(port), TimeoutSeconds(timeout)) {
        // Made together with the connection, so ServiceInfoGet finds a value until Finalize.
        serviceInfo.emplace(new RallyhubServiceInfo(self, host, port));
    }

    // Releases the children before the connection closes (see Finalize).
    void Finalize() {
        // The client's default error mapping comes back first, so errors raised while the children
        // below are torn down are not translated.
        Detail::RemoteErrorTranslator::Finalize(client);
        devices.clear();
        users.Clear();
        serviceInfo.reset();
    }

    Flumen& root;
    Detail::RemoteErrorTranslator translator;
    // Destroyed after the children below, which send through it.
    Corvane::RPC::Client client;
    // An endpoint lives exactly as long as its entry.
    std::map<std::string, std::shared_ptr<ChildObject<WirelessEndpoint>>> devices;
    ChildObjects<UserMobile> users;
    std::optional<ChildObject<RallyhubServiceInfo>> serviceInfo;
};

Rallyhub::Rallyhub(Flumen& root, const std::string& host, int port, std::int64_t timeout)
    : AbstractObject(root, "Rallyhub"), impl_(std::make_unique<Impl>(*this, root, host, port, timeout)) {
    FLUMEN_LOG(TRACE) << "Created Rallyhub " << static_cast<const void*>(this);
}

Rallyhub::~Rallyhub() {
    FLUMEN_LOG(TRACE) << "Destroyed Rallyhub " << static_cast<const void*>(this);
    impl_.reset();
}

bool Rallyhub::Initialize() {
    if (!AbstractObject::Initialize()) return false;
    RegisterAttribute("Timestamp", &Rallyhub::TimestampGet);
    // Reached only when the base initialized; from here, remote errors on this client go through
    // the translator.
    impl_->translator.Initialize<RallyhubUnreachable>(impl_->client);
    return true;
}

bool Rallyhub::Finalize() {
    // The null check makes a second Finalize finalize only the base.
    if (impl_) {
        impl_->Finalize();
        impl_.reset();
    }
    return AbstractObject::Finalize();
}

std::int64_t Rallyhub::TimestampGet() const { return impl_->client.send<RH::GetCurrentTimestamp>(); }

int Rallyhub::DeviceListLengthGet() const {
    return static_cast<int>(impl_->client.send<RH::GetDeviceListSize>());
}

std::vector<std::string> Rallyhub::DeviceIdentifiersGet() const {
    return impl_->client.send<RH::GetRegisteredDeviceIdentifiers>();
}

WirelessEndpoint* Rallyhub::DeviceGet(std::string deviceIdentifier) {
    const auto known = impl_->devices.find(deviceIdentifier);
    if (known != impl_->devices.end()) return known->second->Get();
    auto handle = std::make_shared<ChildObject<WirelessEndpoint>>(new WirelessEndpoint(*this, deviceIdentifier));
    // The pointer is read before the move, which leaves `handle` empty; the identifier, taken by
    // value, is moved into the map key.
    WirelessEndpoint* endpoint = handle->Get();
    impl_->devices.emplace(std::move(deviceIdentifier), std::move(handle));
    return endpoint;
}

std::vector<WirelessEndpoint*> Rallyhub::DeviceListGet() {
    // IdentifyUser() narrows the daemon's list to this user's endpoint objects.
    const std::vector<Corvane::RPC::RemoteId> listed = impl_->client.send<RH::GetDevices>(IdentifyUser());
    for (const Corvane::RPC::RemoteId& id : listed) {
        // A linear search by remote id over the proxies held, so an id already known, from
        // DeviceGet or an earlier call, gets no second proxy.
        const bool known = std::any_of(impl_->devices.begin(), impl_->devices.end(), [&id](const auto& entry) {
            return entry.second->Get()->getRemoteId() == id;
        });
        if (known) continue;
        auto handle = std::make_shared<ChildObject<WirelessEndpoint>>(new WirelessEndpoint(*this, id));
        WirelessEndpoint* endpoint = handle->Get();
        const std::string identifier = endpoint->DeviceIdentifierGet();
        // The identifier has a proxy with another endpoint object already: that
        // one stays, and the new proxy goes without destroying its object,
        // which may be another client's.
        if (impl_->devices.count(identifier) != 0) {
            endpoint->ForgetRemoteObject();
            // `handle` leaves scope here and destroys the proxy.
            continue;
        }
        impl_->devices.emplace(identifier, std::move(handle));
    }
    std::vector<WirelessEndpoint*> endpoints;
    endpoints.reserve(impl_->devices.size());
    // The map orders by identifier, not by the daemon's order, and includes proxies the daemon did
    // not list, such as ones made by DeviceGet.
    for (const auto& entry : impl_->devices) endpoints.push_back(entry.second->Get());
    return endpoints;
}

void Rallyhub::DeviceDestroy(WirelessEndpoint& endpoint) {
    // Only the entry holding this very proxy: a proxy of another connection
    // may carry the same identifier.
    for (auto it = impl_->devices.begin(); it != impl_->devices.end(); ++it) {
        if (it->second->Get() != &endpoint) continue;
        // The handle is moved out so that the proxy and its endpoint object are destroyed at
        // return, after the entry is erased and the iterator is no longer used.
        const std::shared_ptr<ChildObject<WirelessEndpoint>> handle = std::move(it->second);
        impl_->devices.erase(it);
        return;
    }
}

std::vector<UserMobile*> Rallyhub::UsersGet() {
    // The previous users go first, whatever becomes of the request.
    impl_->users.Clear();
    const auto usersByDevice = impl_->client.send<RH::GetUsers>();
    for (const auto& [uuid, names] : usersByDevice) {
        try {
            // A throw ends only that device: its users made so far stay, the rest of its names are
            // skipped, and the next device is still read. With names a, b, c and b failing, only a
            // is kept.
            for (const std::string& name : names) impl_->users.Add(new UserMobile(this, uuid, name));
        } catch (const std::exception& error) {
            FLUMEN_LOG(ERROR) << "Failed to get users for " << uuid << ". Reason: " << error.what();
        }
    }
    return impl_->users.Get();
}

namespace {

// The ids of endpoints that must all be live endpoints of `rallyhub`: another
// Rallyhub's endpoint id could address someone else's endpoint here.
std::vector<Corvane::RPC::RemoteId> EndpointIdsOf(const Rallyhub& rallyhub,
                                                 const std::vector<WirelessEndpoint*>& endpoints,
                                                 const std::string& operation) {
    // Throws for a null or destroyed entry before any id is read.
    Detail::CheckLivePointers(endpoints, operation);
    std::vector<Corvane::RPC::RemoteId> ids;
    ids.reserve(endpoints.size());
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        // Checked entry by entry, and the message names the index, e.g. "DevicesStart: entry 2 is
        // an endpoint of another Rallyhub". Nothing is sent, because the ids are built before send
        // is called.
        if (endpoints[i]->RallyhubGet() != &rallyhub)
            throw PrivateExceptions::InvalidArgumentException(operation + ": entry " + std::to_string(i) +
                                                              " is an endpoint of another Rallyhub");
        ids.push_back(endpoints[i]->getRemoteId());
    }
    return ids;
}

}  // namespace

std::int64_t Rallyhub::DevicesStart(const std::vector<WirelessEndpoint*>& endpoints) {
    return impl_->client.send<RH::StartMobileDevices>(EndpointIdsOf(*this, endpoints, "DevicesStart"));
}

std::int64_t Rallyhub::DevicesStartAll() { return DevicesStart(GetChildrenByType<WirelessEndpoint>()); }

void Rallyhub::DevicesPrepare(const std::vector<WirelessEndpoint*>& endpoints) {
    // All pointers are checked before the first Prepare, so a bad last entry stops the call before
    // any endpoint is prepared.
    Detail::CheckLivePointers(endpoints, "DevicesPrepare");
    for (WirelessEndpoint* endpoint : endpoints) endpoint->Prepare();
}

void Rallyhub::DevicesPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints) {
    Detail::CheckLivePointers(endpoints, "DevicesPrepareAsync");
    for (WirelessEndpoint* endpoint : endpoints) endpoint->PrepareAsync();
}

// The root batches the refresh of the refreshable results found under this object.
void Rallyhub::ResultsRefreshAll() { impl_->root.ResultsRefresh(GetChildrenByType<AbstractRefreshableResult>()); }

RallyhubServiceInfo* Rallyhub::ServiceInfoGet() { return impl_->serviceInfo->Get(); }

Corvane::RPC::Client& Rallyhub::getClient() const { return impl_->client; }

Detail::ClientOwnerKind Rallyhub::ClientOwnerKindGet() const { return Detail::ClientOwnerKind::Rallyhub; }

}  // namespace API
