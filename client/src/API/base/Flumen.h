// The root of the API object tree: one per process, created on first use. It
// owns the connections to test servers and Rallyhubs (and, in time, the
// schedule groups) and runs the operations that span several of them.
//
//   API::Flumen* fm = API::Flumen::InstanceGet();
//   API::FlumenServer* server = fm->ServerAdd("10.0.0.5");          // port 9002, 10 s
//   fm->PortsStart({portA, portB});                                  // one request per server
//   API::Flumen::DestroyInstance();                                  // for good
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class AbstractRefreshableResult;
class FlumenPort;
class FlumenServer;
class Rallyhub;
class Schedule;
class ScheduleGroup;
class WirelessEndpoint;

class Flumen : public AbstractObject, public proxy::Proxiable<Flumen> {
public:
    // Nanoseconds (10 s): the time-out of a connection that is not given one.
    static constexpr std::int64_t DefaultTimeout = 10000000000LL;
    static constexpr int DefaultServerPort = 9002;
    static constexpr int DefaultRallyhubPort = 9101;

    // The process's root, created on first use. Once DestroyInstance has run
    // it throws std::runtime_error "FM Instance already destroyed." for the
    // rest of the process.
    static Flumen* InstanceGet();
    // Finalises the root and everything below it, for good; a second call does nothing.
    static void DestroyInstance();

    // A root outside the process-wide one (tests make their own); it must be
    // owned by a ChildObject so that Initialize and Finalize run.
    Flumen();
    ~Flumen() override;

    bool Initialize() override;
    // Releases the servers (last added first), then the Rallyhubs, then the
    // schedule groups.
    bool Finalize() override;

    // The client library's version, "2.24.0".
    std::string APIVersionGet() const;

    // Connects to a test server within `timeout` ns (rounded down to whole
    // seconds; 10 s when under one second) and reads its interfaces. Errors:
    // ConfigError for a port outside 1..65535; FlumenServerUnreachable when
    // the server cannot be reached or set up in time; FlumenServerIncompatible
    // when the connection broke and an older server answers on port 9001.
    FlumenServer* ServerAdd(const std::string& host, int port = DefaultServerPort,
                            std::int64_t timeout = DefaultTimeout);
    // Closes the connection after destroying its ports; a server that is not
    // one of the root's is left alone.
    void ServerRemove(FlumenServer& server);
    void ServerRemoveAll();
    std::vector<FlumenServer*> ServerGet();
    std::size_t ServerCount() const;

    // One request per owning server, servers in ascending order of their
    // objects' addresses; the first failure ends the operation. A null or
    // destroyed port raises an error before anything is sent.
    void PortsStart(const std::vector<FlumenPort*>& ports);
    void PortsStop(const std::vector<FlumenPort*>& ports);
    // PortsStartAll / PortsStopAll of each server in order of addition.
    void PortsStartAll();
    void PortsStopAll();

    // Refreshes the results with one batched request per server and result
    // class, all sent before any answer is awaited.
    void ResultsRefresh(const std::vector<AbstractRefreshableResult*>& results);

    // Connects to a Rallyhub within `timeout` ns (rounded down to whole
    // seconds; 10 s when under one second). Errors: ConfigError for a port
    // outside 1..65535; RallyhubUnreachable when the Rallyhub cannot be
    // reached or set up in time.
    Rallyhub* RallyhubAdd(const std::string& host, int port = DefaultRallyhubPort,
                          std::int64_t timeout = DefaultTimeout);
    // Destroys its endpoints and closes the connection; a Rallyhub that is
    // not one of the root's is left alone.
    void RallyhubRemove(Rallyhub& rallyhub);
    void RallyhubRemoveAll();
    std::vector<Rallyhub*> RallyhubGet();

    // Starts endpoints of one Rallyhub together; returns when they start, in
    // nanoseconds since the epoch on the local clock. Endpoints of several
    // Rallyhubs raise NotImplemented, a null or destroyed one an error,
    // before anything is sent; an empty list sends nothing.
    std::int64_t WirelessEndpointsStart(const std::vector<WirelessEndpoint*>& endpoints);
    // The same, then sleeps until that moment (at most ten years), under the
    // wait hook: an interrupt (Ctrl-C) ends the sleep with CallInterrupted.
    void WirelessEndpointsStartAndWait(const std::vector<WirelessEndpoint*>& endpoints);
    // Prepare (PrepareAsync) of each endpoint in order; the first error ends it.
    void WirelessEndpointsPrepare(const std::vector<WirelessEndpoint*>& endpoints);
    void WirelessEndpointsPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints);


    // The schedules grouped by the server of their owner, servers in
    // ascending order of their objects' addresses, each group handed to that
    // server's SchedulesStart (SchedulesStop); the first failure ends the
    // operation. A null or destroyed schedule raises an error before
    // anything is sent.
    void SchedulesStart(const std::vector<Schedule*>& schedules);
    void SchedulesStop(const std::vector<Schedule*>& schedules);
    // A new empty schedule group, kept until the root is finalised.
    ScheduleGroup* ScheduleGroupCreate();
    // The schedule groups in order of creation.
    std::vector<ScheduleGroup*> ScheduleGroupGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace Detail {
// The strong handle of the process's root; filled on first call.
std::shared_ptr<ChildObject<Flumen>>& GetFMPtr();
}  // namespace Detail

}  // namespace API
