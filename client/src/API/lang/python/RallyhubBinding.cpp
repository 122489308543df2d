// Rallyhub connections, their service information and users, wireless
// endpoints (with the entries that make, list and remove their streams and
// receivers) and the log-level converters, with the lists of Rallyhubs,
// endpoints and users. Python receives these objects borrowed: they live as
// long as their Rallyhub keeps them.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/Capability.h"
#include "flumen/api/DeviceInfo.h"
#include "flumen/api/HTTPClientMobile.h"
#include "flumen/api/LatencyBasicMobile.h"
#include "flumen/api/LatencyDistributionMobile.h"
#include "flumen/api/Rallyhub.h"
#include "flumen/api/RallyhubServiceInfo.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/TriggerBasicMobile.h"
#include "flumen/api/UserMobile.h"
#include "flumen/api/WirelessEndpoint.h"

#include <string>

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// Rallyhub
constexpr const char* DeviceListLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of devices connected to the Rallyhub.", "The number of devices", "int");
// Written out by hand because it documents both a parameter and a return value. None of the
// FLUMEN_*_DOC macros used here take that pair, and like the other hand-written strings it opens
// with two newlines and closes with three.
constexpr const char* DeviceGet =
    "\n\nReturns the wireless endpoint of a device, creating it on first use.\n\n"
    ":param device_identifier: The device's identifier (UUID)\n:type device_identifier: str\n"
    ":return: The endpoint\n:rtype: WirelessEndpoint\n\n\n";
// Its return type is the WirelessEndpointList registered at the end of this file. The
// DevicesStart, DevicesPrepare and DevicesPrepareAsync texts name the same list type as their
// parameter, so a list from here can be passed straight to them.
constexpr const char* DeviceListGet = FLUMEN_GETTER_DOC(
    "Returns an endpoint for every device the Rallyhub lists for this user, together with the endpoints "
    "already made, ordered by device identifier.",
    "The endpoints", "WirelessEndpointList");
// Python only borrows endpoints, so after Rallyhub_DeviceDestroy every Python reference to that
// endpoint has to be dropped; the text tells the user so.
constexpr const char* DeviceDestroy =
    "\n\nDestroys a wireless endpoint; the endpoint object can no longer be used.\n\n"
    ":param endpoint: The endpoint\n:type endpoint: WirelessEndpoint\n\n\n";
// Unlike DeviceListGet this yields plain identifier strings (StringList), with no endpoint objects
// behind them.
constexpr const char* DeviceIdentifiersGet = FLUMEN_GETTER_DOC(
    "Returns the identifiers of every device registered at the Rallyhub.", "The identifiers", "StringList");
// This is the clock that DevicesStart, DevicesStartAll and WirelessEndpoint_Start report on. For
// example, a start time 1500000000 greater than this value lies 1.5 s ahead on the Rallyhub's
// clock.
constexpr const char* TimestampGet = FLUMEN_GETTER_DOC(
    "Returns the Rallyhub's current time.\n\n.. versionadded:: 2.3.0", "Nanoseconds since the epoch", "int");
// The object returned is the RallyhubServiceInfo bound below, which has the management-address and
// connection getters.
constexpr const char* ServiceInfoGet = FLUMEN_GETTER_DOC(
    "Returns the service information of the Rallyhub.\n\n.. versionadded:: 2.6.0", "The service information",
    "RallyhubServiceInfo");
// Python holds the returned UserMobile objects borrowed, and a later call destroys them. Anything
// taken from one result must therefore be read before Rallyhub_UsersGet is called again.
constexpr const char* UsersGet = FLUMEN_GETTER_DOC(
    "Returns the clients that have endpoints on the Rallyhub's devices, one per device and client. The users "
    "of an earlier call are destroyed.",
    "The users", "UserMobileList");
// An action without parameter or return value, so the one-argument FLUMEN_ACTION_DOC suffices.
constexpr const char* ResultsRefreshAll = FLUMEN_ACTION_DOC("Refreshes every result below the Rallyhub in batches.");
// Written out because it documents both a parameter list and a return value. The Python name binds
// with EndpointListText, whose spelling shows the C++ parameter is a const reference to a
// std::vector of WirelessEndpoint pointers.
constexpr const char* DevicesStart =
    "\n\nStarts the endpoints together.\n\n:param endpoints: Endpoints of this Rallyhub\n"
    ":type endpoints: WirelessEndpointList\n"
    ":return: The start time in nanoseconds since the epoch on the Rallyhub's clock; compare it with "
    "TimestampGet\n:rtype: int\n\n\n";
// Written out for its parameter plus a raises field. The endpoints are handled one after another,
// so a timeout on one endpoint ends the call with ResponseTimeout.
constexpr const char* DevicesPrepare =
    "\n\nPrepares the endpoints one after the other, waiting for each.\n\n"
    ":param endpoints: The endpoints\n:type endpoints: WirelessEndpointList\n"
    ":raises ResponseTimeout: when an endpoint does not answer in time\n\n\n";
// Meant to be followed by DevicesPrepare on the same endpoints, which collects the answers these
// requests produce.
constexpr const char* DevicesPrepareAsync =
    "\n\nSends the preparation to every endpoint without waiting; DevicesPrepare collects the answers.\n\n"
    ":param endpoints: The endpoints\n:type endpoints: WirelessEndpointList\n\n\n";
// Takes no list, so the getter macro suffices; the value means the same as DevicesStart's return.
constexpr const char* DevicesStartAll = FLUMEN_GETTER_DOC(
    "Starts every endpoint of the Rallyhub together.",
    "The start time in nanoseconds since the epoch on the Rallyhub's clock; compare it with TimestampGet", "int");

// RallyhubServiceInfo
constexpr const char* ManagementIPAddressGet = FLUMEN_GETTER_DOC(
    "Returns the management addresses of the Rallyhub.", "The addresses", "StringList");

// UserMobile
constexpr const char* UserNameGet = FLUMEN_GETTER_DOC("Returns the identity of the client.",
                                                      "login@host of the client", "str");
// The text describes the device identifier because UsersGet yields one user per device and client.
constexpr const char* UserUUIDGet = FLUMEN_GETTER_DOC("Returns the identifier of the device.", "The device UUID",
                                                      "str");

// WirelessEndpoint
constexpr const char* RallyhubGet = FLUMEN_GETTER_DOC("Returns the Rallyhub of the endpoint.", "The Rallyhub",
                                                      "Rallyhub");
// Read-only getters of the endpoint; the texts without a versionadded directive mark members
// present from the start of the documented API.
constexpr const char* AppVersionGet = FLUMEN_GETTER_DOC("Returns the version of the endpoint application.",
                                                        "The version", "str");
constexpr const char* DeviceIdentifierGet = FLUMEN_GETTER_DOC("Returns the identifier of the device.",
                                                              "The device UUID", "str");
// Returns CapabilityList, a type not bound in this file; its items are what CapabilityGetByName
// returns singly.
constexpr const char* CapabilityListGet = FLUMEN_GETTER_DOC(
    "Returns the capabilities of the endpoint.\n\n.. versionadded:: 2.6.0", "The capabilities", "CapabilityList");
// Raises ConfigError for an unknown name. CapabilityIsSupported answers the same question with a
// bool, and it also checks that the capability is enabled.
constexpr const char* CapabilityGetByName =
    "\n\nReturns one capability by its name, such as 'IPv6'.\n\n:param name: The capability's name\n"
    ":type name: str\n:return: The capability\n:rtype: Capability\n"
    ":raises ConfigError: when the endpoint has no capability of that name\n\n.. versionadded:: 2.6.0\n\n\n";
// Hand-written for its name parameter and bool return. It is the non-raising way to probe a
// capability before calling CapabilityGetByName.
constexpr const char* CapabilityIsSupported =
    "\n\nTells whether the endpoint has a capability and it is enabled.\n\n:param name: The capability's name\n"
    ":type name: str\n:return: True when supported\n:rtype: bool\n\n.. versionadded:: 2.6.0\n\n\n";
// Returns the DeviceInfo object from flumen/api/DeviceInfo.h, included above.
constexpr const char* DeviceInfoGet = FLUMEN_GETTER_DOC(
    "Returns the device information of the endpoint.\n\n.. versionadded:: 2.6.0", "The device information",
    "DeviceInfo");
// A count, not a time. HeartbeatTimestampLastGet gives when the latest of them happened.
constexpr const char* HeartbeatCountGet = FLUMEN_GETTER_DOC("Returns the number of heartbeats of the endpoint.",
                                                            "The count", "int");
// Applies outside a scenario only; during a scenario ScenarioHeartbeatIntervalGet and
// ScenarioHeartbeatIntervalSet take over. Values are nanoseconds, so one second is 1000000000.
constexpr const char* HeartbeatIntervalGet = FLUMEN_GETTER_DOC(
    "Returns the time between two heartbeats outside a scenario.", "Nanoseconds", "int");
// Setter with one parameter and no return, written out by hand. It takes the same nanosecond unit
// its getter returns.
constexpr const char* HeartbeatIntervalSet =
    "\n\nSets the time between two heartbeats outside a scenario.\n\n:param interval: Nanoseconds\n"
    ":type interval: int\n\n\n";
// Together with the interval this bounds how long a dead connection is kept. For example, an
// interval of 1000000000 with a count of 3 allows about three seconds of missed heartbeats.
constexpr const char* HeartbeatMaxFailcountGet = FLUMEN_GETTER_DOC(
    "Returns how many heartbeats may fail before the endpoint gives the connection up.", "The count", "int");
constexpr const char* HeartbeatMaxFailcountSet =
    "\n\nSets how many heartbeats may fail before the endpoint gives the connection up.\n\n"
    ":param max_attempts: The count\n:type max_attempts: int\n\n\n";
// Nanoseconds since the epoch, so it can be compared with Rallyhub_TimestampGet to see how long
// ago the endpoint last answered.
constexpr const char* HeartbeatTimestampLastGet = FLUMEN_GETTER_DOC(
    "Returns when the endpoint made its last heartbeat.", "Nanoseconds since the epoch", "int");
// Unconditional: True takes the lock and False releases it, whatever state the device was in.
// LockTry is the conditional form.
constexpr const char* Lock =
    "\n\nTakes or releases the lock of the device.\n\n:param lock: True takes the lock, False releases it\n"
    ":type lock: bool\n\n\n";
constexpr const char* LockGet = FLUMEN_GETTER_DOC("Tells whether the device is locked.", "True when locked", "bool");
// LockIsOwner answers whether that owner is this client, without comparing names in Python.
constexpr const char* LockOwnerGet = FLUMEN_GETTER_DOC("Returns who holds the lock.", "The owner's name", "str");
constexpr const char* LockIsOwner = FLUMEN_GETTER_DOC("Tells whether this client holds the lock.",
                                                      "True when it does", "bool");
// Compare-and-set on the lock. For example, LockTry(True, False) takes the lock only if the device
// was unlocked and then returns True; if another client already held it, nothing changes and it
// returns False.
constexpr const char* LockTry =
    "\n\nChanges the lock only when it is in the expected state.\n\n:param lock: The lock wanted\n"
    ":type lock: bool\n:param expected_state: The lock state the device should be in\n"
    ":type expected_state: bool\n:return: True when the lock changed\n:rtype: bool\n\n\n";
// Returns the endpoint application's log text; LogClear empties it on the endpoint.
constexpr const char* LogGet = FLUMEN_GETTER_DOC("Returns the log of the endpoint application.", "The log", "str");
constexpr const char* LogClear = FLUMEN_ACTION_DOC("Clears the log of the endpoint application.");
// Getter and setter use the integer LogLevel_ values. ConvertLogLevelFromString and
// ConvertToString, bound further down, translate between those values and their names.
constexpr const char* LogLevelGet = FLUMEN_GETTER_DOC("Returns the log level of the endpoint application.",
                                                      "One of the LogLevel_ constants", "int");
constexpr const char* LogLevelSet =
    "\n\nSets the log level of the endpoint application.\n\n:param level: One of the LogLevel_ constants\n"
    ":type level: int\n\n\n";
// The new client belongs to this endpoint. ProtocolHttpClientRemove on a different endpoint leaves
// it alone, as its text says.
constexpr const char* ProtocolHttpClientAdd = FLUMEN_GETTER_DOC(
    "Creates an HTTP client on the endpoint; the endpoint's scenario runs its request.", "The new client",
    "HTTPClientMobile");
// The Python list type HTTPClientMobileList is not bound in this file.
constexpr const char* ProtocolHttpClientGet = FLUMEN_GETTER_DOC("Returns the endpoint's HTTP clients.", "The clients",
                                                                "HTTPClientMobileList");
constexpr const char* ProtocolHttpClientRemove =
    "\n\nDestroys an HTTP client of the endpoint; one of another endpoint is ignored.\n\n:param client: The "
    "client\n:type client: HTTPClientMobile\n\n\n";
// Add, Get and Remove come in the same triple for each receiver kind and for transmit streams. Add
// returns the new object borrowed, and Remove destroys it.
constexpr const char* RxLatencyBasicAdd = FLUMEN_GETTER_DOC("Adds a basic latency receiver to the endpoint.",
                                                            "The receiver", "LatencyBasicMobile");
// Returns a copy, so removing an item from the returned list does not touch the endpoint;
// RxLatencyBasicRemove is what takes the receiver away.
constexpr const char* RxLatencyBasicGet = FLUMEN_GETTER_DOC("Returns the basic latency receivers of the endpoint.",
                                                            "A copy of the list", "LatencyBasicMobileList");
// The parameter is documented as "item", which is the keyword name the text gives for this
// remover.
constexpr const char* RxLatencyBasicRemove = FLUMEN_PARAM_DOC(
    "Destroys a basic latency receiver of the endpoint.", "item", "The receiver", "LatencyBasicMobile");
// The latency distribution triple carries its own versionadded directive, unlike the basic
// receivers.
constexpr const char* RxLatencyDistributionAdd = FLUMEN_GETTER_DOC(
    "Adds a latency distribution receiver to the endpoint.\n\n.. versionadded:: 2.12.16", "The receiver",
    "LatencyDistributionMobile");
constexpr const char* RxLatencyDistributionGet = FLUMEN_GETTER_DOC(
    "Returns the latency distribution receivers of the endpoint.\n\n.. versionadded:: 2.12.16",
    "A copy of the list", "LatencyDistributionMobileList");
// Its parameter is documented under the name "trigger", as the text stands.
constexpr const char* RxLatencyDistributionRemove = FLUMEN_PARAM_DOC(
    "Destroys a latency distribution receiver of the endpoint.\n\n.. versionadded:: 2.12.16", "trigger",
    "The receiver", "LatencyDistributionMobile");
constexpr const char* RxTriggerBasicAdd = FLUMEN_GETTER_DOC("Adds a basic receive trigger to the endpoint.",
                                                            "The trigger", "TriggerBasicMobile");
// Same copy rule as the other list getters: changing the list does not change the endpoint.
constexpr const char* RxTriggerBasicGet = FLUMEN_GETTER_DOC("Returns the basic triggers of the endpoint.",
                                                            "A copy of the list", "TriggerBasicMobileList");
constexpr const char* RxTriggerBasicRemove = FLUMEN_PARAM_DOC("Destroys a basic trigger of the endpoint.",
                                                               "trigger", "The trigger", "TriggerBasicMobile");
// A transmit stream, as opposed to the Rx receivers and triggers above. It follows the same Add,
// Get and Remove pattern.
constexpr const char* TxStreamAdd = FLUMEN_GETTER_DOC("Adds a transmit stream to the endpoint.", "The stream",
                                                      "StreamMobile");
constexpr const char* TxStreamGet =
    FLUMEN_GETTER_DOC("Returns the transmit streams of the endpoint.", "A copy of the list", "StreamMobileList");
constexpr const char* TxStreamRemove =
    FLUMEN_PARAM_DOC("Destroys a transmit stream of the endpoint.", "stream", "The stream", "StreamMobile");
// Documents the blocking half of the Prepare/PrepareAsync pair. A call after PrepareAsync collects
// that answer, and on ResponseTimeout the request is left pending rather than cancelled.
constexpr const char* Prepare =
    "\n\nPrepares the scenario and waits for the endpoint's answer (or collects the answer to PrepareAsync).\n\n"
    ":raises ResponseTimeout: when the endpoint does not answer in time; the request stays pending\n\n\n";
// The asynchronous halves use the action macro because they neither return nor raise according to
// their texts.
constexpr const char* PrepareAsync = FLUMEN_ACTION_DOC("Sends the preparation without waiting.");
// Uses the raising getter macro because Start both returns the start time and may raise
// ResponseTimeout.
constexpr const char* Start = FLUMEN_RAISING_GETTER_DOC(
    "Starts the scenario and waits for the endpoint's answer (or collects the answer to StartAsync).",
    "The start time in nanoseconds since the epoch on the Rallyhub's clock", "int",
    "ResponseTimeout: when the endpoint does not answer in time");
constexpr const char* StartAsync = FLUMEN_ACTION_DOC("Sends the start without waiting.");
// Written out because it lists two raises fields. UnsupportedFeature depends on what the Rallyhub
// supports, not on the endpoint.
constexpr const char* Stop =
    "\n\nStops the scenario and waits for the endpoint's answer (or collects the answer to StopAsync).\n\n"
    ":raises ResponseTimeout: when the endpoint does not answer in time\n"
    ":raises UnsupportedFeature: when the Rallyhub cannot stop an endpoint\n\n\n";
constexpr const char* StopAsync = FLUMEN_ACTION_DOC("Sends the stop without waiting.");
// Both result getters carry a deprecated directive. The text explains that the Rallyhub collects
// results after a test by itself.
constexpr const char* ResultGet =
    "\n\nMakes the Rallyhub collect the results of the last scenario and waits for it.\n\n"
    ".. deprecated:: 2.20.0\n\nThe Rallyhub collects the results after a test by itself.\n\n\n";
constexpr const char* ResultAsyncGet =
    "\n\nMakes the Rallyhub collect the results of the last scenario without waiting.\n\n"
    ".. deprecated:: 2.20.0\n\nThe Rallyhub collects the results after a test by itself.\n\n\n";
// Clears results both on the Rallyhub and on the endpoint, not only locally.
constexpr const char* ResultClear = FLUMEN_ACTION_DOC("Clears the scenario results on the Rallyhub and the endpoint.");
// Returns an integer from the DeviceStatus_ constants rather than an object.
constexpr const char* StatusGet = FLUMEN_GETTER_DOC("Returns the state of the endpoint.",
                                                    "One of the DeviceStatus_ constants", "int");
// Nanoseconds. The matching setter binds with Int64Text, so the value travels as std::int64_t; a
// signed 64-bit count of nanoseconds reaches about 292 years.
constexpr const char* ScenarioDurationGet = FLUMEN_GETTER_DOC("Returns the duration of the scenario.",
                                                              "Nanoseconds", "int");
constexpr const char* ScenarioDurationSet =
    "\n\nSets the duration of the scenario.\n\n:param duration: Nanoseconds\n:type duration: int\n\n\n";
// A value of 0 here means the Rallyhub has no scenario heartbeat. In that case the setter raises
// UnsupportedFeature instead of storing the value.
constexpr const char* ScenarioHeartbeatIntervalGet = FLUMEN_GETTER_DOC(
    "Returns the time between two heartbeats during a scenario; 0 when the Rallyhub has none.", "Nanoseconds",
    "int");
constexpr const char* ScenarioHeartbeatIntervalSet =
    "\n\nSets the time between two heartbeats during a scenario.\n\n:param interval: Nanoseconds\n"
    ":type interval: int\n:raises UnsupportedFeature: when the Rallyhub has no scenario heartbeat\n\n\n";

}  // namespace doc

using API::Rallyhub;
using API::RallyhubServiceInfo;
using API::WirelessEndpoint;

using EndpointListText = Texts<"", "std::vector< API::WirelessEndpoint *,std::allocator< API::WirelessEndpoint * > > "
                                   "const &">;
using Int64Text = Texts<"", "std::int64_t">;

// A const object at namespace scope inside an anonymous namespace. It has internal linkage and is
// constructed during static initialisation from the TableOrder::Rallyhub key and the lambda that
// performs every registration below on the Module it is given.
const BindingFile rallyhubs(TableOrder::Rallyhub, [](Module& module) {
    // Each Python name is the class name, an underscore and the C++ member name. The doc constant
    // of the same name is passed as its docstring, and the three list-taking methods also get
    // EndpointListText.
    module.cls<Rallyhub, API::AbstractObject>("Rallyhub")
        .method<"Rallyhub_DeviceListLengthGet", &Rallyhub::DeviceListLengthGet>(doc::DeviceListLengthGet)
        .method<"Rallyhub_DeviceGet", &Rallyhub::DeviceGet>(doc::DeviceGet)
        .method<"Rallyhub_DeviceListGet", &Rallyhub::DeviceListGet>(doc::DeviceListGet)
        .method<"Rallyhub_DeviceDestroy", &Rallyhub::DeviceDestroy>(doc::DeviceDestroy)
        .method<"Rallyhub_DeviceIdentifiersGet", &Rallyhub::DeviceIdentifiersGet>(doc::DeviceIdentifiersGet)
        .method<"Rallyhub_TimestampGet", &Rallyhub::TimestampGet>(doc::TimestampGet)
        .method<"Rallyhub_ServiceInfoGet", &Rallyhub::ServiceInfoGet>(doc::ServiceInfoGet)
        .method<"Rallyhub_UsersGet", &Rallyhub::UsersGet>(doc::UsersGet)
        .method<"Rallyhub_ResultsRefreshAll", &Rallyhub::ResultsRefreshAll>(doc::ResultsRefreshAll)
        .method<"Rallyhub_DevicesStart", &Rallyhub::DevicesStart, EndpointListText>(doc::DevicesStart)
        .method<"Rallyhub_DevicesPrepare", &Rallyhub::DevicesPrepare, EndpointListText>(doc::DevicesPrepare)
        .method<"Rallyhub_DevicesPrepareAsync", &Rallyhub::DevicesPrepareAsync, EndpointListText>(
            doc::DevicesPrepareAsync)
        .method<"Rallyhub_DevicesStartAll", &Rallyhub::DevicesStartAll>(doc::DevicesStartAll);

    // Registered against API::ServiceInfo instead of API::AbstractObject. The three connection
    // getters take their texts from connectionDoc rather than from this file's doc namespace.
    module.cls<RallyhubServiceInfo, API::ServiceInfo>("RallyhubServiceInfo")
        .method<"RallyhubServiceInfo_ManagementIPAddressGet", &RallyhubServiceInfo::ManagementIPAddressGet>(
            doc::ManagementIPAddressGet)
        .method<"RallyhubServiceInfo_ConnectionHostGet", &RallyhubServiceInfo::ConnectionHostGet>(
            connectionDoc::HostGet)
        .method<"RallyhubServiceInfo_ConnectionIPAddressGet", &RallyhubServiceInfo::ConnectionIPAddressGet>(
            connectionDoc::IPAddressGet)
        .method<"RallyhubServiceInfo_ConnectionPortNumberGet", &RallyhubServiceInfo::ConnectionPortNumberGet>(
            connectionDoc::PortNumberGet);

    // Only the two getters are bound, so Python can read a user's name and device UUID but cannot
    // change either.
    module.cls<API::UserMobile, API::AbstractObject>("UserMobile")
        .method<"UserMobile_NameGet", &API::UserMobile::NameGet>(doc::UserNameGet)
        .method<"UserMobile_UUIDGet", &API::UserMobile::UUIDGet>(doc::UserUUIDGet);

    // Free functions rather than methods: they are bound under their plain names, with no class
    // prefix and no docstring argument.
    module.function<"ConvertLogLevelFromString", &API::ConvertLogLevelFromString>();
    // The cast picks the overload of API::ConvertToString that takes an API::LogLevel and returns
    // std::string, so the template argument names one function.
    module.function<"ConvertToString", static_cast<std::string (*)(API::LogLevel)>(&API::ConvertToString)>();

    // The largest class here. ScenarioDurationSet and ScenarioHeartbeatIntervalSet get Int64Text,
    // the std::int64_t spelling, while HeartbeatIntervalSet is bound without an extra text.
    module.cls<WirelessEndpoint, API::AbstractObject>("WirelessEndpoint")
        .method<"WirelessEndpoint_RallyhubGet", &WirelessEndpoint::RallyhubGet>(doc::RallyhubGet)
        .method<"WirelessEndpoint_AppVersionGet", &WirelessEndpoint::AppVersionGet>(doc::AppVersionGet)
        .method<"WirelessEndpoint_DeviceIdentifierGet", &WirelessEndpoint::DeviceIdentifierGet>(
            doc::DeviceIdentifierGet)
        .method<"WirelessEndpoint_CapabilityListGet", &WirelessEndpoint::CapabilityListGet>(doc::CapabilityListGet)
        .method<"WirelessEndpoint_CapabilityGetByName", &WirelessEndpoint::CapabilityGetByName>(
            doc::CapabilityGetByName)
        .method<"WirelessEndpoint_CapabilityIsSupported", &WirelessEndpoint::CapabilityIsSupported>(
            doc::CapabilityIsSupported)
        .method<"WirelessEndpoint_DeviceInfoGet", &WirelessEndpoint::DeviceInfoGet>(doc::DeviceInfoGet)
        .method<"WirelessEndpoint_HeartbeatCountGet", &WirelessEndpoint::HeartbeatCountGet>(doc::HeartbeatCountGet)
        .method<"WirelessEndpoint_HeartbeatIntervalGet", &WirelessEndpoint::HeartbeatIntervalGet>(
            doc::HeartbeatIntervalGet)
        .method<"WirelessEndpoint_HeartbeatIntervalSet", &WirelessEndpoint::HeartbeatIntervalSet>(
            doc::HeartbeatIntervalSet)
        .method<"WirelessEndpoint_HeartbeatMaxFailcountGet", &WirelessEndpoint::HeartbeatMaxFailcountGet>(
            doc::HeartbeatMaxFailcountGet)
        .method<"WirelessEndpoint_HeartbeatMaxFailcountSet", &WirelessEndpoint::HeartbeatMaxFailcountSet>(
            doc::HeartbeatMaxFailcountSet)
        .method<"WirelessEndpoint_HeartbeatTimestampLastGet", &WirelessEndpoint::HeartbeatTimestampLastGet>(
            doc::HeartbeatTimestampLastGet)
        .method<"WirelessEndpoint_Lock", &WirelessEndpoint::Lock>(doc::Lock)
        .method<"WirelessEndpoint_LockGet", &WirelessEndpoint::LockGet>(doc::LockGet)
        .method<"WirelessEndpoint_LockOwnerGet", &WirelessEndpoint::LockOwnerGet>(doc::LockOwnerGet)
        .method<"WirelessEndpoint_LockIsOwner", &WirelessEndpoint::LockIsOwner>(doc::LockIsOwner)
        .method<"WirelessEndpoint_LockTry", &WirelessEndpoint::LockTry>(doc::LockTry)
        .method<"WirelessEndpoint_LogGet", &WirelessEndpoint::LogGet>(doc::LogGet)
        .method<"WirelessEndpoint_LogClear", &WirelessEndpoint::LogClear>(doc::LogClear)
        .method<"WirelessEndpoint_LogLevelGet", &WirelessEndpoint::LogLevelGet>(doc::LogLevelGet)
        .method<"WirelessEndpoint_LogLevelSet", &WirelessEndpoint::LogLevelSet>(doc::LogLevelSet)
        .method<"WirelessEndpoint_ProtocolHttpClientAdd", &WirelessEndpoint::ProtocolHttpClientAdd>(
            doc::ProtocolHttpClientAdd)
        .method<"WirelessEndpoint_ProtocolHttpClientGet", &WirelessEndpoint::ProtocolHttpClientGet>(
            doc::ProtocolHttpClientGet)
        .method<"WirelessEndpoint_ProtocolHttpClientRemove", &WirelessEndpoint::ProtocolHttpClientRemove>(
            doc::ProtocolHttpClientRemove)
        .method<"WirelessEndpoint_RxTriggerBasicAdd", &WirelessEndpoint::RxTriggerBasicAdd>(doc::RxTriggerBasicAdd)
        .method<"WirelessEndpoint_RxTriggerBasicGet", &WirelessEndpoint::RxTriggerBasicGet>(doc::RxTriggerBasicGet)
        .method<"WirelessEndpoint_RxTriggerBasicRemove", &WirelessEndpoint::RxTriggerBasicRemove>(
            doc::RxTriggerBasicRemove)
        .method<"WirelessEndpoint_RxLatencyBasicAdd", &WirelessEndpoint::RxLatencyBasicAdd>(doc::RxLatencyBasicAdd)
        .method<"WirelessEndpoint_RxLatencyBasicGet", &WirelessEndpoint::RxLatencyBasicGet>(doc::RxLatencyBasicGet)
        .method<"WirelessEndpoint_RxLatencyBasicRemove", &WirelessEndpoint::RxLatencyBasicRemove>(
            doc::RxLatencyBasicRemove)
        .method<"WirelessEndpoint_RxLatencyDistributionAdd", &WirelessEndpoint::RxLatencyDistributionAdd>(
            doc::RxLatencyDistributionAdd)
        .method<"WirelessEndpoint_RxLatencyDistributionGet", &WirelessEndpoint::RxLatencyDistributionGet>(
            doc::RxLatencyDistributionGet)
        .method<"WirelessEndpoint_RxLatencyDistributionRemove", &WirelessEndpoint::RxLatencyDistributionRemove>(
            doc::RxLatencyDistributionRemove)
        .method<"WirelessEndpoint_TxStreamAdd", &WirelessEndpoint::TxStreamAdd>(doc::TxStreamAdd)
        .method<"WirelessEndpoint_TxStreamGet", &WirelessEndpoint::TxStreamGet>(doc::TxStreamGet)
        .method<"WirelessEndpoint_TxStreamRemove", &WirelessEndpoint::TxStreamRemove>(doc::TxStreamRemove)
        .method<"WirelessEndpoint_Prepare", &WirelessEndpoint::Prepare>(doc::Prepare)
        .method<"WirelessEndpoint_PrepareAsync", &WirelessEndpoint::PrepareAsync>(doc::PrepareAsync)
        .method<"WirelessEndpoint_Start", &WirelessEndpoint::Start>(doc::Start)
        .method<"WirelessEndpoint_StartAsync", &WirelessEndpoint::StartAsync>(doc::StartAsync)
        .method<"WirelessEndpoint_Stop", &WirelessEndpoint::Stop>(doc::Stop)
        .method<"WirelessEndpoint_StopAsync", &WirelessEndpoint::StopAsync>(doc::StopAsync)
        .method<"WirelessEndpoint_ResultGet", &WirelessEndpoint::ResultGet>(doc::ResultGet)
        .method<"WirelessEndpoint_ResultAsyncGet", &WirelessEndpoint::ResultAsyncGet>(doc::ResultAsyncGet)
        .method<"WirelessEndpoint_ResultClear", &WirelessEndpoint::ResultClear>(doc::ResultClear)
        .method<"WirelessEndpoint_StatusGet", &WirelessEndpoint::StatusGet>(doc::StatusGet)
        .method<"WirelessEndpoint_ScenarioDurationGet", &WirelessEndpoint::ScenarioDurationGet>(
            doc::ScenarioDurationGet)
        .method<"WirelessEndpoint_ScenarioDurationSet", &WirelessEndpoint::ScenarioDurationSet, Int64Text>(
            doc::ScenarioDurationSet)
        .method<"WirelessEndpoint_ScenarioHeartbeatIntervalGet", &WirelessEndpoint::ScenarioHeartbeatIntervalGet>(
            doc::ScenarioHeartbeatIntervalGet)
        .method<"WirelessEndpoint_ScenarioHeartbeatIntervalSet", &WirelessEndpoint::ScenarioHeartbeatIntervalSet,
                Int64Text>(doc::ScenarioHeartbeatIntervalSet);

    // Each operation named after the element type is added to the list class. Wrapping one as
    // Doc<operation, text> pairs it with a docstring from docs.
    objectList<"RallyhubList", Rallyhub, Append, Doc<Size, docs::sizeDeprecatedPrivate>>(module);
    // The list handed to DevicesStart, DevicesPrepare and DevicesPrepareAsync. It gets Append and
    // the deprecated PushBack to build it, plus Size, Empty, Clear and Erase.
    objectList<"WirelessEndpointList", WirelessEndpoint, Doc<Append, docs::appendBlank>,
               Doc<PushBack, docs::pushBackDeprecated>, Doc<Size, docs::sizeDeprecatedEndpoints>, Empty, Clear, Erase>(
        module);
    // The type UsersGet returns. It is given Size and Empty but no Append, so Python reads it
    // rather than fills it.
    objectList<"UserMobileList", API::UserMobile, Doc<Size, docs::sizeDeprecated>, Empty>(module);
});

}  // namespace
