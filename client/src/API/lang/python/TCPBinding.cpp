// The TCP view of HTTP sessions (session information, result snapshot,
// history and samples), TCP tunnels and telnet clients, with their lists.
// Python receives these objects borrowed: their owners keep them.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/FlumenPort.h"
#include "flumen/api/TCPResultData.h"
#include "flumen/api/TCPResultHistory.h"
#include "flumen/api/TCPResultSnapshot.h"
#include "flumen/api/TCPSessionInfo.h"
#include "flumen/api/TCPTunnel.h"
#include "flumen/api/TelnetClient.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;
using Int32 = Texts<"", "int32_t">;

namespace doc {


// Session information
constexpr const char* ConnectionStateGet = FLUMEN_GETTER_DOC(
    "Returns the state of the connection now (asked at every call).", "One of the TCPConnectionState_ constants",
    "int");
// The fourth argument becomes the raises field, here a ConfigError for an algorithm the server
// names without a matching constant.
constexpr const char* CongestionAvoidanceAlgorithmGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the congestion-avoidance algorithm of the connection (asked once).",
    "One of the TCPCongestionAvoidanceAlgorithm_ constants", "int",
    "ConfigError: when the server names no known algorithm");
// 'Asked once' in these three texts sets them apart from ConnectionStateGet, which asks the server
// on every call.
constexpr const char* PragueIsEnabled = FLUMEN_GETTER_DOC("Tells whether the connection uses TCP Prague (asked once).",
                                                          "True when it does", "bool");
constexpr const char* MaximumSegmentSizeGet = FLUMEN_GETTER_DOC(
    "Returns the maximum segment size of the connection (asked once).", "Bytes", "int");
// The snapshot's counter getters come from tcpCounterEntries, applied to TCPResultSnapshot during
// registration.
constexpr const char* ResultGet = FLUMEN_GETTER_DOC("Returns the cumulative TCP counters of the connection.",
                                                    "The same snapshot on every call", "TCPResultSnapshot");
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the TCP counters of the connection over time, made (and fetched) on the first call.",
    "The same history on every call", "TCPResultHistory");

// Tunnel
constexpr const char* TunnelLocalPortSet = FLUMEN_SETTER_DOC(
    "Sets the local TCP port to listen on (on 127.0.0.1). With 0 the system picks a port, which the tunnel does not "
    "report.\n\n"
    ":raises ConfigError: for a port outside 0..65535\n:raises InProgressError: while the tunnel runs",
    "The port", "int");
// Unlike the local port text, this one states no range; it only notes the error raised while the
// tunnel runs.
constexpr const char* TunnelRemotePortSet = FLUMEN_SETTER_DOC(
    "Sets the TCP port that the test port connects to.\n\n:raises InProgressError: while the tunnel runs", "The port",
    "int");
constexpr const char* TunnelRemoteAddressSet = FLUMEN_SETTER_DOC(
    "Sets the address that the test port connects to.\n\n:raises InProgressError: while the tunnel runs",
    "The address", "str");
// Start checks two things: a running tunnel raises InProgressError, and a missing setting or a
// local port that cannot be opened raises ConfigError.
constexpr const char* TunnelStart = FLUMEN_ACTION_DOC(
    "Starts listening; every local connection is relayed through the test port.\n\n"
    ":raises InProgressError: when the tunnel runs\n"
    ":raises ConfigError: when a setting is missing or the local port cannot be opened");
// Stop needs no raises field; it also closes every relayed connection, not just the listener.
constexpr const char* TunnelStop = FLUMEN_ACTION_DOC("Stops listening and closes every relayed connection.");

// Telnet
constexpr const char* TelnetRemoteAddressSet = FLUMEN_SETTER_DOC(
    "Sets the address of the host to connect to: a literal address of the port's IP version.\n\n"
    ":raises ConfigError: for another text",
    "The address", "str");
constexpr const char* TelnetRemoteAddressGet = FLUMEN_GETTER_DOC("Returns the address of the host to connect to.",
                                                                 "The address", "str");
// Both telnet port setters refuse values below 1, so 0 cannot ask for a default; leaving the port
// unset gives 23 here and a server-picked port for the local side.
constexpr const char* TelnetRemotePortSet = FLUMEN_SETTER_DOC(
    "Sets the TCP port of the host to connect to; the server uses 23 while none is set.\n\n"
    ":raises ConfigError: for a port below 1",
    "The port", "int");
// The getter reports 23 before any set, so it never returns an empty or zero port.
constexpr const char* TelnetRemotePortGet = FLUMEN_GETTER_DOC(
    "Returns the TCP port of the host to connect to (23 while none is set).", "The port", "int");
constexpr const char* TelnetLocalPortSet = FLUMEN_SETTER_DOC(
    "Sets the local TCP port of the session; the server picks a free one while none is set.\n\n"
    ":raises ConfigError: for a port below 1",
    "The port", "int");
// The local port getter returns the server's pick when none was set.
constexpr const char* TelnetLocalPortGet = FLUMEN_GETTER_DOC(
    "Returns the local TCP port of the session (one the server picked while none is set).", "The port", "int");
// Open is the only telnet action with a raises field, an InitializationError for an unreachable
// host.
constexpr const char* TelnetOpen = FLUMEN_ACTION_DOC(
    "Opens the session.\n\n:raises InitializationError: when the host cannot be reached");
constexpr const char* TelnetSend = FLUMEN_SETTER_DOC("Sends text to the host, unchanged.", "The text", "str");
constexpr const char* TelnetReceive = FLUMEN_GETTER_DOC(
    "Returns the text received since the previous call; bytes that are no UTF-8 arrive as surrogate escapes.",
    "The text (empty when nothing arrived)", "str");
// Close does not wait for the server, so ConnectionStateGet can still report an open state right
// after it.
constexpr const char* TelnetClose = FLUMEN_ACTION_DOC("Closes the session (without waiting for the server).");
// Uses the same TCPConnectionState_ constants as TCPSessionInfo's ConnectionStateGet.
constexpr const char* TelnetConnectionStateGet = FLUMEN_GETTER_DOC(
    "Returns the state of the session's connection.", "One of the TCPConnectionState_ constants", "int");


}  // namespace doc

// The counter getters of a TCP sample and of the snapshot, in one table.
template <FixedString Class, class T>
ClassBuilder<T> tcpCounterEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    using Detail::kRaisingGetterDoc;
// Each expansion appends one chained call: '.template' is needed because cls depends on T; Join
// glues the class name to '_' and the stringized getter; kRaisingGetterDoc builds the doc at
// compile time; for example TxSegmentCountTotalGet on TCPResultData becomes
// TCPResultData_TxSegmentCountTotalGet with an int result and a DomainError field. The chain
// starts at 'return cls' and the last entry ends with the semicolon; the macro is undefined after
// the table.
#define FLUMEN_TCP_GETTER(Getter, Description, Returns)                                                       \
    .template method<Join<Class, "_" #Getter>(), &T::Getter>(                                                 \
        kRaisingGetterDoc<Description, Returns, "int", "DomainError: when the server reported no such counter">.value)
    // clang-format off
    return cls
        FLUMEN_TCP_GETTER(ConnectionStateGet, "Returns the state of the connection, as the server counted it.", "A TCPConnectionState_ value")
        FLUMEN_TCP_GETTER(TxSegmentCountTotalGet, "Returns the segments sent.", "Segments")
        FLUMEN_TCP_GETTER(RxSegmentCountTotalGet, "Returns the segments received.", "Segments")
        FLUMEN_TCP_GETTER(RxSegmentCountOutOfOrderGet, "Returns the segments received out of order.", "Segments")
        FLUMEN_TCP_GETTER(TxByteCountHeaderGet, "Returns the header bytes sent.", "Bytes")
        FLUMEN_TCP_GETTER(TxByteCountPayloadGet, "Returns the payload bytes sent.", "Bytes")
        FLUMEN_TCP_GETTER(TxByteCountTotalGet, "Returns the bytes sent, header plus payload.", "Bytes")
        FLUMEN_TCP_GETTER(RxByteCountHeaderGet, "Returns the header bytes received.", "Bytes")
        FLUMEN_TCP_GETTER(RxByteCountPayloadGet, "Returns the payload bytes received.", "Bytes")
        FLUMEN_TCP_GETTER(RxByteCountTotalGet, "Returns the bytes received, header plus payload.", "Bytes")
        FLUMEN_TCP_GETTER(ReceiverWindowCurrentGet, "Returns the receiver window now.", "Bytes")
        FLUMEN_TCP_GETTER(ReceiverWindowMinimumGet, "Returns the smallest receiver window.", "Bytes")
        FLUMEN_TCP_GETTER(ReceiverWindowMaximumGet, "Returns the largest receiver window.", "Bytes")
        FLUMEN_TCP_GETTER(CongestionWindowCurrentGet, "Returns the congestion window now.", "Bytes")
        FLUMEN_TCP_GETTER(CongestionWindowMinimumGet, "Returns the smallest congestion window.", "Bytes")
        FLUMEN_TCP_GETTER(CongestionWindowMaximumGet, "Returns the largest congestion window.", "Bytes")
        FLUMEN_TCP_GETTER(RxLocalCongestionNotificationCountGet, "Returns the segments received with a local congestion notification.\n\n.. versionadded:: 2.22.0", "Segments")
        FLUMEN_TCP_GETTER(RxRemoteCongestionNotificationCountGet, "Returns the segments received with a remote congestion notification.\n\n.. versionadded:: 2.22.0", "Segments")
        FLUMEN_TCP_GETTER(FlightSizeCurrentGet, "Returns the bytes in flight now.", "Bytes")
        FLUMEN_TCP_GETTER(FlightSizeMinimumGet, "Returns the fewest bytes in flight.", "Bytes")
        FLUMEN_TCP_GETTER(FlightSizeMaximumGet, "Returns the most bytes in flight.", "Bytes")
        FLUMEN_TCP_GETTER(SlowStartThresholdCurrentGet, "Returns the slow-start threshold now.", "Bytes")
        FLUMEN_TCP_GETTER(SlowStartThresholdMinimumGet, "Returns the smallest slow-start threshold.", "Bytes")
        FLUMEN_TCP_GETTER(SlowStartThresholdMaximumGet, "Returns the largest slow-start threshold.", "Bytes")
        FLUMEN_TCP_GETTER(RoundTripTimeMinimumGet, "Returns the shortest round-trip time.", "Nanoseconds")
        FLUMEN_TCP_GETTER(RoundTripTimeMaximumGet, "Returns the longest round-trip time.", "Nanoseconds")
        FLUMEN_TCP_GETTER(RoundTripTimeCurrentGet, "Returns the round-trip time now.", "Nanoseconds")
        FLUMEN_TCP_GETTER(RoundTripTimeAverageGet, "Returns the average round-trip time.\n\n.. versionadded:: 2.22.0", "Nanoseconds")
        FLUMEN_TCP_GETTER(RetransmissionCountTotalGet, "Returns the retransmissions, fast plus time-out ones.", "Retransmissions")
        FLUMEN_TCP_GETTER(RetransmissionCountFastGet, "Returns the fast retransmissions.", "Retransmissions")
        FLUMEN_TCP_GETTER(RetransmissionCountSlowGet, "Returns the retransmissions after a time-out.", "Retransmissions")
        FLUMEN_TCP_GETTER(TimestampSynSentGet, "Returns the time the SYN was sent.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(TimestampSynReceivedGet, "Returns the time the SYN was received.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(TimestampEstablishedGet, "Returns the time the connection was established.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(TimestampFinSentGet, "Returns the time the FIN was sent.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(TimestampFinReceivedGet, "Returns the time the FIN was received.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(NumberOfSynSentGet, "Returns the SYN segments sent.", "Segments")
        FLUMEN_TCP_GETTER(NumberOfSynReceivedGet, "Returns the SYN segments received.", "Segments")
        FLUMEN_TCP_GETTER(NumberOfFinSentGet, "Returns the FIN segments sent.", "Segments")
        FLUMEN_TCP_GETTER(NumberOfFinReceivedGet, "Returns the FIN segments received.", "Segments")
        FLUMEN_TCP_GETTER(TxTimestampLastGet, "Returns the time the last segment was sent.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(RxTimestampLastGet, "Returns the time the last segment was received.", "Nanoseconds since the epoch")
        FLUMEN_TCP_GETTER(IntervalDurationGet, "Returns the time between two samples.", "Nanoseconds")
        FLUMEN_TCP_GETTER(TimestampGet, "Returns the time the server took the counters.", "Nanoseconds since the epoch");
    // clang-format on
#undef FLUMEN_TCP_GETTER
}

using API::TCPResultData;
using API::TCPResultHistory;
using API::TCPResultSnapshot;
using API::TCPSessionInfo;
using API::TCPTunnel;
using API::TelnetClient;

// Registers the session info, the TCP sample, snapshot and history, the tunnel and the telnet
// client with their lists; TableOrder::TCP is the key this file is filed under.
const BindingFile tcp(TableOrder::TCP, [](Module& module) {
    // The getters that state 'asked once' and ConnectionStateGet, which asks on every call, are
    // bound side by side on the same class.
    module.cls<TCPSessionInfo, API::AbstractObject>("TCPSessionInfo")
        .method<"TCPSessionInfo_ConnectionStateGet", &TCPSessionInfo::ConnectionStateGet>(doc::ConnectionStateGet)
        .method<"TCPSessionInfo_CongestionAvoidanceAlgorithmGet", &TCPSessionInfo::CongestionAvoidanceAlgorithmGet>(
            doc::CongestionAvoidanceAlgorithmGet)
        .method<"TCPSessionInfo_PragueIsEnabled", &TCPSessionInfo::PragueIsEnabled>(doc::PragueIsEnabled)
        .method<"TCPSessionInfo_MaximumSegmentSizeGet", &TCPSessionInfo::MaximumSegmentSizeGet>(
            doc::MaximumSegmentSizeGet)
        .method<"TCPSessionInfo_ResultGet", &TCPSessionInfo::ResultGet>(doc::ResultGet)
        .method<"TCPSessionInfo_ResultHistoryGet", &TCPSessionInfo::ResultHistoryGet>(doc::ResultHistoryGet);

    // The Class template argument must equal the Python class name given to cls, because it
    // prefixes every counter getter's name.
    tcpCounterEntries<"TCPResultData">(module.cls<TCPResultData, API::AbstractObject>("TCPResultData"));
    // tcpCounterEntries returns the builder, so the snapshot alone can chain RefreshTimestampGet,
    // with its doc built inline through Detail::kGetterDoc.
    tcpCounterEntries<"TCPResultSnapshot">(
        module.cls<TCPResultSnapshot, API::AbstractRefreshableResult>("TCPResultSnapshot"))
        .method<"TCPResultSnapshot_RefreshTimestampGet", &TCPResultSnapshot::RefreshTimestampGet>(
            Detail::kGetterDoc<"Returns the server time of the last fetch (not the counters' TimestampGet).",
                               "Nanoseconds since the epoch", "int">.value);
    // The history's entries name TCPResultData, the sample class registered just above; the fifth
    // text is std::size_t here, where the stream history passes an empty one.
    historyEntries<"TCPResultHistory", "TCPResultData", "int64_t", "std::int64_t", "std::size_t", true, "2.2.0">(
        module.cls<TCPResultHistory, API::AbstractRefreshableResult>("TCPResultHistory"));
    // The list of TCP samples gets the same Size deprecation text as the tunnel and telnet lists.
    objectList<"TCPResultDataList", TCPResultData, Empty, Doc<Size, docs::sizeDeprecated>>(module);

    // The two port setters pass Int32, whose second text is int32_t; RemoteAddressSet takes a
    // string and gets no such texts.
    module.cls<TCPTunnel, API::AbstractObject>("TCPTunnel")
        .method<"TCPTunnel_LocalPortSet", &TCPTunnel::LocalPortSet, Int32>(doc::TunnelLocalPortSet)
        .method<"TCPTunnel_RemotePortSet", &TCPTunnel::RemotePortSet, Int32>(doc::TunnelRemotePortSet)
        .method<"TCPTunnel_RemoteAddressSet", &TCPTunnel::RemoteAddressSet>(doc::TunnelRemoteAddressSet)
        .method<"TCPTunnel_Start", &TCPTunnel::Start>(doc::TunnelStart)
        .method<"TCPTunnel_Stop", &TCPTunnel::Stop>(doc::TunnelStop);
    // The tunnel list also carries the Size deprecation text.
    objectList<"TCPTunnelList", TCPTunnel, Empty, Doc<Size, docs::sizeDeprecated>>(module);

    // PortGet is the only method in this chain bound without a doc string; it carries Texts naming
    // API::TelnetClient * instead.
    module.cls<TelnetClient, API::AbstractObject>("TelnetClient")
        .method<"TelnetClient_PortGet", &TelnetClient::PortGet, Texts<"API::TelnetClient *">>()
        .method<"TelnetClient_RemoteAddressSet", &TelnetClient::RemoteAddressSet>(doc::TelnetRemoteAddressSet)
        .method<"TelnetClient_RemoteAddressGet", &TelnetClient::RemoteAddressGet>(doc::TelnetRemoteAddressGet)
        .method<"TelnetClient_RemotePortSet", &TelnetClient::RemotePortSet, Int32>(doc::TelnetRemotePortSet)
        .method<"TelnetClient_RemotePortGet", &TelnetClient::RemotePortGet>(doc::TelnetRemotePortGet)
        .method<"TelnetClient_LocalPortSet", &TelnetClient::LocalPortSet, Int32>(doc::TelnetLocalPortSet)
        .method<"TelnetClient_LocalPortGet", &TelnetClient::LocalPortGet>(doc::TelnetLocalPortGet)
        .method<"TelnetClient_Open", &TelnetClient::Open>(doc::TelnetOpen)
        .method<"TelnetClient_Send", &TelnetClient::Send>(doc::TelnetSend)
        .method<"TelnetClient_Receive", &TelnetClient::Receive>(doc::TelnetReceive)
        .method<"TelnetClient_Close", &TelnetClient::Close>(doc::TelnetClose)
        .method<"TelnetClient_ConnectionStateGet", &TelnetClient::ConnectionStateGet>(doc::TelnetConnectionStateGet);
    // Last registration of this file; like the other lists, it marks Size as deprecated.
    objectList<"TelnetClientList", TelnetClient, Empty, Doc<Size, docs::sizeDeprecated>>(module);
});

}  // namespace
