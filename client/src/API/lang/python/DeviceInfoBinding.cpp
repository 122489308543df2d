// What runs on a wireless endpoint besides its scenario control: its HTTP
// clients; its device information: the device facts, the network
// information, its interfaces and their Wi-Fi links, the network-information
// monitors with their histories and samples; and the lists of these. Python
// receives these objects borrowed: an interface lives as long as its endpoint,
// a link until its interface's next update, a monitor until its removal, a
// sample until its history is cleared or its interval set.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/DeviceInfo.h"
#include "flumen/api/HTTPClientMobile.h"
#include "flumen/api/HTTPResultHistory.h"
#include "flumen/api/HTTPResultSnapshot.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/NetworkInfo.h"
#include "flumen/api/NetworkInfoMonitor.h"
#include "flumen/api/NetworkInfoMonitorResultData.h"
#include "flumen/api/NetworkInfoMonitorResultHistory.h"
#include "flumen/api/NetworkInterface.h"
#include "flumen/api/WiFiLink.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// FLUMEN_SINCE appends a versionadded directive after a blank line; adjacent string literals join
// at compile time, so each doc stays a constexpr pointer to one literal. It is undefined after the
// HTTPClientMobile docs, so only those use it.
#define FLUMEN_SINCE(version) "\n\n.. versionadded:: " version

// HTTPClientMobile
constexpr const char* RequestSizeSet = FLUMEN_SETTER_DOC(
    "Makes the request transfer this many bytes." FLUMEN_SINCE("2.22.0"), "Bytes, 0 for unlimited", "int");
// Size and duration are alternative limits: this doc and the duration doc state that a request of
// one reports 0 for the other.
constexpr const char* RequestSizeGet = FLUMEN_GETTER_DOC(
    "Returns the request's size; 0 for a request of a duration." FLUMEN_SINCE("2.22.0"), "Bytes", "int");
// The duration is in nanoseconds, like every other span of time documented in this file.
constexpr const char* RequestDurationSet = FLUMEN_SETTER_DOC("Makes the request transfer data for this long.",
                                                             "Nanoseconds", "int");
constexpr const char* RequestDurationGet = FLUMEN_GETTER_DOC(
    "Returns the request's duration; 0 for a request of a size.", "Nanoseconds", "int");
// A port below 1 raises RuntimeError before anything is sent to the endpoint. The setter is
// registered below with the Int32 texts, which name its parameter int32_t.
constexpr const char* LocalPortSet = FLUMEN_SETTER_DOC(
    "Sets the client's TCP port.\n\n:raises RuntimeError: for a port below 1, unsent", "1 to 65535", "int");
// Asked anew means the getter queries the endpoint on each call instead of returning the value
// last set.
constexpr const char* LocalPortGet = FLUMEN_GETTER_DOC("Returns the client's TCP port, asked anew.", "The port",
                                                       "int");
// The address is passed as a Python str.
constexpr const char* RemoteAddressSet = FLUMEN_SETTER_DOC("Sets the HTTP server's IP address.", "The address",
                                                           "str");
// The getter returns the address as a str.
constexpr const char* RemoteAddressGet = FLUMEN_GETTER_DOC("Returns the HTTP server's IP address.", "The address",
                                                           "str");
// Same rule as the local port: a value below 1 raises RuntimeError unsent, and the setter also
// uses the Int32 texts.
constexpr const char* RemotePortSet = FLUMEN_SETTER_DOC(
    "Sets the HTTP server's TCP port.\n\n:raises RuntimeError: for a port below 1, unsent", "1 to 65535", "int");
// The getter returns the remote port as an int.
constexpr const char* RemotePortGet = FLUMEN_GETTER_DOC("Returns the HTTP server's TCP port.", "The port", "int");
// The getter is registered with extra texts naming API::HTTPClientMobile *, as is the monitor's
// ResultHistoryGet.
constexpr const char* RequestInitialTimeToWaitGet = FLUMEN_GETTER_DOC(
    "Returns how long the request waits before it is sent.", "Nanoseconds", "int");
// The wait is in nanoseconds.
constexpr const char* RequestInitialTimeToWaitSet = FLUMEN_SETTER_DOC(
    "Sets how long the request waits before it is sent.", "Nanoseconds", "int");
// One doc covers both forms of HttpMethodSet, which are registered together through overloaded.
// MethodByValue takes an HTTPRequestMethod constant and MethodByName takes a string, matched in
// any letter case; a string that names no method raises ConfigError.
constexpr const char* HttpMethodSet = FLUMEN_SETTER_DOC(
    "Sets the request's method: HTTPRequestMethod_Get downloads (the default), HTTPRequestMethod_Put uploads."
    "\n\n:raises ConfigError: for a name that is no method",
    "An HTTPRequestMethod_ constant or a method's name in any letter case", "int or str");
// The getter always returns a constant, even when the method was set by name.
constexpr const char* HttpMethodGet = FLUMEN_GETTER_DOC("Returns the request's method.",
                                                        "One of the HTTPRequestMethod_ constants", "int");
// A value of 0 turns the limit off.
constexpr const char* RequestRateLimitSet = FLUMEN_SETTER_DOC("Limits the request's rate.",
                                                              "Bytes per second, 0 for no limit", "int");
// The rate limit reads back in the same unit, with 0 again meaning no limit.
constexpr const char* RequestRateLimitGet = FLUMEN_GETTER_DOC("Returns the request's rate limit.",
                                                              "Bytes per second, 0 for no limit", "int");
// RestartIsEnabled and RestartEnable are both marked as added in 2.10.0.
constexpr const char* RestartIsEnabled = FLUMEN_GETTER_DOC(
    "Tells whether a lost connection is set up again." FLUMEN_SINCE("2.10.0"), "True when it is", "bool");
// With restart on, each new connection changes the id returned by ServerClientIdGet, because that
// id carries the attempt number.
constexpr const char* RestartEnable = FLUMEN_SETTER_DOC(
    "Sets up a new connection after a lost one; the server-client id then carries the attempt number."
    FLUMEN_SINCE("2.10.0"), "On or off", "bool");
// The setter reads back the endpoint's answer. After enabling, TcpPragueIsEnabled can still return
// False where the endpoint has no support.
constexpr const char* TcpPragueEnable = FLUMEN_SETTER_DOC(
    "Asks for TCP Prague (L4S) on the request, then reads back whether the endpoint enabled it."
    FLUMEN_SINCE("2.22.0"), "On or off", "bool");
// This getter reports what the endpoint actually uses, not the value that was asked for.
constexpr const char* TcpPragueIsEnabled = FLUMEN_GETTER_DOC(
    "Tells whether the endpoint uses TCP Prague for the request; False where it has no support."
    FLUMEN_SINCE("2.22.0"), "True when it does", "bool");
// The client id is returned as a str.
constexpr const char* ClientIdGet = FLUMEN_GETTER_DOC("Returns the client's unique id.", "The id", "str");
// The server id stays the same only until the server restarts.
constexpr const char* ServerIdGet = FLUMEN_GETTER_DOC(
    "Returns the unique id of the server (kept until the server restarts).", "The id", "str");
// This id links the client to the matching session on the HTTP server, which
// HTTPServer.HttpSessionInfoGet returns.
constexpr const char* ServerClientIdGet = FLUMEN_GETTER_DOC(
    "Returns the id under which the HTTP server knows this request (see HTTPServer.HttpSessionInfoGet).", "The id",
    "str");
// One byte covers both IP versions: the IPv4 type of service or the IPv6 traffic class, from 0 to
// 255. The setter uses the Int32 texts.
constexpr const char* TypeOfServiceSet = FLUMEN_SETTER_DOC(
    "Sets the IPv4 type of service or IPv6 traffic class byte of the request's packets." FLUMEN_SINCE("2.5.0"),
    "0 to 255", "int");
// The getter returns the same byte as an int.
constexpr const char* TypeOfServiceGet = FLUMEN_GETTER_DOC(
    "Returns the IPv4 type of service or IPv6 traffic class byte." FLUMEN_SINCE("2.5.0"), "The byte", "int");

#undef FLUMEN_SINCE

// FLUMEN_DEPRECATED_2_16 marks the device-wide NetworkInfo address and Wi-Fi getters, and points
// callers to the per-interface getters of InterfaceGet. It is undefined together with
// FLUMEN_ADDED_2_23 at the end of the namespace.
#define FLUMEN_DEPRECATED_2_16 "\n\n.. deprecated:: 2.16.0\n\nUse the getters of the interfaces of InterfaceGet."

// DeviceInfo
constexpr const char* BatteryLevelGet = FLUMEN_GETTER_DOC("Returns the battery level of the device.",
                                                          "The level as the endpoint reports it", "int");
// The name is the one the device's user gave it, not the device model.
constexpr const char* GivenNameGet = FLUMEN_GETTER_DOC("Returns the name the device's user gave it.", "The name",
                                                       "str");
// Named DeviceTypeGet because every doc shares one namespace, and TypeGet already documents the
// kind of a network interface.
constexpr const char* DeviceTypeGet = FLUMEN_GETTER_DOC("Returns the device model.", "The model", "str");
// The OS type is returned as a DeviceOsType_ constant.
constexpr const char* OsTypeGet = FLUMEN_GETTER_DOC("Returns the operating system of the device.",
                                                    "One of the DeviceOsType_ constants", "int");
// The getter returns a NetworkInfo object.
constexpr const char* NetworkInfoGet = FLUMEN_GETTER_DOC("Returns the network information of the device.",
                                                         "The network information", "NetworkInfo");
// The version is returned as a str.
constexpr const char* OsVersionGet = FLUMEN_GETTER_DOC("Returns the version of the operating system.",
                                                       "The version", "str");
// Documented with the getter macro because Add takes no parameter and returns the new monitor.
// Sampling runs once a second unless an interval is set.
constexpr const char* NetworkInfoMonitorAdd = FLUMEN_GETTER_DOC(
    "Creates a network-information monitor on the endpoint; it samples the network interfaces every interval "
    "(1 second unless set).", "The new monitor", "NetworkInfoMonitor");
// The monitors are listed in the order they were added.
constexpr const char* NetworkInfoMonitorGet = FLUMEN_GETTER_DOC("Returns the monitors, in the order they were added.",
                                                                "The monitors", "NetworkInfoMonitorList");
// Remove takes a parameter and returns nothing, so its doc is written out by hand with :param and
// :type. Removal destroys the monitor's history and samples, tells the endpoint without waiting,
// and ignores a monitor that belongs to another device.
constexpr const char* NetworkInfoMonitorRemove =
    "\n\nRemoves a monitor: its history and samples are destroyed and the endpoint is told to drop it, without "
    "waiting for an answer. A monitor of another device is ignored.\n\n:param monitor: The monitor\n:type monitor: "
    "NetworkInfoMonitor\n\n\n";

// NetworkInfoMonitor and its samples
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC("Returns the history of the monitor's samples.",
                                                           "The history", "NetworkInfoMonitorResultHistory");
// The timestamp is in nanoseconds but counts whole seconds, so it is always a multiple of
// 1000000000; for example, 5 s after the epoch reads 5000000000.
constexpr const char* SampleTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the time at which the sample was taken.", "Nanoseconds since the epoch, whole seconds", "int");
// Named SampleInterfaceGet so it does not clash with NetworkInfo's InterfaceGet doc.
constexpr const char* SampleInterfaceGet = FLUMEN_GETTER_DOC("Returns the network interfaces of the sample.",
                                                             "The interfaces", "NetworkInterfaceList");
// The interval duration is in nanoseconds.
constexpr const char* SampleIntervalDurationGet = FLUMEN_GETTER_DOC("Returns the duration of the sample's interval.",
                                                                    "Nanoseconds", "int");

// NetworkInfo
constexpr const char* InterfaceGet = FLUMEN_GETTER_DOC(
    "Returns the network interfaces of the device, in the order they were first reported.", "The interfaces",
    "NetworkInterfaceList");
// Deprecated, and asked anew on each call.
constexpr const char* IPv4Get = FLUMEN_GETTER_DOC("Returns the IPv4 address of the device, asked anew."
                                                  FLUMEN_DEPRECATED_2_16, "The address", "str");
// Deprecated; these addresses are gathered across every interface.
constexpr const char* IPv6GlobalGet = FLUMEN_GETTER_DOC("Returns the global IPv6 addresses of every interface."
                                                        FLUMEN_DEPRECATED_2_16, "The addresses", "StringList");
// Deprecated; like the global list, this one spans every interface.
constexpr const char* IPv6LinkLocalGet = FLUMEN_GETTER_DOC(
    "Returns the link-local IPv6 addresses of every interface." FLUMEN_DEPRECATED_2_16, "The addresses",
    "StringList");
// Deprecated; use WiFiSsidGet on an interface instead.
constexpr const char* SSIDGet = FLUMEN_GETTER_DOC("Returns the SSID of the Wi-Fi connection." FLUMEN_DEPRECATED_2_16,
                                                  "The SSID", "str");
// Deprecated; use WiFiBssidGet on an interface instead.
constexpr const char* BSSIDGet = FLUMEN_GETTER_DOC(
    "Returns the BSSID of the Wi-Fi connection." FLUMEN_DEPRECATED_2_16, "The BSSID", "str");

// WiFiLink
#define FLUMEN_ADDED_2_23 "\n\n.. versionadded:: 2.23.0"
// A link id of 0 means the endpoint uses no multi-link operation; the StateGet doc depends on that
// id.
constexpr const char* LinkIdGet = FLUMEN_GETTER_DOC(
    "Returns the multi-link operation id of the link; 0 when the endpoint uses no multi-link operation."
    FLUMEN_ADDED_2_23, "The link id", "int");
// An access point MAC of all zeros stands for not available.
constexpr const char* ApMacGet = FLUMEN_GETTER_DOC(
    "Returns the MAC address of the access point; 00:00:00:00:00:00 when not available." FLUMEN_ADDED_2_23,
    "The address", "str");
// The station MAC uses the same all-zeros value when not available.
constexpr const char* StaMacGet = FLUMEN_GETTER_DOC(
    "Returns the MAC address of the station side; 00:00:00:00:00:00 when not available." FLUMEN_ADDED_2_23,
    "The address", "str");
// -127 dBm stands for not available.
constexpr const char* RssiGet = FLUMEN_GETTER_DOC(
    "Returns the received signal strength; -127 when not available." FLUMEN_ADDED_2_23, "dBm", "int");
// The channel is returned as an int.
constexpr const char* ChannelGet = FLUMEN_GETTER_DOC("Returns the Wi-Fi channel of the link." FLUMEN_ADDED_2_23,
                                                     "The channel", "int");
// The frequency is in hertz.
constexpr const char* FrequencyGet = FLUMEN_GETTER_DOC("Returns the frequency of the link." FLUMEN_ADDED_2_23,
                                                       "Hertz", "int");
// The band is returned as a WiFiBand_ constant.
constexpr const char* FrequencyBandGet = FLUMEN_GETTER_DOC("Returns the band of the link." FLUMEN_ADDED_2_23,
                                                           "One of the WiFiBand_ constants", "int");
// The receive speed is in bits per second.
constexpr const char* RxLinkSpeedGet = FLUMEN_GETTER_DOC(
    "Returns the negotiated receive link speed." FLUMEN_ADDED_2_23, "Bits per second", "int");
// The transmit speed is also in bits per second.
constexpr const char* TxLinkSpeedGet = FLUMEN_GETTER_DOC(
    "Returns the negotiated transmit link speed." FLUMEN_ADDED_2_23, "Bits per second", "int");
// Read the state only when LinkIdGet is not 0.
constexpr const char* LinkStateGet = FLUMEN_GETTER_DOC(
    "Returns the state of the link; meaningful only when the link id is not 0." FLUMEN_ADDED_2_23,
    "One of the WiFiLinkState_ constants", "int");

// NetworkInterface
constexpr const char* TypeGet = FLUMEN_GETTER_DOC("Returns the kind of the interface.",
                                                  "One of the NetworkInterfaceType_ constants", "int");
// The name is returned as a str.
constexpr const char* NameGet = FLUMEN_GETTER_DOC("Returns the name of the interface.", "The name", "str");
// The display name is separate from the name.
constexpr const char* DisplayNameGet = FLUMEN_GETTER_DOC("Returns the display name of the interface.",
                                                         "The display name", "str");
// Reads all zeros where the endpoint cannot read the MAC.
constexpr const char* MacGet = FLUMEN_GETTER_DOC(
    "Returns the MAC address of the interface; 00:00:00:00:00:00 where the endpoint cannot read it.",
    "The address", "str");
// Returns a StringList, so an interface can report several IPv4 addresses.
constexpr const char* InterfaceIPv4Get = FLUMEN_GETTER_DOC("Returns the IPv4 addresses of the interface.",
                                                           "The addresses", "StringList");
// Only this interface's global IPv6 addresses, unlike NetworkInfo's deprecated getter.
constexpr const char* InterfaceIPv6GlobalGet = FLUMEN_GETTER_DOC(
    "Returns the global IPv6 addresses of the interface.", "The addresses", "StringList");
// Only this interface's link-local IPv6 addresses.
constexpr const char* InterfaceIPv6LinkLocalGet = FLUMEN_GETTER_DOC(
    "Returns the link-local IPv6 addresses of the interface.", "The addresses", "StringList");
// Empty when the interface is not a connected Wi-Fi interface.
constexpr const char* WiFiSsidGet = FLUMEN_GETTER_DOC(
    "Returns the SSID of the Wi-Fi connection; empty when not a connected Wi-Fi interface.", "The SSID", "str");
// All zeros when the interface is not a connected Wi-Fi interface.
constexpr const char* WiFiBssidGet = FLUMEN_GETTER_DOC(
    "Returns the BSSID of the Wi-Fi connection; 00:00:00:00:00:00 when not a connected Wi-Fi interface.",
    "The BSSID", "str");
// -127 when not connected Wi-Fi, the same value WiFiLink's RssiGet uses.
constexpr const char* WiFiRssiGet = FLUMEN_GETTER_DOC(
    "Returns the RSSI of the Wi-Fi connection; -127 when not a connected Wi-Fi interface.", "dBm", "int");
// -1 when not a connected Wi-Fi interface; the speed is in bits per second.
constexpr const char* WiFiTxRateGet = FLUMEN_GETTER_DOC(
    "Returns the announced maximum transmit speed; -1 when not a connected Wi-Fi interface.", "Bits per second",
    "int");
// Same unit and the same -1 value as the transmit rate.
constexpr const char* WiFiRxRateGet = FLUMEN_GETTER_DOC(
    "Returns the announced maximum receive speed; -1 when not a connected Wi-Fi interface.", "Bits per second",
    "int");
// -1 when not a connected Wi-Fi interface.
constexpr const char* WiFiChannelGet = FLUMEN_GETTER_DOC(
    "Returns the channel of the Wi-Fi connection; -1 when not a connected Wi-Fi interface.", "The channel", "int");
// Returns the transmit speed; -1 when unknown.
constexpr const char* SpeedGet = FLUMEN_GETTER_DOC(
    "Returns the announced maximum speed of the interface (the transmit speed); -1 when unknown.",
    "Bits per second", "int");
// The links are replaced when the interface is refreshed.
constexpr const char* WiFiLinkGet = FLUMEN_GETTER_DOC(
    "Returns the Wi-Fi links of the interface; they are replaced when the interface is refreshed.", "The links",
    "WiFiLinkList");

#undef FLUMEN_DEPRECATED_2_16
#undef FLUMEN_ADDED_2_23

}  // namespace doc

using API::DeviceInfo;
using API::HTTPClientMobile;
using API::NetworkInfo;
using API::NetworkInfoMonitor;
using API::NetworkInfoMonitorResultData;
using API::NetworkInfoMonitorResultHistory;
using API::NetworkInterface;
using API::WiFiLink;

using Int32 = Texts<"", "int32_t">;
using MethodByValue = Form<static_cast<void (HTTPClientMobile::*)(API::HTTPRequestMethod)>(
                               &HTTPClientMobile::HttpMethodSet),
                           "API::HTTPClientMobile::HttpMethodSet">;
using MethodByName = Form<static_cast<void (HTTPClientMobile::*)(const std::string&)>(&HTTPClientMobile::HttpMethodSet),
                          "API::HTTPClientMobile::HttpMethodSet">;

// Registers under the DeviceInfo slot of TableOrder. Each class is declared with
// API::AbstractObject as its Python base, and each Python name is the class name, an underscore,
// then the method. The two LatencyEnable forms let Python call it with or without an argument;
// without one, Defaults<true> passes true.
const BindingFile deviceInfo(TableOrder::DeviceInfo, [](Module& module) {
    // Entries without a doc string are left out of the documented interface.
    module.cls<HTTPClientMobile, API::AbstractObject>("HTTPClientMobile")
        .method<"HTTPClientMobile_RequestStatusGet", &HTTPClientMobile::RequestStatusGet>()
        .method<"HTTPClientMobile_ErrorMessageGet", &HTTPClientMobile::ErrorMessageGet>()
        .method<"HTTPClientMobile_RequestSizeSet", &HTTPClientMobile::RequestSizeSet>(doc::RequestSizeSet)
        .method<"HTTPClientMobile_RequestSizeGet", &HTTPClientMobile::RequestSizeGet>(doc::RequestSizeGet)
        .method<"HTTPClientMobile_RequestDurationSet", &HTTPClientMobile::RequestDurationSet>(doc::RequestDurationSet)
        .method<"HTTPClientMobile_RequestDurationGet", &HTTPClientMobile::RequestDurationGet>(doc::RequestDurationGet)
        .method<"HTTPClientMobile_LocalPortSet", &HTTPClientMobile::LocalPortSet, Int32>(doc::LocalPortSet)
        .method<"HTTPClientMobile_LocalPortGet", &HTTPClientMobile::LocalPortGet>(doc::LocalPortGet)
        .method<"HTTPClientMobile_RemoteAddressSet", &HTTPClientMobile::RemoteAddressSet>(doc::RemoteAddressSet)
        .method<"HTTPClientMobile_RemoteAddressGet", &HTTPClientMobile::RemoteAddressGet>(doc::RemoteAddressGet)
        .method<"HTTPClientMobile_RemotePortSet", &HTTPClientMobile::RemotePortSet, Int32>(doc::RemotePortSet)
        .method<"HTTPClientMobile_RemotePortGet", &HTTPClientMobile::RemotePortGet>(doc::RemotePortGet)
        .method<"HTTPClientMobile_HttpSessionInfoGet", &HTTPClientMobile::HttpSessionInfoGet>()
        .method<"HTTPClientMobile_HttpSessionInfoDestroy", &HTTPClientMobile::HttpSessionInfoDestroy>()
        .method<"HTTPClientMobile_RequestInitialTimeToWaitGet", &HTTPClientMobile::RequestInitialTimeToWaitGet,
                Texts<"API::HTTPClientMobile *">>(
            doc::RequestInitialTimeToWaitGet)
        .method<"HTTPClientMobile_RequestInitialTimeToWaitSet", &HTTPClientMobile::RequestInitialTimeToWaitSet>(
            doc::RequestInitialTimeToWaitSet)
        .overloaded<"HTTPClientMobile_HttpMethodSet", MethodByValue, MethodByName>(doc::HttpMethodSet)
        .method<"HTTPClientMobile_HttpMethodGet", &HTTPClientMobile::HttpMethodGet>(doc::HttpMethodGet)
        .overloaded<"HTTPClientMobile_LatencyEnable",
                    Form<&HTTPClientMobile::LatencyEnable, "API::HTTPClientMobile::LatencyEnable">,
                    Form<&HTTPClientMobile::LatencyEnable, "API::HTTPClientMobile::LatencyEnable", Defaults<true>>>()
        .method<"HTTPClientMobile_RequestRateLimitSet", &HTTPClientMobile::RequestRateLimitSet>(
            doc::RequestRateLimitSet)
        .method<"HTTPClientMobile_RequestRateLimitGet", &HTTPClientMobile::RequestRateLimitGet>(
            doc::RequestRateLimitGet)
        .method<"HTTPClientMobile_RestartIsEnabled", &HTTPClientMobile::RestartIsEnabled>(doc::RestartIsEnabled)
        .method<"HTTPClientMobile_RestartEnable", &HTTPClientMobile::RestartEnable>(doc::RestartEnable)
        .method<"HTTPClientMobile_TcpPragueEnable", &HTTPClientMobile::TcpPragueEnable>(doc::TcpPragueEnable)
        .method<"HTTPClientMobile_TcpPragueIsEnabled", &HTTPClientMobile::TcpPragueIsEnabled>(doc::TcpPragueIsEnabled)
        .method<"HTTPClientMobile_ClientIdGet", &HTTPClientMobile::ClientIdGet>(doc::ClientIdGet)
        .method<"HTTPClientMobile_ServerIdGet", &HTTPClientMobile::ServerIdGet>(doc::ServerIdGet)
        .method<"HTTPClientMobile_ServerClientIdGet", &HTTPClientMobile::ServerClientIdGet>(doc::ServerClientIdGet)
        .method<"HTTPClientMobile_ResultGet", &HTTPClientMobile::ResultGet>()
        .method<"HTTPClientMobile_ResultHistoryGet", &HTTPClientMobile::ResultHistoryGet>()
        .method<"HTTPClientMobile_HistorySamplingIntervalDurationGet",
                &HTTPClientMobile::HistorySamplingIntervalDurationGet>()
        .method<"HTTPClientMobile_HistorySamplingIntervalDurationSet",
                &HTTPClientMobile::HistorySamplingIntervalDurationSet>()
        .method<"HTTPClientMobile_TypeOfServiceSet", &HTTPClientMobile::TypeOfServiceSet, Int32>(
            doc::TypeOfServiceSet)
        .method<"HTTPClientMobile_TypeOfServiceGet", &HTTPClientMobile::TypeOfServiceGet>(doc::TypeOfServiceGet);
    // The list type for vectors of HTTPClientMobile pointers.
    objectList<"HTTPClientMobileList", HTTPClientMobile>(module);

    // DeviceInfo's TypeGet is paired with doc::DeviceTypeGet, not doc::TypeGet, which documents
    // the interface kind.
    module.cls<DeviceInfo, API::AbstractObject>("DeviceInfo")
        .method<"DeviceInfo_BatteryLevelGet", &DeviceInfo::BatteryLevelGet>(doc::BatteryLevelGet)
        .method<"DeviceInfo_GivenNameGet", &DeviceInfo::GivenNameGet>(doc::GivenNameGet)
        .method<"DeviceInfo_TypeGet", &DeviceInfo::TypeGet>(doc::DeviceTypeGet)
        .method<"DeviceInfo_OsTypeGet", &DeviceInfo::OsTypeGet>(doc::OsTypeGet)
        .method<"DeviceInfo_NetworkInfoGet", &DeviceInfo::NetworkInfoGet>(doc::NetworkInfoGet)
        .method<"DeviceInfo_NetworkInfoMonitorAdd", &DeviceInfo::NetworkInfoMonitorAdd>(doc::NetworkInfoMonitorAdd)
        .method<"DeviceInfo_NetworkInfoMonitorGet", &DeviceInfo::NetworkInfoMonitorGet>(doc::NetworkInfoMonitorGet)
        .method<"DeviceInfo_NetworkInfoMonitorRemove", &DeviceInfo::NetworkInfoMonitorRemove>(
            doc::NetworkInfoMonitorRemove)
        .method<"DeviceInfo_OsVersionGet", &DeviceInfo::OsVersionGet>(doc::OsVersionGet);

    // The deprecated getters are still registered, with their deprecation notes.
    module.cls<NetworkInfo, API::AbstractObject>("NetworkInfo")
        .method<"NetworkInfo_InterfaceGet", &NetworkInfo::InterfaceGet>(doc::InterfaceGet)
        .method<"NetworkInfo_IPv4Get", &NetworkInfo::IPv4Get>(doc::IPv4Get)
        .method<"NetworkInfo_IPv6GlobalGet", &NetworkInfo::IPv6GlobalGet>(doc::IPv6GlobalGet)
        .method<"NetworkInfo_IPv6LinkLocalGet", &NetworkInfo::IPv6LinkLocalGet>(doc::IPv6LinkLocalGet)
        .method<"NetworkInfo_SSIDGet", &NetworkInfo::SSIDGet>(doc::SSIDGet)
        .method<"NetworkInfo_BSSIDGet", &NetworkInfo::BSSIDGet>(doc::BSSIDGet);

    // The sample class uses the Sample-prefixed docs, so its TimestampGet and InterfaceGet get
    // text apart from NetworkInfo's.
    module.cls<NetworkInfoMonitorResultData, API::AbstractObject>("NetworkInfoMonitorResultData")
        .method<"NetworkInfoMonitorResultData_TimestampGet", &NetworkInfoMonitorResultData::TimestampGet>(
            doc::SampleTimestampGet)
        .method<"NetworkInfoMonitorResultData_InterfaceGet", &NetworkInfoMonitorResultData::InterfaceGet>(
            doc::SampleInterfaceGet)
        .method<"NetworkInfoMonitorResultData_IntervalDurationGet",
                &NetworkInfoMonitorResultData::IntervalDurationGet>(doc::SampleIntervalDurationGet);
    // The list type that holds samples.
    objectList<"NetworkInfoMonitorResultList", NetworkInfoMonitorResultData>(module);
    // The history class takes AbstractRefreshableResult as its base, not AbstractObject.
    // intervalHistoryEntries adds entry access to it, naming NetworkInfoMonitorResultData as the
    // entry class.
    intervalHistoryEntries<"NetworkInfoMonitorResultHistory", "NetworkInfoMonitorResultData">(
        module.cls<NetworkInfoMonitorResultHistory, API::AbstractRefreshableResult>("NetworkInfoMonitorResultHistory"));
    // Only the history getter is exposed on the monitor; it is registered with extra texts naming
    // API::NetworkInfoMonitor *.
    module.cls<NetworkInfoMonitor, API::AbstractObject>("NetworkInfoMonitor")
        .method<"NetworkInfoMonitor_ResultHistoryGet", &NetworkInfoMonitor::ResultHistoryGet,
                Texts<"API::NetworkInfoMonitor *">>(doc::ResultHistoryGet);
    // The list type that holds monitors.
    objectList<"NetworkInfoMonitorList", NetworkInfoMonitor>(module);

    // WiFiLink is the only class in this file that registers a destructor, under the name
    // delete_WiFiLink.
    module.cls<WiFiLink, API::AbstractObject>("WiFiLink")
        .method<"WiFiLink_LinkIdGet", &WiFiLink::LinkIdGet>(doc::LinkIdGet)
        .method<"WiFiLink_ApMacGet", &WiFiLink::ApMacGet>(doc::ApMacGet)
        .method<"WiFiLink_StaMacGet", &WiFiLink::StaMacGet>(doc::StaMacGet)
        .method<"WiFiLink_RssiGet", &WiFiLink::RssiGet>(doc::RssiGet)
        .method<"WiFiLink_ChannelGet", &WiFiLink::ChannelGet>(doc::ChannelGet)
        .method<"WiFiLink_FrequencyGet", &WiFiLink::FrequencyGet>(doc::FrequencyGet)
        .method<"WiFiLink_FrequencyBandGet", &WiFiLink::FrequencyBandGet>(doc::FrequencyBandGet)
        .method<"WiFiLink_RxLinkSpeedGet", &WiFiLink::RxLinkSpeedGet>(doc::RxLinkSpeedGet)
        .method<"WiFiLink_TxLinkSpeedGet", &WiFiLink::TxLinkSpeedGet>(doc::TxLinkSpeedGet)
        .method<"WiFiLink_StateGet", &WiFiLink::StateGet>(doc::LinkStateGet)
        .destructor<"delete_WiFiLink">();

    // The interface class carries the per-interface getters that the deprecated NetworkInfo
    // getters point to.
    module.cls<NetworkInterface, API::AbstractObject>("NetworkInterface")
        .method<"NetworkInterface_TypeGet", &NetworkInterface::TypeGet>(doc::TypeGet)
        .method<"NetworkInterface_NameGet", &NetworkInterface::NameGet>(doc::NameGet)
        .method<"NetworkInterface_DisplayNameGet", &NetworkInterface::DisplayNameGet>(doc::DisplayNameGet)
        .method<"NetworkInterface_MacGet", &NetworkInterface::MacGet>(doc::MacGet)
        .method<"NetworkInterface_IPv4Get", &NetworkInterface::IPv4Get>(doc::InterfaceIPv4Get)
        .method<"NetworkInterface_IPv6GlobalGet", &NetworkInterface::IPv6GlobalGet>(doc::InterfaceIPv6GlobalGet)
        .method<"NetworkInterface_IPv6LinkLocalGet", &NetworkInterface::IPv6LinkLocalGet>(
            doc::InterfaceIPv6LinkLocalGet)
        .method<"NetworkInterface_WiFiSsidGet", &NetworkInterface::WiFiSsidGet>(doc::WiFiSsidGet)
        .method<"NetworkInterface_WiFiBssidGet", &NetworkInterface::WiFiBssidGet>(doc::WiFiBssidGet)
        .method<"NetworkInterface_WiFiRssiGet", &NetworkInterface::WiFiRssiGet>(doc::WiFiRssiGet)
        .method<"NetworkInterface_WiFiTxRateGet", &NetworkInterface::WiFiTxRateGet>(doc::WiFiTxRateGet)
        .method<"NetworkInterface_WiFiRxRateGet", &NetworkInterface::WiFiRxRateGet>(doc::WiFiRxRateGet)
        .method<"NetworkInterface_WiFiChannelGet", &NetworkInterface::WiFiChannelGet>(doc::WiFiChannelGet)
        .method<"NetworkInterface_SpeedGet", &NetworkInterface::SpeedGet>(doc::SpeedGet)
        .method<"NetworkInterface_WiFiLinkGet", &NetworkInterface::WiFiLinkGet>(doc::WiFiLinkGet);

    // A free function that turns a NetworkInterfaceType_ constant into its text.
    module.function<"NetworkInterfaceTypeToString", &API::NetworkInterfaceTypeToString>();

    // These two list types are declared after both element classes. The WiFiLinkGet and
    // InterfaceGet docs name them as return types.
    objectList<"WiFiLinkList", WiFiLink>(module);
    objectList<"NetworkInterfaceList", NetworkInterface>(module);
});

}  // namespace
