// One connection to one test server. It owns the connection's RPC client, the
// server's physical interfaces (and through them the test interfaces and their
// ports), the users of its last UsersGet and its service information, and it
// turns every remote error on the connection into an API exception.
//
// Interface names: a physical interface is named after its type and a count
// per type ("trunk-1", "nontrunk-2", "usb-1"); the members of a trunk add their
// index ("trunk-1-4"); the single test interface of a non-trunk or USB
// interface bears the physical interface's own name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ClientOwner.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/PhysicalInterfaceType.h"
#include "flumen/api/Proxy.h"

namespace Corvane::RPC {
class Exception;
}

namespace API {

class Flumen;
class FlumenInterface;
class FlumenPort;
class FlumenServerServiceInfo;
class InterfaceMonitor;
class PacketDump;
class PhysicalInterface;
class Schedule;
class User;

class FlumenServer : public AbstractObject, public Detail::ClientOwner, public proxy::Proxiable<FlumenServer> {
public:
    // Connects to host:port (1..65535) within `timeout` ns, rounded down to
    // whole seconds (10 s when that gives 0 or less), learns the server's
    // commands and creates the service information. The RPC client's
    // connection errors pass out unchanged. Called by Flumen::ServerAdd.
    FlumenServer(Flumen& root, const std::string& host, int port, std::int64_t timeout);
    ~FlumenServer() override;

    // Reads the physical interfaces (within what is left of the time-out),
    // then installs the remote-error translation: errors until then pass
    // untranslated, so that ServerAdd can tell its failures apart.
    bool Initialize() override;
    // Puts the client's default error mapping back, releases the users, the
    // physical interfaces (destroying their ports on the server) and the
    // service information, then closes the connection.
    bool Finalize() override;

    // Asks for the physical interfaces again: a new MAC address makes a new
    // physical interface, a known one only updates its record; nothing is
    // ever removed or renamed.
    void Update();

    FlumenServerServiceInfo* ServiceInfoGet();
    Corvane::RPC::Client& getClient() const override;
    Detail::ClientOwnerKind ClientOwnerKindGet() const override;
    Detail::ClientOwner* AsClientOwner() override { return this; }

    // Throws the API exception of `error` as this connection translates it.
    [[noreturn]] void HandleError(const Corvane::RPC::Exception& error);

    // ---- interfaces -----------------------------------------------------

    // The test interface of that exact name: UnknownFlumenInterface
    // (ConfigError) when there is none, TechnicalError when there are several.
    FlumenInterface* InterfaceGetByName(const std::string& name);
    // Every test interface's name, physical interface by physical interface.
    std::vector<std::string> InterfaceNamesGet();
    std::vector<PhysicalInterface*> PhysicalInterfacesGet();
    // Those of one type; a value outside the enumeration gives none.
    std::vector<PhysicalInterface*> PhysicalInterfacesGetByType(PhysicalInterfaceType type);

    // ---- ports and interface observers ----------------------------------

    FlumenPort* PortCreate(const std::string& interfaceName);
    // Through that interface's own connection, whichever server it belongs to.
    FlumenPort* PortCreate(FlumenInterface& interface);
    // On the trunk member `index` of a trunk; on the single test interface of
    // any other physical interface (the index is ignored). The name is looked
    // up in this server.
    FlumenPort* PortCreate(PhysicalInterface& physicalInterface, int index);
    // Destroys the port through its own test interface.
    void PortDestroy(FlumenPort& port);
    // Every port below the server: by physical interface, then test interface,
    // then creation.
    std::vector<FlumenPort*> PortGet();

    PacketDump* PacketDumpCreate(const std::string& interfaceName);
    PacketDump* PacketDumpCreate(FlumenInterface& interface);
    void PacketDumpDestroy(PacketDump& dump);
    InterfaceMonitor* InterfaceMonitorCreate(const std::string& interfaceName);
    InterfaceMonitor* InterfaceMonitorCreate(FlumenInterface& interface);
    void InterfaceMonitorDestroy(InterfaceMonitor& monitor);

    // ---- server-wide operations ------------------------------------------

    // One request with every port's id, in the given order (duplicates kept),
    // sent even for an empty list. A null or destroyed port, or a port of
    // another server, raises an error before anything is sent.
    void PortsStart(const std::vector<FlumenPort*>& ports);
    void PortsStop(const std::vector<FlumenPort*>& ports);
    // The same with PortGet().
    void PortsStartAll();
    void PortsStopAll();

    // Refreshes every result below the server through the root's batched refresh.
    void ResultsRefreshAll();

    // The server's clock, nanoseconds since the epoch; asked on every call.
    std::int64_t TimestampGet() const;

    // Replaces the users of the previous call (they are destroyed first) by
    // one user per pair of test interface and connection name the server reports.
    std::vector<User*> UsersGet();

    // Start (Stop) of each schedule in the given order, each on its own
    // connection; the first failure ends the walk. A null or destroyed
    // schedule raises an error before anything is sent.
    void SchedulesStart(const std::vector<Schedule*>& schedules);
    void SchedulesStop(const std::vector<Schedule*>& schedules);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
