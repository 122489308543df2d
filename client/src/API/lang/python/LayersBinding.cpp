// The layer configuration of a port: the three layer bases, the Ethernet
// layer with its encoding texts and constants, VLAN tags with their list, and
// the IPv4 and IPv6 layer 3.
#include "DocStrings.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/DHCPv4Protocol.h"
#include "flumen/api/DHCPv6Protocol.h"
#include "flumen/api/EthernetConfiguration.h"
#include "flumen/api/ICMPProtocol.h"
#include "flumen/api/ICMPv6Protocol.h"
#include "flumen/api/IGMPProtocol.h"
#include "flumen/api/MLDProtocol.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/api/Layer25Configuration.h"
#include "flumen/api/Layer2Configuration.h"
#include "flumen/api/Layer3Configuration.h"
#include "flumen/api/VLANTag.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// The getter and setter texts name the module constants EthernetEncoding_SNAP and
// EthernetEncoding_DIX, which are registered further down. Python code therefore passes and
// compares those integers, not the names 'SNAP' or 'DIX'. The hand-written texts use the
// reStructuredText field lists that Sphinx reads: :param:, :type:, :return:, :rtype: and :raises:.
constexpr const char* TypeGet = "\n\nReturns the layer 2 encoding scheme.\n\n:return: EthernetEncoding_SNAP or "
                                "EthernetEncoding_DIX\n:rtype: int\n\n\n";
// Only the two encodings are named as accepted. A caller holding a name such as 'dix' turns it
// into the integer with ParseEthernetEncoding before calling TypeSet.
constexpr const char* TypeSet = "\n\nSets the layer 2 encoding scheme; supported are SNAP and DIX.\n\n"
                                ":param encoding: EthernetEncoding_SNAP or EthernetEncoding_DIX\n"
                                ":type encoding: int\n\n\n";
// The address goes over as text, and the text warns that the server may still refuse it with
// ConfigError. IsValidMacAddress beforehand checks only the form of the text.
constexpr const char* MacSet = "\n\nSets the MAC address of the port.\n\n:param mac: The address, such as "
                               "'00:11:22:33:44:55'\n:type mac: str\n"
                               ":raises ConfigError: when the server does not accept the address\n\n\n";
// MacGet hands back the text exactly as it was set, with no rewriting. After
// MacSet('00-11-22-33-44-55') it returns that dashed spelling, not a colon form. Before the first
// MacSet it returns an empty string.
constexpr const char* MacGet = "\n\nReturns the MAC address last set.\n\n:return: The address as it was set, empty "
                               "before the first\n:rtype: str\n\n\n";
// These are the three shapes the check accepts, as examples: '0:1:22:33:44:55' (six groups of one
// or two hex digits), '0011.2233.4455' (three groups of four) and '001122334455' (twelve digits,
// no separator). Any of ':', '.' or '-' may separate the groups.
constexpr const char* IsValidMacAddress =
    "\n\nTells whether a text is a MAC address: six groups of one or two hex digits, three groups of four, or "
    "twelve digits, the groups separated by ':', '.' or '-'.\n\n:param mac: The text\n:type mac: str\n"
    ":return: True for a MAC address\n:rtype: bool\n\n\n";
// Conversion and parsing are inverse on the two encodings. ParseEthernetEncoding('snap') gives
// EthernetEncoding_SNAP, and ConvertEthernetEncodingToString of that gives back 'SNAP' in upper
// case.
constexpr const char* ConvertEthernetEncodingToString = "\n\nReturns the name of an Ethernet encoding.\n\n"
                                                        ":return: 'SNAP' or 'DIX'\n:rtype: str\n\n\n";
// Parsing ignores letter case, so 'Dix', 'DIX' and 'dix' all give EthernetEncoding_DIX. Any other
// text, such as 'LLC', raises ConfigError; there is no fallback value.
constexpr const char* ParseEthernetEncoding = "\n\nReturns the Ethernet encoding of a name, in any letter case.\n\n"
                                              ":return: EthernetEncoding_SNAP or EthernetEncoding_DIX\n:rtype: int\n"
                                              ":raises ConfigError: for any other text\n\n\n";

// ---- VLAN tags ----------------------------------------------------------------

constexpr const char* VLANIDSet = "\n\nSets the VLAN identifier (12 bits); 0x000 and 0xFFF are reserved.\n\n"
                                  ":param id: The identifier\n:type id: int\n"
                                  ":raises ConfigError: when the server does not accept the value\n\n\n";
// The default identifier 0 is one of the two values the setter's text calls reserved. A tag never
// given an identifier therefore reports a reserved value.
constexpr const char* VLANIDGet = FLUMEN_GETTER_DOC("Returns the VLAN identifier; default 0.", "The identifier", "int");
// The 802.1p order is not numeric: 0 is best effort and 1 ranks below it. From lowest to highest
// the priorities run 1, 0, 2, 3, 4, 5, 6, 7.
constexpr const char* VLANPrioritySet =
    "\n\nSets the IEEE 802.1p priority: 0 (best effort) to 7 (highest), 1 the lowest.\n\n"
    ":param priority: The priority\n:type priority: int\n"
    ":raises ConfigError: when the server does not accept the value\n\n\n";
constexpr const char* VLANPriorityGet = FLUMEN_GETTER_DOC("Returns the priority; default 0.", "The priority", "int");
// In the 16-bit IEEE 802.1Q tag control field, this indicator is the single bit between the 3-bit
// priority and the 12-bit identifier. The text also gives its older name, CFI.
constexpr const char* VLANDropEligibleSet =
    "\n\nSets the drop eligible indicator (formerly CFI).\n\n:param dropEligible: True to mark the frames\n"
    ":type dropEligible: bool\n\n\n";
constexpr const char* VLANDropEligibleGet = FLUMEN_GETTER_DOC("Returns the drop eligible indicator; default disabled.",
                                                              "The indicator", "bool");
// Worked case from the text: a single tag carries 0x8100. With two stacked tags, the outer one
// carries 0x88a8 and the inner one, next to the payload, carries 0x8100. The matching
// ProtocolIDSet is registered below without a text.
constexpr const char* VLANProtocolIDGet = FLUMEN_GETTER_DOC(
    "Returns the tag protocol identifier (TPID, 16 bits). A single tag uses 0x8100; with stacked tags the "
    "innermost tag (closest to the payload) uses 0x8100 and all others 0x88a8 (IEEE 802.1ad).",
    "The TPID", "int");

// ---- IPv4 -------------------------------------------------------------------

#define FLUMEN_ADDRESS_PARAM(name, what) "\n\n:param " name ": " what "\n:type " name ": str\n"

constexpr const char* IPv4IpSet =
    "\n\nSets the IPv4 address of the port. Slash notation, such as '10.1.1.2/24', sets the address and the "
    "netmask at once." FLUMEN_ADDRESS_PARAM("ip", "The address, such as '10.1.1.2' or '10.1.1.2/24'")
    ":raises ConfigError: for an invalid address\n\n\n";
// The DHCPv4 client is made on the first call; later calls hand back the one already made.
constexpr const char* IPv4ProtocolDhcpGet = FLUMEN_GETTER_DOC(
    "Returns the port's DHCPv4 client, made on the first call.", "The client", "DHCPv4Protocol");
constexpr const char* IPv4IpGet = FLUMEN_GETTER_DOC("Returns the IPv4 address of the port.", "The address", "str");
// The gateway's text names only an invalid address as the cause of ConfigError. NetmaskSet names a
// server refusal instead; both reach Python as ConfigError.
constexpr const char* IPv4GatewaySet = "\n\nSets the default gateway." FLUMEN_ADDRESS_PARAM(
    "gateway", "The gateway's address") ":raises ConfigError: for an invalid address\n\n\n";
constexpr const char* IPv4GatewayGet = FLUMEN_GETTER_DOC("Returns the default gateway.", "The address", "str");
constexpr const char* IPv4NetmaskSet = "\n\nSets the netmask." FLUMEN_ADDRESS_PARAM(
    "netmask", "The netmask, such as '255.255.255.0'") ":raises ConfigError: when the server refuses it\n\n\n";
constexpr const char* IPv4NetmaskGet = FLUMEN_GETTER_DOC("Returns the netmask.", "The netmask", "str");
// ProtocolArp always sends a request, skipping the cache that Resolve reads first. It pairs with
// ProtocolArpAsync the way Resolve pairs with ResolveAsync: call the Async entry, then call the
// blocking entry with the same address to collect the MAC or the AddressResolutionFailed error.
constexpr const char* IPv4ProtocolArp =
    "\n\nResolves an IPv4 address to a MAC address; always sends an ARP request. Collects the answer of a "
    "pending ProtocolArpAsync for the same address." FLUMEN_ADDRESS_PARAM("ip", "The address")
    ":return: The MAC address\n:rtype: str\n:raises ConfigError: for an unusable address\n"
    ":raises AddressResolutionFailed: when the address is not resolved\n\n\n";
// ProtocolArpAsync raises only for an invalid address. A failed resolution shows up later, when
// ProtocolArp is called for that address.
constexpr const char* IPv4ProtocolArpAsync =
    "\n\nStarts the resolution of an IPv4 address by an ARP request and returns at once; ProtocolArp for the "
    "same address collects the result.\n\n.. versionadded:: 2.2.0" FLUMEN_ADDRESS_PARAM("ip", "The address")
    ":raises ConfigError: for an invalid address\n\n\n";
// Resolve answers from the server's ARP cache while an entry is under 120 seconds old. Two Resolve
// calls for one address within that time can therefore share one ARP exchange.
constexpr const char* IPv4Resolve =
    "\n\nResolves an IPv4 address to a MAC address, from the server's ARP cache first (entries are valid for "
    "120 seconds). Collects the answer of a pending ResolveAsync for the same address."
    FLUMEN_ADDRESS_PARAM("ip", "The address")
    ":return: The MAC address\n:rtype: str\n:raises ConfigError: for an unusable address\n"
    ":raises AddressResolutionFailed: when the address is not resolved\n\n\n";
// The same pairing as the ARP entries: ResolveAsync raises only for an invalid address, and its
// resolution error comes from the later Resolve call.
constexpr const char* IPv4ResolveAsync =
    "\n\nStarts a resolution like Resolve and returns at once; Resolve for the same address collects the "
    "result.\n\n.. versionadded:: 2.2.0" FLUMEN_ADDRESS_PARAM("ip", "The address")
    ":raises ConfigError: for an invalid address\n\n\n";
// Both gratuitous ARP entries take no argument and announce the port's own address. The text
// prefers the request form over the reply form.
constexpr const char* IPv4GratuitousArpRequest = FLUMEN_ACTION_DOC(
    "Makes the port announce its address by a gratuitous ARP request: the preferred form of host "
    "announcement.\n\n.. versionadded:: 2.5.0");
constexpr const char* IPv4GratuitousArpReply = FLUMEN_ACTION_DOC(
    "Makes the port announce its address by a gratuitous ARP reply.\n\n.. versionadded:: 2.5.0");

// ---- IPv6 -------------------------------------------------------------------

constexpr const char* IPv6IpManualAdd =
    "\n\nAdds an address to the port, in any IPv6 notation, with an optional '/<prefix length>' (0 to 128; "
    "64 when not given).\n\n.. versionadded:: 2.1.0" FLUMEN_ADDRESS_PARAM("ip", "The address, such as "
                                                                                 "'2001:db8::1/48'")
    ":raises ConfigError: when the server refuses the address\n\n\n";
// Removal takes the bare address, so an address added as '2001:db8::1/48' is removed as
// '2001:db8::1'. Autoconfigured or DHCPv6 addresses are left in place even when named.
constexpr const char* IPv6IpManualRemove =
    "\n\nRemoves a manually added address; give no prefix length. An address that was not added manually is "
    "left alone.\n\n.. versionadded:: 2.1.0" FLUMEN_ADDRESS_PARAM("ip", "The address") "\n\n";
// IpManualClear empties only the list IpManualGet reports; the lists of IpStatelessGet and
// IpDhcpGet stay as they were.
constexpr const char* IPv6IpManualClear =
    FLUMEN_ACTION_DOC("Removes every manually added address (and only those).\n\n.. versionadded:: 2.1.0");
// Builds the getter text for one address list by pasting kind into the summary. For example,
// FLUMEN_ADDRESS_LIST_DOC("DHCPv6") reads 'Returns the DHCPv6 addresses of the port in full
// (uncompressed) form...'. kind must be a string literal for the concatenation to compile.
#define FLUMEN_ADDRESS_LIST_DOC(kind)                                                                           \
    FLUMEN_GETTER_DOC("Returns the " kind " addresses of the port in full (uncompressed) form, each with its " \
                      "prefix length.",                                                                         \
                      "The addresses; empty when there are none", "StringList")
// Full form with prefix: '2001:db8::1/48' added by IpManualAdd comes back as
// '2001:0db8:0000:0000:0000:0000:0000:0001/48'. An address added without a prefix length carries
// '/64'.
constexpr const char* IPv6IpManualGet = FLUMEN_ADDRESS_LIST_DOC("manually added");
constexpr const char* IPv6IpStatelessGet = FLUMEN_ADDRESS_LIST_DOC("autoconfigured");
// As with DHCPv4, the client is made on the first call and handed back on later ones.
constexpr const char* IPv6ProtocolDhcpGet = FLUMEN_GETTER_DOC(
    "Returns the port's DHCPv6 client, made on the first call.", "The client", "DHCPv6Protocol");
constexpr const char* IPv6IpDhcpGet = FLUMEN_ADDRESS_LIST_DOC("DHCPv6");
// The older GatewaySet/GatewayGet pair stays bound beside GatewayManualSet and GatewayManualGet,
// which these texts name as its replacement.
constexpr const char* IPv6GatewaySet = "\n\nSets the manual gateway.\n\n.. versionadded:: 2.1.0\n.. deprecated:: "
                                       "2.22.0 use GatewayManualSet" FLUMEN_ADDRESS_PARAM("gateway", "The gateway")
                                       ":raises ConfigError: for an invalid address\n\n\n";
constexpr const char* IPv6GatewayGet = FLUMEN_GETTER_DOC(
    "Returns the manual gateway.\n\n.. versionadded:: 2.1.0\n.. deprecated:: 2.22.0 use GatewayManualGet",
    "The gateway", "str");
// The port holds one manual gateway, so a second GatewayManualSet takes the place of the first.
// One of the port's own addresses is refused with ConfigError.
constexpr const char* IPv6GatewayManualSet =
    "\n\nSets the port's one manual gateway.\n\n.. versionadded:: 2.22.0" FLUMEN_ADDRESS_PARAM("gateway",
                                                                                                 "The gateway")
    ":raises ConfigError: for an invalid address, or one of the port's own addresses\n\n\n";
// With no gateway set, this getter spells the unspecified address as eight zero groups, whereas
// GatewayAdvertisedGet spells the same case '::'. A text comparison must use each getter's own
// spelling.
constexpr const char* IPv6GatewayManualGet = FLUMEN_GETTER_DOC(
    "Returns the manual gateway.\n\n.. versionadded:: 2.22.0",
    "The gateway; '0000:0000:0000:0000:0000:0000:0000:0000' when none is set", "str");
// The preferred gateway is at index 0. When nothing was advertised, the list holds '::' instead of
// being empty.
constexpr const char* IPv6GatewayAdvertisedGet =
    FLUMEN_GETTER_DOC("Returns the gateways learned from router advertisements.\n\n.. versionadded:: 2.1.0",
                      "The preferred gateway first; '::' when none was found", "StringList");
// Unlike the list getters, which append the prefix length to each entry, this returns the
// link-local address in full form with no '/64'.
constexpr const char* IPv6IpLinkLocalGet = FLUMEN_GETTER_DOC(
    "Returns the link-local address of the port, always present.", "The address in full form, without '/64'",
    "str");
// The blocking entry has two paths. With no StatelessAutoconfigurationAsync pending, it runs the
// procedure itself and waits. With one pending, it only waits for that run and raises whatever
// error that run met.
constexpr const char* IPv6StatelessAutoconfiguration = FLUMEN_ACTION_DOC(
    "Runs the stateless address autoconfiguration and waits for it. Waits for an earlier "
    "StatelessAutoconfigurationAsync instead, and raises its error.");
constexpr const char* IPv6StatelessAutoconfigurationAsync = FLUMEN_ACTION_DOC(
    "Starts the stateless address autoconfiguration and returns at once; StatelessAutoconfiguration "
    "collects it.\n\n.. versionadded:: 2.3.0");
// Both NeighborDiscovery and Resolve resolve to a MAC address, but Resolve tries the neighbour
// cache first. NeighborDiscovery wants the bare address with no '/prefix'.
constexpr const char* IPv6NeighborDiscovery =
    "\n\nResolves an IPv6 address to a MAC address by neighbour discovery; give no prefix length."
    FLUMEN_ADDRESS_PARAM("ip", "The address")
    ":return: The MAC address\n:rtype: str\n:raises AddressResolutionFailed: when nobody answers\n\n\n";
// Resolve raises AddressResolutionFailed only when the address is neither in the neighbour cache
// nor answered.
constexpr const char* IPv6Resolve =
    "\n\nResolves an IPv6 address to a MAC address, from the neighbour cache first." FLUMEN_ADDRESS_PARAM(
        "ip", "The address")
    ":return: The MAC address\n:rtype: str\n"
    ":raises AddressResolutionFailed: when it is not cached and nobody answers\n\n\n";
// The server picks the source address following RFC 6724 section 5; the caller passes only the
// destination.
constexpr const char* IPv6SelectSourceAddressFor =
    "\n\nReturns the address the port uses as source towards a destination (RFC 6724, section 5; chosen by "
    "the server).\n\n.. versionadded:: 2.21.0" FLUMEN_ADDRESS_PARAM("destination", "The destination address")
    ":return: The source address\n:rtype: str\n\n\n";

// One text serves IPv4Configuration and IPv6Configuration alike, which is why its rtype names both
// ICMPProtocol and ICMPv6Protocol.
constexpr const char* ProtocolIcmpGet = FLUMEN_GETTER_DOC(
    "Returns the port's ping: the factory of its echo sessions, made on the first call.", "The protocol",
    "ICMPProtocol or ICMPv6Protocol");
// IGMP is bound only on IPv4Configuration and MLD only on IPv6Configuration; each host is made on
// the first call.
constexpr const char* ProtocolIgmpGet = FLUMEN_GETTER_DOC(
    "Returns the port's IGMP host, made on the first call.", "The host", "IGMPProtocol");
constexpr const char* ProtocolMldGet = FLUMEN_GETTER_DOC(
    "Returns the port's MLD host, made on the first call.", "The host", "MLDProtocol");

}  // namespace doc

using API::EthernetConfiguration;
using API::IPv4Configuration;
using API::IPv6Configuration;
using API::VLANTag;

// layers is a namespace-scope constant with internal linkage. It hands BindingFile the key
// TableOrder::Layers together with the lambda below. That lambda receives the Module and declares
// every Python class, function and constant of the layer configuration.
const BindingFile layers(TableOrder::Layers, [](Module& module) {
    // The three layer bases get no methods here. They are declared first, ahead of
    // EthernetConfiguration, VLANTag and the two layer 3 classes, which name them as bases.
    module.cls<API::Layer2Configuration, API::AbstractObject>("Layer2Configuration");
    module.cls<API::Layer25Configuration, API::AbstractObject>("Layer25Configuration");
    module.cls<API::Layer3Configuration, API::AbstractObject>("Layer3Configuration");

    // Each method<"Name", &Member> pairs the Python-visible name with a C++ member pointer and
    // takes the doc text as its argument. The calls chain on the object that cls returns.
    module.cls<EthernetConfiguration, API::Layer2Configuration>("EthernetConfiguration")
        .method<"EthernetConfiguration_TypeGet", &EthernetConfiguration::TypeGet>(doc::TypeGet)
        .method<"EthernetConfiguration_TypeSet", &EthernetConfiguration::TypeSet>(doc::TypeSet)
        .method<"EthernetConfiguration_MacSet", &EthernetConfiguration::MacSet>(doc::MacSet)
        .method<"EthernetConfiguration_MacGet", &EthernetConfiguration::MacGet>(doc::MacGet)
        .staticMethod<"EthernetConfiguration_IsValidMacAddress", &EthernetConfiguration::IsValidMacAddress>(
            doc::IsValidMacAddress);
    // The name conversions are module functions, not methods, so they need no
    // EthernetConfiguration object.
    module.function<"ConvertEthernetEncodingToString", &API::ConvertEthernetEncodingToString>(
        doc::ConvertEthernetEncodingToString);
    module.function<"ParseEthernetEncoding", &API::ParseEthernetEncoding>(doc::ParseEthernetEncoding);
    // These are the integers TypeGet returns and TypeSet expects. constant() returns an object
    // that chains, so both are added in one statement.
    module.constant("EthernetEncoding_SNAP", API::SNAP).constant("EthernetEncoding_DIX", API::DIX);

    // The identifier, priority and protocol identifier setters carry Texts<"", "int32_t">. The
    // getters and DropEligibleSet carry none, and ProtocolIDSet has no doc text.
    module.cls<VLANTag, API::Layer25Configuration>("VLANTag")
        .method<"VLANTag_IDSet", &VLANTag::IDSet, Texts<"", "int32_t">>(doc::VLANIDSet)
        .method<"VLANTag_IDGet", &VLANTag::IDGet>(doc::VLANIDGet)
        .method<"VLANTag_PrioritySet", &VLANTag::PrioritySet, Texts<"", "int32_t">>(doc::VLANPrioritySet)
        .method<"VLANTag_PriorityGet", &VLANTag::PriorityGet>(doc::VLANPriorityGet)
        .method<"VLANTag_DropEligibleSet", &VLANTag::DropEligibleSet>(doc::VLANDropEligibleSet)
        .method<"VLANTag_DropEligibleGet", &VLANTag::DropEligibleGet>(doc::VLANDropEligibleGet)
        .method<"VLANTag_ProtocolIDSet", &VLANTag::ProtocolIDSet, Texts<"", "int32_t">>()
        .method<"VLANTag_ProtocolIDGet", &VLANTag::ProtocolIDGet>(doc::VLANProtocolIDGet);
    // Declares Layer25VlanList, the list type holding VLANTag objects, right after VLANTag itself.
    objectList<"Layer25VlanList", VLANTag>(module);

    // Both layer 3 classes derive from Layer3Configuration. In this class the blocking and Async
    // resolution entries pair up by address, as their texts describe.
    module.cls<IPv4Configuration, API::Layer3Configuration>("IPv4Configuration")
        .method<"IPv4Configuration_IpSet", &IPv4Configuration::IpSet>(doc::IPv4IpSet)
        .method<"IPv4Configuration_IpGet", &IPv4Configuration::IpGet>(doc::IPv4IpGet)
        .method<"IPv4Configuration_GatewaySet", &IPv4Configuration::GatewaySet>(doc::IPv4GatewaySet)
        .method<"IPv4Configuration_GatewayGet", &IPv4Configuration::GatewayGet>(doc::IPv4GatewayGet)
        .method<"IPv4Configuration_NetmaskSet", &IPv4Configuration::NetmaskSet>(doc::IPv4NetmaskSet)
        .method<"IPv4Configuration_NetmaskGet", &IPv4Configuration::NetmaskGet>(doc::IPv4NetmaskGet)
        .method<"IPv4Configuration_ProtocolArp", &IPv4Configuration::ProtocolArp>(doc::IPv4ProtocolArp)
        .method<"IPv4Configuration_ProtocolArpAsync", &IPv4Configuration::ProtocolArpAsync>(
            doc::IPv4ProtocolArpAsync)
        .method<"IPv4Configuration_ProtocolGratuitousArpRequest",
                &IPv4Configuration::ProtocolGratuitousArpRequest>(doc::IPv4GratuitousArpRequest)
        .method<"IPv4Configuration_ProtocolGratuitousArpReply", &IPv4Configuration::ProtocolGratuitousArpReply>(
            doc::IPv4GratuitousArpReply)
        .method<"IPv4Configuration_Resolve", &IPv4Configuration::Resolve>(doc::IPv4Resolve)
        .method<"IPv4Configuration_ResolveAsync", &IPv4Configuration::ResolveAsync>(doc::IPv4ResolveAsync)
        .method<"IPv4Configuration_ProtocolIcmpGet", &IPv4Configuration::ProtocolIcmpGet>(doc::ProtocolIcmpGet)
        .method<"IPv4Configuration_ProtocolDhcpGet", &IPv4Configuration::ProtocolDhcpGet>(doc::IPv4ProtocolDhcpGet)
        .method<"IPv4Configuration_ProtocolIgmpGet", &IPv4Configuration::ProtocolIgmpGet>(doc::ProtocolIgmpGet);

    // Manual addresses are managed with Add, Remove and Clear. The stateless, DHCPv6, link-local
    // and advertised gateway values are only read here.
    module.cls<IPv6Configuration, API::Layer3Configuration>("IPv6Configuration")
        .method<"IPv6Configuration_IpManualAdd", &IPv6Configuration::IpManualAdd>(doc::IPv6IpManualAdd)
        .method<"IPv6Configuration_IpManualRemove", &IPv6Configuration::IpManualRemove>(doc::IPv6IpManualRemove)
        .method<"IPv6Configuration_IpManualClear", &IPv6Configuration::IpManualClear>(doc::IPv6IpManualClear)
        .method<"IPv6Configuration_IpManualGet", &IPv6Configuration::IpManualGet>(doc::IPv6IpManualGet)
        .method<"IPv6Configuration_IpStatelessGet", &IPv6Configuration::IpStatelessGet>(doc::IPv6IpStatelessGet)
        .method<"IPv6Configuration_IpDhcpGet", &IPv6Configuration::IpDhcpGet>(doc::IPv6IpDhcpGet)
        .method<"IPv6Configuration_GatewaySet", &IPv6Configuration::GatewaySet>(doc::IPv6GatewaySet)
        .method<"IPv6Configuration_GatewayGet", &IPv6Configuration::GatewayGet>(doc::IPv6GatewayGet)
        .method<"IPv6Configuration_GatewayManualSet", &IPv6Configuration::GatewayManualSet>(
            doc::IPv6GatewayManualSet)
        .method<"IPv6Configuration_GatewayManualGet", &IPv6Configuration::GatewayManualGet>(
            doc::IPv6GatewayManualGet)
        .method<"IPv6Configuration_GatewayAdvertisedGet", &IPv6Configuration::GatewayAdvertisedGet>(
            doc::IPv6GatewayAdvertisedGet)
        .method<"IPv6Configuration_IpLinkLocalGet", &IPv6Configuration::IpLinkLocalGet>(doc::IPv6IpLinkLocalGet)
        .method<"IPv6Configuration_StatelessAutoconfiguration", &IPv6Configuration::StatelessAutoconfiguration>(
            doc::IPv6StatelessAutoconfiguration)
        .method<"IPv6Configuration_StatelessAutoconfigurationAsync",
                &IPv6Configuration::StatelessAutoconfigurationAsync>(doc::IPv6StatelessAutoconfigurationAsync)
        .method<"IPv6Configuration_NeighborDiscovery", &IPv6Configuration::NeighborDiscovery>(
            doc::IPv6NeighborDiscovery)
        .method<"IPv6Configuration_Resolve", &IPv6Configuration::Resolve>(doc::IPv6Resolve)
        .method<"IPv6Configuration_SelectSourceAddressFor", &IPv6Configuration::SelectSourceAddressFor>(
            doc::IPv6SelectSourceAddressFor)
        .method<"IPv6Configuration_ProtocolIcmpGet", &IPv6Configuration::ProtocolIcmpGet>(doc::ProtocolIcmpGet)
        .method<"IPv6Configuration_ProtocolDhcpGet", &IPv6Configuration::ProtocolDhcpGet>(doc::IPv6ProtocolDhcpGet)
        .method<"IPv6Configuration_ProtocolMldGet", &IPv6Configuration::ProtocolMldGet>(doc::ProtocolMldGet);
});

}  // namespace
