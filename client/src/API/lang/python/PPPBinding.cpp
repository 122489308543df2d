// The PPP tree of a port: PPPoE clients with their states and list, the PPP
// link, its PAP and CHAP credentials and its IPv4 and IPv6 control protocols,
// each kind with its list.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "API/base/CHAPProtocol.h"
#include "API/base/FlumenPort.h"
#include "API/base/FlumenServer.h"
#include "API/base/IPv4CPProtocol.h"
#include "API/base/IPv6CPProtocol.h"
#include "API/base/PAPProtocol.h"
#include "API/base/PPPAuthProtocol.h"
#include "API/base/PPPNetworkControlProtocol.h"
#include "API/base/PPPProtocol.h"
#include "API/base/PPPoEClient.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// ---- PPPoE client -------------------------------------------------------------

constexpr const char* PppGet = FLUMEN_GETTER_DOC(
    "Returns the PPP link carried over the PPPoE session; authentication and the network control protocols "
    "are configured through it.",
    "The link", "PPPProtocol");
constexpr const char* ServiceNameSet = "\n\nSets the service name the client requests.\n\n"
                                       ":param name: The service name\n:type name: str\n"
                                       ":raises PPPoEServiceNameError: when no server offers it (at Start)\n\n\n";
constexpr const char* ServiceNameGet = FLUMEN_GETTER_DOC("Returns the requested service name.", "The name", "str");
constexpr const char* SessionIdGet = FLUMEN_GETTER_DOC(
    "Returns the session id of the last started session.", "The id; 0 until a Start has succeeded", "int");
constexpr const char* Start =
    "\n\nStarts the PPPoE session and waits for it: discovery, the session request, then PPP with the "
    "configured authentication protocol and network control protocols. Collects a pending StartAsync "
    "instead, and raises its error.\n\n:return: The session id\n:rtype: int\n"
    ":raises PPPoEDiscoveryTimeout: when no server answers the discovery\n"
    ":raises PPPoEServiceNameError: when the service name is not offered\n"
    ":raises SessionUnavailable: for an unexpected failure during session set-up, such as refused "
    "credentials\n\n\n";
constexpr const char* StartAsync = FLUMEN_ACTION_DOC(
    "Starts the client without waiting for the result; Start collects it. While a start is pending, "
    "nothing more is sent.");
constexpr const char* Terminate = FLUMEN_ACTION_DOC(
    "Terminates all PPPoE and PPP protocols, from the higher layers down, starting with the network control "
    "protocols. The session id stays.");
constexpr const char* StatusGet = FLUMEN_GETTER_DOC(
    "Returns the current state of the PPPoE connection.", "PPPoEStatus_Initial, PPPoEStatus_Discovering, "
    "PPPoEStatus_Requesting, PPPoEStatus_SessionActive or PPPoEStatus_Terminated", "int");
constexpr const char* ServerGet = FLUMEN_GETTER_DOC("Returns the server of the client's port.", "The server",
                                                    "FlumenServer");
constexpr const char* ConvertPPPoEStatusToString = FLUMEN_GETTER_DOC(
    "Returns the name of a PPPoE state.", "'Initial', 'Discovering', 'Requesting', 'SessionActive' or "
    "'Terminated'", "str");

// ---- PPP link -----------------------------------------------------------------

constexpr const char* PortGet = FLUMEN_GETTER_DOC("Returns the port of the link's PPPoE client.", "The port",
                                                  "FlumenPort");
constexpr const char* PapAdd = FLUMEN_GETTER_DOC("Adds the Password Authentication Protocol (PAP).",
                                                 "The PAP object", "PAPProtocol");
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

// ---- PAP and CHAP -------------------------------------------------------------

constexpr const char* GetPPPProtocol = FLUMEN_GETTER_DOC("Returns the PPP link.", "The link", "PPPProtocol");
constexpr const char* PeerIDGet = FLUMEN_GETTER_DOC("Returns the configured peer id.", "The peer id; empty when "
                                                    "not set", "str");
constexpr const char* PeerIDSet = "\n\nConfigures the peer id. Once the password is set too, both are sent.\n\n"
                                  ":param peerId: The peer id\n:type peerId: str\n\n\n";
constexpr const char* PasswordGet = FLUMEN_GETTER_DOC(
    "Returns the configured password. Descriptions show it as '********'.", "The password; empty when not set",
    "str");
constexpr const char* PasswordSet =
    "\n\nConfigures the password. Once the peer id is set too, both are sent. Note that PAP carries the "
    "password across the wire in plain text.\n\n:param password: The password\n:type password: str\n\n\n";
constexpr const char* SecretSet = "\n\nConfigures the secret used to authenticate to the PPP server.\n\n"
                                  ":param secret: The secret\n:type secret: str\n\n\n";
constexpr const char* SecretGet = FLUMEN_GETTER_DOC(
    "Returns the configured secret. Descriptions show it as '********'.", "The secret; empty before the first "
    "set", "str");

// ---- control protocols --------------------------------------------------------

constexpr const char* IpAddressGet = FLUMEN_GETTER_DOC(
    "Returns the local address: the configured one before negotiation, afterwards the negotiated one (the "
    "configured one when the peer accepted it, otherwise the one the peer imposed).", "The address", "str");
constexpr const char* IpAddressSet =
    "\n\nSets the address proposed to the peer during address negotiation; '0.0.0.0' asks the peer to provide "
    "one.\n\n:param address: The address\n:type address: str\n"
    ":raises ConfigError: for an incorrect address (BadIPv4Address)\n\n\n";
constexpr const char* IpAddressRemoteGet = FLUMEN_GETTER_DOC(
    "Returns the address the peer requested in the last negotiation.", "The address; '0.0.0.0' before any",
    "str");
constexpr const char* IpAddressPeerProvided =
    FLUMEN_ACTION_DOC("Asks the peer to provide the local address: the same as setting '0.0.0.0'.");
#define FLUMEN_NCP_OPEN_DOC                                                                                     \
    FLUMEN_ACTION_DOC("The administrative Open event (RFC 1661, section 4.3): the protocol comes up when the " \
                      "PPP session is established, or starts negotiating at once if it already is.")
#define FLUMEN_NCP_CLOSE_DOC                                                                                  \
    FLUMEN_ACTION_DOC("The administrative Close event (RFC 1661, section 4.3): the protocol stays down, or " \
                      "terminates the network layer properly if it is up.")
constexpr const char* Open = FLUMEN_NCP_OPEN_DOC;
constexpr const char* Close = FLUMEN_NCP_CLOSE_DOC;
constexpr const char* InterfaceIdentifierGet = FLUMEN_GETTER_DOC(
    "Returns the interface identifier used at the local end: derived from the port's MAC address at first, "
    "after negotiation the one agreed with the peer (the requested one if accepted, else the one the peer "
    "imposed).", "The identifier", "str");
constexpr const char* InterfaceIdentifierRemoteGet = FLUMEN_GETTER_DOC(
    "Returns the interface identifier the peer requested in the last negotiation.",
    "The identifier; '00:00:00:00:00:00:00:00' before any negotiation", "str");

}  // namespace doc

using API::CHAPProtocol;
using API::IPv4CPProtocol;
using API::IPv6CPProtocol;
using API::PAPProtocol;
using API::PPPoEClient;
using API::PPPProtocol;

const BindingFile ppp(TableOrder::PPP, [](Module& module) {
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
    objectList<"Layer25PPPoEList", PPPoEClient>(module);
    module.function<"ConvertPPPoEStatusToString", &API::ConvertPPPoEStatusToString>(
        doc::ConvertPPPoEStatusToString);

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

    // Python never owns these objects: deleting one is refused.
    module.cls<API::PPPAuthProtocol, API::AbstractObject>("PPPAuthProtocol").destructor<"delete_PPPAuthProtocol">();
    module.cls<PAPProtocol, API::PPPAuthProtocol>("PAPProtocol")
        .overloaded<"PAPProtocol_GetPPPProtocol",
                    Form<static_cast<PPPProtocol& (PAPProtocol::*)()>(&PAPProtocol::GetPPPProtocol),
                         "API::PAPProtocol::GetPPPProtocol()">,
                    Form<static_cast<const PPPProtocol& (PAPProtocol::*)() const>(&PAPProtocol::GetPPPProtocol),
                         "API::PAPProtocol::GetPPPProtocol() const">>(doc::GetPPPProtocol)
        .method<"PAPProtocol_PeerIDGet", &PAPProtocol::PeerIDGet>(doc::PeerIDGet)
        .method<"PAPProtocol_PeerIDSet", &PAPProtocol::PeerIDSet>(doc::PeerIDSet)
        .method<"PAPProtocol_PasswordGet", &PAPProtocol::PasswordGet>(doc::PasswordGet)
        .method<"PAPProtocol_PasswordSet", &PAPProtocol::PasswordSet>(doc::PasswordSet);
    objectList<"PAPProtocolList", PAPProtocol, FullVector<>>(module);
    module.cls<CHAPProtocol, API::PPPAuthProtocol>("CHAPProtocol")
        .overloaded<"CHAPProtocol_GetPPPProtocol",
                    Form<static_cast<PPPProtocol& (CHAPProtocol::*)()>(&CHAPProtocol::GetPPPProtocol),
                         "API::CHAPProtocol::GetPPPProtocol()">,
                    Form<static_cast<const PPPProtocol& (CHAPProtocol::*)() const>(&CHAPProtocol::GetPPPProtocol),
                         "API::CHAPProtocol::GetPPPProtocol() const">>(doc::GetPPPProtocol)
        .method<"CHAPProtocol_SecretSet", &CHAPProtocol::SecretSet>(doc::SecretSet)
        .method<"CHAPProtocol_SecretGet", &CHAPProtocol::SecretGet>(doc::SecretGet);
    objectList<"CHAPProtocolList", CHAPProtocol>(module);

    module.cls<API::PPPNetworkControlProtocol, API::AbstractObject>("PPPNetworkControlProtocol")
        .destructor<"delete_PPPNetworkControlProtocol">();
    module.cls<IPv4CPProtocol, API::PPPNetworkControlProtocol>("IPv4CPProtocol")
        .method<"IPv4CPProtocol_IpAddressGet", &IPv4CPProtocol::IpAddressGet>(doc::IpAddressGet)
        .method<"IPv4CPProtocol_IpAddressSet", &IPv4CPProtocol::IpAddressSet>(doc::IpAddressSet)
        .method<"IPv4CPProtocol_IpAddressRemoteGet", &IPv4CPProtocol::IpAddressRemoteGet>(doc::IpAddressRemoteGet)
        .method<"IPv4CPProtocol_IpAddressPeerProvided", &IPv4CPProtocol::IpAddressPeerProvided>(
            doc::IpAddressPeerProvided)
        .method<"IPv4CPProtocol_Open", &IPv4CPProtocol::Open>(doc::Open)
        .method<"IPv4CPProtocol_Close", &IPv4CPProtocol::Close>(doc::Close);
    objectList<"IPCPProtocolList", IPv4CPProtocol>(module);
    module.cls<IPv6CPProtocol, API::PPPNetworkControlProtocol>("IPv6CPProtocol")
        .method<"IPv6CPProtocol_InterfaceIdentifierGet", &IPv6CPProtocol::InterfaceIdentifierGet>(
            doc::InterfaceIdentifierGet)
        .method<"IPv6CPProtocol_InterfaceIdentifierRemoteGet", &IPv6CPProtocol::InterfaceIdentifierRemoteGet>(
            doc::InterfaceIdentifierRemoteGet)
        .method<"IPv6CPProtocol_Open", &IPv6CPProtocol::Open>(doc::Open)
        .method<"IPv6CPProtocol_Close", &IPv6CPProtocol::Close>(doc::Close);
    objectList<"IPv6CPProtocolList", IPv6CPProtocol>(module);
});

}  // namespace
