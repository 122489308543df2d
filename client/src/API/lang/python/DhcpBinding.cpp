// The DHCPv4 and DHCPv6 clients of a port and their session information.
// Python receives them borrowed: a client lives as long as its layer 3
// configuration, a session information as long as its client.
#include "DocStrings.h"
#include "TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/DHCPv4Protocol.h"
#include "flumen/api/DHCPv4SessionInfo.h"
#include "flumen/api/DHCPv6Protocol.h"
#include "flumen/api/DHCPv6SessionInfo.h"

namespace {

using namespace PythonBinding;

namespace doc {

// Joined to a description literal by adjacent-literal concatenation before any doc macro sees it.
// The version directive therefore ends the description paragraph, and each macro still gets a
// single string. The define is never undone, so it stays visible to the rest of this translation
// unit.
#define FLUMEN_ADDED_2_2 "\n\n.. versionadded:: 2.2"
#define FLUMEN_ADDED_2_11_2 "\n\n.. versionadded:: 2.11.2"

// ---- DHCPv4 ---------------------------------------------------------------------

constexpr const char* V4Perform =
    "\n\nStarts DHCP on the port and waits until the exchange has ended. When a start made by PerformAsync is "
    "pending, waits for that one instead of starting anew.\n\n"
    "Example::\n\n    dhcp = port.Layer3IPv4Set().ProtocolDhcpGet()\n    dhcp.Perform()\n\n"
    ":raises DHCPFailed: when no offer arrives in the discover stage or no acknowledgement in the request "
    "stage\n\n\n";
// Unlike V4Perform, which spells its whole docstring out by hand with an example and a :raises:
// field, this one goes through FLUMEN_ACTION_DOC. That macro takes only the description, with the
// version note already concatenated into it.
constexpr const char* V4PerformAsync = FLUMEN_ACTION_DOC(
    "Starts DHCP on the port and returns at once; a failure of that start is raised by the next Perform. While a "
    "start is pending, a further PerformAsync does nothing." FLUMEN_ADDED_2_2);
constexpr const char* V4Release = FLUMEN_ACTION_DOC("Releases the leased address; returns after the release.");
// FLUMEN_PARAM_DOC takes four texts in this order: description, parameter name, parameter text and
// Python type. Only the description carries the version note. Putting it after the description
// literal, not after the last argument, is what keeps it inside the description.
constexpr const char* V4BroadcastFlagEnable = FLUMEN_PARAM_DOC(
    "Sets the BROADCAST flag of the DHCP messages. Without it the port uses unicast DHCP as the DHCP standard "
    "describes; servers before version 2.11.2 always broadcast." FLUMEN_ADDED_2_11_2,
    "enable", "True to set the flag", "bool");
// FLUMEN_GETTER_DOC takes three texts: description, return text and Python return type. This
// getter and BroadcastFlagEnable above both date from the same version, so the same note is
// appended to each.
constexpr const char* V4BroadcastFlagIsEnabled = FLUMEN_GETTER_DOC(
    "Tells whether the BROADCAST flag is set; always True for servers before version 2.11.2." FLUMEN_ADDED_2_11_2,
    "True when set", "bool");
// The documented condition matters to callers: if the destination's MAC address is not in the
// port's ARP cache, no release is sent even with this enabled.
constexpr const char* V4ReleaseEnable = FLUMEN_PARAM_DOC(
    "Sets whether the port releases its address when it is destroyed at the end of the test; default True. The "
    "release is sent only when the destination's MAC address is already in the port's ARP cache.",
    "enable", "True to release", "bool");
constexpr const char* V4ReleaseIsEnabled =
    FLUMEN_GETTER_DOC("Tells whether the address is released at the end of the test.", "True to release", "bool");
// The return text lists RetransmissionPolicy_Unknown, a value V4PolicySet documents as rejected. A
// caller therefore cannot always pass the getter's result straight back to the setter.
constexpr const char* V4PolicyGet = FLUMEN_GETTER_DOC(
    "Returns the retransmission policy; default FixedTiming.",
    "RetransmissionPolicy_RfcSuggested, RetransmissionPolicy_FixedTiming or RetransmissionPolicy_Unknown", "int");
// Hand-written for the same reason as V4Perform: it needs a :raises: field. It keeps the same
// framing as the other strings, with two leading newlines and three trailing ones.
constexpr const char* V4PolicySet =
    "\n\nSets the retransmission policy, which decides the time-outs after the initial one; default "
    "FixedTiming.\n\n:param policy: RetransmissionPolicy_RfcSuggested or RetransmissionPolicy_FixedTiming\n"
    ":type policy: int\n:raises ConfigError: for RetransmissionPolicy_Unknown or any other value\n\n\n";
// All four discover and request timing accessors document their time-outs in nanoseconds. For
// example, one second is passed as 1000000000.
constexpr const char* V4DiscoverInitialTimeoutGet = FLUMEN_GETTER_DOC(
    "Returns the time after which a DHCP discover is first retransmitted.", "The time-out in nanoseconds", "int");
constexpr const char* V4DiscoverInitialTimeoutSet =
    FLUMEN_PARAM_DOC("Sets the time after which a DHCP discover is first retransmitted.", "initial_timeout",
                      "The time-out in nanoseconds", "int");
constexpr const char* V4DiscoverMaxRetriesGet =
    FLUMEN_GETTER_DOC("Returns how many times a DHCP discover is retransmitted.", "The number of retries", "int");
// The Python type text for this setter is not derived from the doc. It is given separately at
// registration, as Texts<"", "int32_t">.
constexpr const char* V4DiscoverMaxRetriesSet = FLUMEN_PARAM_DOC(
    "Sets how many times a DHCP discover is retransmitted.", "maxRetries", "The number of retries", "int");
constexpr const char* V4RequestInitialTimeoutGet = FLUMEN_GETTER_DOC(
    "Returns the time after which a DHCP request is first retransmitted.", "The time-out in nanoseconds", "int");
constexpr const char* V4RequestInitialTimeoutSet =
    FLUMEN_PARAM_DOC("Sets the time after which a DHCP request is first retransmitted.", "InitialTimeout",
                      "The time-out in nanoseconds", "int");
constexpr const char* V4RequestMaxRetriesGet =
    FLUMEN_GETTER_DOC("Returns how many times a DHCP request is retransmitted.", "The number of retries", "int");
constexpr const char* V4RequestMaxRetriesSet = FLUMEN_PARAM_DOC(
    "Sets how many times a DHCP request is retransmitted; default 5.", "maxRetries", "The number of retries", "int");
// The returned object is exposed to Python through the DHCPv4SessionInfo class that this file
// registers below. The return text names that class, so the two must stay in step.
constexpr const char* V4SessionInfoGet = FLUMEN_GETTER_DOC(
    "Returns the session information of the DHCP exchange: message counts, times and the lease.",
    "The session information", "DHCPv4SessionInfo");

constexpr const char* V4TxGet =
    FLUMEN_GETTER_DOC("Returns the number of DHCPMessages transmitted.", "The number of messages", "int");
constexpr const char* V4RxGet =
    FLUMEN_GETTER_DOC("Returns the number of DHCPMessages recieved.", "The number of messages", "int");
// The Python type is Int64StringMap, keyed by option number with the option's value as a string.
constexpr const char* V4DHCPOptionGet = FLUMEN_GETTER_DOC(
    "Returns a list if received DHCPOptions.", "The options, option number to value", "Int64StringMap");
constexpr const char* V4SiAddrGet =
    FLUMEN_GETTER_DOC("Returns the IP address of next server to use in bootstrap.", "The address", "str");
constexpr const char* V4GiAddrGet = FLUMEN_GETTER_DOC(
    "Returns the ipAddress of the relay agent, used in booting via a relay agent.", "The address", "str");
constexpr const char* V4DHCPServerAddrGet =
    FLUMEN_GETTER_DOC("Returns the ipAddress of the DHCPServer.", "The address", "str");
// The lease time uses the same nanosecond unit as the timing setters on the protocol object.
constexpr const char* V4LeaseTimeGet =
    FLUMEN_GETTER_DOC("Returns IP Address lease time.", "The lease time in nanoseconds", "int");
constexpr const char* V4TransactionIDGet =
    FLUMEN_GETTER_DOC("Returns the transaction ID used in this DHCP session.", "The transaction id", "int");
// The four "last" timestamps share one return text, nanoseconds since the epoch, and one version
// note. That lets them be compared directly with each other, for example Ack minus Discover for
// the length of the exchange.
constexpr const char* V4DiscoverTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Discover message is sent." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
constexpr const char* V4OfferTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Offer message is received." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
constexpr const char* V4RequestTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Request message is sent." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
constexpr const char* V4AckTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Ack message is received." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
// Unlike the four message timestamps, the return text here says only nanoseconds and gives no
// epoch.
constexpr const char* V4RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the timestamp when the counters of this object where last refreshed.", "Nanoseconds", "int");

// ---- DHCPv6 ---------------------------------------------------------------------

constexpr const char* V6Perform =
    "\n\nRuns the port's DHCPv6 exchange and waits for its end. When an exchange started by PerformAsync is "
    "pending, waits for that one instead of starting anew.\n\n"
    "Example::\n\n    dhcp = port.Layer3IPv6Set().ProtocolDhcpGet()\n    dhcp.Perform()\n\n"
    ":raises DHCPFailed: when no server answered the Solicit messages or no Reply came to the Request "
    "messages\n\n\n";
// The documented behaviour differs from DHCPv4: there a second PerformAsync while one is pending
// does nothing, while here it starts a new exchange and the earlier outcome is lost. The Example
// block sits before the version note, so the note still ends the description.
constexpr const char* V6PerformAsync = FLUMEN_ACTION_DOC(
    "Starts the port's DHCPv6 exchange and returns at once; the next Perform collects its outcome. A further "
    "PerformAsync starts a new exchange, and the outcome of the earlier one is never reported.\n\n"
    "Example::\n\n    dhcp.PerformAsync()\n    ...\n    dhcp.Perform()" FLUMEN_ADDED_2_2);
constexpr const char* V6Release = FLUMEN_ACTION_DOC("Releases the address obtained; returns after the release.");
// The example sits inside the description argument, so it appears before the parameter fields that
// the macro adds.
constexpr const char* V6ReleaseEnable = FLUMEN_PARAM_DOC(
    "Sets whether the server releases the address when the port is destroyed; automatic release is enabled by "
    "default.\n\nExample::\n\n    dhcp.ReleaseEnable(False)",
    "enable", "True to release", "bool");
constexpr const char* V6ReleaseIsEnabled =
    FLUMEN_GETTER_DOC("Tells whether the address is released when the port is destroyed; enabled by default.",
                      "True to release", "bool");
// The default here is RfcSuggested, while the DHCPv4 policy getter documents FixedTiming. Unknown
// again appears as a possible return value.
constexpr const char* V6PolicyGet = FLUMEN_GETTER_DOC(
    "Returns the retransmission policy of every message kind; default RfcSuggested.\n\n"
    "Example::\n\n    dhcp.RetransmissionPolicyGet() == flumen.RetransmissionPolicy_RfcSuggested",
    "RetransmissionPolicy_RfcSuggested, RetransmissionPolicy_FixedTiming or RetransmissionPolicy_Unknown", "int");
// Hand-written like V4PolicySet so it can hold an example and a :raises: field. The policy applies
// to every message kind at once, not per message.
constexpr const char* V6PolicySet =
    "\n\nSets the retransmission policy of every message kind; default RfcSuggested.\n\n"
    "Example::\n\n    dhcp.RetransmissionPolicySet(flumen.RetransmissionPolicy_FixedTiming)\n\n"
    ":param policy: RetransmissionPolicy_RfcSuggested or RetransmissionPolicy_FixedTiming\n:type policy: int\n"
    ":raises ConfigError: for RetransmissionPolicy_Unknown or any other value\n\n\n";
// Its return text names the DHCPv6SessionInfo class registered at the end of the binding. Unlike
// the DHCPv4 session info, it carries no options, addresses or lease.
constexpr const char* V6SessionInfoGet = FLUMEN_GETTER_DOC(
    "Returns the session information of the DHCPv6 exchange: message counts and times.", "The session information",
    "DHCPv6SessionInfo");

// The timing family: what each parameter is, per message kind.
#define FLUMEN_DHCPV6_PARAMETER_InitialTimeout "initial retransmission time", "nanoseconds"
// Each FLUMEN_DHCPV6_PARAMETER_ macro expands to two comma-separated literals: the parameter's
// wording and its unit. A parameter used in the timing list needs a matching define here, or the
// token pasted in the timing entries names nothing.
#define FLUMEN_DHCPV6_PARAMETER_MaxTimeout "maximum retransmission time", "nanoseconds"
#define FLUMEN_DHCPV6_PARAMETER_MaxDuration "maximum retransmission duration", "nanoseconds"
#define FLUMEN_DHCPV6_PARAMETER_MaxRetries "maximum retransmission count", "a positive count of resends"
// Builds the getter doc purely by literal concatenation. For message "Solicit", parameter
// MaxRetries and member "SolicitMaxRetries", it gives "Returns the maximum retransmission count of
// Solicit messages.", the example dhcp.SolicitMaxRetriesGet() and the return line "The value, a
// positive count of resends".
#define FLUMEN_DHCPV6_GET_DOC_IMPL(message, parameter, unit, member)                                          \
    "\n\nReturns the " parameter " of " message " messages.\n\nExample::\n\n    dhcp." member "Get()\n\n"     \
    ":return: The value, " unit "\n:rtype: int\n\n\n"
// Same scheme as the getter doc, but it ends in :param value: and :type value: int, reusing the
// parameter wording and unit.
#define FLUMEN_DHCPV6_SET_DOC_IMPL(message, parameter, unit, member)                                          \
    "\n\nSets the " parameter " of " message " messages.\n\nExample::\n\n    dhcp." member "Set(value)\n\n"   \
    ":param value: The " parameter ", " unit "\n:type value: int\n\n\n"
// This extra layer splits the parameter macro into its two literals. The timing entries pass
// FLUMEN_DHCPV6_PARAMETER_X as one argument. It is macro-expanded inside __VA_ARGS__ before
// substitution, so the _IMPL macro is then invoked with four arguments: message, wording, unit and
// member.
#define FLUMEN_DHCPV6_GET_DOC(message, ...) FLUMEN_DHCPV6_GET_DOC_IMPL(message, __VA_ARGS__)
#define FLUMEN_DHCPV6_SET_DOC(message, ...) FLUMEN_DHCPV6_SET_DOC_IMPL(message, __VA_ARGS__)

// The DHCPv6 counters and timestamps are documented like their DHCPv4 counterparts. Only the four
// message names differ: Solicit, Advertise, Request and Reply.
constexpr const char* V6TxGet =
    FLUMEN_GETTER_DOC("Returns the number of DHCPMessages transmitted.", "The number of messages", "int");
constexpr const char* V6RxGet =
    FLUMEN_GETTER_DOC("Returns the number of DHCPMessages recieved.", "The number of messages", "int");
// Unlike the DHCPv4 refresh timestamp, this one documents its value as nanoseconds since the
// epoch.
constexpr const char* V6RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the timestamp when the results are last retrieved from the server", "Nanoseconds since the epoch", "int");
constexpr const char* V6SolicitTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Solicit message is sent." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
constexpr const char* V6AdvertiseTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Advertise message is received." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
constexpr const char* V6RequestTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Request message is sent." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");
constexpr const char* V6ReplyTimestampLastGet =
    FLUMEN_GETTER_DOC("Returns the timestamp when the last DHCP Reply message is received." FLUMEN_ADDED_2_11_2,
                      "Nanoseconds since the epoch", "int");

}  // namespace doc

using API::DHCPv4Protocol;
using API::DHCPv4SessionInfo;
using API::DHCPv6Protocol;
using API::DHCPv6SessionInfo;

// The Python type text of a DHCPv6 timing setter's value.
template <class Type>
struct TimingText;
// The primary TimingText template is declared but never defined, so only int64_t and int32_t have
// a type text. A timing entry with any other value type fails to compile where the timing entries
// macro names TimingText<Type>::type.
template <>
struct TimingText<std::int64_t> {
    using type = Texts<"", "int64_t">;
};
template <>
struct TimingText<std::int32_t> {
    using type = Texts<"", "int32_t">;
};

// The lambda receives the Module and registers four Python classes in sequence: the DHCPv4 client,
// its session information, the DHCPv6 client and its session information. Each method entry gives
// a Python name literal, a member pointer, an optional Texts type override and the doc string.
const BindingFile dhcp(TableOrder::Dhcp, [](Module& module) {
    // The whole DHCPv4 class is one chained expression because all its methods are listed by hand.
    // Every entry prefixes the class name and an underscore to the C++ member name.
    module.cls<DHCPv4Protocol, API::AbstractObject>("DHCPv4Protocol")
        .method<"DHCPv4Protocol_Perform", &DHCPv4Protocol::Perform>(doc::V4Perform)
        .method<"DHCPv4Protocol_PerformAsync", &DHCPv4Protocol::PerformAsync>(doc::V4PerformAsync)
        .method<"DHCPv4Protocol_Release", &DHCPv4Protocol::Release>(doc::V4Release)
        .method<"DHCPv4Protocol_BroadcastFlagEnable", &DHCPv4Protocol::BroadcastFlagEnable>(
            doc::V4BroadcastFlagEnable)
        .method<"DHCPv4Protocol_BroadcastFlagIsEnabled", &DHCPv4Protocol::BroadcastFlagIsEnabled>(
            doc::V4BroadcastFlagIsEnabled)
        .method<"DHCPv4Protocol_ReleaseEnable", &DHCPv4Protocol::ReleaseEnable>(doc::V4ReleaseEnable)
        .method<"DHCPv4Protocol_ReleaseIsEnabled", &DHCPv4Protocol::ReleaseIsEnabled>(doc::V4ReleaseIsEnabled)
        .method<"DHCPv4Protocol_RetransmissionPolicyGet", &DHCPv4Protocol::RetransmissionPolicyGet>(
            doc::V4PolicyGet)
        .method<"DHCPv4Protocol_RetransmissionPolicySet", &DHCPv4Protocol::RetransmissionPolicySet>(
            doc::V4PolicySet)
        .method<"DHCPv4Protocol_DiscoverInitialTimeoutGet", &DHCPv4Protocol::DiscoverInitialTimeoutGet>(
            doc::V4DiscoverInitialTimeoutGet)
        .method<"DHCPv4Protocol_DiscoverInitialTimeoutSet", &DHCPv4Protocol::DiscoverInitialTimeoutSet>(
            doc::V4DiscoverInitialTimeoutSet)
        .method<"DHCPv4Protocol_DiscoverMaxRetriesGet", &DHCPv4Protocol::DiscoverMaxRetriesGet>(
            doc::V4DiscoverMaxRetriesGet)
        .method<"DHCPv4Protocol_DiscoverMaxRetriesSet", &DHCPv4Protocol::DiscoverMaxRetriesSet,
                Texts<"", "int32_t">>(doc::V4DiscoverMaxRetriesSet)
        .method<"DHCPv4Protocol_RequestInitialTimeoutGet", &DHCPv4Protocol::RequestInitialTimeoutGet>(
            doc::V4RequestInitialTimeoutGet)
        .method<"DHCPv4Protocol_RequestInitialTimeoutSet", &DHCPv4Protocol::RequestInitialTimeoutSet>(
            doc::V4RequestInitialTimeoutSet)
        .method<"DHCPv4Protocol_RequestMaxRetriesGet", &DHCPv4Protocol::RequestMaxRetriesGet>(
            doc::V4RequestMaxRetriesGet)
        .method<"DHCPv4Protocol_RequestMaxRetriesSet", &DHCPv4Protocol::RequestMaxRetriesSet>(
            doc::V4RequestMaxRetriesSet)
        .method<"DHCPv4Protocol_DHCPv4SessionInfoGet", &DHCPv4Protocol::DHCPv4SessionInfoGet>(doc::V4SessionInfoGet);

    // Registers the type that DHCPv4SessionInfoGet returns, so Python gets a usable object back.
    // Its methods are all getters, and no entry overrides a type text.
    module.cls<DHCPv4SessionInfo, API::AbstractObject>("DHCPv4SessionInfo")
        .method<"DHCPv4SessionInfo_TxGet", &DHCPv4SessionInfo::TxGet>(doc::V4TxGet)
        .method<"DHCPv4SessionInfo_RxGet", &DHCPv4SessionInfo::RxGet>(doc::V4RxGet)
        .method<"DHCPv4SessionInfo_DHCPOptionGet", &DHCPv4SessionInfo::DHCPOptionGet>(doc::V4DHCPOptionGet)
        .method<"DHCPv4SessionInfo_SiAddrGet", &DHCPv4SessionInfo::SiAddrGet>(doc::V4SiAddrGet)
        .method<"DHCPv4SessionInfo_GiAddrGet", &DHCPv4SessionInfo::GiAddrGet>(doc::V4GiAddrGet)
        .method<"DHCPv4SessionInfo_DHCPServerAddrGet", &DHCPv4SessionInfo::DHCPServerAddrGet>(
            doc::V4DHCPServerAddrGet)
        .method<"DHCPv4SessionInfo_LeaseTimeGet", &DHCPv4SessionInfo::LeaseTimeGet>(doc::V4LeaseTimeGet)
        .method<"DHCPv4SessionInfo_TransactionIDGet", &DHCPv4SessionInfo::TransactionIDGet>(doc::V4TransactionIDGet)
        .method<"DHCPv4SessionInfo_DiscoverTimestampLastGet", &DHCPv4SessionInfo::DiscoverTimestampLastGet>(
            doc::V4DiscoverTimestampLastGet)
        .method<"DHCPv4SessionInfo_OfferTimestampLastGet", &DHCPv4SessionInfo::OfferTimestampLastGet>(
            doc::V4OfferTimestampLastGet)
        .method<"DHCPv4SessionInfo_RequestTimestampLastGet", &DHCPv4SessionInfo::RequestTimestampLastGet>(
            doc::V4RequestTimestampLastGet)
        .method<"DHCPv4SessionInfo_AckTimestampLastGet", &DHCPv4SessionInfo::AckTimestampLastGet>(
            doc::V4AckTimestampLastGet)
        .method<"DHCPv4SessionInfo_RefreshTimestampGet", &DHCPv4SessionInfo::RefreshTimestampGet>(
            doc::V4RefreshTimestampGet);

    // Kept in a named variable, unlike the other classes, so the separate statements produced by
    // the timing macro below can go on adding methods to this class.
    auto v6 = module.cls<DHCPv6Protocol, API::AbstractObject>("DHCPv6Protocol");
    v6.method<"DHCPv6Protocol_Perform", &DHCPv6Protocol::Perform>(doc::V6Perform)
        .method<"DHCPv6Protocol_PerformAsync", &DHCPv6Protocol::PerformAsync>(doc::V6PerformAsync)
        .method<"DHCPv6Protocol_Release", &DHCPv6Protocol::Release>(doc::V6Release)
        .method<"DHCPv6Protocol_ReleaseEnable", &DHCPv6Protocol::ReleaseEnable>(doc::V6ReleaseEnable)
        .method<"DHCPv6Protocol_ReleaseIsEnabled", &DHCPv6Protocol::ReleaseIsEnabled>(doc::V6ReleaseIsEnabled)
        .method<"DHCPv6Protocol_RetransmissionPolicyGet", &DHCPv6Protocol::RetransmissionPolicyGet>(
            doc::V6PolicyGet)
        .method<"DHCPv6Protocol_RetransmissionPolicySet", &DHCPv6Protocol::RetransmissionPolicySet>(
            doc::V6PolicySet);
// Each expansion adds one getter and one setter as a complete statement, ending in its own
// semicolon. For example, Solicit, MaxRetries and std::int32_t produce
// "DHCPv6Protocol_SolicitMaxRetriesGet" bound to &DHCPv6Protocol::SolicitMaxRetriesGet. They also
// produce the matching Set entry, whose value type text is Texts<"", "int32_t">, taken from
// TimingText.
#define FLUMEN_DHCPV6_TIMING_ENTRIES(Message, Parameter, Type)                                               \
    v6.method<"DHCPv6Protocol_" #Message #Parameter "Get", &DHCPv6Protocol::Message##Parameter##Get>(       \
          FLUMEN_DHCPV6_GET_DOC(#Message, FLUMEN_DHCPV6_PARAMETER_##Parameter, #Message #Parameter))         \
        .method<"DHCPv6Protocol_" #Message #Parameter "Set", &DHCPv6Protocol::Message##Parameter##Set,       \
                TimingText<Type>::type>(                                                                      \
            FLUMEN_DHCPV6_SET_DOC(#Message, FLUMEN_DHCPV6_PARAMETER_##Parameter, #Message #Parameter));
    // FLUMEN_DHCPV6_TIMINGS calls the given macro once for each message, parameter and type
    // triple. Adding an accessor therefore needs three things: the triple in that list, a
    // FLUMEN_DHCPV6_PARAMETER_ define for its parameter and a TimingText specialization for its
    // type. The #undef keeps the helper from leaking past this use.
    FLUMEN_DHCPV6_TIMINGS(FLUMEN_DHCPV6_TIMING_ENTRIES)
#undef FLUMEN_DHCPV6_TIMING_ENTRIES
    v6.method<"DHCPv6Protocol_DHCPv6SessionInfoGet", &DHCPv6Protocol::DHCPv6SessionInfoGet>(doc::V6SessionInfoGet);

    // Registers the type that DHCPv6SessionInfoGet returns. It exposes only counters and
    // timestamps, each documented in nanoseconds since the epoch.
    module.cls<DHCPv6SessionInfo, API::AbstractObject>("DHCPv6SessionInfo")
        .method<"DHCPv6SessionInfo_TxGet", &DHCPv6SessionInfo::TxGet>(doc::V6TxGet)
        .method<"DHCPv6SessionInfo_RxGet", &DHCPv6SessionInfo::RxGet>(doc::V6RxGet)
        .method<"DHCPv6SessionInfo_RefreshTimestampGet", &DHCPv6SessionInfo::RefreshTimestampGet>(
            doc::V6RefreshTimestampGet)
        .method<"DHCPv6SessionInfo_SolicitTimestampLastGet", &DHCPv6SessionInfo::SolicitTimestampLastGet>(
            doc::V6SolicitTimestampLastGet)
        .method<"DHCPv6SessionInfo_AdvertiseTimestampLastGet", &DHCPv6SessionInfo::AdvertiseTimestampLastGet>(
            doc::V6AdvertiseTimestampLastGet)
        .method<"DHCPv6SessionInfo_RequestTimestampLastGet", &DHCPv6SessionInfo::RequestTimestampLastGet>(
            doc::V6RequestTimestampLastGet)
        .method<"DHCPv6SessionInfo_ReplyTimestampLastGet", &DHCPv6SessionInfo::ReplyTimestampLastGet>(
            doc::V6ReplyTimestampLastGet);
});

}  // namespace
