// The protocols of a PPP link: PAP and CHAP credentials and the IPv4 and IPv6
// control protocols, each kind with its list.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/CHAPProtocol.h"
#include "flumen/api/IPv4CPProtocol.h"
#include "flumen/api/IPv6CPProtocol.h"
#include "flumen/api/PAPProtocol.h"
#include "flumen/api/PPPAuthProtocol.h"
#include "flumen/api/PPPNetworkControlProtocol.h"
#include "flumen/api/PPPProtocol.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// ---- PAP and CHAP -------------------------------------------------------------

constexpr const char* GetPPPProtocol = FLUMEN_GETTER_DOC("Returns the PPP link.", "The link", "PPPProtocol");
// Like every getter doc in this file, it is built from a summary, a description of the returned
// value and the Python type name. The doc tells users that an unset peer id reads back as an empty
// string, not None.
constexpr const char* PeerIDGet = FLUMEN_GETTER_DOC("Returns the configured peer id.", "The peer id; empty when "
                                                    "not set", "str");
// Setter docs are written out by hand in the same layout the getter macro yields: leading blank
// lines, :param and :type fields, then trailing blank lines. This doc and PasswordSet point at
// each other, because per the docs nothing is sent until both values are set.
constexpr const char* PeerIDSet = "\n\nConfigures the peer id. Once the password is set too, both are sent.\n\n"
                                  ":param peerId: The peer id\n:type peerId: str\n\n\n";
// The masking note matters to anyone printing a PAPProtocol: the doc says the real password comes
// only from this getter, never from a description.
constexpr const char* PasswordGet = FLUMEN_GETTER_DOC(
    "Returns the configured password. Descriptions show it as '********'.", "The password; empty when not set",
    "str");
// Bound as PAPProtocol_PasswordSet. The doc warns that PAP sends the password in plain text,
// unlike the CHAP secret below.
constexpr const char* PasswordSet =
    "\n\nConfigures the password. Once the peer id is set too, both are sent. Note that PAP carries the "
    "password across the wire in plain text.\n\n:param password: The password\n:type password: str\n\n\n";
// CHAP has only a secret. No peer id is bound for it here, so CHAPProtocol gets two entries
// besides its link getter.
constexpr const char* SecretSet = "\n\nConfigures the secret used to authenticate to the PPP server.\n\n"
                                  ":param secret: The secret\n:type secret: str\n\n\n";
// Per the doc, the secret reads back empty only until the first SecretSet call; after that it
// holds whatever was set.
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
// Kept as a macro so that the constexpr doc::Open below can take its text. The same Open and Close
// docs serve both the IPv4CP and the IPv6CP bindings.
#define FLUMEN_NCP_OPEN_DOC                                                                                     \
    FLUMEN_ACTION_DOC("The administrative Open event (RFC 1661, section 4.3): the protocol comes up when the " \
                      "PPP session is established, or starts negotiating at once if it already is.")
#define FLUMEN_NCP_CLOSE_DOC                                                                                  \
    FLUMEN_ACTION_DOC("The administrative Close event (RFC 1661, section 4.3): the protocol stays down, or " \
                      "terminates the network layer properly if it is up.")
// Used by IPv4CPProtocol_Open and IPv6CPProtocol_Open alike. Editing it changes the docs of both
// protocols.
constexpr const char* Open = FLUMEN_NCP_OPEN_DOC;
// Likewise shared by IPv4CPProtocol_Close and IPv6CPProtocol_Close.
constexpr const char* Close = FLUMEN_NCP_CLOSE_DOC;
// IPv6CP exposes no setter for the identifier here. Python can only read what the doc describes:
// derived from the port's MAC first, then the negotiated value.
constexpr const char* InterfaceIdentifierGet = FLUMEN_GETTER_DOC(
    "Returns the interface identifier used at the local end: derived from the port's MAC address at first, "
    "after negotiation the one agreed with the peer (the requested one if accepted, else the one the peer "
    "imposed).", "The identifier", "str");
// Per the doc, before any negotiation it reads all zeros in the eight-group colon form, so callers
// can detect that nothing has been negotiated yet.
constexpr const char* InterfaceIdentifierRemoteGet = FLUMEN_GETTER_DOC(
    "Returns the interface identifier the peer requested in the last negotiation.",
    "The identifier; '00:00:00:00:00:00:00:00' before any negotiation", "str");

}  // namespace doc

using API::CHAPProtocol;
using API::IPv4CPProtocol;
using API::IPv6CPProtocol;
using API::PAPProtocol;
using API::PPPProtocol;

// The lambda runs with the Module and registers every PPP protocol class and list. Its place among
// the binding files is set by TableOrder::PPPProtocols. Each cls<T, Base> names its base, and
// every base here is declared before the classes that derive from it.
const BindingFile pppProtocols(TableOrder::PPPProtocols, [](Module& module) {
    // Python never owns these objects: deleting one is refused.
    module.cls<API::PPPAuthProtocol, API::AbstractObject>("PPPAuthProtocol").destructor<"delete_PPPAuthProtocol">();
    // GetPPPProtocol has a const and a non-const overload, so each static_cast picks one member
    // pointer. Without the cast, the address of the overloaded member could not be taken. Both
    // Forms are bound under the single Python name PAPProtocol_GetPPPProtocol, each with its own
    // signature text.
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
    // PAPProtocolList is the only list in this file that is given FullVector<> as its third
    // template argument. The CHAP and control protocol lists use the default.
    objectList<"PAPProtocolList", PAPProtocol, FullVector<>>(module);
    // Same const and non-const pairing as PAP. Both Forms share doc::GetPPPProtocol.
    module.cls<CHAPProtocol, API::PPPAuthProtocol>("CHAPProtocol")
        .overloaded<"CHAPProtocol_GetPPPProtocol",
                    Form<static_cast<PPPProtocol& (CHAPProtocol::*)()>(&CHAPProtocol::GetPPPProtocol),
                         "API::CHAPProtocol::GetPPPProtocol()">,
                    Form<static_cast<const PPPProtocol& (CHAPProtocol::*)() const>(&CHAPProtocol::GetPPPProtocol),
                         "API::CHAPProtocol::GetPPPProtocol() const">>(doc::GetPPPProtocol)
        .method<"CHAPProtocol_SecretSet", &CHAPProtocol::SecretSet>(doc::SecretSet)
        .method<"CHAPProtocol_SecretGet", &CHAPProtocol::SecretGet>(doc::SecretGet);
    // Registered after CHAPProtocol so that the list's element class already exists.
    objectList<"CHAPProtocolList", CHAPProtocol>(module);

    // As with PPPAuthProtocol, the base gets only a destructor entry. Open and Close are bound on
    // each concrete protocol instead.
    module.cls<API::PPPNetworkControlProtocol, API::AbstractObject>("PPPNetworkControlProtocol")
        .destructor<"delete_PPPNetworkControlProtocol">();
    // Open and Close here bind IPv4CPProtocol's own members, each with the shared doc text.
    module.cls<IPv4CPProtocol, API::PPPNetworkControlProtocol>("IPv4CPProtocol")
        .method<"IPv4CPProtocol_IpAddressGet", &IPv4CPProtocol::IpAddressGet>(doc::IpAddressGet)
        .method<"IPv4CPProtocol_IpAddressSet", &IPv4CPProtocol::IpAddressSet>(doc::IpAddressSet)
        .method<"IPv4CPProtocol_IpAddressRemoteGet", &IPv4CPProtocol::IpAddressRemoteGet>(doc::IpAddressRemoteGet)
        .method<"IPv4CPProtocol_IpAddressPeerProvided", &IPv4CPProtocol::IpAddressPeerProvided>(
            doc::IpAddressPeerProvided)
        .method<"IPv4CPProtocol_Open", &IPv4CPProtocol::Open>(doc::Open)
        .method<"IPv4CPProtocol_Close", &IPv4CPProtocol::Close>(doc::Close);
    // The Python list name is IPCPProtocolList, not IPv4CPProtocolList. Scripts must use this
    // exact name.
    objectList<"IPCPProtocolList", IPv4CPProtocol>(module);
    // IPv6CP gets read-only identifier entries plus the same Open and Close docs as IPv4CP.
    module.cls<IPv6CPProtocol, API::PPPNetworkControlProtocol>("IPv6CPProtocol")
        .method<"IPv6CPProtocol_InterfaceIdentifierGet", &IPv6CPProtocol::InterfaceIdentifierGet>(
            doc::InterfaceIdentifierGet)
        .method<"IPv6CPProtocol_InterfaceIdentifierRemoteGet", &IPv6CPProtocol::InterfaceIdentifierRemoteGet>(
            doc::InterfaceIdentifierRemoteGet)
        .method<"IPv6CPProtocol_Open", &IPv6CPProtocol::Open>(doc::Open)
        .method<"IPv6CPProtocol_Close", &IPv6CPProtocol::Close>(doc::Close);
    // Its Python name does follow the class name, unlike the IPv4 list above.
    objectList<"IPv6CPProtocolList", IPv6CPProtocol>(module);
});

}  // namespace
