// Multi-session HTTP clients and servers of a port, their result snapshots,
// histories and samples, and their lists. Python receives these objects
// borrowed: their owners keep them.
#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "TableOrder.h"
#include "TcpSettingDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/HTTPMultiClient.h"
#include "flumen/api/HTTPMultiResultData.h"
#include "flumen/api/HTTPMultiResultHistory.h"
#include "flumen/api/HTTPMultiResultSnapshot.h"
#include "flumen/api/HTTPMultiServer.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;
using API::HTTPMultiClient;
using API::HTTPMultiResultHistory;
using API::HTTPMultiServer;

namespace doc {

// The shared texts, unless this file words one its own way.
using namespace tcpSettingDoc;

// A whole :raises line with no leading blank lines; the texts that use it write "\n\n" before it
// themselves. It is separate from the FLUMEN_REFUSED of the single-request client binding.
#define FLUMEN_REFUSED ":raises ConfigError: when the server refuses the value"

// Client and server
constexpr const char* Start = FLUMEN_ACTION_DOC(
    "Starts the flow after the initial time to wait.\n\n:raises ConfigError: when the remote address or port is "
    "missing");
// Every text from here to ResultHistoryGet is named by the client's registration, and the TCP,
// sampling and result ones by the server's too, so a change here shows on both classes.
constexpr const char* Stop = FLUMEN_ACTION_DOC("Stops the flow at once.");
// Used by the client only; the server's StatusGet is given ServerStatusGet, which is documented as
// not asking the server.
constexpr const char* StatusGet = FLUMEN_GETTER_DOC("Returns the state of the flow, as the server reports it now.",
                                                    "One of the HTTPMultiClientStatus_ constants", "int");
constexpr const char* FinishedGet = FLUMEN_GETTER_DOC("Tells whether the flow has finished or was stopped.",
                                                      "True when it has", "bool");
// Duration and size come in two scopes: the whole flow here, one request in the Session* texts
// below. 0 lifts either limit, and all four setters are bound with Int64.
constexpr const char* DurationSet = FLUMEN_SETTER_DOC("Sets the duration of the whole flow; 0 is no limit.",
                                                      "Nanoseconds", "int");
constexpr const char* DurationGet = FLUMEN_GETTER_DOC("Returns the duration of the whole flow; 0 is no limit.",
                                                      "Nanoseconds", "int");
constexpr const char* SizeSet = FLUMEN_SETTER_DOC("Sets the payload of all requests together; 0 is no limit.",
                                                  "Bytes", "int");
constexpr const char* SizeGet = FLUMEN_GETTER_DOC("Returns the payload of all requests together; 0 is no limit.",
                                                  "Bytes", "int");
// A per-request bound applies to each request on its own. For example, a 1000000-byte session size
// with a 10000000-byte flow size gives at least ten requests before the flow's own limit is
// reached.
constexpr const char* SessionDurationSet = FLUMEN_SETTER_DOC("Sets the duration of one request; 0 is no limit.",
                                                             "Nanoseconds", "int");
constexpr const char* SessionDurationGet = FLUMEN_GETTER_DOC("Returns the duration of one request; 0 is no limit.",
                                                             "Nanoseconds", "int");
constexpr const char* SessionSizeSet = FLUMEN_SETTER_DOC("Sets the payload of one request; 0 is no limit.", "Bytes",
                                                         "int");
constexpr const char* SessionSizeGet = FLUMEN_GETTER_DOC("Returns the payload of one request; 0 is no limit.",
                                                         "Bytes", "int");
// 0 disables the limit; 1250000 bytes per second caps each request at 10 Mbit/s.
constexpr const char* SessionRateLimitSet = FLUMEN_SETTER_DOC("Sets the rate limit of one request; 0 is no limit.",
                                                              "Bytes per second", "int");
constexpr const char* SessionRateLimitGet = FLUMEN_GETTER_DOC(
    "Returns the rate limit of one request; 0 is no limit.", "Bytes per second", "int");
// The concurrency and connection limits below are bound with Int32.
constexpr const char* MaximumConcurrentRequestsGet = FLUMEN_GETTER_DOC(
    "Returns the number of requests kept running at once; 1 until set.", "The number of requests", "int");
constexpr const char* MaximumConcurrentRequestsSet = FLUMEN_SETTER_DOC(
    "Sets the number of requests kept running at once.", "The number of requests", "int");
constexpr const char* CumulativeConnectionLimitGet = FLUMEN_GETTER_DOC(
    "Returns the number of connections made in all; 0 is no limit.", "The number of connections", "int");
// Reaching the cumulative limit does not cut running requests: by this text the flow ends once
// they have finished. With a limit of 100 and 4 concurrent requests, the last few connections run
// to their end first.
constexpr const char* CumulativeConnectionLimitSet = FLUMEN_SETTER_DOC(
    "Sets the number of connections made in all; 0 is no limit. Once it is reached the flow finishes when its "
    "running requests have ended.",
    "The number of connections", "int");
// Counts connections still being opened, separate from MaximumConcurrentRequests, which counts
// requests in progress.
constexpr const char* MaximumConcurrentConnectionAttemptsGet = FLUMEN_GETTER_DOC(
    "Returns the number of connections being opened at once (the server's default is 1).",
    "The number of connections", "int");
constexpr const char* MaximumConcurrentConnectionAttemptsSet = FLUMEN_SETTER_DOC(
    "Sets the number of connections being opened at once.", "The number of connections", "int");
constexpr const char* RemoteAddressSet = FLUMEN_SETTER_DOC("Sets the address of the multi-session HTTP server.",
                                                           "The address", "str");
// Empty and 0 are what the getters give before the setters run. Start's text raises ConfigError
// when either is still missing, so both must be set before Start.
constexpr const char* RemoteAddressGet = FLUMEN_GETTER_DOC("Returns the address of the multi-session HTTP server.",
                                                           "The address; empty until set", "str");
constexpr const char* RemotePortSet = FLUMEN_SETTER_DOC("Sets the TCP port of the multi-session HTTP server.",
                                                        "The port", "int");
constexpr const char* RemotePortGet = FLUMEN_GETTER_DOC("Returns the TCP port of the multi-session HTTP server.",
                                                        "The port; 0 until set", "int");
// Written out because the setter takes two parameters, first and last. The registration binds them
// with Texts<"", "int32_t", "int32_t">, and LocalPortRangeGet returns the two bounds as one
// IntegerList.
constexpr const char* LocalPortRangeSet =
    "\n\nSets the range of local TCP ports the requests use.\n\n:param first: The lowest port\n:type first: int\n"
    ":param last: The highest port\n:type last: int\n\n\n";
constexpr const char* LocalPortRangeGet = FLUMEN_GETTER_DOC("Returns the range of local TCP ports the requests use.",
                                                            "The lowest and the highest port", "IntegerList");
// Declared here, these TCP texts win over any of the same name in tcpSettingDoc: qualified lookup
// of doc::<Name> looks in doc itself before the using-directive. Both the client's and the
// server's entries use them.
constexpr const char* MaximumSegmentSizeSet = FLUMEN_SETTER_DOC(
    "Sets the TCP maximum segment size (1 to 65535; the server's default is 65535).\n\n" FLUMEN_REFUSED, "Bytes",
    "int");
constexpr const char* ReceiveWindowInitialSizeSet = FLUMEN_SETTER_DOC(
    "Sets the initial TCP receive window (1 to 65535; the server's default is 65535).\n\n" FLUMEN_REFUSED, "Bytes",
    "int");
// A shift count from 0 to 8: 8 multiplies the window by 2^8 = 256, so 65535 bytes become 16776960.
constexpr const char* ReceiveWindowScalingValueSet = FLUMEN_SETTER_DOC(
    "Sets the TCP receive window scale (0 to 8).\n\n" FLUMEN_REFUSED, "The shift count", "int");
constexpr const char* SlowStartThresholdSet = FLUMEN_SETTER_DOC(
    "Sets the initial TCP slow-start threshold.\n\n" FLUMEN_REFUSED, "A positive threshold", "int");
// Client only: the server registration has no type-of-service or flow-label entries. Per the text,
// it takes effect only if set before the port starts.
constexpr const char* TypeOfServiceSet = FLUMEN_SETTER_DOC(
    "Sets the IPv4 Type of Service or IPv6 Traffic Class byte; only before the port starts.", "0 to 255", "int");
constexpr const char* TypeOfServiceGet = FLUMEN_GETTER_DOC("Returns the Type of Service or Traffic Class byte.",
                                                           "0 to 255", "int");
constexpr const char* FlowLabelSet = FLUMEN_SETTER_DOC("Sets the IPv6 flow label (IPv6 flows only).", "The label",
                                                       "int");
constexpr const char* FlowLabelGet = FLUMEN_GETTER_DOC("Returns the IPv6 flow label.", "The label", "int");
// One text serves both overloads registered through .overloaded, MethodByValue with a constant and
// MethodByName with a string, hence "int or str". The getter always answers with the constant.
constexpr const char* HttpMethodSet = FLUMEN_SETTER_DOC(
    "Sets the method of the requests: a GET moves the payload to the client, a PUT to the server (the default "
    "is GET).\n\n:raises ConfigError: for a name that is no method",
    "One of the HTTPRequestMethod_ constants, or its name such as 'PUT'", "int or str");
constexpr const char* HttpMethodGet = FLUMEN_GETTER_DOC("Returns the method of the requests.",
                                                        "One of the HTTPRequestMethod_ constants", "int");
// Setter bound with Int64; Start's text refers to this wait.
constexpr const char* InitialTimeToWaitSet = FLUMEN_SETTER_DOC("Sets the wait between Start and the first request.",
                                                               "Nanoseconds", "int");
constexpr const char* InitialTimeToWaitGet = FLUMEN_GETTER_DOC(
    "Returns the wait between Start and the first request.", "Nanoseconds", "int");
// Shared by client and server; the interval setter and the buffer-length setter are bound with
// Int64.
constexpr const char* SamplingIntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the duration of one sample of the result history.", "Nanoseconds", "int");
constexpr const char* SamplingIntervalDurationSet = FLUMEN_SETTER_DOC(
    "Sets the duration of one sample of the result history.", "Nanoseconds", "int");
constexpr const char* SamplingBufferLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of samples the server keeps before they are fetched.", "The number of samples", "int");
// By this text, the server keeps a ring of samples. With a length of 3 and five samples made
// between two fetches, samples 3, 4 and 5 remain.
constexpr const char* SamplingBufferLengthSet = FLUMEN_SETTER_DOC(
    "Sets the number of samples the server keeps before they are fetched; the oldest is overwritten.",
    "The number of samples", "int");
// ResultGet and ResultHistoryGet are shared by client and server. Each documents that only its
// first call creates the object, so later calls return the same borrowed snapshot or history.
constexpr const char* ResultGet = FLUMEN_GETTER_DOC(
    "Returns the cumulative counters; the first call makes the snapshot and fetches them.",
    "The snapshot, the same object on every call", "HTTPMultiResultSnapshot");
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the counter history; the first call makes it and fetches the server's samples.",
    "The history, the same object on every call", "HTTPMultiResultHistory");

// Server only
constexpr const char* ServerStart = FLUMEN_ACTION_DOC("Starts listening.");
// ServerStart and ServerStop keep the names Start and Stop in the server's entries; the client
// uses the flow texts Start and Stop above.
constexpr const char* ServerStop = FLUMEN_ACTION_DOC("Stops listening.");
// The answer reflects only what this object did, so a server started by other means reads as not
// started here.
constexpr const char* ServerStatusGet = FLUMEN_GETTER_DOC(
    "Returns whether this object started the server; the server is not asked.",
    "One of the HTTPMultiServerStatus_ constants", "int");
// 0 or below is refused before anything is sent. Values from 1 up go to the server, which may
// still refuse them, so both cases raise ConfigError.
constexpr const char* PortSet = FLUMEN_SETTER_DOC(
    "Sets the TCP port to listen on.\n\n:raises ConfigError: for 0 or less, unsent; when the server refuses it",
    "The port, 1 to 65535", "int");

// History
constexpr const char* CumulativeGet = FLUMEN_GETTER_DOC("Returns the cumulative samples, oldest first.",
                                                        "A new list", "HTTPMultiDataList");
// Both list getters return a new HTTPMultiDataList, the list type registered last; changing the
// list leaves the history as it was.
constexpr const char* IntervalGet = FLUMEN_GETTER_DOC("Returns the interval samples, oldest first.", "A new list",
                                                      "HTTPMultiDataList");
// Splices the sample kind into one literal; position 0 is the oldest. With four samples, 0 to 3
// are valid, 3 is the sample the Latest getter returns, and 4 raises ConfigError.
#define FLUMEN_BY_INDEX_DOC(kind)                                                                                   \
    "\n\nReturns a " kind " sample by its position, 0 being the oldest.\n\n:param index: The position\n"             \
    ":type index: int\n:return: The sample\n:rtype: HTTPMultiResultData\n:raises ConfigError: for a position past " \
    "the end\n\n\n"
// Matches the timestamp exactly, with no nearest-sample search. When two samples share a time, the
// older one is returned.
#define FLUMEN_BY_TIME_DOC(kind)                                                                                 \
    "\n\nReturns the first " kind " sample of exactly this time.\n\n:param timestamp: Nanoseconds since the "     \
    "epoch\n:type timestamp: int\n:return: The sample\n:rtype: HTTPMultiResultData\n:raises ConfigError: when no " \
    "sample has this time\n\n\n"
constexpr const char* CumulativeGetByIndex = FLUMEN_BY_INDEX_DOC("cumulative");
constexpr const char* IntervalGetByIndex = FLUMEN_BY_INDEX_DOC("interval");
constexpr const char* CumulativeGetByTime = FLUMEN_BY_TIME_DOC("cumulative");
constexpr const char* IntervalGetByTime = FLUMEN_BY_TIME_DOC("interval");
// The number of samples for the by-index getters: valid positions run from 0 to the length minus
// 1.
constexpr const char* CumulativeLengthGet = FLUMEN_GETTER_DOC("Returns the number of cumulative samples.",
                                                              "The number of samples", "int");
constexpr const char* IntervalLengthGet = FLUMEN_GETTER_DOC("Returns the number of interval samples.",
                                                            "The number of samples", "int");
// On an empty history the Latest getters raise ConfigError rather than returning nothing.
constexpr const char* CumulativeLatestGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the newest cumulative sample.", "The sample", "HTTPMultiResultData", "ConfigError: when there is none");
constexpr const char* IntervalLatestGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the newest interval sample.", "The sample", "HTTPMultiResultData", "ConfigError: when there is none");
// The history's refresh time is the server's clock, while the snapshot's below is this host's
// clock, so the two are not meant to be compared directly.
constexpr const char* HistoryRefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns the server time of the last answer merged.", "Nanoseconds since the epoch", "int");
// Everything obtained from the history before Clear, lists and samples alike, must be dropped on
// the Python side, since Python only borrows them.
constexpr const char* Clear = FLUMEN_ACTION_DOC(
    "Removes the samples held here; samples obtained before can no longer be used. Nothing is sent.");
// Taken when the counters were last fetched, on this host's clock.
constexpr const char* SnapshotRefreshTimestampGet = FLUMEN_GETTER_DOC(
    "Returns this host's time when the counters were last fetched.", "Nanoseconds since the epoch", "int");

#undef FLUMEN_BY_TIME_DOC
#undef FLUMEN_BY_INDEX_DOC
#undef FLUMEN_REFUSED

}  // namespace doc

using Int32 = Texts<"", "int32_t">;
using Int64 = Texts<"", "int64_t">;
using Index = Texts<"", "std::size_t">;

// The counter getters that a sample and a snapshot share, named <Class>_<Getter>.
template <FixedString Class, class T>
ClassBuilder<T> counterEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    using Detail::kGetterDoc;
    using Detail::kRaisingGetterDoc;
    using Detail::kStaticText;
// The :raises text shared by the three macros below, placed inside their literals by
// concatenation, as in ":raises " FLUMEN_UNAVAILABLE.
#define FLUMEN_UNAVAILABLE "DomainError: when the server reported no such counter"
// Starts with a dot so it continues the chain after `cls`. #name both stringizes and names the
// member: FLUMEN_COUNT(RxByteCountGet, ...) gives the entry Join<Class, "_" "RxByteCountGet">(),
// that is "<Class>_RxByteCountGet", bound to &T::RxByteCountGet, with an int-typed raising getter
// text.
#define FLUMEN_COUNT(name, description, returns)                                                          \
    .template method<Join<Class, "_" #name>(), &T::name>(                                                 \
        kRaisingGetterDoc<description, returns, "int", FLUMEN_UNAVAILABLE>.value)
// Like FLUMEN_COUNT, but with the returned value fixed to "The rate" of type DataRate, so callers
// pass only the name and the description.
#define FLUMEN_RATE(name, description)                                                                    \
    .template method<Join<Class, "_" #name>(), &T::name>(                                                 \
        kRaisingGetterDoc<description, "The rate", "DataRate", FLUMEN_UNAVAILABLE>.value)
// For getters taking a default argument: the entry gets Int64, and the docstring is assembled at
// compile time by Join from the pieces, then held by kStaticText. For example,
// FLUMEN_TIME(RoundTripTimeMinimumGet, "...", "Nanoseconds") documents a default parameter
// returning nanoseconds.
#define FLUMEN_TIME(name, description, returns)                                                             \
    .template method<Join<Class, "_" #name>(), &T::name, Int64>(                                            \
        kStaticText<Join<"\n\n", description, "\n\n:param default: What to return when there is nothing to " \
                         "report\n:type default: int\n:return: ", returns,                                    \
                         "\n:rtype: int\n:raises " FLUMEN_UNAVAILABLE "\n\n\n">()>.value)
    // Expands to one chained expression, `return cls .template method<...>(...) ...`, with 32
    // macro entries followed by the two debug entries written out. The #undef lines after the
    // return are handled by the preprocessor whether reached or not.
    return cls FLUMEN_COUNT(FinishedGet, "Tells whether the flow has finished.", "True when it has")
        FLUMEN_COUNT(RxByteCountGet, "Returns the HTTP bytes received.", "Bytes")
        FLUMEN_COUNT(TxByteCountGet, "Returns the HTTP bytes sent.", "Bytes")
        FLUMEN_RATE(RxSpeedGet, "Returns the average HTTP receive rate.")
        FLUMEN_RATE(TxSpeedGet, "Returns the average HTTP send rate.")
        FLUMEN_TIME(TxTimestampFirstGet, "Returns the time of the first HTTP byte sent.", "Nanoseconds since the epoch")
        FLUMEN_TIME(TxTimestampLastGet, "Returns the time of the last HTTP byte sent.", "Nanoseconds since the epoch")
        FLUMEN_TIME(RxTimestampFirstGet, "Returns the time of the first HTTP byte received.",
                    "Nanoseconds since the epoch")
        FLUMEN_TIME(RxTimestampLastGet, "Returns the time of the last HTTP byte received.",
                    "Nanoseconds since the epoch")
        FLUMEN_COUNT(TcpRxByteCountGet, "Returns the TCP bytes received.", "Bytes")
        FLUMEN_COUNT(TcpTxByteCountGet, "Returns the TCP bytes sent.", "Bytes")
        FLUMEN_RATE(TcpRxSpeedGet, "Returns the average TCP receive rate.")
        FLUMEN_RATE(TcpTxSpeedGet, "Returns the average TCP send rate.")
        FLUMEN_COUNT(TcpRxSegmentCountGet, "Returns the TCP segments received.", "Segments")
        FLUMEN_COUNT(TcpTxSegmentCountGet, "Returns the TCP segments sent.", "Segments")
        FLUMEN_TIME(TcpTxTimestampFirstGet, "Returns the time of the first TCP segment sent.",
                    "Nanoseconds since the epoch")
        FLUMEN_TIME(TcpTxTimestampLastGet, "Returns the time of the last TCP segment sent.",
                    "Nanoseconds since the epoch")
        FLUMEN_TIME(TcpRxTimestampFirstGet, "Returns the time of the first TCP segment received.",
                    "Nanoseconds since the epoch")
        FLUMEN_TIME(TcpRxTimestampLastGet, "Returns the time of the last TCP segment received.",
                    "Nanoseconds since the epoch")
        FLUMEN_TIME(RoundTripTimeAverageGet, "Returns the average TCP round-trip time.", "Nanoseconds")
        FLUMEN_TIME(RoundTripTimeMinimumGet, "Returns the smallest TCP round-trip time.", "Nanoseconds")
        FLUMEN_TIME(RoundTripTimeMaximumGet, "Returns the largest TCP round-trip time.", "Nanoseconds")
        FLUMEN_COUNT(RetransmissionsGet, "Returns the number of TCP retransmissions.", "The number")
        FLUMEN_COUNT(IntervalDurationGet, "Returns the sampling interval of the counters.", "Nanoseconds")
        FLUMEN_COUNT(TimestampGet, "Returns the server's time of the counters.", "Nanoseconds since the epoch")
        FLUMEN_COUNT(ConnectionsAttemptedGet, "Returns the number of connection attempts.", "The number")
        FLUMEN_COUNT(ConnectionsEstablishedGet, "Returns the number of connections established.", "The number")
        FLUMEN_COUNT(ConnectionsAbortedGet, "Returns the number of connection attempts aborted.", "The number")
        FLUMEN_COUNT(ConnectionsRefusedGet, "Returns the number of connection attempts refused.", "The number")
        FLUMEN_COUNT(SessionsFinishedGet, "Returns the number of requests that finished.", "The number")
        FLUMEN_COUNT(SessionsAbortedGet, "Returns the number of requests that were aborted.", "The number")
        FLUMEN_COUNT(SessionsResetByPeerGet, "Returns the number of requests the peer reset.", "The number")
            .template method<Join<Class, "_DebugCountersNamesGet">(), &T::DebugCountersNamesGet>(
                kGetterDoc<"Returns the names of every counter received, in the server's order.", "A new list",
                           "StringList">.value)
            .template method<Join<Class, "_DebugCountersGetByName">(), &T::DebugCountersGetByName>(
                "\n\nReturns a counter by its name (letter case counts).\n\n:param name: The name, such as "
                "'SessionsActive'\n:type name: str\n:return: The value\n:rtype: int\n:raises DomainError: when no "
                "counter has this name\n\n\n");
#undef FLUMEN_TIME
#undef FLUMEN_RATE
#undef FLUMEN_COUNT
#undef FLUMEN_UNAVAILABLE
}

using MethodByValue =
    Form<static_cast<void (HTTPMultiClient::*)(API::HTTPRequestMethod)>(&HTTPMultiClient::HttpMethodSet),
         "API::HTTPMultiClient::HttpMethodSet">;
using MethodByName = Form<static_cast<void (HTTPMultiClient::*)(const std::string&)>(&HTTPMultiClient::HttpMethodSet),
                          "API::HTTPMultiClient::HttpMethodSet">;

// All multi-session registrations run in this lambda on the given Module, handed over with
// TableOrder::HTTPMulti. Each class is followed by its list type.
const BindingFile httpMulti(TableOrder::HTTPMulti, [](Module& module) {
    // The text names are shared with the server below wherever the behaviour is the same.
    // Texts<"", "int32_t", "int32_t"> gives LocalPortRangeSet its two 32-bit arguments.
    module.cls<HTTPMultiClient, API::AbstractObject>("HTTPMultiClient")
        .method<"HTTPMultiClient_StatusGet", &HTTPMultiClient::StatusGet>(doc::StatusGet)
        .method<"HTTPMultiClient_FinishedGet", &HTTPMultiClient::FinishedGet>(doc::FinishedGet)
        .method<"HTTPMultiClient_DurationSet", &HTTPMultiClient::DurationSet, Int64>(doc::DurationSet)
        .method<"HTTPMultiClient_DurationGet", &HTTPMultiClient::DurationGet>(doc::DurationGet)
        .method<"HTTPMultiClient_SizeSet", &HTTPMultiClient::SizeSet, Int64>(doc::SizeSet)
        .method<"HTTPMultiClient_SizeGet", &HTTPMultiClient::SizeGet>(doc::SizeGet)
        .method<"HTTPMultiClient_SessionDurationSet", &HTTPMultiClient::SessionDurationSet, Int64>(
            doc::SessionDurationSet)
        .method<"HTTPMultiClient_SessionDurationGet", &HTTPMultiClient::SessionDurationGet>(doc::SessionDurationGet)
        .method<"HTTPMultiClient_SessionSizeSet", &HTTPMultiClient::SessionSizeSet, Int64>(doc::SessionSizeSet)
        .method<"HTTPMultiClient_SessionSizeGet", &HTTPMultiClient::SessionSizeGet>(doc::SessionSizeGet)
        .method<"HTTPMultiClient_SessionRateLimitSet", &HTTPMultiClient::SessionRateLimitSet, Int64>(
            doc::SessionRateLimitSet)
        .method<"HTTPMultiClient_SessionRateLimitGet", &HTTPMultiClient::SessionRateLimitGet>(
            doc::SessionRateLimitGet)
        .method<"HTTPMultiClient_MaximumConcurrentRequestsGet", &HTTPMultiClient::MaximumConcurrentRequestsGet>(
            doc::MaximumConcurrentRequestsGet)
        .method<"HTTPMultiClient_MaximumConcurrentRequestsSet", &HTTPMultiClient::MaximumConcurrentRequestsSet,
                Int32>(doc::MaximumConcurrentRequestsSet)
        .method<"HTTPMultiClient_CumulativeConnectionLimitGet", &HTTPMultiClient::CumulativeConnectionLimitGet>(
            doc::CumulativeConnectionLimitGet)
        .method<"HTTPMultiClient_CumulativeConnectionLimitSet", &HTTPMultiClient::CumulativeConnectionLimitSet,
                Int32>(doc::CumulativeConnectionLimitSet)
        .method<"HTTPMultiClient_MaximumConcurrentConnectionAttemptsGet",
                &HTTPMultiClient::MaximumConcurrentConnectionAttemptsGet>(doc::MaximumConcurrentConnectionAttemptsGet)
        .method<"HTTPMultiClient_MaximumConcurrentConnectionAttemptsSet",
                &HTTPMultiClient::MaximumConcurrentConnectionAttemptsSet, Int32>(
            doc::MaximumConcurrentConnectionAttemptsSet)
        .method<"HTTPMultiClient_RemoteAddressSet", &HTTPMultiClient::RemoteAddressSet>(doc::RemoteAddressSet)
        .method<"HTTPMultiClient_RemoteAddressGet", &HTTPMultiClient::RemoteAddressGet>(doc::RemoteAddressGet)
        .method<"HTTPMultiClient_RemotePortSet", &HTTPMultiClient::RemotePortSet, Int32>(doc::RemotePortSet)
        .method<"HTTPMultiClient_RemotePortGet", &HTTPMultiClient::RemotePortGet>(doc::RemotePortGet)
        .method<"HTTPMultiClient_LocalPortRangeSet", &HTTPMultiClient::LocalPortRangeSet,
                Texts<"", "int32_t", "int32_t">>(doc::LocalPortRangeSet)
        .method<"HTTPMultiClient_LocalPortRangeGet", &HTTPMultiClient::LocalPortRangeGet>(doc::LocalPortRangeGet)
        .method<"HTTPMultiClient_MaximumSegmentSizeSet", &HTTPMultiClient::MaximumSegmentSizeSet, Int32>(
            doc::MaximumSegmentSizeSet)
        .method<"HTTPMultiClient_MaximumSegmentSizeGet", &HTTPMultiClient::MaximumSegmentSizeGet>(
            doc::MaximumSegmentSizeGet)
        .method<"HTTPMultiClient_ReceiveWindowInitialSizeSet", &HTTPMultiClient::ReceiveWindowInitialSizeSet, Int32>(
            doc::ReceiveWindowInitialSizeSet)
        .method<"HTTPMultiClient_ReceiveWindowInitialSizeGet", &HTTPMultiClient::ReceiveWindowInitialSizeGet>(
            doc::ReceiveWindowInitialSizeGet)
        .method<"HTTPMultiClient_ReceiveWindowScalingIsEnabled", &HTTPMultiClient::ReceiveWindowScalingIsEnabled>(
            doc::ReceiveWindowScalingIsEnabled)
        .method<"HTTPMultiClient_ReceiveWindowScalingEnable", &HTTPMultiClient::ReceiveWindowScalingEnable>(
            doc::ReceiveWindowScalingEnable)
        .method<"HTTPMultiClient_ReceiveWindowScalingValueSet", &HTTPMultiClient::ReceiveWindowScalingValueSet,
                Int32>(doc::ReceiveWindowScalingValueSet)
        .method<"HTTPMultiClient_ReceiveWindowScalingValueGet", &HTTPMultiClient::ReceiveWindowScalingValueGet>(
            doc::ReceiveWindowScalingValueGet)
        .method<"HTTPMultiClient_SlowStartThresholdSet", &HTTPMultiClient::SlowStartThresholdSet, Int32>(
            doc::SlowStartThresholdSet)
        .method<"HTTPMultiClient_SlowStartThresholdGet", &HTTPMultiClient::SlowStartThresholdGet>(
            doc::SlowStartThresholdGet)
        .method<"HTTPMultiClient_TcpCongestionAvoidanceAlgorithmSet",
                &HTTPMultiClient::TcpCongestionAvoidanceAlgorithmSet>(doc::TcpCongestionAvoidanceAlgorithmSet)
        .method<"HTTPMultiClient_TcpCongestionAvoidanceAlgorithmGet",
                &HTTPMultiClient::TcpCongestionAvoidanceAlgorithmGet>(doc::TcpCongestionAvoidanceAlgorithmGet)
        .method<"HTTPMultiClient_TcpPragueEnable", &HTTPMultiClient::TcpPragueEnable>(doc::TcpPragueEnable)
        .method<"HTTPMultiClient_TcpPragueIsEnabled", &HTTPMultiClient::TcpPragueIsEnabled>(doc::TcpPragueIsEnabled)
        .method<"HTTPMultiClient_TypeOfServiceSet", &HTTPMultiClient::TypeOfServiceSet, Int32>(doc::TypeOfServiceSet)
        .method<"HTTPMultiClient_TypeOfServiceGet", &HTTPMultiClient::TypeOfServiceGet>(doc::TypeOfServiceGet)
        .method<"HTTPMultiClient_FlowLabelSet", &HTTPMultiClient::FlowLabelSet, Int32>(doc::FlowLabelSet)
        .method<"HTTPMultiClient_FlowLabelGet", &HTTPMultiClient::FlowLabelGet>(doc::FlowLabelGet)
        .overloaded<"HTTPMultiClient_HttpMethodSet", MethodByValue, MethodByName>(doc::HttpMethodSet)
        .method<"HTTPMultiClient_HttpMethodGet", &HTTPMultiClient::HttpMethodGet>(doc::HttpMethodGet)
        .method<"HTTPMultiClient_InitialTimeToWaitSet", &HTTPMultiClient::InitialTimeToWaitSet, Int64>(
            doc::InitialTimeToWaitSet)
        .method<"HTTPMultiClient_InitialTimeToWaitGet", &HTTPMultiClient::InitialTimeToWaitGet>(
            doc::InitialTimeToWaitGet)
        .method<"HTTPMultiClient_Start", &HTTPMultiClient::Start>(doc::Start)
        .method<"HTTPMultiClient_Stop", &HTTPMultiClient::Stop>(doc::Stop)
        .method<"HTTPMultiClient_SamplingIntervalDurationGet", &HTTPMultiClient::SamplingIntervalDurationGet>(
            doc::SamplingIntervalDurationGet)
        .method<"HTTPMultiClient_SamplingIntervalDurationSet", &HTTPMultiClient::SamplingIntervalDurationSet, Int64>(
            doc::SamplingIntervalDurationSet)
        .method<"HTTPMultiClient_SamplingBufferLengthGet", &HTTPMultiClient::SamplingBufferLengthGet>(
            doc::SamplingBufferLengthGet)
        .method<"HTTPMultiClient_SamplingBufferLengthSet", &HTTPMultiClient::SamplingBufferLengthSet, Int64>(
            doc::SamplingBufferLengthSet)
        .method<"HTTPMultiClient_ResultGet", &HTTPMultiClient::ResultGet>(doc::ResultGet)
        .method<"HTTPMultiClient_ResultHistoryGet", &HTTPMultiClient::ResultHistoryGet>(doc::ResultHistoryGet);
    // Adds HTTPMultiClientList holding HTTPMultiClient objects.
    objectList<"HTTPMultiClientList", HTTPMultiClient>(module);

    // Reuses the client's TCP, sampling and result texts. doc::PortGet is not declared in doc, so
    // it comes from tcpSettingDoc through the using-directive.
    module.cls<HTTPMultiServer, API::AbstractObject>("HTTPMultiServer")
        .method<"HTTPMultiServer_StatusGet", &HTTPMultiServer::StatusGet>(doc::ServerStatusGet)
        .method<"HTTPMultiServer_PortSet", &HTTPMultiServer::PortSet, Int32>(doc::PortSet)
        .method<"HTTPMultiServer_PortGet", &HTTPMultiServer::PortGet>(doc::PortGet)
        .method<"HTTPMultiServer_MaximumSegmentSizeSet", &HTTPMultiServer::MaximumSegmentSizeSet, Int32>(
            doc::MaximumSegmentSizeSet)
        .method<"HTTPMultiServer_MaximumSegmentSizeGet", &HTTPMultiServer::MaximumSegmentSizeGet>(
            doc::MaximumSegmentSizeGet)
        .method<"HTTPMultiServer_ReceiveWindowInitialSizeSet", &HTTPMultiServer::ReceiveWindowInitialSizeSet, Int32>(
            doc::ReceiveWindowInitialSizeSet)
        .method<"HTTPMultiServer_ReceiveWindowInitialSizeGet", &HTTPMultiServer::ReceiveWindowInitialSizeGet>(
            doc::ReceiveWindowInitialSizeGet)
        .method<"HTTPMultiServer_ReceiveWindowScalingIsEnabled", &HTTPMultiServer::ReceiveWindowScalingIsEnabled>(
            doc::ReceiveWindowScalingIsEnabled)
        .method<"HTTPMultiServer_ReceiveWindowScalingEnable", &HTTPMultiServer::ReceiveWindowScalingEnable>(
            doc::ReceiveWindowScalingEnable)
        .method<"HTTPMultiServer_ReceiveWindowScalingValueSet", &HTTPMultiServer::ReceiveWindowScalingValueSet,
                Int32>(doc::ReceiveWindowScalingValueSet)
        .method<"HTTPMultiServer_ReceiveWindowScalingValueGet", &HTTPMultiServer::ReceiveWindowScalingValueGet>(
            doc::ReceiveWindowScalingValueGet)
        .method<"HTTPMultiServer_SlowStartThresholdSet", &HTTPMultiServer::SlowStartThresholdSet, Int32>(
            doc::SlowStartThresholdSet)
        .method<"HTTPMultiServer_SlowStartThresholdGet", &HTTPMultiServer::SlowStartThresholdGet>(
            doc::SlowStartThresholdGet)
        .method<"HTTPMultiServer_TcpCongestionAvoidanceAlgorithmSet",
                &HTTPMultiServer::TcpCongestionAvoidanceAlgorithmSet>(doc::TcpCongestionAvoidanceAlgorithmSet)
        .method<"HTTPMultiServer_TcpCongestionAvoidanceAlgorithmGet",
                &HTTPMultiServer::TcpCongestionAvoidanceAlgorithmGet>(doc::TcpCongestionAvoidanceAlgorithmGet)
        .method<"HTTPMultiServer_TcpPragueEnable", &HTTPMultiServer::TcpPragueEnable>(doc::TcpPragueEnable)
        .method<"HTTPMultiServer_TcpPragueIsEnabled", &HTTPMultiServer::TcpPragueIsEnabled>(doc::TcpPragueIsEnabled)
        .method<"HTTPMultiServer_Start", &HTTPMultiServer::Start>(doc::ServerStart)
        .method<"HTTPMultiServer_Stop", &HTTPMultiServer::Stop>(doc::ServerStop)
        .method<"HTTPMultiServer_SamplingIntervalDurationGet", &HTTPMultiServer::SamplingIntervalDurationGet>(
            doc::SamplingIntervalDurationGet)
        .method<"HTTPMultiServer_SamplingIntervalDurationSet", &HTTPMultiServer::SamplingIntervalDurationSet, Int64>(
            doc::SamplingIntervalDurationSet)
        .method<"HTTPMultiServer_SamplingBufferLengthGet", &HTTPMultiServer::SamplingBufferLengthGet>(
            doc::SamplingBufferLengthGet)
        .method<"HTTPMultiServer_SamplingBufferLengthSet", &HTTPMultiServer::SamplingBufferLengthSet, Int64>(
            doc::SamplingBufferLengthSet)
        .method<"HTTPMultiServer_ResultGet", &HTTPMultiServer::ResultGet>(doc::ResultGet)
        .method<"HTTPMultiServer_ResultHistoryGet", &HTTPMultiServer::ResultHistoryGet>(doc::ResultHistoryGet);
    // Adds HTTPMultiServerList holding HTTPMultiServer objects.
    objectList<"HTTPMultiServerList", HTTPMultiServer>(module);

    // A sample gets exactly the shared counter entries; the returned builder is not used further.
    counterEntries<"HTTPMultiResultData">(
        module.cls<API::HTTPMultiResultData, API::AbstractObject>("HTTPMultiResultData"));
    // The snapshot gets the same counter entries as a sample and adds its refresh time on the
    // builder that counterEntries returns. Its base is AbstractRefreshableResult, as is the
    // history's.
    counterEntries<"HTTPMultiResultSnapshot">(
        module.cls<API::HTTPMultiResultSnapshot, API::AbstractRefreshableResult>("HTTPMultiResultSnapshot"))
        .method<"HTTPMultiResultSnapshot_RefreshTimestampGet", &API::HTTPMultiResultSnapshot::RefreshTimestampGet>(
            doc::SnapshotRefreshTimestampGet);

    using H = HTTPMultiResultHistory;
    // Index (std::size_t) binds the by-index lookups and Int64 the by-time lookups. Every returned
    // sample is an HTTPMultiResultData with the counter entries above.
    module.cls<H, API::AbstractRefreshableResult>("HTTPMultiResultHistory")
        .method<"HTTPMultiResultHistory_CumulativeGet", &H::CumulativeGet>(doc::CumulativeGet)
        .method<"HTTPMultiResultHistory_CumulativeGetByIndex", &H::CumulativeGetByIndex, Index>(doc::CumulativeGetByIndex)
        .method<"HTTPMultiResultHistory_CumulativeLengthGet", &H::CumulativeLengthGet>(doc::CumulativeLengthGet)
        .method<"HTTPMultiResultHistory_IntervalGet", &H::IntervalGet>(doc::IntervalGet)
        .method<"HTTPMultiResultHistory_IntervalGetByIndex", &H::IntervalGetByIndex, Index>(doc::IntervalGetByIndex)
        .method<"HTTPMultiResultHistory_IntervalLengthGet", &H::IntervalLengthGet>(doc::IntervalLengthGet)
        .method<"HTTPMultiResultHistory_CumulativeGetByTime", &H::CumulativeGetByTime, Int64>(
            doc::CumulativeGetByTime)
        .method<"HTTPMultiResultHistory_IntervalGetByTime", &H::IntervalGetByTime, Int64>(doc::IntervalGetByTime)
        .method<"HTTPMultiResultHistory_CumulativeLatestGet", &H::CumulativeLatestGet>(doc::CumulativeLatestGet)
        .method<"HTTPMultiResultHistory_IntervalLatestGet", &H::IntervalLatestGet>(doc::IntervalLatestGet)
        .method<"HTTPMultiResultHistory_RefreshTimestampGet", &H::RefreshTimestampGet>(
            doc::HistoryRefreshTimestampGet)
        .method<"HTTPMultiResultHistory_Clear", &H::Clear>(doc::Clear);
    // HTTPMultiDataList is the type that CumulativeGet and IntervalGet return, per their texts.
    objectList<"HTTPMultiDataList", API::HTTPMultiResultData>(module);
});

}  // namespace
