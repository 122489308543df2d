// Ping and multicast membership of a port: the IPv4 and IPv6 echo protocols,
// their sessions with the lists of them and the sessions' echo counters; the
// IGMP host, its member sessions and their schedules, with the enumerations
// of multicast membership.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/ICMPEchoSession.h"
#include "flumen/api/ICMPEchoSessionInfo.h"
#include "flumen/api/ICMPProtocol.h"
#include "flumen/api/ICMPv6EchoSession.h"
#include "flumen/api/ICMPv6EchoSessionInfo.h"
#include "flumen/api/ICMPv6Protocol.h"
#include "flumen/api/IGMPMemberSession.h"
#include "flumen/api/IGMPProtocol.h"
#include "flumen/api/IGMPSchedules.h"
#include "flumen/api/MLDListenerSession.h"
#include "flumen/api/MLDProtocol.h"
#include "flumen/api/MLDSchedules.h"
#include "flumen/api/MulticastEnumerations.h"
#include "flumen/api/MulticastProtocolInfo.h"
#include "flumen/api/MulticastSessionInfo.h"
#include "flumen/api/SchedulableObject.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// Shared by the zero-argument and the int overload that echoProtocolEntries binds for both ICMP
// and ICMPv6. The optional identifier therefore covers both forms.
constexpr const char* SessionAdd =
    "\n\nAdds an echo session to the port. Without an identifier the next one of the process-wide sequence is "
    "used (it moves on even when the creation fails); a given identifier is sent as it is.\n\n"
    ":param identifier: The ICMP echo identifier (optional)\n:type identifier: int\n"
    ":return: The session, owned by the protocol\n\n\n";
// Bound as SessionDestroy on both echo protocols. Per the doc, passing another protocol's session
// is a no-op on that session, not an error.
constexpr const char* SessionDestroy =
    "\n\nEnds a session of this protocol on the server; a session of another protocol is left alone.\n\n"
    ":param session: The session\n\n\n";
// The order of addition is part of the documented contract. Code that indexes the returned list
// relies on it.
constexpr const char* SessionGet = FLUMEN_GETTER_DOC("Returns the sessions in order of addition.", "The sessions",
                                                     "list");
// Used only by ICMPProtocol. ICMPv6Protocol gets no ServerGet binding in this file.
constexpr const char* ServerGet = FLUMEN_GETTER_DOC("Returns the server of the port.", "The server", "FlumenServer");
// Shared by both echo protocols through echoProtocolEntries.
constexpr const char* PortGet = FLUMEN_GETTER_DOC("Returns the port.", "The port", "FlumenPort");

// One text serves both session classes, so "the family" means the session's own address family:
// IPv4 for ICMPEchoSession, IPv6 for ICMPv6EchoSession.
constexpr const char* RemoteAddressSet =
    "\n\nSets the address that the echo requests go to; kept as given.\n\n:param address: The address\n"
    ":type address: str\n:raises ConfigError: for a text that is no address of the family\n\n\n";
// Per the doc, the getter returns the text exactly as set, with no normalisation. Before any set
// it is empty.
constexpr const char* RemoteAddressGet = FLUMEN_GETTER_DOC("Returns the destination address as it was set.",
                                                           "The address; empty before the first", "str");
// Per the doc, range checks on the size happen on the server. The binding raises ConfigError only
// when that refusal comes back.
constexpr const char* DataSizeSet = "\n\nSets the payload size of the echo requests; default 56.\n\n"
                                    ":param size: Bytes\n:type size: int\n"
                                    ":raises ConfigError: when the server refuses the size\n\n\n";
constexpr const char* DataSizeGet = FLUMEN_GETTER_DOC("Returns the payload size.", "Bytes", "int");
// TTL and type of service are bound only on ICMPEchoSession, outside the shared
// echoSessionEntries.
constexpr const char* TtlSet = "\n\nSets the time-to-live of the echo requests; default 255.\n\n"
                               ":param ttl: The TTL\n:type ttl: int\n\n\n";
constexpr const char* TtlGet = FLUMEN_GETTER_DOC("Returns the time-to-live.", "The TTL", "int");
constexpr const char* TypeOfServiceSet = "\n\nSets the type of service byte; default 0.\n\n"
                                         ":param tos: The byte\n:type tos: int\n\n\n";
constexpr const char* TypeOfServiceGet = FLUMEN_GETTER_DOC("Returns the type of service byte.", "The byte", "int");
// Hop limit and traffic class are the IPv6 counterparts, bound only on ICMPv6EchoSession.
constexpr const char* HopLimitSet = "\n\nSets the hop limit of the echo requests; default 128.\n\n"
                                    ":param hopLimit: The hop limit\n:type hopLimit: int\n\n\n";
constexpr const char* HopLimitGet = FLUMEN_GETTER_DOC("Returns the hop limit.", "The hop limit", "int");
constexpr const char* TrafficClassSet = "\n\nSets the traffic class; default 0.\n\n"
                                        ":param trafficClass: The class\n:type trafficClass: int\n\n\n";
constexpr const char* TrafficClassGet = FLUMEN_GETTER_DOC("Returns the traffic class.", "The class", "int");
// The parameter is in nanoseconds, while the default is stated in seconds. The documented 1 s
// default is 1000000000 in the int value.
constexpr const char* EchoLoopIntervalSet = "\n\nSets the time between the requests of an echo loop; default 1 s."
                                            "\n\n:param interval: Nanoseconds\n:type interval: int\n\n\n";
constexpr const char* EchoLoopIntervalGet = FLUMEN_GETTER_DOC("Returns the loop interval.", "Nanoseconds", "int");
// The doc states that the default count is unlimited. This text gives no number for "unlimited".
constexpr const char* EchoLoopCountSet = "\n\nSets the number of requests of an echo loop; default unlimited.\n\n"
                                         ":param count: Requests\n:type count: int\n\n\n";
constexpr const char* EchoLoopCountGet = FLUMEN_GETTER_DOC("Returns the loop count.", "Requests", "int");
// This is the identifier fixed by SessionAdd, either taken from the sequence or passed in. No
// setter exists, so it cannot change afterwards.
constexpr const char* IdentifierGet = FLUMEN_GETTER_DOC("Returns the echo identifier chosen at creation.",
                                                        "The identifier", "int");
// FLUMEN_ACTION_DOC takes only a summary, since actions document no return value.
constexpr const char* EchoRequestSend = FLUMEN_ACTION_DOC("Sends one echo request.");
// Shared by ICMPEchoSession_EchoStatsClear and ICMPv6EchoSession_EchoStatisticsClear, whose Python
// names follow their differing C++ member names.
constexpr const char* EchoStatsClear = FLUMEN_ACTION_DOC("Clears the session's echo counters on the server.");
// Per the doc, the loop uses EchoLoopIntervalSet and EchoLoopCountSet, so those must be set before
// starting to take effect.
constexpr const char* EchoLoopStart = FLUMEN_ACTION_DOC(
    "Starts sending echo requests at the loop interval, up to the loop count.");
constexpr const char* EchoLoopStop = FLUMEN_ACTION_DOC("Stops the echo loop.");
// Per the doc, the counters object is created lazily. The first call both makes it and takes its
// first snapshot.
constexpr const char* SessionInfoGet = FLUMEN_GETTER_DOC(
    "Returns the session's echo counters, made with their first snapshot on the first call.", "The counters",
    "ICMPEchoSessionInfo");
// Shared by GetICMPProtocol and GetICMPv6Protocol.
constexpr const char* ProtocolGet = FLUMEN_GETTER_DOC("Returns the protocol that owns the session.", "The protocol",
                                                      "ICMPProtocol");

// This and the next three docs all say "as of the last refresh": the values come from the snapshot
// held by the AbstractRefreshableResult base, not from a live query.
constexpr const char* TxEchoRequestsGet = FLUMEN_GETTER_DOC("Returns the echo requests sent, as of the last "
                                                            "refresh.", "The count", "int");
constexpr const char* TxEchoRepliesGet = FLUMEN_GETTER_DOC("Returns the echo replies sent, as of the last refresh.",
                                                           "The count", "int");
constexpr const char* RxEchoRequestsGet = FLUMEN_GETTER_DOC("Returns the echo requests received, as of the last "
                                                            "refresh.", "The count", "int");
constexpr const char* RxEchoRepliesGet = FLUMEN_GETTER_DOC("Returns the echo replies received, as of the last "
                                                           "refresh.", "The count", "int");
// Bound on both echo info classes and on all four multicast counter classes. Per the doc, 0 means
// no snapshot yet, or no snapshot support on the server.
constexpr const char* RefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the last snapshot; 0 before the first (and on servers that lack snapshots).",
    "Nanoseconds since the epoch", "int");

// ---- multicast membership -------------------------------------------------------

constexpr const char* IGMPSessionAdd =
    "\n\nAdds a member session for a multicast group, at this IGMP version.\n\n"
    ":param group: The group's dotted-decimal address\n:type group: str\n:return: The session, owned by the host\n"
    ":raises RuntimeError: for a text that is no dotted-decimal address\n\n\n";
// Also used for MLDProtocol_SessionDestroy, so its wording says "host" for both protocols.
constexpr const char* IGMPSessionDestroy = "\n\nEnds a member session of this host; one of another host is left "
                                           "alone.\n\n:param session: The session\n\n\n";
// Shared by IGMPMemberSession and MLDMulticastListenerSession.
constexpr const char* MulticastAddressGet = FLUMEN_GETTER_DOC("Returns the group address.", "Dotted decimal", "str");
// The return values name the IGMPVersion_ constants registered at the end of the binding lambda.
constexpr const char* IGMPVersionGet = FLUMEN_GETTER_DOC("Returns the IGMP version of the session.",
                                                         "IGMPVersion_IGMPv1, _IGMPv2 or _IGMPv3", "int");
// Per the doc, any IPv6 notation is accepted. A bad text raises RuntimeError, unlike the
// ConfigError of the echo address setters.
constexpr const char* MLDSessionAdd =
    "\n\nAdds a listener session for a multicast group, at this MLD version.\n\n"
    ":param group: The group's address, in any IPv6 notation\n:type group: str\n"
    ":return: The session, owned by the host\n:raises RuntimeError: for a text that is no IPv6 address\n\n\n";
// Names the MLDVersion_ constants registered at the end of the lambda.
constexpr const char* MLDVersionGet = FLUMEN_GETTER_DOC("Returns the MLD version of the session.",
                                                        "MLDVersion_MLDv1 or MLDVersion_MLDv2", "int");
// Bound only on MLDv1 sessions. MLDv2 uses MulticastListen instead.
constexpr const char* StartListening = FLUMEN_ACTION_DOC("Starts listening to the group now.");
constexpr const char* StopListening = FLUMEN_ACTION_DOC("Stops listening to the group now.");
// Join and Leave are bound only on the IGMPv1 and IGMPv2 sessions. IGMPv3 uses MulticastListen.
constexpr const char* Join = FLUMEN_ACTION_DOC("Joins the group now.");
constexpr const char* Leave = FLUMEN_ACTION_DOC("Leaves the group now.");
// Shared by IGMPv3 and MLDv2 sessions. Only the two MulticastSourceFilter_ constants are valid.
// Any other int raises ConfigError.
constexpr const char* MulticastListen =
    "\n\nReports the source filter of the group now: listen to the sources (Include) or to all but them "
    "(Exclude).\n\n:param filter: MulticastSourceFilter_Include or MulticastSourceFilter_Exclude\n:type filter: int\n"
    ":param sources: The sources' addresses\n:type sources: StringList\n"
    ":raises ConfigError: for another filter value\n\n\n";
// The session reads Include before any report. The schedule's filter documented below starts at
// Exclude instead, so the two initial values differ.
constexpr const char* SourceFilterModeGet = FLUMEN_GETTER_DOC(
    "Returns the filter last reported; Include before the first.", "MulticastSourceFilter_Include or _Exclude", "int");
// Per the doc, the sources come back as given, without normalisation, the same way as the echo
// address getter.
constexpr const char* SourceListGet = FLUMEN_GETTER_DOC(
    "Returns the sources last reported, as they were given.", "The addresses", "StringList");
// Used by both IGMPIPMulticastListen and MLDv2IPMulticastListen. Per the doc, the value is what
// the schedule will report, not what the session has already reported.
constexpr const char* ScheduleSourceFilterSet =
    "\n\nSets the filter that the schedule reports; Exclude at first.\n\n"
    ":param filter: MulticastSourceFilter_Include or MulticastSourceFilter_Exclude\n:type filter: int\n"
    ":raises ConfigError: for another filter value\n\n\n";
constexpr const char* ScheduleSourceFilterGet = FLUMEN_GETTER_DOC("Returns the filter the schedule reports.",
                                                                  "MulticastSourceFilter_Include or _Exclude", "int");
// This setter documents no exception, unlike the filter setter above.
constexpr const char* ScheduleSourcesSet = "\n\nSets the sources that the schedule reports.\n\n"
                                           ":param sources: The sources' addresses\n:type sources: StringList\n\n\n";
constexpr const char* ScheduleSourcesGet = FLUMEN_GETTER_DOC("Returns the sources the schedule reports, as given.",
                                                             "The addresses", "StringList");
// Shared by ParseIGMPVersion and ParseMLDVersion. The input is a bare number as text, for example
// '2'. Anything else raises ConfigError.
constexpr const char* ParseVersion = "\n\nReturns the version of its number as text ('1', '2', ...).\n\n"
                                     ":rtype: int\n:raises ConfigError: for any other text\n\n\n";
constexpr const char* VersionToString = FLUMEN_GETTER_DOC("Returns the version's number as text.", "The text", "str");
// Per the doc, exactly 'exclude' or 'include' is accepted, and MulticastFilterToString gives the
// same texts back.
constexpr const char* ParseFilter = "\n\nReturns the source filter of 'exclude' or 'include'.\n\n"
                                    ":rtype: int\n:raises ConfigError: for any other text\n\n\n";
constexpr const char* FilterToString = FLUMEN_GETTER_DOC("Returns 'exclude' or 'include'.", "The text", "str");

// Shared by IGMPProtocol and MLDProtocol. Per the doc, the counters object is created on the first
// call along with its first snapshot.
constexpr const char* ProtocolInfoGet = FLUMEN_GETTER_DOC(
    "Returns the host's message counters, made with their first snapshot on the first call.", "The counters",
    "IGMPProtocolInfo or MLDProtocolInfo");
// Per the doc, the argument must be the object that ProtocolInfoGet returned for this host.
// Passing none or another host's object raises RuntimeError.
constexpr const char* ProtocolInfoDestroy = "\n\nEnds the host's counters on the server.\n\n"
                                            ":param info: The counters that ProtocolInfoGet returned\n"
                                            ":raises RuntimeError: when the host holds no counters or others\n\n\n";
// Shared by IGMP and MLD sessions. As with the host counters, the first call creates the object.
constexpr const char* SessionCountersGet = FLUMEN_GETTER_DOC(
    "Returns the session's message counters, made with their first snapshot on the first call.", "The counters",
    "IGMPMemberSessionInfo or MLDMulticastListenerSessionInfo");
// It pairs with SessionCountersGet, whose entry is named SessionInfoGet on both session classes.
constexpr const char* SessionCountersDestroy = "\n\nEnds the session's counters on the server.\n\n"
                                               ":param info: The counters that SessionInfoGet returned\n"
                                               ":raises RuntimeError: when the session holds no counters or others\n\n\n";
// The raising variant adds a fourth argument for the documented exception. FLUMEN_COUNTER attaches
// this doc to every multicast counter, while RefreshTimestampGet keeps its non-raising doc.
constexpr const char* CounterGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the count as of the last refresh.", "The count", "int",
    "RuntimeError: when the server's snapshot lacks the counter");

}  // namespace doc

using API::ICMPEchoSession;
using API::ICMPEchoSessionInfo;
using API::ICMPProtocol;
using API::ICMPv6EchoSession;
using API::ICMPv6EchoSessionInfo;
using API::ICMPv6Protocol;

// The entries both echo protocols share.
// A schedule that Python made outlives its session only to be deleted.
template <class S>
bool sessionAlive(const S& schedule) {
    // The predicate that each schedule's usableWhile entry checks, with "the schedule's session"
    // as its label. Every schedule class passed to it must provide IsDetached.
    return !schedule.IsDetached();
}

// Name is a compile-time string. Detail::Join glues it into both Python entry names and signature
// texts: for Name "ICMPProtocol" it yields "ICMPProtocol_SessionAdd" and
// "API::ICMPProtocol::SessionAdd". The builder is returned by value so the caller can chain more
// entries, as ICMPProtocol does with ServerGet.
template <FixedString Name, class Protocol, class Session>
ClassBuilder<Protocol> echoProtocolEntries(ClassBuilder<Protocol> cls) {
    // ".template" is required because cls has a dependent type. The two static_casts select the
    // zero-argument and the int SessionAdd overload, and both Forms carry the same signature text
    // under one Python name.
    return cls
        .template overloaded<Detail::Join<Name, "_SessionAdd">(),
                             Form<static_cast<Session* (Protocol::*)()>(&Protocol::SessionAdd),
                                  Detail::Join<"API::", Name, "::SessionAdd">()>,
                             Form<static_cast<Session* (Protocol::*)(int)>(&Protocol::SessionAdd),
                                  Detail::Join<"API::", Name, "::SessionAdd">()>>(doc::SessionAdd)
        .template method<Detail::Join<Name, "_SessionDestroy">(), &Protocol::SessionDestroy>(doc::SessionDestroy)
        .template method<Detail::Join<Name, "_SessionGet">(), &Protocol::SessionGet>(doc::SessionGet)
        .template method<Detail::Join<Name, "_PortGet">(), &Protocol::PortGet>(doc::PortGet);
}

// The entries both echo sessions share.
template <FixedString Name, class Session>
ClassBuilder<Session> echoSessionEntries(ClassBuilder<Session> cls) {
    // Only the entries both session classes have. The family-specific ones (TTL and type of
    // service, or hop limit and traffic class), the counter clear and the protocol getter are
    // chained by the caller on the returned builder.
    return cls.template method<Detail::Join<Name, "_RemoteAddressSet">(), &Session::RemoteAddressSet>(doc::RemoteAddressSet)
        .template method<Detail::Join<Name, "_RemoteAddressGet">(), &Session::RemoteAddressGet>(doc::RemoteAddressGet)
        .template method<Detail::Join<Name, "_DataSizeSet">(), &Session::DataSizeSet>(doc::DataSizeSet)
        .template method<Detail::Join<Name, "_DataSizeGet">(), &Session::DataSizeGet>(doc::DataSizeGet)
        .template method<Detail::Join<Name, "_EchoLoopIntervalSet">(), &Session::EchoLoopIntervalSet>(doc::EchoLoopIntervalSet)
        .template method<Detail::Join<Name, "_EchoLoopIntervalGet">(), &Session::EchoLoopIntervalGet>(doc::EchoLoopIntervalGet)
        .template method<Detail::Join<Name, "_EchoLoopCountSet">(), &Session::EchoLoopCountSet>(doc::EchoLoopCountSet)
        .template method<Detail::Join<Name, "_EchoLoopCountGet">(), &Session::EchoLoopCountGet>(doc::EchoLoopCountGet)
        .template method<Detail::Join<Name, "_IdentifierGet">(), &Session::IdentifierGet>(doc::IdentifierGet)
        .template method<Detail::Join<Name, "_EchoRequestSend">(), &Session::EchoRequestSend>(doc::EchoRequestSend)
        .template method<Detail::Join<Name, "_EchoLoopStart">(), &Session::EchoLoopStart>(doc::EchoLoopStart)
        .template method<Detail::Join<Name, "_EchoLoopStop">(), &Session::EchoLoopStop>(doc::EchoLoopStop)
        .template method<Detail::Join<Name, "_SessionInfoGet">(), &Session::SessionInfoGet>(doc::SessionInfoGet);
}

// The echo counters of either family.
template <FixedString Name, class Info>
void echoInfoEntries(ClassBuilder<Info> cls) {
    // It returns void because nothing is chained after the info entries at either call site.
    cls.template method<Detail::Join<Name, "_TxEchoRequestsGet">(), &Info::TxEchoRequestsGet>(doc::TxEchoRequestsGet)
        .template method<Detail::Join<Name, "_TxEchoRepliesGet">(), &Info::TxEchoRepliesGet>(doc::TxEchoRepliesGet)
        .template method<Detail::Join<Name, "_RxEchoRequestsGet">(), &Info::RxEchoRequestsGet>(doc::RxEchoRequestsGet)
        .template method<Detail::Join<Name, "_RxEchoRepliesGet">(), &Info::RxEchoRepliesGet>(doc::RxEchoRepliesGet)
        .template method<Detail::Join<Name, "_RefreshTimestampGet">(), &Info::RefreshTimestampGet>(doc::RefreshTimestampGet);
}

// This binding file's position among the others is set by TableOrder::PingMulticast. Within the
// lambda, base and element classes are declared before the lists and derived classes that use
// them.
const BindingFile pingMulticast(TableOrder::PingMulticast, [](Module& module) {
    // The shared protocol entries are applied first, then ServerGet is chained on the returned
    // builder, which only the IPv4 protocol gets.
    echoProtocolEntries<"ICMPProtocol", ICMPProtocol, ICMPEchoSession>(
        module.cls<ICMPProtocol, API::AbstractObject>("ICMPProtocol"))
        .method<"ICMPProtocol_ServerGet", &ICMPProtocol::ServerGet>(doc::ServerGet);
    // GetICMPProtocol is bound without a cast. The ICMPv6 getter below needs one to pick an
    // overload.
    echoSessionEntries<"ICMPEchoSession", ICMPEchoSession>(
        module.cls<ICMPEchoSession, API::AbstractObject>("ICMPEchoSession"))
        .method<"ICMPEchoSession_TtlSet", &ICMPEchoSession::TtlSet>(doc::TtlSet)
        .method<"ICMPEchoSession_TtlGet", &ICMPEchoSession::TtlGet>(doc::TtlGet)
        .method<"ICMPEchoSession_TypeOfServiceSet", &ICMPEchoSession::TypeOfServiceSet>(doc::TypeOfServiceSet)
        .method<"ICMPEchoSession_TypeOfServiceGet", &ICMPEchoSession::TypeOfServiceGet>(doc::TypeOfServiceGet)
        .method<"ICMPEchoSession_EchoStatsClear", &ICMPEchoSession::EchoStatsClear>(doc::EchoStatsClear)
        .method<"ICMPEchoSession_GetICMPProtocol", &ICMPEchoSession::GetICMPProtocol>(doc::ProtocolGet);
    // Both info classes derive from AbstractRefreshableResult, which is where the "last refresh"
    // in their docs comes from.
    echoInfoEntries<"ICMPEchoSessionInfo", ICMPEchoSessionInfo>(
        module.cls<ICMPEchoSessionInfo, API::AbstractRefreshableResult>("ICMPEchoSessionInfo"));
    // It is registered after ICMPEchoSession, the element type the protocol's SessionGet hands
    // out.
    objectList<"ICMPEchoSessionList", ICMPEchoSession>(module);

    // Same shared protocol entries, with no extra entry for IPv6.
    echoProtocolEntries<"ICMPv6Protocol", ICMPv6Protocol, ICMPv6EchoSession>(
        module.cls<ICMPv6Protocol, API::AbstractObject>("ICMPv6Protocol"));
    // The static_cast picks the non-const GetICMPv6Protocol, so only that overload reaches Python.
    echoSessionEntries<"ICMPv6EchoSession", ICMPv6EchoSession>(
        module.cls<ICMPv6EchoSession, API::AbstractObject>("ICMPv6EchoSession"))
        .method<"ICMPv6EchoSession_HopLimitSet", &ICMPv6EchoSession::HopLimitSet>(doc::HopLimitSet)
        .method<"ICMPv6EchoSession_HopLimitGet", &ICMPv6EchoSession::HopLimitGet>(doc::HopLimitGet)
        .method<"ICMPv6EchoSession_TrafficClassSet", &ICMPv6EchoSession::TrafficClassSet>(doc::TrafficClassSet)
        .method<"ICMPv6EchoSession_TrafficClassGet", &ICMPv6EchoSession::TrafficClassGet>(doc::TrafficClassGet)
        .method<"ICMPv6EchoSession_EchoStatisticsClear", &ICMPv6EchoSession::EchoStatisticsClear>(
            doc::EchoStatsClear)
        .method<"ICMPv6EchoSession_GetICMPv6Protocol",
                static_cast<ICMPv6Protocol& (ICMPv6EchoSession::*)()>(&ICMPv6EchoSession::GetICMPv6Protocol)>(
            doc::ProtocolGet);
    // Same counter getters as IPv4, under ICMPv6EchoSessionInfo_ names built by Join.
    echoInfoEntries<"ICMPv6EchoSessionInfo", ICMPv6EchoSessionInfo>(
        module.cls<ICMPv6EchoSessionInfo, API::AbstractRefreshableResult>("ICMPv6EchoSessionInfo"));
    objectList<"ICMPv6EchoSessionList", ICMPv6EchoSession>(module);

    using API::IGMPIPMulticastListen;
    using API::IGMPJoin;
    using API::IGMPLeave;
    using API::IGMPMemberSession;
    using API::IGMPProtocol;
    using API::IGMPv1MemberSession;
    using API::IGMPv2MemberSession;
    using API::IGMPv3MemberSession;

    // There is one add entry per IGMP version, all with one doc. The three SessionDestroy
    // overloads, one per session class, share the Python name IGMPProtocol_SessionDestroy, so a
    // session of any version can be passed.
    module.cls<IGMPProtocol, API::AbstractObject>("IGMPProtocol")
        .method<"IGMPProtocol_SessionV1Add", &IGMPProtocol::SessionV1Add>(doc::IGMPSessionAdd)
        .method<"IGMPProtocol_SessionV2Add", &IGMPProtocol::SessionV2Add>(doc::IGMPSessionAdd)
        .method<"IGMPProtocol_SessionV3Add", &IGMPProtocol::SessionV3Add>(doc::IGMPSessionAdd)
        .overloaded<"IGMPProtocol_SessionDestroy",
                    Form<static_cast<void (IGMPProtocol::*)(IGMPv1MemberSession&)>(&IGMPProtocol::SessionDestroy),
                         "API::IGMPProtocol::SessionDestroy">,
                    Form<static_cast<void (IGMPProtocol::*)(IGMPv2MemberSession&)>(&IGMPProtocol::SessionDestroy),
                         "API::IGMPProtocol::SessionDestroy">,
                    Form<static_cast<void (IGMPProtocol::*)(IGMPv3MemberSession&)>(&IGMPProtocol::SessionDestroy),
                         "API::IGMPProtocol::SessionDestroy">>(doc::IGMPSessionDestroy)
        .method<"IGMPProtocol_ProtocolInfoGet", &IGMPProtocol::ProtocolInfoGet>(doc::ProtocolInfoGet)
        .method<"IGMPProtocol_ProtocolInfoDestroy", &IGMPProtocol::ProtocolInfoDestroy>(doc::ProtocolInfoDestroy);
    // Member sessions derive from SchedulableObject rather than AbstractObject. The
    // version-independent entries live on this base, and each version adds its actions below.
    module.cls<IGMPMemberSession, API::SchedulableObject>("IGMPMemberSession")
        .method<"IGMPMemberSession_MulticastAddressGet", &IGMPMemberSession::MulticastAddressGet>(
            doc::MulticastAddressGet)
        .method<"IGMPMemberSession_VersionGet", &IGMPMemberSession::VersionGet>(doc::IGMPVersionGet)
        .method<"IGMPMemberSession_SessionInfoGet", &IGMPMemberSession::SessionInfoGet>(doc::SessionCountersGet)
        .method<"IGMPMemberSession_SessionInfoDestroy", &IGMPMemberSession::SessionInfoDestroy>(
            doc::SessionCountersDestroy);
    // For IGMPv1 and IGMPv2, Join and Leave are the actions. These two are also the only session
    // classes the IGMPJoin and IGMPLeave constructors accept.
    module.cls<IGMPv1MemberSession, IGMPMemberSession>("IGMPv1MemberSession")
        .method<"IGMPv1MemberSession_Join", &IGMPv1MemberSession::Join>(doc::Join)
        .method<"IGMPv1MemberSession_Leave", &IGMPv1MemberSession::Leave>(doc::Leave);
    module.cls<IGMPv2MemberSession, IGMPMemberSession>("IGMPv2MemberSession")
        .method<"IGMPv2MemberSession_Join", &IGMPv2MemberSession::Join>(doc::Join)
        .method<"IGMPv2MemberSession_Leave", &IGMPv2MemberSession::Leave>(doc::Leave);
    // IGMPv3 has no Join or Leave. Membership is changed through MulticastListen with a filter and
    // sources, and read back with the two getters.
    module.cls<IGMPv3MemberSession, IGMPMemberSession>("IGMPv3MemberSession")
        .method<"IGMPv3MemberSession_MulticastListen", &IGMPv3MemberSession::MulticastListen>(doc::MulticastListen)
        .method<"IGMPv3MemberSession_SourceFilterModeGet", &IGMPv3MemberSession::SourceFilterModeGet>(
            doc::SourceFilterModeGet)
        .method<"IGMPv3MemberSession_SourceListGet", &IGMPv3MemberSession::SourceListGet>(doc::SourceListGet);

    // Classes of their own: the Schedule entries take only what ScheduleGet hands out.
    module.cls<IGMPJoin>("IGMPJoin")
        .overloadedConstructor<"new_IGMPJoin", Form<Ctor<IGMPJoin, IGMPv1MemberSession&>{}, "API::IGMPJoin::IGMPJoin">,
                               Form<Ctor<IGMPJoin, IGMPv2MemberSession&>{}, "API::IGMPJoin::IGMPJoin">>()
        .destructor<"delete_IGMPJoin">()
        .usableWhile<&sessionAlive<IGMPJoin>, "the schedule's session">();
    // As with IGMPJoin, there is one constructor Form per accepted session class, v1 and v2, under
    // the single name new_IGMPLeave. No base class is named.
    module.cls<IGMPLeave>("IGMPLeave")
        .overloadedConstructor<"new_IGMPLeave",
                               Form<Ctor<IGMPLeave, IGMPv1MemberSession&>{}, "API::IGMPLeave::IGMPLeave">,
                               Form<Ctor<IGMPLeave, IGMPv2MemberSession&>{}, "API::IGMPLeave::IGMPLeave">>()
        .destructor<"delete_IGMPLeave">()
        .usableWhile<&sessionAlive<IGMPLeave>, "the schedule's session">();
    // It is constructible only from an IGMPv3 session. Its filter and sources belong to the
    // schedule and are separate from the session's last reported ones.
    module.cls<IGMPIPMulticastListen>("IGMPIPMulticastListen")
        .constructor<"new_IGMPIPMulticastListen", IGMPv3MemberSession&>()
        .destructor<"delete_IGMPIPMulticastListen">()
        .usableWhile<&sessionAlive<IGMPIPMulticastListen>, "the schedule's session">()
        .method<"IGMPIPMulticastListen_SourceFilterSet", &IGMPIPMulticastListen::SourceFilterSet>(
            doc::ScheduleSourceFilterSet)
        .method<"IGMPIPMulticastListen_SourceFilterGet", &IGMPIPMulticastListen::SourceFilterGet>(
            doc::ScheduleSourceFilterGet)
        .method<"IGMPIPMulticastListen_MulticastSourcesSet", &IGMPIPMulticastListen::MulticastSourcesSet>(
            doc::ScheduleSourcesSet)
        .method<"IGMPIPMulticastListen_MulticastSourcesGet", &IGMPIPMulticastListen::MulticastSourcesGet>(
            doc::ScheduleSourcesGet);

    using API::MLDMulticastListenerSession;
    using API::MLDProtocol;
    using API::MLDv1MulticastListenerSession;
    using API::MLDv1StartListening;
    using API::MLDv1StopListening;
    using API::MLDv2IPMulticastListen;
    using API::MLDv2MulticastListenerSession;

    // Mirrors IGMPProtocol with two versions. The destroy overloads reuse doc::IGMPSessionDestroy.
    module.cls<MLDProtocol, API::AbstractObject>("MLDProtocol")
        .method<"MLDProtocol_SessionV1Add", &MLDProtocol::SessionV1Add>(doc::MLDSessionAdd)
        .method<"MLDProtocol_SessionV2Add", &MLDProtocol::SessionV2Add>(doc::MLDSessionAdd)
        .overloaded<"MLDProtocol_SessionDestroy",
                    Form<static_cast<void (MLDProtocol::*)(MLDv1MulticastListenerSession&)>(
                             &MLDProtocol::SessionDestroy),
                         "API::MLDProtocol::SessionDestroy">,
                    Form<static_cast<void (MLDProtocol::*)(MLDv2MulticastListenerSession&)>(
                             &MLDProtocol::SessionDestroy),
                         "API::MLDProtocol::SessionDestroy">>(doc::IGMPSessionDestroy)
        .method<"MLDProtocol_ProtocolInfoGet", &MLDProtocol::ProtocolInfoGet>(doc::ProtocolInfoGet)
        .method<"MLDProtocol_ProtocolInfoDestroy", &MLDProtocol::ProtocolInfoDestroy>(doc::ProtocolInfoDestroy);
    // It mirrors IGMPMemberSession, sharing its docs, including MulticastAddressGet's.
    module.cls<MLDMulticastListenerSession, API::SchedulableObject>("MLDMulticastListenerSession")
        .method<"MLDMulticastListenerSession_MulticastAddressGet", &MLDMulticastListenerSession::MulticastAddressGet>(
            doc::MulticastAddressGet)
        .method<"MLDMulticastListenerSession_VersionGet", &MLDMulticastListenerSession::VersionGet>(
            doc::MLDVersionGet)
        .method<"MLDMulticastListenerSession_SessionInfoGet", &MLDMulticastListenerSession::SessionInfoGet>(
            doc::SessionCountersGet)
        .method<"MLDMulticastListenerSession_SessionInfoDestroy", &MLDMulticastListenerSession::SessionInfoDestroy>(
            doc::SessionCountersDestroy);
    // StartListening and StopListening are the MLDv1 counterparts of IGMP Join and Leave.
    module.cls<MLDv1MulticastListenerSession, MLDMulticastListenerSession>("MLDv1MulticastListenerSession")
        .method<"MLDv1MulticastListenerSession_StartListening", &MLDv1MulticastListenerSession::StartListening>(
            doc::StartListening)
        .method<"MLDv1MulticastListenerSession_StopListening", &MLDv1MulticastListenerSession::StopListening>(
            doc::StopListening);
    // MLDv2 uses the same MulticastListen and source getter docs as IGMPv3.
    module.cls<MLDv2MulticastListenerSession, MLDMulticastListenerSession>("MLDv2MulticastListenerSession")
        .method<"MLDv2MulticastListenerSession_MulticastListen", &MLDv2MulticastListenerSession::MulticastListen>(
            doc::MulticastListen)
        .method<"MLDv2MulticastListenerSession_SourceFilterModeGet",
                &MLDv2MulticastListenerSession::SourceFilterModeGet>(doc::SourceFilterModeGet)
        .method<"MLDv2MulticastListenerSession_SourceListGet", &MLDv2MulticastListenerSession::SourceListGet>(
            doc::SourceListGet);
    // There is one constructor, taking an MLDv1 session. The usableWhile check is the same as for
    // the IGMP schedules.
    module.cls<MLDv1StartListening>("MLDv1StartListening")
        .constructor<"new_MLDv1StartListening", MLDv1MulticastListenerSession&>()
        .destructor<"delete_MLDv1StartListening">()
        .usableWhile<&sessionAlive<MLDv1StartListening>, "the schedule's session">();
    module.cls<MLDv1StopListening>("MLDv1StopListening")
        .constructor<"new_MLDv1StopListening", MLDv1MulticastListenerSession&>()
        .destructor<"delete_MLDv1StopListening">()
        .usableWhile<&sessionAlive<MLDv1StopListening>, "the schedule's session">();
    // The MLDv2 schedule has the same four filter and source entries as IGMPIPMulticastListen.
    module.cls<MLDv2IPMulticastListen>("MLDv2IPMulticastListen")
        .constructor<"new_MLDv2IPMulticastListen", MLDv2MulticastListenerSession&>()
        .destructor<"delete_MLDv2IPMulticastListen">()
        .usableWhile<&sessionAlive<MLDv2IPMulticastListen>, "the schedule's session">()
        .method<"MLDv2IPMulticastListen_SourceFilterSet", &MLDv2IPMulticastListen::SourceFilterSet>(
            doc::ScheduleSourceFilterSet)
        .method<"MLDv2IPMulticastListen_SourceFilterGet", &MLDv2IPMulticastListen::SourceFilterGet>(
            doc::ScheduleSourceFilterGet)
        .method<"MLDv2IPMulticastListen_MulticastSourcesSet", &MLDv2IPMulticastListen::MulticastSourcesSet>(
            doc::ScheduleSourcesSet)
        .method<"MLDv2IPMulticastListen_MulticastSourcesGet", &MLDv2IPMulticastListen::MulticastSourcesGet>(
            doc::ScheduleSourcesGet);

    // FLUMEN_COUNTER stringises its two arguments around "_" and continues the chain.
    // FLUMEN_COUNTER(IGMPProtocolInfo, RxGet) becomes .method<"IGMPProtocolInfo_RxGet",
    // &API::IGMPProtocolInfo::RxGet>(doc::CounterGet). The macro is defined inside the expression
    // and removed with #undef after the last class.
    module.cls<API::IGMPProtocolInfo, API::AbstractRefreshableResult>("IGMPProtocolInfo")
        .method<"IGMPProtocolInfo_RefreshTimestampGet", &API::IGMPProtocolInfo::RefreshTimestampGet>(
            doc::RefreshTimestampGet)
#define FLUMEN_COUNTER(Class, Name) .method<#Class "_" #Name, &API::Class::Name>(doc::CounterGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, RxGet) FLUMEN_COUNTER(IGMPProtocolInfo, RxQueriesGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, RxReportsGet) FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion1QueriesGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion1ReportsGet) FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion2QueriesGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion2ReportsGet) FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion2LeavesGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion3QueriesGet) FLUMEN_COUNTER(IGMPProtocolInfo, RxVersion3ReportsGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, TxGet) FLUMEN_COUNTER(IGMPProtocolInfo, TxReportsGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, TxVersion1ReportsGet) FLUMEN_COUNTER(IGMPProtocolInfo, TxVersion2ReportsGet)
        FLUMEN_COUNTER(IGMPProtocolInfo, TxVersion2LeavesGet) FLUMEN_COUNTER(IGMPProtocolInfo, TxVersion3ReportsGet);
    // The same macro continues the MLD host counter chain. RefreshTimestampGet stays a plain
    // method with its own doc.
    module.cls<API::MLDProtocolInfo, API::AbstractRefreshableResult>("MLDProtocolInfo")
        .method<"MLDProtocolInfo_RefreshTimestampGet", &API::MLDProtocolInfo::RefreshTimestampGet>(
            doc::RefreshTimestampGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxGet) FLUMEN_COUNTER(MLDProtocolInfo, RxListenerQueriesGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxListenerReportsGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxVersion1ListenerQueriesGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxVersion1ListenerReportsGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxVersion1ListenerDonesGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxVersion2ListenerQueriesGet)
        FLUMEN_COUNTER(MLDProtocolInfo, RxVersion2ListenerReportsGet) FLUMEN_COUNTER(MLDProtocolInfo, TxGet)
        FLUMEN_COUNTER(MLDProtocolInfo, TxListenerReportsGet)
        FLUMEN_COUNTER(MLDProtocolInfo, TxVersion1ListenerReportsGet)
        FLUMEN_COUNTER(MLDProtocolInfo, TxVersion1ListenerDonesGet)
        FLUMEN_COUNTER(MLDProtocolInfo, TxVersion2ListenerReportsGet);
    // Session counters bind fewer getters than the host counters. Only the ones listed here reach
    // Python.
    module.cls<API::IGMPMemberSessionInfo, API::AbstractRefreshableResult>("IGMPMemberSessionInfo")
        .method<"IGMPMemberSessionInfo_RefreshTimestampGet", &API::IGMPMemberSessionInfo::RefreshTimestampGet>(
            doc::RefreshTimestampGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, RxGet) FLUMEN_COUNTER(IGMPMemberSessionInfo, RxQueriesGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, RxVersion1ReportsGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, RxVersion2ReportsGet) FLUMEN_COUNTER(IGMPMemberSessionInfo, TxGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, TxVersion1ReportsGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, TxVersion2ReportsGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, TxVersion2LeavesGet)
        FLUMEN_COUNTER(IGMPMemberSessionInfo, TxVersion3ReportsGet);
    // This is the last use of FLUMEN_COUNTER before the #undef.
    module.cls<API::MLDMulticastListenerSessionInfo, API::AbstractRefreshableResult>("MLDMulticastListenerSessionInfo")
        .method<"MLDMulticastListenerSessionInfo_RefreshTimestampGet",
                &API::MLDMulticastListenerSessionInfo::RefreshTimestampGet>(doc::RefreshTimestampGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, RxGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, RxListenerQueriesGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, RxVersion1ListenerReportsGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, TxGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, TxVersion1ListenerReportsGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, TxVersion1ListenerDonesGet)
        FLUMEN_COUNTER(MLDMulticastListenerSessionInfo, TxVersion2ListenerReportsGet);
#undef FLUMEN_COUNTER

    // Parse and to-string functions are bound as module-level functions, not methods. The IGMP and
    // MLD pairs share docs.
    module.function<"ParseIGMPVersion", &API::ParseIGMPVersion>(doc::ParseVersion);
    module.function<"IGMPVersionToString", &API::IGMPVersionToString>(doc::VersionToString);
    module.function<"ParseMLDVersion", &API::ParseMLDVersion>(doc::ParseVersion);
    module.function<"MLDVersionToString", &API::MLDVersionToString>(doc::VersionToString);
    // The accepted texts are the ones in doc::ParseFilter, and the results are the
    // MulticastSourceFilter_ constants below.
    module.function<"ParseMulticastFilter", &API::ParseMulticastFilter>(doc::ParseFilter);
    module.function<"MulticastFilterToString", &API::MulticastFilterToString>(doc::FilterToString);
    // The constant names carry their enumeration as a prefix, for example IGMPVersion_IGMPv1. The
    // getter and MulticastListen docs above refer to these exact names.
    module.constant("IGMPVersion_IGMPv1", API::IGMPv1)
        .constant("IGMPVersion_IGMPv2", API::IGMPv2)
        .constant("IGMPVersion_IGMPv3", API::IGMPv3)
        .constant("MLDVersion_MLDv1", API::MLDv1)
        .constant("MLDVersion_MLDv2", API::MLDv2)
        .constant("MulticastSourceFilter_Exclude", API::Exclude)
        .constant("MulticastSourceFilter_Include", API::Include);
});

}  // namespace
