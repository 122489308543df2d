// The root object, server connections, physical and test interfaces, users,
// service information and the interface observers, with the lists of servers,
// interfaces and users. Python receives these objects borrowed: they live as
// long as the API's tree keeps them.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/FlumenServerServiceInfo.h"
#include "flumen/api/InterfaceMonitor.h"
#include "flumen/api/PacketDump.h"
#include "flumen/api/PhysicalInterface.h"
#include "flumen/api/Rallyhub.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/api/User.h"
#include "flumen/api/WirelessEndpoint.h"

#include <string>

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {


// Flumen
constexpr const char* InstanceGet = FLUMEN_GETTER_DOC(
    "Returns the root object of the API, creating it on first use.", "The root object", "Flumen");
// Like InstanceGet, this is bound below as a static method, so Python calls it on the Flumen class
// rather than on the root. The text states that the root cannot be made again in this process.
// That also covers FM, which binds the same InstanceGet. Objects Python holds from the tree are
// below the root and go with it.
constexpr const char* DestroyInstance = FLUMEN_ACTION_DOC(
    "Destroys the root object and every object below it: ports are destroyed on their servers and every "
    "connection is closed. The root cannot be created again in this process.");
// The text is reStructuredText: a blank line ends a paragraph, and ".. versionadded::" is a Sphinx
// directive. It must stay after a double newline to be read as a directive and not as plain text.
constexpr const char* APIVersionGet = FLUMEN_GETTER_DOC(
    "Returns the version of the client library.\n\n.. versionadded:: 2.6.0", "The version", "str");
// Parameters are listed, so the text is written out by hand. Like every hand-written text here, it
// opens with two newlines and ends with three. Time-outs are nanoseconds cut to whole seconds:
// 10000000000 gives 10 s and 2500000000 gives 2 s. The port and time-out named here must match
// Flumen::DefaultServerPort and Flumen::DefaultTimeout, which the shorter forms of
// Flumen_ServerAdd fill in.
constexpr const char* ServerAdd =
    "\n\nConnects to a test server.\n\n"
    ":param host: Host name or address of the server\n:type host: str\n"
    ":param port: TCP port of the server, 9002 when not given\n:type port: int\n"
    ":param timeout: Time-out of the connection in nanoseconds (rounded down to whole seconds), "
    "10000000000 (10 s) when not given\n:type timeout: int\n"
    ":return: The connected server\n:rtype: FlumenServer\n"
    ":raises FlumenServerUnreachable: when the server cannot be reached in time\n"
    ":raises FlumenServerIncompatible: when an older server generation answers\n\n"
    "Example\n\n.. code-block:: python\n\n"
    "   server = flumen.FM().ServerAdd('10.10.1.202')\n\n\n";
// The order is that of the ServerAdd calls; ServerRemoveAll works through it from the end.
constexpr const char* ServerGet = FLUMEN_GETTER_DOC("Returns the connected servers in order of addition.",
                                                    "The servers", "FlumenServerList");
// Each parameter takes a ":param name:" line and a ":type name:" line, the Sphinx field-list form.
// Interfaces, ports and users are below the server, so Python references to them from earlier
// calls become unusable as well.
constexpr const char* ServerRemove =
    "\n\nDestroys the ports of a server and closes its connection; the server object and every object "
    "below it can no longer be used.\n\n:param server: The server to remove\n:type server: FlumenServer\n\n\n";
// The order is the reverse of addition: with servers added as A then B, B is removed before A.
constexpr const char* ServerRemoveAll = FLUMEN_ACTION_DOC("Removes every server, the last added first.");
constexpr const char* ServerCount = FLUMEN_GETTER_DOC("Returns the number of connected servers.",
                                                      "The number of servers", "int");
// Ports are grouped by server: five ports spread over two servers make two requests, one per
// server.
constexpr const char* PortsStart =
    "\n\nStarts the ports with one request per server.\n\n:param ports: The ports to start\n"
    ":type ports: FlumenPortList\n\n\n";
constexpr const char* PortsStop =
    "\n\nStops the ports with one request per server.\n\n:param ports: The ports to stop\n"
    ":type ports: FlumenPortList\n\n\n";
constexpr const char* PortsStartAll = FLUMEN_ACTION_DOC("Starts every port of every server.");
constexpr const char* PortsStopAll = FLUMEN_ACTION_DOC("Stops every port of every server.");
// Batching is per server and per result type. Results of three types on two servers give at most
// six requests, and all six are sent before the first answer is awaited.
constexpr const char* ResultsRefresh =
    "\n\nRefreshes many results at once: one batched request per server and result type, all sent before "
    "any answer is awaited.\n\n:param results: The results to refresh\n"
    ":type results: AbstractRefreshableResultList\n\n.. versionadded:: 2.2\n\n\n";
// The time-out rule is the same as for ServerAdd. 9101 must match Flumen::DefaultRallyhubPort,
// which the one-argument form of Flumen_RallyhubAdd fills in.
constexpr const char* RallyhubAdd =
    "\n\nConnects to a Rallyhub.\n\n"
    ":param host: Host name or address of the Rallyhub\n:type host: str\n"
    ":param port: TCP port of the Rallyhub, 9101 when not given\n:type port: int\n"
    ":param timeout: Time-out of the connection in nanoseconds (rounded down to whole seconds), "
    "10000000000 (10 s) when not given\n:type timeout: int\n"
    ":return: The connected Rallyhub\n:rtype: Rallyhub\n"
    ":raises RallyhubUnreachable: when the Rallyhub cannot be reached in time\n\n.. versionadded:: 2.6.0\n\n\n";
// The order is that of the RallyhubAdd calls, mirroring ServerGet for servers.
constexpr const char* RallyhubGet = FLUMEN_GETTER_DOC(
    "Returns the connected Rallyhubs in order of addition.\n\n.. versionadded:: 2.6.0", "The Rallyhubs",
    "RallyhubList");
constexpr const char* RallyhubRemove =
    "\n\nDestroys the endpoints of a Rallyhub and closes its connection; the Rallyhub object and every object "
    "below it can no longer be used.\n\n:param rallyhub: The Rallyhub to remove\n:type rallyhub: Rallyhub\n\n\n";
// As with ServerRemoveAll, the last Rallyhub added is removed first.
constexpr const char* RallyhubRemoveAll = FLUMEN_ACTION_DOC("Removes every Rallyhub, the last added first.");
// Of the four endpoint operations, only this one returns a value: the start time in nanoseconds on
// the local clock, not the Rallyhub's. Endpoints from more than one Rallyhub raise TechnicalError,
// as in StartAndWait.
constexpr const char* WirelessEndpointsStart =
    "\n\nStarts wireless endpoints of one Rallyhub together.\n\n:param endpoints: The endpoints\n"
    ":type endpoints: WirelessEndpointList\n:return: When they start, in nanoseconds since the epoch on the "
    "local clock\n:rtype: int\n:raises TechnicalError: when the endpoints belong to several Rallyhubs\n\n\n";
constexpr const char* WirelessEndpointsStartAndWait =
    "\n\nStarts wireless endpoints of one Rallyhub together and waits until they start.\n\n"
    ":param endpoints: The endpoints\n:type endpoints: WirelessEndpointList\n"
    ":raises TechnicalError: when the endpoints belong to several Rallyhubs\n\n\n";
// Each endpoint is awaited before the next, so the call takes longer as the list grows.
constexpr const char* WirelessEndpointsPrepare =
    "\n\nPrepares wireless endpoints one after the other, waiting for each.\n\n"
    ":param endpoints: The endpoints\n:type endpoints: WirelessEndpointList\n\n\n";
// Returns once everything is sent, so preparation may still be running when control is back in
// Python.
constexpr const char* WirelessEndpointsPrepareAsync =
    "\n\nSends the preparation to wireless endpoints without waiting.\n\n"
    ":param endpoints: The endpoints\n:type endpoints: WirelessEndpointList\n\n\n";
// Order holds only within a server. With A and B on one server and C on another, A starts before
// B, but no order is stated between C and the others.
constexpr const char* SchedulesStart =
    "\n\nStarts the schedules server by server, in the order given within each server.\n\n"
    ":param schedules: The schedules to start\n:type schedules: ScheduleList\n\n\n";
constexpr const char* SchedulesStop =
    "\n\nStops the schedules server by server, in the order given within each server.\n\n"
    ":param schedules: The schedules to stop\n:type schedules: ScheduleList\n\n\n";
// Documented with the getter macro since it takes no arguments and returns a new object. The group
// belongs to the root, so DestroyInstance ends it.
constexpr const char* ScheduleGroupCreate = FLUMEN_GETTER_DOC(
    "Creates an empty schedule group, kept until the root is destroyed.", "The group", "ScheduleGroup");
// A copy is returned, so adding to or removing from it does not create or drop groups.
constexpr const char* ScheduleGroupGet = FLUMEN_GETTER_DOC("Returns the schedule groups in the order they were made.",
                                                           "A copy of the list", "ScheduleGroupList");

// FlumenServer
constexpr const char* PhysicalInterfacesGet = FLUMEN_GETTER_DOC(
    "Returns the physical interfaces of the server in the server's order.", "The physical interfaces",
    "PhysicalInterfaceList");
// The type is a plain int from the PhysicalInterfaceType_ constants. ParsePhysicalInterfaceType
// and ConvertPhysicalInterfaceTypeToString are bound on the module below for the same type.
constexpr const char* PhysicalInterfacesGetByType =
    "\n\nReturns the physical interfaces of one type.\n\n"
    ":param type: One of the PhysicalInterfaceType_ constants\n:type type: int\n"
    ":return: The physical interfaces of that type\n:rtype: PhysicalInterfaceList\n\n\n";
// Names must match exactly. InterfaceNamesGet lists the names that will not raise ConfigError.
constexpr const char* InterfaceGetByName =
    "\n\nReturns the test interface of that exact name, such as 'trunk-1-4' or 'nontrunk-1'.\n\n"
    ":param name: The interface's name\n:type name: str\n:return: The test interface\n"
    ":rtype: FlumenInterface\n:raises ConfigError: when the server has no interface of that name\n\n\n";
constexpr const char* InterfaceNamesGet = FLUMEN_GETTER_DOC("Returns the names of every test interface.",
                                                            "The names", "StringList");
// The two accepted parameter types match the two overloads bound for
// FlumenServer_PacketDumpCreate: one by name and one by FlumenInterface object.
constexpr const char* PacketDumpCreate =
    "\n\nCreates a packet dump on a test interface.\n\n"
    ":param interface: The test interface, or its name\n:type interface: FlumenInterface or str\n"
    ":return: The packet dump\n:rtype: PacketDump\n\n.. versionadded:: 2.9.0\n\n\n";
// The same text is bound for FlumenInterface_PacketDumpDestroy, so changing it changes both
// classes' help.
constexpr const char* PacketDumpDestroy =
    "\n\nDestroys a packet dump.\n\n:param dump: The packet dump\n:type dump: PacketDump\n\n\n";
// Like PacketDumpCreate, it accepts a name or a FlumenInterface, matching the two overloads bound
// for FlumenServer_InterfaceMonitorCreate.
constexpr const char* InterfaceMonitorCreate =
    "\n\nCreates a traffic monitor on a test interface.\n\n"
    ":param interface: The test interface, or its name\n:type interface: FlumenInterface or str\n"
    ":return: The monitor\n:rtype: InterfaceMonitor\n\n\n";
constexpr const char* InterfaceMonitorDestroy =
    "\n\nDestroys an interface monitor.\n\n:param monitor: The monitor\n:type monitor: InterfaceMonitor\n\n\n";
// There are three forms, one per PortCreate overload: a name, a FlumenInterface, or a
// PhysicalInterface with a trunk member index. The index is ignored when the physical interface is
// not a trunk.
constexpr const char* ServerPortCreate =
    "\n\nCreates a port on a test interface.\n\n"
    ":param interface: The test interface or its name; or a physical interface followed by the index of "
    "a trunk member (ignored for other interfaces)\n:type interface: FlumenInterface, str or PhysicalInterface\n"
    ":return: The new port\n:rtype: FlumenPort\n\n"
    "Example\n\n.. code-block:: python\n\n   port = server.PortCreate('trunk-1-1')\n\n\n";
// The port goes from the server, so a Python reference to it, or a FlumenPortList holding it, must
// not be used afterwards.
constexpr const char* ServerPortDestroy =
    "\n\nDestroys a port on the server; the port object can no longer be used.\n\n"
    ":param port: The port\n:type port: FlumenPort\n\n\n";
constexpr const char* ServerPortGet = FLUMEN_GETTER_DOC("Returns every port of the server.", "The ports",
                                                        "FlumenPortList");
// There is one user per interface and connection, so a connection with ports on two interfaces
// gives two users. Each call destroys the users of the one before, so a UserList kept from an
// earlier call must not be used after calling again.
constexpr const char* UsersGet = FLUMEN_GETTER_DOC(
    "Returns the client connections that have ports on the server's interfaces, one per interface and "
    "connection. The users of an earlier call are destroyed.",
    "The users", "UserList");
// Sphinx shows the deprecated directive, but the method is still bound below.
constexpr const char* Update = FLUMEN_ACTION_DOC(
    "Reads the server's physical interfaces again and adds new ones.\n\n.. deprecated:: 2.0");
// This is the server's clock, unlike the local clock that WirelessEndpointsStart reports.
constexpr const char* TimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server's current time.\n\n.. versionadded:: 2.3.0", "Nanoseconds since the epoch", "int");
// All ports given belong to this server, so one request carries them all, unlike
// Flumen_PortsStart, which makes one request per server.
constexpr const char* ServerPortsStart =
    "\n\nStarts ports of this server with one request.\n\n:param ports: The ports\n:type ports: FlumenPortList\n\n\n";
constexpr const char* ServerPortsStop =
    "\n\nStops ports of this server with one request.\n\n:param ports: The ports\n:type ports: FlumenPortList\n\n\n";
constexpr const char* ServerPortsStartAll = FLUMEN_ACTION_DOC("Starts every port of the server with one request.");
constexpr const char* ServerPortsStopAll = FLUMEN_ACTION_DOC("Stops every port of the server with one request.");
constexpr const char* ServiceInfoGet = FLUMEN_GETTER_DOC(
    "Returns the service information of the server.\n\n.. versionadded:: 2.6.0", "The service information",
    "FlumenServerServiceInfo");
// The batching is the same as in Flumen_ResultsRefresh, over this server's results only.
constexpr const char* ResultsRefreshAll = FLUMEN_ACTION_DOC("Refreshes every result of the server in batches.");

// PhysicalInterface
constexpr const char* PhysicalIdGet = FLUMEN_GETTER_DOC("Returns the number of the interface on its server.",
                                                        "The number, from 0", "int");
// The result is an int, not text; the module functions bound below handle its string form.
constexpr const char* TypeGet = FLUMEN_GETTER_DOC("Returns the type of the interface.",
                                                  "One of the PhysicalInterfaceType_ constants", "int");
constexpr const char* MacAddressGet = FLUMEN_GETTER_DOC("Returns the MAC address of the interface.",
                                                        "The MAC address as the server reports it", "str");
constexpr const char* FlumenInterfaceGet = FLUMEN_GETTER_DOC("Returns the test interfaces of the interface.",
                                                             "The test interfaces", "FlumenInterfaceList");
// This should agree with the length of FlumenInterfaceGet's list.
constexpr const char* FlumenInterfaceCountGet = FLUMEN_GETTER_DOC(
    "Returns the number of test interfaces of the interface.", "The number", "int");
// The result is an int from the LinkStatus_ constants, not text.
constexpr const char* LinkStatusGet = FLUMEN_GETTER_DOC("Returns the link status of the interface.",
                                                        "One of the LinkStatus_ constants", "int");
constexpr const char* LinkTypeGet = FLUMEN_GETTER_DOC("Returns the link type of the interface.",
                                                      "One of the LinkType_ constants", "int");
constexpr const char* VendorNameGet = FLUMEN_GETTER_DOC("Returns the vendor of the network card.", "The vendor",
                                                        "str");
constexpr const char* ProductNameGet = FLUMEN_GETTER_DOC("Returns the product name of the network card.",
                                                         "The product name", "str");

// FlumenInterface
constexpr const char* GetPhysicalInterface = FLUMEN_GETTER_DOC(
    "Returns the physical interface of the test interface.\n\n:meta private:", "The physical interface",
    "PhysicalInterface");
// This is the test interface's own name, as InterfaceGetByName and PortCreate accept it.
constexpr const char* InterfaceNameGet = FLUMEN_GETTER_DOC("Returns the name of the test interface.", "The name",
                                                           "str");
// The speed is in bits per second, so a 10 Gbit/s link reads 10000000000.
constexpr const char* SpeedGet = FLUMEN_GETTER_DOC("Returns the link speed of the test interface.",
                                                   "Bits per second", "int");
// Trunk members count from 1 and anything else reports 0, so 0 alone tells a caller the interface
// is not a trunk member.
constexpr const char* PortIdGet = FLUMEN_GETTER_DOC(
    "Returns the number of the test interface on its physical interface.", "1 and up on a trunk, else 0", "int");
constexpr const char* PortCountGet = FLUMEN_GETTER_DOC("Returns the number of ports created on the interface.",
                                                       "The number", "int");
constexpr const char* InterfacePortGet = FLUMEN_GETTER_DOC("Returns the ports of the interface.", "The ports",
                                                           "FlumenPortList");
// It takes no arguments, unlike FlumenServer_PortCreate, so the getter macro describes it.
constexpr const char* InterfacePortCreate = FLUMEN_GETTER_DOC("Creates a port on the interface.", "The new port",
                                                              "FlumenPort");
constexpr const char* InterfacePortDestroy =
    "\n\nDestroys a port of the interface.\n\n:param port: The port\n:type port: FlumenPort\n\n\n";
constexpr const char* InterfacePacketDumpCreate = FLUMEN_GETTER_DOC("Creates a packet dump on the interface.",
                                                                    "The packet dump", "PacketDump");
constexpr const char* InterfaceMonitorCreateHere = FLUMEN_GETTER_DOC(
    "Creates a traffic monitor on the interface.", "The monitor", "InterfaceMonitor");
constexpr const char* SwitchIdGet = FLUMEN_GETTER_DOC("Returns the id of the switch of the test interface.",
                                                      "The switch id", "int");

// User
constexpr const char* UserNameGet = FLUMEN_GETTER_DOC("Returns the name of the client connection.",
                                                      "The name, as the server reports it", "str");
// This pairs with UsersGet: each user stands for one interface, and this returns it.
constexpr const char* UserInterfaceGet = FLUMEN_GETTER_DOC("Returns the test interface the user has ports on.",
                                                           "The test interface", "FlumenInterface");

// ServiceInfo and FlumenServerServiceInfo
constexpr const char* ServiceTypeGet = FLUMEN_GETTER_DOC("Returns the service type.", "The service type", "str");
constexpr const char* SeriesGet = FLUMEN_GETTER_DOC("Returns the hardware series.", "The series", "str");
// This is the service's version, not the client library's, which Flumen_APIVersionGet returns.
constexpr const char* VersionGet = FLUMEN_GETTER_DOC("Returns the software version of the service.",
                                                    "The version", "str");
constexpr const char* MachineIDGet = FLUMEN_GETTER_DOC("Returns the identifier of the machine.",
                                                       "The machine identifier", "str");
constexpr const char* ServiceIDGet = FLUMEN_GETTER_DOC("Returns the identifier of the service.",
                                                       "The service identifier", "str");
// The result is a StringList, not a single str: a server may report several management addresses.
constexpr const char* ManagementIPAddressGet = FLUMEN_GETTER_DOC(
    "Returns the management addresses of the server.\n\n.. versionadded:: 2.6.0", "The addresses", "StringList");


}  // namespace doc

using API::Flumen;
using API::FlumenInterface;
using API::FlumenServer;

// How the list parameters are spelled in argument errors.
using PortListText = Texts<"", "std::vector< API::FlumenPort *,std::allocator< API::FlumenPort * > > const &">;
using EndpointListText = Texts<"", "std::vector< API::WirelessEndpoint *,std::allocator< API::WirelessEndpoint * > > "
                                   "const &">;
using ScheduleListText =
    Texts<"", "std::vector< API::Schedule *,std::allocator< API::Schedule * > > const &">;
using ResultListText = Texts<"", "std::vector< API::AbstractRefreshableResult *,std::allocator< "
                                 "API::AbstractRefreshableResult * > > const &">;

// This is a namespace-scope constant, built during static initialization of this file. It hands
// the registering lambda over with TableOrder::Servers. root, at the end of the file, does the
// same with TableOrder::Root for FM.
const BindingFile servers(TableOrder::Servers, [](Module& module) {
    // Each cls call names the class for Python and passes API::AbstractObject as its base. Each
    // method name is the class name, an underscore and the C++ method name. ServerAdd and
    // RallyhubAdd each bind three forms of one method: all arguments, the time-out from Defaults,
    // and both port and time-out from Defaults. So Python may pass three, two or one argument.
    // List methods add a Texts type spelling their C++ parameter.
    module.cls<Flumen, API::AbstractObject>("Flumen")
        .staticMethod<"Flumen_InstanceGet", &Flumen::InstanceGet>(doc::InstanceGet)
        .staticMethod<"Flumen_DestroyInstance", &Flumen::DestroyInstance>(doc::DestroyInstance)
        .method<"Flumen_APIVersionGet", &Flumen::APIVersionGet>(doc::APIVersionGet)
        .overloaded<"Flumen_ServerAdd", Form<&Flumen::ServerAdd, "API::Flumen::ServerAdd">,
                    Form<&Flumen::ServerAdd, "API::Flumen::ServerAdd", Defaults<Flumen::DefaultTimeout>>,
                    Form<&Flumen::ServerAdd, "API::Flumen::ServerAdd",
                         Defaults<Flumen::DefaultServerPort, Flumen::DefaultTimeout>>>(doc::ServerAdd)
        .method<"Flumen_ServerGet", &Flumen::ServerGet>(doc::ServerGet)
        .method<"Flumen_ServerRemove", &Flumen::ServerRemove>(doc::ServerRemove)
        .method<"Flumen_ServerRemoveAll", &Flumen::ServerRemoveAll>(doc::ServerRemoveAll)
        .method<"Flumen_ServerCount", &Flumen::ServerCount>(doc::ServerCount)
        .overloaded<"Flumen_RallyhubAdd", Form<&Flumen::RallyhubAdd, "API::Flumen::RallyhubAdd">,
                    Form<&Flumen::RallyhubAdd, "API::Flumen::RallyhubAdd", Defaults<Flumen::DefaultTimeout>>,
                    Form<&Flumen::RallyhubAdd, "API::Flumen::RallyhubAdd",
                         Defaults<Flumen::DefaultRallyhubPort, Flumen::DefaultTimeout>>>(doc::RallyhubAdd)
        .method<"Flumen_RallyhubGet", &Flumen::RallyhubGet>(doc::RallyhubGet)
        .method<"Flumen_RallyhubRemove", &Flumen::RallyhubRemove>(doc::RallyhubRemove)
        .method<"Flumen_RallyhubRemoveAll", &Flumen::RallyhubRemoveAll>(doc::RallyhubRemoveAll)
        .method<"Flumen_PortsStart", &Flumen::PortsStart, PortListText>(doc::PortsStart)
        .method<"Flumen_PortsStop", &Flumen::PortsStop, PortListText>(doc::PortsStop)
        .method<"Flumen_PortsStartAll", &Flumen::PortsStartAll>(doc::PortsStartAll)
        .method<"Flumen_PortsStopAll", &Flumen::PortsStopAll>(doc::PortsStopAll)
        .method<"Flumen_WirelessEndpointsStart", &Flumen::WirelessEndpointsStart, EndpointListText>(
            doc::WirelessEndpointsStart)
        .method<"Flumen_WirelessEndpointsStartAndWait", &Flumen::WirelessEndpointsStartAndWait, EndpointListText>(
            doc::WirelessEndpointsStartAndWait)
        .method<"Flumen_WirelessEndpointsPrepare", &Flumen::WirelessEndpointsPrepare, EndpointListText>(
            doc::WirelessEndpointsPrepare)
        .method<"Flumen_WirelessEndpointsPrepareAsync", &Flumen::WirelessEndpointsPrepareAsync, EndpointListText>(
            doc::WirelessEndpointsPrepareAsync)
        .method<"Flumen_ResultsRefresh", &Flumen::ResultsRefresh, ResultListText>(doc::ResultsRefresh)
        .method<"Flumen_SchedulesStart", &Flumen::SchedulesStart, ScheduleListText>(doc::SchedulesStart)
        .method<"Flumen_SchedulesStop", &Flumen::SchedulesStop, ScheduleListText>(doc::SchedulesStop)
        .method<"Flumen_ScheduleGroupCreate", &Flumen::ScheduleGroupCreate>(doc::ScheduleGroupCreate)
        .method<"Flumen_ScheduleGroupGet", &Flumen::ScheduleGroupGet>(doc::ScheduleGroupGet);

    using PortByName = API::FlumenPort* (FlumenServer::*)(const std::string&);
    using PortOnInterface = API::FlumenPort* (FlumenServer::*)(FlumenInterface&);
    using PortByIndex = API::FlumenPort* (FlumenServer::*)(API::PhysicalInterface&, int);
    using DumpByName = API::PacketDump* (FlumenServer::*)(const std::string&);
    using DumpOnInterface = API::PacketDump* (FlumenServer::*)(FlumenInterface&);
    using MonitorByName = API::InterfaceMonitor* (FlumenServer::*)(const std::string&);
    using MonitorOnInterface = API::InterfaceMonitor* (FlumenServer::*)(FlumenInterface&);
    // PortCreate, PacketDumpCreate and InterfaceMonitorCreate are overloaded in C++, so a bare
    // &FlumenServer::PortCreate cannot be a template argument. Each Form casts it to one of the
    // member-pointer aliases above to pick a single overload, and the string after it spells the
    // method's C++ name.
    module.cls<FlumenServer, API::AbstractObject>("FlumenServer")
        .method<"FlumenServer_PhysicalInterfacesGet", &FlumenServer::PhysicalInterfacesGet>(
            doc::PhysicalInterfacesGet)
        .method<"FlumenServer_PhysicalInterfacesGetByType", &FlumenServer::PhysicalInterfacesGetByType>(
            doc::PhysicalInterfacesGetByType)
        .method<"FlumenServer_InterfaceGetByName", &FlumenServer::InterfaceGetByName>(doc::InterfaceGetByName)
        .method<"FlumenServer_InterfaceNamesGet", &FlumenServer::InterfaceNamesGet>(doc::InterfaceNamesGet)
        .overloaded<"FlumenServer_PacketDumpCreate",
                    Form<static_cast<DumpByName>(&FlumenServer::PacketDumpCreate),
                         "API::FlumenServer::PacketDumpCreate">,
                    Form<static_cast<DumpOnInterface>(&FlumenServer::PacketDumpCreate),
                         "API::FlumenServer::PacketDumpCreate">>(doc::PacketDumpCreate)
        .method<"FlumenServer_PacketDumpDestroy", &FlumenServer::PacketDumpDestroy>(doc::PacketDumpDestroy)
        .overloaded<"FlumenServer_InterfaceMonitorCreate",
                    Form<static_cast<MonitorByName>(&FlumenServer::InterfaceMonitorCreate),
                         "API::FlumenServer::InterfaceMonitorCreate">,
                    Form<static_cast<MonitorOnInterface>(&FlumenServer::InterfaceMonitorCreate),
                         "API::FlumenServer::InterfaceMonitorCreate">>(doc::InterfaceMonitorCreate)
        .method<"FlumenServer_InterfaceMonitorDestroy", &FlumenServer::InterfaceMonitorDestroy>(
            doc::InterfaceMonitorDestroy)
        .overloaded<"FlumenServer_PortCreate",
                    Form<static_cast<PortByName>(&FlumenServer::PortCreate), "API::FlumenServer::PortCreate">,
                    Form<static_cast<PortOnInterface>(&FlumenServer::PortCreate), "API::FlumenServer::PortCreate">,
                    Form<static_cast<PortByIndex>(&FlumenServer::PortCreate), "API::FlumenServer::PortCreate">>(
            doc::ServerPortCreate)
        .method<"FlumenServer_PortDestroy", &FlumenServer::PortDestroy>(doc::ServerPortDestroy)
        .method<"FlumenServer_PortGet", &FlumenServer::PortGet>(doc::ServerPortGet)
        .method<"FlumenServer_UsersGet", &FlumenServer::UsersGet>(doc::UsersGet)
        .method<"FlumenServer_Update", &FlumenServer::Update>(doc::Update)
        .method<"FlumenServer_TimestampGet", &FlumenServer::TimestampGet>(doc::TimestampGet)
        .method<"FlumenServer_PortsStart", &FlumenServer::PortsStart, PortListText>(doc::ServerPortsStart)
        .method<"FlumenServer_PortsStop", &FlumenServer::PortsStop, PortListText>(doc::ServerPortsStop)
        .method<"FlumenServer_PortsStartAll", &FlumenServer::PortsStartAll>(doc::ServerPortsStartAll)
        .method<"FlumenServer_PortsStopAll", &FlumenServer::PortsStopAll>(doc::ServerPortsStopAll)
        .method<"FlumenServer_ServiceInfoGet", &FlumenServer::ServiceInfoGet>(doc::ServiceInfoGet)
        .method<"FlumenServer_ResultsRefreshAll", &FlumenServer::ResultsRefreshAll>(doc::ResultsRefreshAll);

    // PhysicalInterface_NameGet is the only method of this class bound without a docstring. IdGet
    // takes doc::PhysicalIdGet, not a text named after the method.
    module.cls<API::PhysicalInterface, API::AbstractObject>("PhysicalInterface")
        .method<"PhysicalInterface_IdGet", &API::PhysicalInterface::IdGet>(doc::PhysicalIdGet)
        .method<"PhysicalInterface_NameGet", &API::PhysicalInterface::NameGet>()
        .method<"PhysicalInterface_TypeGet", &API::PhysicalInterface::TypeGet>(doc::TypeGet)
        .method<"PhysicalInterface_MacAddressGet", &API::PhysicalInterface::MacAddressGet>(doc::MacAddressGet)
        .method<"PhysicalInterface_FlumenInterfaceGet", &API::PhysicalInterface::FlumenInterfaceGet>(
            doc::FlumenInterfaceGet)
        .method<"PhysicalInterface_FlumenInterfaceCountGet", &API::PhysicalInterface::FlumenInterfaceCountGet>(
            doc::FlumenInterfaceCountGet)
        .method<"PhysicalInterface_LinkStatusGet", &API::PhysicalInterface::LinkStatusGet>(doc::LinkStatusGet)
        .method<"PhysicalInterface_LinkTypeGet", &API::PhysicalInterface::LinkTypeGet>(doc::LinkTypeGet)
        .method<"PhysicalInterface_VendorNameGet", &API::PhysicalInterface::VendorNameGet>(doc::VendorNameGet)
        .method<"PhysicalInterface_ProductNameGet", &API::PhysicalInterface::ProductNameGet>(doc::ProductNameGet);

    // PortCreate, PacketDumpCreate and InterfaceMonitorCreate each have one form here, so plain
    // method is enough. The Destroy texts for dumps and monitors are the same strings FlumenServer
    // binds.
    module.cls<FlumenInterface, API::AbstractObject>("FlumenInterface")
        .method<"FlumenInterface_GetPhysicalInterface", &FlumenInterface::GetPhysicalInterface>(
            doc::GetPhysicalInterface)
        .method<"FlumenInterface_NameGet", &FlumenInterface::NameGet>(doc::InterfaceNameGet)
        .method<"FlumenInterface_SpeedGet", &FlumenInterface::SpeedGet>(doc::SpeedGet)
        .method<"FlumenInterface_PortIdGet", &FlumenInterface::PortIdGet>(doc::PortIdGet)
        .method<"FlumenInterface_PortCountGet", &FlumenInterface::PortCountGet>(doc::PortCountGet)
        .method<"FlumenInterface_PortGet", &FlumenInterface::PortGet>(doc::InterfacePortGet)
        .method<"FlumenInterface_PortCreate", &FlumenInterface::PortCreate>(doc::InterfacePortCreate)
        .method<"FlumenInterface_PortDestroy", &FlumenInterface::PortDestroy>(doc::InterfacePortDestroy)
        .method<"FlumenInterface_PacketDumpCreate", &FlumenInterface::PacketDumpCreate>(
            doc::InterfacePacketDumpCreate)
        .method<"FlumenInterface_PacketDumpDestroy", &FlumenInterface::PacketDumpDestroy>(doc::PacketDumpDestroy)
        .method<"FlumenInterface_InterfaceMonitorCreate", &FlumenInterface::InterfaceMonitorCreate>(
            doc::InterfaceMonitorCreateHere)
        .method<"FlumenInterface_InterfaceMonitorDestroy", &FlumenInterface::InterfaceMonitorDestroy>(
            doc::InterfaceMonitorDestroy)
        .method<"FlumenInterface_SwitchIdGet", &FlumenInterface::SwitchIdGet>(doc::SwitchIdGet);

    // Users returned by FlumenServer_UsersGet are destroyed by the next such call, per its text,
    // so these getters can be used only until then.
    module.cls<API::User, API::AbstractObject>("User")
        .method<"User_NameGet", &API::User::NameGet>(doc::UserNameGet)
        .method<"User_InterfaceGet", &API::User::InterfaceGet>(doc::UserInterfaceGet);

    // This is the base of FlumenServerServiceInfo below. TypeGet takes doc::ServiceTypeGet,
    // keeping it apart from PhysicalInterface's doc::TypeGet.
    module.cls<API::ServiceInfo, API::AbstractObject>("ServiceInfo")
        .method<"ServiceInfo_TypeGet", &API::ServiceInfo::TypeGet>(doc::ServiceTypeGet)
        .method<"ServiceInfo_SeriesGet", &API::ServiceInfo::SeriesGet>(doc::SeriesGet)
        .method<"ServiceInfo_VersionGet", &API::ServiceInfo::VersionGet>(doc::VersionGet)
        .method<"ServiceInfo_MachineIDGet", &API::ServiceInfo::MachineIDGet>(doc::MachineIDGet)
        .method<"ServiceInfo_ServiceIDGet", &API::ServiceInfo::ServiceIDGet>(doc::ServiceIDGet);
    // Passing API::ServiceInfo as the base leaves this class to add only its own getters. The
    // three Connection getters take their texts from connectionDoc, not from this file's doc
    // namespace.
    module.cls<API::FlumenServerServiceInfo, API::ServiceInfo>("FlumenServerServiceInfo")
        .method<"FlumenServerServiceInfo_ManagementIPAddressGet",
                &API::FlumenServerServiceInfo::ManagementIPAddressGet>(doc::ManagementIPAddressGet)
        .method<"FlumenServerServiceInfo_ConnectionHostGet", &API::FlumenServerServiceInfo::ConnectionHostGet>(
            connectionDoc::HostGet)
        .method<"FlumenServerServiceInfo_ConnectionIPAddressGet",
                &API::FlumenServerServiceInfo::ConnectionIPAddressGet>(connectionDoc::IPAddressGet)
        .method<"FlumenServerServiceInfo_ConnectionPortNumberGet",
                &API::FlumenServerServiceInfo::ConnectionPortNumberGet>(connectionDoc::PortNumberGet);

    // Only made and destroyed so far: their own methods come with capture and monitoring.
    module.cls<API::PacketDump, API::AbstractObject>("PacketDump");
    // These are bound with no methods, yet FlumenServer and FlumenInterface return these objects
    // from their Create methods, so the types must still be registered.
    module.cls<API::InterfaceMonitor, API::AbstractObject>("InterfaceMonitor");

    // This is a module-level function, not a method of PhysicalInterface; the Python name given is
    // the same as the C++ name.
    module.function<"ConvertPhysicalInterfaceTypeToString", &API::ConvertPhysicalInterfaceTypeToString>();
    // It pairs with the function above for the type values that TypeGet and
    // PhysicalInterfacesGetByType use.
    module.function<"ParsePhysicalInterfaceType", &API::ParsePhysicalInterfaceType>();

    // FlumenServerList is the only list here that takes Append.
    objectList<"FlumenServerList", FlumenServer, Append>(module);
    // It takes only the name and element type, with no further options, like FlumenInterfaceList
    // below.
    objectList<"PhysicalInterfaceList", API::PhysicalInterface>(module);
    objectList<"FlumenInterfaceList", FlumenInterface>(module);
    // UserList passes Empty and replaces the text of Size with docs::sizeDeprecated, so Size shows
    // as deprecated for this list only.
    objectList<"UserList", API::User, Empty, Doc<Size, docs::sizeDeprecated>>(module);
});

// FM is bound to the same Flumen::InstanceGet as the static Flumen_InstanceGet, so both return the
// one root. It sits in its own BindingFile under TableOrder::Root.
const BindingFile root(TableOrder::Root, [](Module& module) { module.function<"FM", &Flumen::InstanceGet>(); });

}  // namespace
