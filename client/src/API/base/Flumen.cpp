/*
 * Implements the root object, which owns the lists of servers, schedule groups and Rallyhubs. It
 * turns connection failures into the API's own exceptions. Operations that span many objects first
 * check the pointers, then group the objects by their owning server or Rallyhub, and send one call
 * per group. The process-wide instance is held through a shared handle, which DestroyInstance
 * drops, and a weak handle, which InstanceGet reads.
 */
#include "flumen/api/Flumen.h"

#include <chrono>
#include <map>
#include <stdexcept>

#include "flumen/api/ChildObjects.h"
#include "flumen/rpc/Client.h"
#include "flumen/api/CommunicationCompatibility.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/LivePointers.h"
#include "flumen/api/Rallyhub.h"
#include "flumen/api/ResultsRefresh.h"
#include "flumen/api/WirelessEndpoint.h"
#include "flumen/api/SchedulableObject.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/api/WaitSleep.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {

namespace {
const std::string VERSION = "2.24.0";
}  // namespace

// The children, in the order in which the root was designed to hold them;
struct Flumen::Impl {
    // The three lists are declared in this order, so they are destroyed in the reverse order.
    ChildObjects<FlumenServer> servers;
    ChildObjects<ScheduleGroup> scheduleGroups;
    ChildObjects<Rallyhub> rallyhubs;
};

namespace Detail {

std::shared_ptr<ChildObject<Flumen>>& GetFMPtr() {
    // Created on the first call, by either InstanceGet or DestroyInstance.
    static std::shared_ptr<ChildObject<Flumen>> root = std::make_shared<ChildObject<Flumen>>(new Flumen());
    return root;
}

}  // namespace Detail

Flumen* Flumen::InstanceGet() {
    // The weak handle is copied once, from the strong one. After DestroyInstance resets the strong
    // handle, lock yields null on every later call.
    static const std::weak_ptr<ChildObject<Flumen>> root = Detail::GetFMPtr();
    const std::shared_ptr<ChildObject<Flumen>> held = root.lock();
    if (!held) throw std::runtime_error("FM Instance already destroyed.");
    return held->Get();
}

void Flumen::DestroyInstance() { Detail::GetFMPtr().reset(); }

Flumen::Flumen() : AbstractObject(nullptr, "Flumen"), impl_(std::make_unique<Impl>()) {}

Flumen::~Flumen() = default;

bool Flumen::Initialize() { return AbstractObject::Initialize(); }

// Servers and Rallyhubs are cleared in this order. Resetting impl_ then destroys what is left, and
// the check makes a second Finalize skip this part.
bool Flumen::Finalize() {
    if (impl_) {
        impl_->servers.Clear();
        impl_->rallyhubs.Clear();
        impl_.reset();
    }
    return AbstractObject::Finalize();
}

std::string Flumen::APIVersionGet() const { return VERSION; }

// Before the server is added, a port outside 1..65535 is refused.
FlumenServer* Flumen::ServerAdd(const std::string& host, int port, std::int64_t timeout) {
    // Only the low 16 bits would reach the connection: refuse instead.
    if (port < 1 || port > 65535) throw PrivateExceptions::InvalidPortNumber(port);
    // A connection that breaks after it was made (the client reports that as
    // the message layer's error when a call was waiting) may be an older
    // server generation, which listens on port 9001.
    auto unreachableOrIncompatible = [&host](const std::string& where) {
        // Each connection error checks whether an older server generation answers; that server is
        // reported as incompatible, and any other as unreachable.
        if (CommunicationCompatibility::CheckServer1x(host)) throw FlumenServerIncompatible(host);
        throw FlumenServerUnreachable(where);
    };
    using MessageClient = Corvane::RPC::MessageProtocol::MessageClient;
    try {
        return impl_->servers.Add(new FlumenServer(*this, host, port, timeout));
    } catch (const Corvane::RPC::Client::ConnectionTimeout& error) {
        throw FlumenServerUnreachable(error.message());
    } catch (const MessageClient::ConnectionTimeout& error) {
        throw FlumenServerUnreachable(error.host() + ":" + std::to_string(error.port()));
    } catch (const Corvane::RPC::Client::ConnectionError& error) {
        unreachableOrIncompatible(error.message());
    } catch (const MessageClient::ConnectionError& error) {
        unreachableOrIncompatible(error.host() + ":" + std::to_string(error.port()));
    }
    return nullptr;  // not reached: every clause throws
}

void Flumen::ServerRemove(FlumenServer& server) { impl_->servers.Remove(server); }

void Flumen::ServerRemoveAll() { impl_->servers.Clear(); }

std::vector<FlumenServer*> Flumen::ServerGet() { return impl_->servers.Get(); }

std::size_t Flumen::ServerCount() const { return impl_->servers.size(); }

namespace {

FlumenServer* ServerOf(FlumenPort& port) { return port.ServerGet(); }
FlumenServer* ServerOf(Schedule& schedule) { return schedule.GetSchedulableObject()->ServerGet(); }

// The objects grouped by their server, servers in ascending address order;
// inside a group the given order, duplicates kept.
template <class T>
std::map<FlumenServer*, std::vector<T*>> GroupByServer(const std::vector<T*>& objects, const char* operation) {
    // Every pointer is checked before any server is called, so a bad entry stops the operation
    // before anything is sent.
    Detail::CheckLivePointers(objects, operation);
    std::map<FlumenServer*, std::vector<T*>> groups;
    for (T* object : objects) groups[ServerOf(*object)].push_back(object);
    return groups;
}

}  // namespace

void Flumen::PortsStart(const std::vector<FlumenPort*>& ports) {
    for (auto& [server, group] : GroupByServer(ports, "PortsStart")) server->PortsStart(group);
}

void Flumen::PortsStop(const std::vector<FlumenPort*>& ports) {
    for (auto& [server, group] : GroupByServer(ports, "PortsStop")) server->PortsStop(group);
}

void Flumen::PortsStartAll() {
    for (FlumenServer* server : impl_->servers.Get()) server->PortsStartAll();
}

void Flumen::PortsStopAll() {
    for (FlumenServer* server : impl_->servers.Get()) server->PortsStopAll();
}

// Only connection errors are turned into RallyhubUnreachable; other exceptions from the Rallyhub
// constructor pass through unchanged.
Rallyhub* Flumen::RallyhubAdd(const std::string& host, int port, std::int64_t timeout) {
    // Only the low 16 bits would reach the connection: refuse instead.
    if (port < 1 || port > 65535) throw PrivateExceptions::InvalidPortNumber(port);
    using MessageClient = Corvane::RPC::MessageProtocol::MessageClient;
    try {
        return impl_->rallyhubs.Add(new Rallyhub(*this, host, port, timeout));
    } catch (const Corvane::RPC::Client::ConnectionError& error) {
        throw RallyhubUnreachable(error.message());
    } catch (const MessageClient::ConnectionError& error) {
        throw RallyhubUnreachable(error.host() + ":" + std::to_string(error.port()));
    }
}

void Flumen::RallyhubRemove(Rallyhub& rallyhub) { impl_->rallyhubs.Remove(rallyhub); }

void Flumen::RallyhubRemoveAll() { impl_->rallyhubs.Clear(); }

std::vector<Rallyhub*> Flumen::RallyhubGet() { return impl_->rallyhubs.Get(); }

namespace {

// Nanoseconds since the epoch on the local system clock, which is the time base the start methods
// return in.
std::int64_t LocalNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::int64_t Flumen::WirelessEndpointsStart(const std::vector<WirelessEndpoint*>& endpoints) {
    Detail::CheckLivePointers(endpoints, "WirelessEndpointsStart");
    // The endpoints are grouped by Rallyhub only to find out how many Rallyhubs are involved; one
    // request is sent only when all endpoints share a single Rallyhub.
    std::map<Rallyhub*, std::vector<WirelessEndpoint*>> groups;
    for (WirelessEndpoint* endpoint : endpoints) groups[endpoint->RallyhubGet()].push_back(endpoint);
    if (groups.size() > 1)
        throw PrivateExceptions::NotImplemented("Unable to start Wireless Endpoints across multiple Rallyhubs");
    // With no endpoints, nothing is sent, and "now" on the local clock is returned.
    if (groups.empty()) return LocalNow();
    Rallyhub& rallyhub = *groups.begin()->first;
    const std::int64_t startTime = rallyhub.DevicesStart(groups.begin()->second);
    const std::int64_t rallyhubNow = rallyhub.TimestampGet();
    // The start time is moved from the Rallyhub's clock to the local one by adding the remaining
    // lead to local now. For example, a start of 5000 ns with the hub at 2000 ns and local time at
    // 100000 ns gives 103000. Wrapping arithmetic keeps far-apart clocks from overflowing.
    return Detail::WrappingAdd(Detail::WrappingSubtract(startTime, rallyhubNow), LocalNow());
}

void Flumen::WirelessEndpointsStartAndWait(const std::vector<WirelessEndpoint*>& endpoints) {
    const std::int64_t startTime = WirelessEndpointsStart(endpoints);
    // Interruptible: a far start (a Rallyhub's clock set wrong, a long lead)
    // ends with Ctrl-C like any other wait.
    Detail::WaitSleep(Detail::WrappingSubtract(startTime, LocalNow()));
}

void Flumen::WirelessEndpointsPrepare(const std::vector<WirelessEndpoint*>& endpoints) {
    Detail::CheckLivePointers(endpoints, "WirelessEndpointsPrepare");
    for (WirelessEndpoint* endpoint : endpoints) endpoint->Prepare();
}

void Flumen::WirelessEndpointsPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints) {
    Detail::CheckLivePointers(endpoints, "WirelessEndpointsPrepareAsync");
    for (WirelessEndpoint* endpoint : endpoints) endpoint->PrepareAsync();
}

void Flumen::SchedulesStart(const std::vector<Schedule*>& schedules) {
    for (auto& [server, group] : GroupByServer(schedules, "SchedulesStart")) server->SchedulesStart(group);
}

void Flumen::SchedulesStop(const std::vector<Schedule*>& schedules) {
    for (auto& [server, group] : GroupByServer(schedules, "SchedulesStop")) server->SchedulesStop(group);
}

ScheduleGroup* Flumen::ScheduleGroupCreate() { return impl_->scheduleGroups.Add(new ScheduleGroup(*this)); }

std::vector<ScheduleGroup*> Flumen::ScheduleGroupGet() { return impl_->scheduleGroups.Get(); }

// Grouping and batching are done in RefreshResultsByOwner.
void Flumen::ResultsRefresh(const std::vector<AbstractRefreshableResult*>& results) {
    Detail::RefreshResultsByOwner(results);
}

}  // namespace API
