// The PPP tree of a port, its upper part: PPPoE clients with their states and
// list, and the PPP link (its protocols: PPPProtocolsBinding.cpp).
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/CHAPProtocol.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/IPv4CPProtocol.h"
#include "flumen/api/IPv6CPProtocol.h"
#include "flumen/api/PAPProtocol.h"
#include "flumen/api/PPPProtocol.h"
#include "flumen/api/PPPoEClient.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// ---- PPPoE client -------------------------------------------------------------

constexpr const char* PppGet = FLUMEN_GETTER_DOC(
    "Returns the PPP link carried over the PPPoE session; authentication and the network control protocols "
    "are configured through it.",
    "The link", "PPPProtocol");
// Registers the Python classes PPPoEClient and PPPProtocol, the list type Layer25PPPoEList and the
// free function ConvertPPPoEStatusToString. Each member is bound to an API method under a
// Class_Method name, with a doc string from the doc namespace. The doc strings are either written
// out in full or built by FLUMEN_GETTER_DOC, which is given a summary, the return text and the
// Python return type, or by FLUMEN_ACTION_DOC, which is given only a summary. The PPP link is
// reached through PPPoEClient_PppGet, and its PPPProtocol then adds and lists the PAP, CHAP, IPCP
// and IPv6CP objects.
constexpr const char* ServiceNameSet = "\n\nSets the service name the client requests.\n\n"
                                       ":param name: The service name\n:type name: str\n"
                                       ":raises PPPoEServiceNameError: when no server offers it (at Start)\n\n\n";
constexpr const char* ServiceNameGet = FLUMEN_GETTER_DOC("Returns the requested service name.", "The name", "str");
// Getter docs are assembled from three parts: the summary, the text for the return value and the
// Python type. Here the return text records that the id reads 0 before a successful Start.
constexpr const char* SessionIdGet = FLUMEN_GETTER_DOC(
    "Returns the session id of the last started session.", "The id; 0 until a Start has succeeded", "int");
// Written out in full because it carries :raises: fields for three exceptions besides its :return:
// and :rtype:. The names listed are the ones Python callers catch, so they have to follow what the
// C++ Start raises.
constexpr const char* Start =
    "\n\nStarts the PPPoE session and waits for it: discovery, the session request, then PPP with the "
    "configured authentication protocol and network control protocols. Collects a pending StartAsync "
    "instead, and raises its error.\n\n:return: The session id\n:rtype: int\n"
    ":raises PPPoEDiscoveryTimeout: when no server answers the discovery\n"
    ":raises PPPoEServiceNameError: when the service name is not offered\n"
    ":raises SessionUnavailable: for an unexpected failure during session set-up, such as refused "
    "credentials\n\n\n";
// The action form takes only the summary; no return text or type is passed.
constexpr const char* StartAsync = FLUMEN_ACTION_DOC(
    "Starts the client without waiting for the result; Start collects it. While a start is pending, "
    "nothing more is sent.");
constexpr const char* Terminate = FLUMEN_ACTION_DOC(
    "Terminates all PPPoE and PPP protocols, from the higher layers down, starting with the network control "
    "protocols. The session id stays.");
// The five states listed are the PPPoEStatus constants 0 to 4 of the module frame, so a returned 3
// is PPPoEStatus_SessionActive.
constexpr const char* StatusGet = FLUMEN_GETTER_DOC(
    "Returns the current state of the PPPoE connection.", "PPPoEStatus_Initial, PPPoEStatus_Discovering, "
    "PPPoEStatus_Requesting, PPPoEStatus_SessionActive or PPPoEStatus_Terminated", "int");
constexpr const char* ServerGet = FLUMEN_GETTER_DOC("Returns the server of the client's port.", "The server",
                                                    "FlumenServer");
// The names are the PPPoEStatus constants without their prefix, in the same order, so by this text
// passing 3 gives 'SessionActive'.
constexpr const char* ConvertPPPoEStatusToString = FLUMEN_GETTER_DOC(
    "Returns the name of a PPPoE state.", "'Initial', 'Discovering', 'Requesting', 'SessionActive' or "
    "'Terminated'", "str");

// ---- PPP link -----------------------------------------------------------------

constexpr const char* PortGet = FLUMEN_GETTER_DOC("Returns the port of the link's PPPoE client.", "The port",
                                                  "FlumenPort");
// The Add methods use the getter form because they return the object they create, which is then
// configured from Python.
constexpr const char* PapAdd = FLUMEN_GETTER_DOC("Adds the Password Authentication Protocol (PAP).",
                                                 "The PAP object", "PAPProtocol");
// PAPProtocolList and the other list names are the Python type names shown in the docs for the
// lists the Get methods return.
constexpr const char* PapGet = FLUMEN_GETTER_DOC("Returns the PAP objects in the order added.", "The objects",
                                                 "PAPProtocolList");
constexpr const char* ChapAdd = FLUMEN_GETTER_DOC("Adds the Challenge-Handshake Authentication Protocol (CHAP).",
                                                  "The CHAP object", "CHAPProtocol");
constexpr const char* ChapGet = FLUMEN_GETTER_DOC("Returns the CHAP objects in the order added.", "The objects",
                                                  "CHAPProtocolList");
constexpr const char* IpcpAdd = FLUMEN_GETTER_DOC("Adds an IPCP (Internet Protocol Control Protocol, for IPv4).",
                                                  "The IPCP object", "IPv4CPProtocol");
constexpr const char* IpcpGet = FLUMEN_GETTER_DOC("Returns the IPCP objects in the order added.", "The objects",
                                                  "IPCPProtocolList");
constexpr const char* Ipv6cpAdd = FLUMEN_GETTER_DOC("Adds an IPv6CP (the control protocol for IPv6).",
                                                    "The IPv6CP object", "IPv6CPProtocol");
constexpr const char* Ipv6cpGet = FLUMEN_GETTER_DOC("Returns the IPv6CP objects in the order added.",
                                                    "The objects", "IPv6CPProtocolList");

}  // namespace doc

using API::PPPoEClient;
using API::PPPProtocol;

// Tagged TableOrder::PPP. The second type argument of cls names the base class, as in the
// AbstractRefreshableResult binding: Layer25Configuration for PPPoEClient and AbstractObject for
// PPPProtocol.
const BindingFile ppp(TableOrder::PPP, [](Module& module) {
    // Each method binds a Python name, written Class_Method, to a member pointer, with the doc
    // string as its help text.
    module.cls<PPPoEClient, API::Layer25Configuration>("PPPoEClient")
        .method<"PPPoEClient_PppGet", &PPPoEClient::PppGet>(doc::PppGet)
        .method<"PPPoEClient_ServiceNameSet", &PPPoEClient::ServiceNameSet>(doc::ServiceNameSet)
        .method<"PPPoEClient_ServiceNameGet", &PPPoEClient::ServiceNameGet>(doc::ServiceNameGet)
        .method<"PPPoEClient_SessionIdGet", &PPPoEClient::SessionIdGet>(doc::SessionIdGet)
        .method<"PPPoEClient_Start", &PPPoEClient::Start>(doc::Start)
        .method<"PPPoEClient_StartAsync", &PPPoEClient::StartAsync>(doc::StartAsync)
        .method<"PPPoEClient_Terminate", &PPPoEClient::Terminate>(doc::Terminate)
        .method<"PPPoEClient_StatusGet", &PPPoEClient::StatusGet>(doc::StatusGet)
        .method<"PPPoEClient_ServerGet", &PPPoEClient::ServerGet>(doc::ServerGet);
    // Layer25PPPoEList is the Python list type for PPPoEClient objects. It is made by the
    // containers helper rather than by cls.
    objectList<"Layer25PPPoEList", PPPoEClient>(module);
    // Bound with function, not method, because ConvertPPPoEStatusToString is a free API function
    // rather than a member.
    module.function<"ConvertPPPoEStatusToString", &API::ConvertPPPoEStatusToString>(
        doc::ConvertPPPoEStatusToString);

    // PortGet has a const and a non-const overload, so &PPPProtocol::PortGet alone is ambiguous.
    // Each static_cast selects one member pointer, and both are registered under the one Python
    // name PPPProtocol_PortGet, each with a string naming its form.
    module.cls<PPPProtocol, API::AbstractObject>("PPPProtocol")
        .overloaded<"PPPProtocol_PortGet",
                    Form<static_cast<const API::FlumenPort* (PPPProtocol::*)() const>(&PPPProtocol::PortGet),
                         "API::PPPProtocol::PortGet() const">,
                    Form<static_cast<API::FlumenPort* (PPPProtocol::*)()>(&PPPProtocol::PortGet),
                         "API::PPPProtocol::PortGet()">>(doc::PortGet)
        .method<"PPPProtocol_AuthProtocolPapAdd", &PPPProtocol::AuthProtocolPapAdd>(doc::PapAdd)
        .method<"PPPProtocol_AuthProtocolPapGet", &PPPProtocol::AuthProtocolPapGet>(doc::PapGet)
        .method<"PPPProtocol_AuthProtocolChapAdd", &PPPProtocol::AuthProtocolChapAdd>(doc::ChapAdd)
        .method<"PPPProtocol_AuthProtocolChapGet", &PPPProtocol::AuthProtocolChapGet>(doc::ChapGet)
        .method<"PPPProtocol_NcpIpcpAdd", &PPPProtocol::NcpIpcpAdd>(doc::IpcpAdd)
        .method<"PPPProtocol_NcpIpcpGet", &PPPProtocol::NcpIpcpGet>(doc::IpcpGet)
        .method<"PPPProtocol_NcpIpv6cpAdd", &PPPProtocol::NcpIpv6cpAdd>(doc::Ipv6cpAdd)
        .method<"PPPProtocol_NcpIpv6cpGet", &PPPProtocol::NcpIpv6cpGet>(doc::Ipv6cpGet);
});

}  // namespace
