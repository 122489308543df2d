// The port and the per-port objects made so far (captures), with the lists of
// ports and captures.
#include "DocStrings.h"
#include "PortListEntries.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/Capability.h"
#include "flumen/api/CaptureRawPacket.h"
#include "flumen/api/EthernetConfiguration.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenPortResultHistory.h"
#include "flumen/api/FlumenPortResultSnapshot.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/HTTPClient.h"
#include "flumen/api/HTTPMultiClient.h"
#include "flumen/api/HTTPMultiServer.h"
#include "flumen/api/HTTPServer.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/api/PPPoEClient.h"
#include "flumen/api/VLANTag.h"
#include "flumen/api/Stream.h"
#include "flumen/api/TCPTunnel.h"
#include "flumen/api/TelnetClient.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {


// Each doc:: constant below is passed as the doc string of the .method entry of the same name in
// the ports binding, or is picked up by name inside FLUMEN_PORT_LIST_ENTRIES. Here the :meta
// private: field is the Sphinx autodoc marker that leaves the entry out of the generated reference
// while it stays bound and callable.
constexpr const char* ServerGet = FLUMEN_GETTER_DOC(
    "Returns the server that owns the port's interface.\n\n:meta private:", "The server", "FlumenServer");
constexpr const char* InterfaceNameGet = FLUMEN_GETTER_DOC(
    "Returns the name of the test interface the port is on.", "The name, such as 'trunk-1-4'", "str");
constexpr const char* InterfaceSpeedGet = FLUMEN_GETTER_DOC(
    "Returns the link speed of the port's test interface.", "Bits per second", "int");
constexpr const char* InterfaceSwitchIdGet = FLUMEN_GETTER_DOC(
    "Returns the switch id of the port's test interface.", "The switch id", "int");
// MDLGet, MDLMaximumGet and MDLSet document one value: MDLMaximumGet reports the upper bound that
// the MDLSet text refers to.
constexpr const char* MDLGet = FLUMEN_GETTER_DOC(
    "Returns the maximum frame size (MDL): the largest Ethernet frame the port may send, header included, "
    "CRC excluded.",
    "The size in bytes", "int");
constexpr const char* MDLMaximumGet = FLUMEN_GETTER_DOC("Returns the largest value that MDLSet accepts.",
                                                        "The size in bytes", "int");
// Written out in full rather than through a doc macro, as a reST field list with :param:, :type:
// and :raises: and a code-block example, because it documents an argument, an error and an example
// together. It opens and closes with blank lines, like the other hand-written strings
// CapabilityGetByName and CapabilityIsSupported.
constexpr const char* MDLSet =
    "\n\nSets the maximum frame size (MDL).\n\n:param mdl: The size in bytes\n:type mdl: int\n"
    ":raises ConfigError: when the server does not accept the value\n\n"
    "Example\n\n.. code-block:: python\n\n   port.MDLSet(9000)\n\n\n";
// The action form takes only a description. Start, Stop and ResultClear are bound with no
// parameter text or return text.
constexpr const char* Start = FLUMEN_ACTION_DOC("Starts the streams and schedules of the port.");
constexpr const char* Stop = FLUMEN_ACTION_DOC("Stops the streams and schedules of the port.");
constexpr const char* ResultClear = FLUMEN_ACTION_DOC("Clears the port's results and counters.");
// Uses the getter form because the Add entry hands back the new stream, so the return text and
// type describe that object; the same holds for every Add doc below. TxStreamAdd, TxStreamGet and
// TxStreamRemove must match the Kind given to FLUMEN_PORT_LIST_ENTRIES exactly, because the macro
// pastes Kind with Add, Get and Remove to find both the member and the doc; a misspelt name fails
// to compile.
constexpr const char* TxStreamAdd = FLUMEN_GETTER_DOC(
    "Adds a transmit stream to the port. It sends nothing until it has frames and is started.", "The stream",
    "Stream");
// The return type text names StreamList, the Python list type that the Get entry returns.
constexpr const char* TxStreamGet = FLUMEN_GETTER_DOC("Returns the transmit streams of the port, in the order added.",
                                                      "The streams", "StreamList");
// The parameter form adds one named argument, here stream of type Stream, to the description;
// every Remove doc below follows it.
constexpr const char* TxStreamRemove = FLUMEN_PARAM_DOC(
    "Removes a transmit stream from the port and destroys it.", "stream", "The stream", "Stream");
// Starts the ProtocolHttpClient triple; like every triple here, its three names are resolved by
// token pasting in FLUMEN_PORT_LIST_ENTRIES.
constexpr const char* ProtocolHttpClientAdd = FLUMEN_GETTER_DOC(
    "Adds an HTTP client to the port: one request to an HTTP server, sent when started.", "The client", "HTTPClient");
constexpr const char* ProtocolHttpClientGet = FLUMEN_GETTER_DOC("Returns the HTTP clients of the port, in the order added.",
                                                                "The clients", "HTTPClientList");
constexpr const char* ProtocolHttpClientRemove = FLUMEN_PARAM_DOC(
    "Removes an HTTP client from the port and destroys it.", "client", "The client", "HTTPClient");
constexpr const char* ProtocolHttpServerAdd = FLUMEN_GETTER_DOC(
    "Adds an HTTP server to the port; it listens once started.", "The server", "HTTPServer");
constexpr const char* ProtocolHttpServerGet = FLUMEN_GETTER_DOC("Returns the HTTP servers of the port, in the order added.",
                                                                "The servers", "HTTPServerList");
constexpr const char* ProtocolHttpServerRemove = FLUMEN_PARAM_DOC(
    "Removes an HTTP server from the port and destroys it.", "server", "The server", "HTTPServer");
// The multi-session server and client triples are two separate kinds, each with its own list type,
// HTTPMultiServerList and HTTPMultiClientList.
constexpr const char* ProtocolHttpMultiServerAdd = FLUMEN_GETTER_DOC(
    "Adds a multi-session HTTP server to the port; it listens once started.", "The server", "HTTPMultiServer");
constexpr const char* ProtocolHttpMultiServerGet = FLUMEN_GETTER_DOC(
    "Returns the multi-session HTTP servers of the port, in the order added.", "The servers", "HTTPMultiServerList");
constexpr const char* ProtocolHttpMultiServerRemove = FLUMEN_PARAM_DOC(
    "Removes a multi-session HTTP server from the port and destroys it.", "server", "The server", "HTTPMultiServer");
constexpr const char* ProtocolHttpMultiClientAdd = FLUMEN_GETTER_DOC(
    "Adds a multi-session HTTP client to the port: many concurrent requests to a multi-session HTTP server, "
    "sent when started.",
    "The client", "HTTPMultiClient");
constexpr const char* ProtocolHttpMultiClientGet = FLUMEN_GETTER_DOC(
    "Returns the multi-session HTTP clients of the port, in the order added.", "The clients", "HTTPMultiClientList");
constexpr const char* ProtocolHttpMultiClientRemove = FLUMEN_PARAM_DOC(
    "Removes a multi-session HTTP client from the port and destroys it.", "client", "The client", "HTTPMultiClient");
// The TunnelTcp triple; its Remove text also states that the tunnel's connections are closed.
constexpr const char* TunnelTcpAdd = FLUMEN_GETTER_DOC(
    "Adds a tunnel that carries local TCP connections through the port; it listens once started.", "The tunnel",
    "TCPTunnel");
constexpr const char* TunnelTcpGet = FLUMEN_GETTER_DOC("Returns the TCP tunnels of the port, in the order added.",
                                                       "The tunnels", "TCPTunnelList");
constexpr const char* TunnelTcpRemove = FLUMEN_PARAM_DOC(
    "Removes a TCP tunnel from the port, closing its connections, and destroys it.",
    "tunnel", "The tunnel", "TCPTunnel");
// The raising getter form takes the error as a fourth argument, whereas Layer2EthIISet, the layer
// 2.5 docs and the layer 3 docs write their :raises: field inside the description of the plain
// getter form.
constexpr const char* ProtocolTelnetClientAdd = FLUMEN_RAISING_GETTER_DOC(
    "Adds a telnet client to the port.\n\n.. versionadded:: 2.2.0", "The client", "TelnetClient",
    "ConfigError: when the port has no layer 3");
constexpr const char* ProtocolTelnetClientGet = FLUMEN_GETTER_DOC(
    "Returns the telnet clients of the port, in the order added.\n\n.. versionadded:: 2.2.0", "The clients",
    "TelnetClientList");
constexpr const char* ProtocolTelnetClientRemove = FLUMEN_PARAM_DOC(
    "Removes a telnet client from the port and destroys it.", "client", "The client", "TelnetClient");
// Starts the RxCaptureBasic triple. The CaptureRawPacket class and CaptureRawPacketList named in
// these texts are declared at the end of the ports binding.
constexpr const char* RxCaptureBasicAdd = FLUMEN_GETTER_DOC(
    "Adds a capture of received frames to the port. Unlike the analysers, a capture does not run until it is "
    "started.\n\n.. versionadded:: 2.5.0",
    "The capture", "CaptureRawPacket");
constexpr const char* RxCaptureBasicGet = FLUMEN_GETTER_DOC(
    "Returns the captures of the port, in the order added.\n\n.. versionadded:: 2.5.0", "The captures",
    "CaptureRawPacketList");
// Unlike the other Remove texts, this one does not say that the object is destroyed; the entry
// itself is built by the same macro as the others.
constexpr const char* RxCaptureBasicRemove = FLUMEN_PARAM_DOC(
    "Removes a capture from the port.", "capture", "The capture", "CaptureRawPacket");

// The return type names the snapshot class, which the port results binding declares with its Clear
// entry and counter getters.
constexpr const char* ResultGet = FLUMEN_GETTER_DOC(
    "Returns the port's counter snapshot; the first call makes it and fetches its first counters.",
    "The snapshot, the same object on every call", "FlumenPortResultSnapshot");
// Names FlumenPortResultHistory, whose entries the port results binding adds through
// historyEntries.
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the port's counter history; the first call makes it and fetches its first samples.",
    "The history, the same object on every call", "FlumenPortResultHistory");
// CapabilityList is the list type that the port results binding declares over Capability.
constexpr const char* CapabilityListGet = FLUMEN_GETTER_DOC(
    "Returns every capability of the port.\n\n.. versionadded:: 2.6.0", "The capabilities", "CapabilityList");
// Hand-written like MDLSet, because it documents a str argument, a return value and a ConfigError
// together.
constexpr const char* CapabilityGetByName =
    "\n\nReturns the capability with exactly this name (letter case counts).\n\n.. versionadded:: 2.6.0\n\n"
    ":param name: The name, such as 'IPv6'\n:type name: str\n:return: The capability\n:rtype: Capability\n"
    ":raises ConfigError: when the port has no capability of that name\n\n\n";
// Has :rtype: but no :return: line. The text maps each value type to True: a boolean as it is, an
// integer only above 0, so 0 and negatives give False, and a text only when it is not empty.
constexpr const char* CapabilityIsSupported =
    "\n\nTells whether the port supports a capability: its boolean value, an integer value above 0 or a "
    "text value that is not empty; False for a name the port does not know.\n\n.. versionadded:: 2.6.0\n\n"
    ":param name: The name, such as 'IPv6'\n:type name: str\n:rtype: bool\n\n\n";
// Getter form, because the Set entry returns the new EthernetConfiguration. The ConfigError goes
// into the description because this form is used here with three arguments only.
constexpr const char* Layer2EthIISet = FLUMEN_GETTER_DOC(
    "Gives the port its one Ethernet II layer 2 configuration; it cannot be removed.\n\n"
    ":raises ConfigError: when the port has its layer 2 already\n\n.. versionadded:: 2.5.0",
    "The Ethernet configuration", "EthernetConfiguration");
// This getter documents an error when no layer 2 is set, while the layer 3 getters also allow None
// in their return text.
constexpr const char* Layer2EthIIGet = FLUMEN_GETTER_DOC(
    "Returns the port's Ethernet II layer 2 configuration.\n\n:raises ConfigError: when no layer 2 is set"
    "\n\n.. versionadded:: 2.5.0",
    "The Ethernet configuration", "EthernetConfiguration");

// Used through FLUMEN_PORT_LIST_ENTRIES(Layer25Vlan) together with Layer25VlanGet and
// Layer25VlanRemove, so all three names must exist. Its Get doc names the list type
// Layer25VlanList.
constexpr const char* Layer25VlanAdd = FLUMEN_GETTER_DOC(
    "Adds a VLAN tag to the port; the tags stack from the bottom up in the order added.\n\n"
    ":raises ConfigError: when no layer 2 is set, or the port holds as many tags as it can\n\n"
    "On a server without stacked tags, a second tag raises a technical error.\n\n"
    ".. versionchanged:: 2.3.0 stacked tags\n.. versionchanged:: 2.5.0 several layer 2.5 configurations",
    "The tag", "VLANTag");
constexpr const char* Layer25VlanGet = FLUMEN_GETTER_DOC(
    "Returns the VLAN tags of the port in the order added.\n\n.. versionadded:: 2.5.0", "The tags",
    "Layer25VlanList");
// Marked Private in its text only. The entry is bound by the same macro as the public triples, so
// it stays callable from Python.
constexpr const char* Layer25VlanRemove = FLUMEN_PARAM_DOC(
    "Private. Removes the tag from the port's list and destroys its proxy. The server keeps the tag: the "
    "port's frames stay tagged until the port is destroyed.",
    "tag", "The tag", "VLANTag");
constexpr const char* Layer25PPPoEAdd = FLUMEN_GETTER_DOC(
    "Adds a PPPoE client to the port, with its PPP link; a port holds any number of clients.\n\n"
    ":raises ConfigError: when no layer 2 is set\n\n.. versionadded:: 2.5.0",
    "The client", "PPPoEClient");
constexpr const char* Layer25PPPoEGet = FLUMEN_GETTER_DOC(
    "Returns the PPPoE clients of the port in the order created.\n\n.. versionadded:: 2.5.0", "The clients",
    "Layer25PPPoEList");
// Private in text only, like Layer25VlanRemove: the macro binds it all the same.
constexpr const char* Layer25PPPoERemove = FLUMEN_PARAM_DOC(
    "Private. Removes the client from the port's list and destroys its proxy with its PPP link and the "
    "protocols under it. Nothing is sent: the server keeps the client and its session until the port is destroyed, "
    "so call PPPoEClient.Terminate first.",
    "client", "The client", "PPPoEClient");
// Builds the Set text by joining adjacent string literals, so family must itself be a literal:
// "IPv4" gives the return type "IPv4Configuration". Preprocessor macros ignore the doc namespace
// and stay defined to the end of the file.
#define FLUMEN_LAYER3_SET_DOC(family)                                                                             \
    FLUMEN_GETTER_DOC("Gives the port its " family " layer 3. The port holds one layer 3 of either family; a "    \
                      "dual-stack test uses two ports with the same layer 2 and layer 2.5 configuration.\n\n"       \
                      ":raises ConfigError: when no layer 2 is set, or the port has a layer 3\n\n"                 \
                      ".. versionadded:: 2.5.0",                                                                  \
                      "The configuration", family "Configuration")
// other is the opposite family and fills the None case of the return text.
// FLUMEN_LAYER3_GET_DOC("IPv4", "IPv6") reads "None when the layer 3 is IPv6", because a port
// holds one layer 3 of either family.
#define FLUMEN_LAYER3_GET_DOC(family, other)                                                                      \
    FLUMEN_GETTER_DOC("Returns the port's " family " layer 3.\n\n:raises ConfigError: when no layer 3 is set\n\n"  \
                      ".. versionadded:: 2.5.0",                                                                  \
                      "The configuration; None when the layer 3 is " other, family "Configuration")
constexpr const char* Layer3IPv4Set = FLUMEN_LAYER3_SET_DOC("IPv4");
// Each getter names the other family as its None case; swapping the pair would document the wrong
// case.
constexpr const char* Layer3IPv4Get = FLUMEN_LAYER3_GET_DOC("IPv4", "IPv6");
constexpr const char* Layer3IPv6Set = FLUMEN_LAYER3_SET_DOC("IPv6");
constexpr const char* Layer3IPv6Get = FLUMEN_LAYER3_GET_DOC("IPv6", "IPv4");

}  // namespace doc

using API::FlumenPort;

// An object at namespace scope inside an anonymous namespace, so it is built during static
// initialization of this file. It holds TableOrder::Ports and the lambda that declares the port's
// Python entries on the Module it is given.
const BindingFile ports(TableOrder::Ports, [](Module& module) {
    // FlumenPort is declared with API::AbstractObject as its base. Each .method binds the Python
    // name FlumenPort_<Member> to the member pointer and attaches its doc:: text. Each
    // FLUMEN_PORT_LIST_ENTRIES line expands to three more .method calls that start with a dot, so
    // it continues the same chain without separators, and the semicolon after the last one ends
    // it.
    module.cls<FlumenPort, API::AbstractObject>("FlumenPort")
        .method<"FlumenPort_ServerGet", &FlumenPort::ServerGet>(doc::ServerGet)
        .method<"FlumenPort_InterfaceNameGet", &FlumenPort::InterfaceNameGet>(doc::InterfaceNameGet)
        .method<"FlumenPort_InterfaceSpeedGet", &FlumenPort::InterfaceSpeedGet>(doc::InterfaceSpeedGet)
        .method<"FlumenPort_InterfaceSwitchIdGet", &FlumenPort::InterfaceSwitchIdGet>(doc::InterfaceSwitchIdGet)
        .method<"FlumenPort_MDLGet", &FlumenPort::MDLGet>(doc::MDLGet)
        .method<"FlumenPort_MDLMaximumGet", &FlumenPort::MDLMaximumGet>(doc::MDLMaximumGet)
        .method<"FlumenPort_MDLSet", &FlumenPort::MDLSet>(doc::MDLSet)
        .method<"FlumenPort_Start", &FlumenPort::Start>(doc::Start)
        .method<"FlumenPort_Stop", &FlumenPort::Stop>(doc::Stop)
        .method<"FlumenPort_ResultClear", &FlumenPort::ResultClear>(doc::ResultClear)
        .method<"FlumenPort_ResultGet", &FlumenPort::ResultGet>(doc::ResultGet)
        .method<"FlumenPort_ResultHistoryGet", &FlumenPort::ResultHistoryGet>(doc::ResultHistoryGet)
        .method<"FlumenPort_CapabilityListGet", &FlumenPort::CapabilityListGet>(doc::CapabilityListGet)
        .method<"FlumenPort_CapabilityGetByName", &FlumenPort::CapabilityGetByName>(doc::CapabilityGetByName)
        .method<"FlumenPort_CapabilityIsSupported", &FlumenPort::CapabilityIsSupported>(doc::CapabilityIsSupported)
        .method<"FlumenPort_Layer2EthIISet", &FlumenPort::Layer2EthIISet>(doc::Layer2EthIISet)
        .method<"FlumenPort_Layer2EthIIGet", &FlumenPort::Layer2EthIIGet>(doc::Layer2EthIIGet)
        FLUMEN_PORT_LIST_ENTRIES(Layer25Vlan)
        FLUMEN_PORT_LIST_ENTRIES(Layer25PPPoE)
        .method<"FlumenPort_Layer3IPv4Set", &FlumenPort::Layer3IPv4Set>(doc::Layer3IPv4Set)
        .method<"FlumenPort_Layer3IPv4Get", &FlumenPort::Layer3IPv4Get>(doc::Layer3IPv4Get)
        .method<"FlumenPort_Layer3IPv6Set", &FlumenPort::Layer3IPv6Set>(doc::Layer3IPv6Set)
        .method<"FlumenPort_Layer3IPv6Get", &FlumenPort::Layer3IPv6Get>(doc::Layer3IPv6Get)
        FLUMEN_PORT_LIST_ENTRIES(TxStream)
        FLUMEN_PORT_LIST_ENTRIES(ProtocolHttpClient)
        FLUMEN_PORT_LIST_ENTRIES(ProtocolHttpServer)
        FLUMEN_PORT_LIST_ENTRIES(ProtocolHttpMultiServer)
        FLUMEN_PORT_LIST_ENTRIES(ProtocolHttpMultiClient)
        FLUMEN_PORT_LIST_ENTRIES(TunnelTcp)
        FLUMEN_PORT_LIST_ENTRIES(ProtocolTelnetClient)
        FLUMEN_PORT_LIST_ENTRIES(RxCaptureBasic);

    // Only made and removed so far: its own methods come with capture.
    module.cls<API::CaptureRawPacket, API::AbstractObject>("CaptureRawPacket");

    // The port list gets only the operations named here: Append, Empty, Size, Clear, Erase and
    // PushBack. Three of them carry texts from the container docs instead of the default, and the
    // list is declared after the FlumenPort class it holds.
    objectList<"FlumenPortList", FlumenPort, Doc<Append, docs::appendBlank>, Empty,
               Doc<Size, docs::sizeDeprecatedPrivate>, Clear, Erase, Doc<PushBack, docs::pushBackDeprecated>>(module);
    // Given no operations, it takes objectList's defaults. This is the CaptureRawPacketList that
    // the RxCaptureBasicGet doc names.
    objectList<"CaptureRawPacketList", API::CaptureRawPacket>(module);
});

}  // namespace
