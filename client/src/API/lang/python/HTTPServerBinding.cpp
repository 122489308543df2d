// HTTP servers of a port, the session information of either side of a
// request, its result snapshot, captured HTTP data, the conversions of the
// HTTP and TCP enumerations and the list of servers. Python receives these
// objects borrowed: their owners keep them.
#include "DocStrings.h"
#include "HTTPFigureEntries.h"
#include "TableOrder.h"
#include "TcpSettingDocs.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/CapturedHTTPData.h"
#include "flumen/api/HTTPEnumerations.h"
#include "flumen/api/HTTPResultHistory.h"
#include "flumen/api/HTTPResultSnapshot.h"
#include "flumen/api/HTTPServer.h"
#include "flumen/api/HTTPSessionInfo.h"
#include "flumen/api/TCPEnumerations.h"
#include "flumen/api/TCPSessionInfo.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// The shared texts, unless this file words one its own way.
using namespace tcpSettingDoc;

// Builds the docstring of a method that takes a server-client id by pasting adjacent string
// literals: a blank line, the description, a fixed id parameter section naming where an id comes
// from, then the return text and type, and three trailing newlines. All three arguments must be
// string literals, since a const char* variable cannot be pasted this way. The macro is undefined
// once the texts below are built, so it does not reach later code.
#define FLUMEN_BY_ID_DOC(description, returns, rtype)                                                      \
    "\n\n" description "\n\n:param id: A server-client id (ClientIdentifiersGet, HTTPClient.ServerClientIdGet)" \
    "\n:type id: str\n:return: " returns "\n:rtype: " rtype "\n\n\n"
// The raises clause for RefreshTimestampGet, kept as a macro so it pastes into the docstring as a
// literal. It is undefined next to the id macro.
#define FLUMEN_UNAVAILABLE "DomainError: when the server reported no such counter"

// Server
constexpr const char* Start = FLUMEN_ACTION_DOC("Starts listening.\n\n:raises ConfigError: when the port is taken");
// Unlike Start, this text documents no raises clause.
constexpr const char* Stop = FLUMEN_ACTION_DOC("Stops listening.");
// The returned int is meant to be compared with the HTTPServer_ constants, not printed; the
// conversion functions registered at the end of the binding give only HTTP and TCP enumerations a
// string form.
constexpr const char* StatusGet = FLUMEN_GETTER_DOC("Returns the server's state.", "One of the HTTPServerStatus_ constants",
                                                    "int");
// The documented range is 1 or more. The binding passes Int32 texts for this setter, as for the
// other integer TCP settings.
constexpr const char* PortSet = FLUMEN_SETTER_DOC("Sets the TCP port to listen on.\n\n:raises ConfigError: when refused",
                                                  "The port, 1 or more", "int");
// The docstring promises one object per id, made on the first call; a second call with the same id
// is documented to return that same object.
constexpr const char* HttpSessionInfoGet = FLUMEN_BY_ID_DOC(
    "Returns the session information of one client served, made on first use.", "The same object for the same id",
    "HTTPSessionInfo");
// "Now" matters: the answer can change between two calls as clients come and go, so a True here
// does not guarantee that a later by-id call finds the id.
constexpr const char* HasSession = FLUMEN_BY_ID_DOC("Tells whether the server lists the id now.", "True when it does",
                                                    "bool");
// A snapshot of one client's counters; the per-session ResultGet on HTTPSessionInfo has its own
// text, because that one takes no id.
constexpr const char* ResultGet = FLUMEN_BY_ID_DOC("Returns the counters of one client's session.", "The snapshot",
                                                   "HTTPResultSnapshot");
// Documented as fetched when made, unlike the per-session history below, which is made and fetched
// on first use and then reused.
constexpr const char* ResultHistoryGet = FLUMEN_BY_ID_DOC(
    "Returns how one client's session developed over time, fetched when made.", "The history",
    "HTTPResultHistory");
// Documented to ignore an unknown id rather than raise, so calling it twice with one id is
// harmless by this contract.
constexpr const char* HttpSessionInfoDestroy = FLUMEN_BY_ID_DOC(
    "Destroys the session information of the id; an unknown id is ignored.", "None", "None");
// The value is in bytes; the binding gives it Int32 texts.
constexpr const char* MaximumSegmentSizeSet = FLUMEN_SETTER_DOC("Sets the TCP maximum segment size.", "Bytes", "int");
// Same unit and binding texts as the maximum segment size above.
constexpr const char* ReceiveWindowInitialSizeSet = FLUMEN_SETTER_DOC("Sets the initial TCP receive window.", "Bytes",
                                                                      "int");
// The docstring states the default, True for a new server, so callers need not set it before
// serving.
constexpr const char* SessionStorageIsEnabled = FLUMEN_GETTER_DOC(
    "Tells whether the server keeps the sessions of the clients it serves; True for a new server.", "On or off",
    "bool");
// Counterpart of SessionStorageIsEnabled; takes a bool.
constexpr const char* SessionStorageEnable = FLUMEN_SETTER_DOC(
    "Switches whether the server keeps the sessions of the clients it serves.", "On or off", "bool");
// The value is a shift count, not a multiplier, and a refused value raises ConfigError.
constexpr const char* ReceiveWindowScalingValueSet = FLUMEN_SETTER_DOC(
    "Sets the TCP receive window scale.\n\n:raises ConfigError: when refused", "The shift count", "int");
// Each call returns a new list in the server's order; these ids are what the by-id methods take.
constexpr const char* ClientIdentifiersGet = FLUMEN_GETTER_DOC(
    "Returns the server-client ids of the clients served, in the server's order.", "A new list", "StringList");
// The four HTTP history texts and the four TCP ones below form matching getter and setter pairs;
// the setters are bound with Int64 texts.
constexpr const char* HistorySamplingIntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the sampling interval of the HTTP histories.", "Nanoseconds", "int");
// Counts samples, not bytes or time.
constexpr const char* HistorySamplingBufferLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of samples an HTTP history keeps.", "The number of samples", "int");
// Nanoseconds, matching the getter above.
constexpr const char* HistorySamplingIntervalDurationSet = FLUMEN_SETTER_DOC(
    "Sets the sampling interval of the HTTP histories.", "Nanoseconds", "int");
// Sample count, matching HistorySamplingBufferLengthGet.
constexpr const char* HistorySamplingBufferLengthSet = FLUMEN_SETTER_DOC(
    "Sets the number of samples an HTTP history keeps.", "The number of samples", "int");
// TCP counterpart of the HTTP interval getter; the two settings are kept apart.
constexpr const char* TcpHistorySamplingIntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the sampling interval of the TCP histories.", "Nanoseconds", "int");
// TCP counterpart of the HTTP buffer length getter.
constexpr const char* TcpHistorySamplingBufferLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of samples a TCP history keeps.", "The number of samples", "int");
// Nanoseconds, bound with Int64 texts like the HTTP setter.
constexpr const char* TcpHistorySamplingIntervalDurationSet = FLUMEN_SETTER_DOC(
    "Sets the sampling interval of the TCP histories.", "Nanoseconds", "int");
// Sample count of TCP histories, bound with Int64 texts.
constexpr const char* TcpHistorySamplingBufferLengthSet = FLUMEN_SETTER_DOC(
    "Sets the number of samples a TCP history keeps.", "The number of samples", "int");

// Session information
constexpr const char* RoleGet = FLUMEN_GETTER_DOC("Returns the side the session is seen from.",
                                                  "One of the HTTPSessionInfo_Role_ constants", "int");
// Documented to return the same object on every call, not a new one.
constexpr const char* TcpSessionInfoGet = FLUMEN_GETTER_DOC(
    "Returns the TCP view of the session: its connection's state, settings and counters.",
    "The same object on every call", "TCPSessionInfo");
// Compare with the HTTPRequestMethod_ constants; ConvertHTTPRequestMethodToString below gives the
// name.
constexpr const char* RequestMethodGet = FLUMEN_GETTER_DOC("Returns the request's method.",
                                                           "One of the HTTPRequestMethod_ constants", "int");
// Its answer decides which of RequestDurationGet and RequestSizeGet is meaningful.
constexpr const char* RequestTypeGet = FLUMEN_GETTER_DOC("Tells whether a size or a duration bounds the request.",
                                                         "One of the HTTPRequestType_ constants", "int");
// Can change while the request runs.
constexpr const char* RequestStatusGet = FLUMEN_GETTER_DOC("Returns the request's status now.",
                                                           "One of the HTTPRequestStatus_ constants", "int");
// Empty when no error ended the request, so an empty string is the "no error" case.
constexpr const char* ErrorMessageGet = FLUMEN_GETTER_DOC("Returns the text of the error that ended the request.",
                                                          "The text; empty when there was none", "str");
// Its unit follows RequestTypeGet: for a size-bound request it is bytes, for a duration-bound one
// nanoseconds.
constexpr const char* RequestValueGet = FLUMEN_GETTER_DOC("Returns the request's bound.",
                                                          "Bytes or nanoseconds, as RequestTypeGet tells", "int");
// Documented 0 for a size-bound request, so 0 here does not mean an instant request.
constexpr const char* RequestDurationGet = FLUMEN_GETTER_DOC("Returns the request's duration.",
                                                             "Nanoseconds; 0 for a size-bound request", "int");
// Documented 0 for a duration-bound request.
constexpr const char* RequestSizeGet = FLUMEN_GETTER_DOC("Returns the request's size.",
                                                         "Bytes; 0 for a duration-bound request", "int");
// Empty for a client's view; only a server's view carries an id that the server's by-id methods
// accept.
constexpr const char* ServerClientIdGet = FLUMEN_GETTER_DOC("Returns the server-client id of a server's view.",
                                                            "The id; empty for a client's view", "str");
// Same snapshot object on every call, so refreshing it changes what earlier holders see.
constexpr const char* SessionResultGet = FLUMEN_GETTER_DOC("Returns the session's counters.",
                                                           "The same snapshot on every call", "HTTPResultSnapshot");
// Made and fetched on first use, then the same object is returned.
constexpr const char* SessionResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns how the session developed over time, made and fetched on first use.", "The same history on every call",
    "HTTPResultHistory");

// Snapshot (its counter getters: HTTPFigureEntries.h)
constexpr const char* RefreshTimestampGet = FLUMEN_RAISING_GETTER_DOC(
    "Returns the time at which the counters were asked for.", "Nanoseconds since the epoch", "int",
    FLUMEN_UNAVAILABLE);

// Captured data
constexpr const char* HttpSizeGet = FLUMEN_GETTER_DOC("Returns the number of bytes captured.", "Bytes", "int");
// Bytes that are not valid UTF-8 arrive as surrogate escapes in the returned str; HttpBytesSave
// writes the bytes unchanged, so saving keeps data that this str may not show plainly.
constexpr const char* HttpBytesGet = FLUMEN_GETTER_DOC(
    "Returns the bytes captured; bytes that are no UTF-8 arrive as surrogate escapes.", "The bytes", "str");
// The file is created or truncated; a failure to open or write raises ConfigError.
constexpr const char* HttpBytesSave = FLUMEN_SETTER_DOC(
    "Writes the bytes captured, unchanged, to a file (created or truncated).\n\n"
    ":raises ConfigError: when the file cannot be opened or written",
    "The file name", "str");

#undef FLUMEN_UNAVAILABLE
#undef FLUMEN_BY_ID_DOC

}  // namespace doc

using API::CapturedHTTPData;
using API::HTTPResultSnapshot;
using API::HTTPServer;
using API::HTTPSessionInfo;
using Int32 = Texts<"", "int32_t">;
using Int64 = Texts<"", "int64_t">;

// Registers this file's Python classes, list and functions under the TableOrder::HTTPServers key;
// the lambda receives the module to fill.
const BindingFile httpServers(TableOrder::HTTPServers, [](Module& module) {
    // Each method entry pairs an exported name with a member pointer and a docstring. Texts
    // missing from doc, such as PortGet and the TCP setting getters, come from tcpSettingDoc
    // through the using-directive. Qualified lookup searches a using-directive's namespace only
    // when doc itself declares no such name, so a text defined here takes the place of the shared
    // one without ambiguity. Integer setters carry Int32 or Int64 texts; getters and bool setters
    // carry none.
    module.cls<HTTPServer, API::AbstractObject>("HTTPServer")
        .method<"HTTPServer_Start", &HTTPServer::Start>(doc::Start)
        .method<"HTTPServer_Stop", &HTTPServer::Stop>(doc::Stop)
        .method<"HTTPServer_StatusGet", &HTTPServer::StatusGet>(doc::StatusGet)
        .method<"HTTPServer_PortSet", &HTTPServer::PortSet, Int32>(doc::PortSet)
        .method<"HTTPServer_PortGet", &HTTPServer::PortGet>(doc::PortGet)
        .method<"HTTPServer_HttpSessionInfoGet", &HTTPServer::HttpSessionInfoGet>(doc::HttpSessionInfoGet)
        .method<"HTTPServer_HasSession", &HTTPServer::HasSession>(doc::HasSession)
        .method<"HTTPServer_ResultGet", &HTTPServer::ResultGet>(doc::ResultGet)
        .method<"HTTPServer_ResultHistoryGet", &HTTPServer::ResultHistoryGet>(doc::ResultHistoryGet)
        .method<"HTTPServer_HttpSessionInfoDestroy", &HTTPServer::HttpSessionInfoDestroy>(doc::HttpSessionInfoDestroy)
        .method<"HTTPServer_MaximumSegmentSizeSet", &HTTPServer::MaximumSegmentSizeSet, Int32>(
            doc::MaximumSegmentSizeSet)
        .method<"HTTPServer_MaximumSegmentSizeGet", &HTTPServer::MaximumSegmentSizeGet>(doc::MaximumSegmentSizeGet)
        .method<"HTTPServer_ReceiveWindowInitialSizeSet", &HTTPServer::ReceiveWindowInitialSizeSet, Int32>(
            doc::ReceiveWindowInitialSizeSet)
        .method<"HTTPServer_ReceiveWindowInitialSizeGet", &HTTPServer::ReceiveWindowInitialSizeGet>(
            doc::ReceiveWindowInitialSizeGet)
        .method<"HTTPServer_ReceiveWindowScalingIsEnabled", &HTTPServer::ReceiveWindowScalingIsEnabled>(
            doc::ReceiveWindowScalingIsEnabled)
        .method<"HTTPServer_ReceiveWindowScalingEnable", &HTTPServer::ReceiveWindowScalingEnable>(
            doc::ReceiveWindowScalingEnable)
        .method<"HTTPServer_SessionStorageIsEnabled", &HTTPServer::SessionStorageIsEnabled>(
            doc::SessionStorageIsEnabled)
        .method<"HTTPServer_SessionStorageEnable", &HTTPServer::SessionStorageEnable>(doc::SessionStorageEnable)
        .method<"HTTPServer_ReceiveWindowScalingValueGet", &HTTPServer::ReceiveWindowScalingValueGet>(
            doc::ReceiveWindowScalingValueGet)
        .method<"HTTPServer_ReceiveWindowScalingValueSet", &HTTPServer::ReceiveWindowScalingValueSet, Int32>(
            doc::ReceiveWindowScalingValueSet)
        .method<"HTTPServer_SlowStartThresholdSet", &HTTPServer::SlowStartThresholdSet, Int32>(
            doc::SlowStartThresholdSet)
        .method<"HTTPServer_SlowStartThresholdGet", &HTTPServer::SlowStartThresholdGet>(doc::SlowStartThresholdGet)
        .method<"HTTPServer_TcpCongestionAvoidanceAlgorithmSet", &HTTPServer::TcpCongestionAvoidanceAlgorithmSet>(
            doc::TcpCongestionAvoidanceAlgorithmSet)
        .method<"HTTPServer_TcpCongestionAvoidanceAlgorithmGet", &HTTPServer::TcpCongestionAvoidanceAlgorithmGet>(
            doc::TcpCongestionAvoidanceAlgorithmGet)
        .method<"HTTPServer_TcpPragueEnable", &HTTPServer::TcpPragueEnable>(doc::TcpPragueEnable)
        .method<"HTTPServer_TcpPragueIsEnabled", &HTTPServer::TcpPragueIsEnabled>(doc::TcpPragueIsEnabled)
        .method<"HTTPServer_ClientIdentifiersGet", &HTTPServer::ClientIdentifiersGet>(doc::ClientIdentifiersGet)
        .method<"HTTPServer_HistorySamplingIntervalDurationGet", &HTTPServer::HistorySamplingIntervalDurationGet>(
            doc::HistorySamplingIntervalDurationGet)
        .method<"HTTPServer_HistorySamplingBufferLengthGet", &HTTPServer::HistorySamplingBufferLengthGet>(
            doc::HistorySamplingBufferLengthGet)
        .method<"HTTPServer_HistorySamplingIntervalDurationSet", &HTTPServer::HistorySamplingIntervalDurationSet,
                Int64>(doc::HistorySamplingIntervalDurationSet)
        .method<"HTTPServer_HistorySamplingBufferLengthSet", &HTTPServer::HistorySamplingBufferLengthSet, Int64>(
            doc::HistorySamplingBufferLengthSet)
        .method<"HTTPServer_TcpHistorySamplingIntervalDurationGet",
                &HTTPServer::TcpHistorySamplingIntervalDurationGet>(doc::TcpHistorySamplingIntervalDurationGet)
        .method<"HTTPServer_TcpHistorySamplingBufferLengthGet", &HTTPServer::TcpHistorySamplingBufferLengthGet>(
            doc::TcpHistorySamplingBufferLengthGet)
        .method<"HTTPServer_TcpHistorySamplingIntervalDurationSet",
                &HTTPServer::TcpHistorySamplingIntervalDurationSet, Int64>(doc::TcpHistorySamplingIntervalDurationSet)
        .method<"HTTPServer_TcpHistorySamplingBufferLengthSet", &HTTPServer::TcpHistorySamplingBufferLengthSet,
                Int64>(doc::TcpHistorySamplingBufferLengthSet);
    // The list type for servers, built by the same objectList helper used for HTTPResultDataList,
    // with ProtocolDocs.
    objectList<"HTTPServerList", HTTPServer, ProtocolDocs>(module);

    // ResultGet and ResultHistoryGet are bound to the Session texts because doc::ResultGet and
    // doc::ResultHistoryGet document the server's by-id forms.
    module.cls<HTTPSessionInfo, API::AbstractObject>("HTTPSessionInfo")
        .method<"HTTPSessionInfo_RoleGet", &HTTPSessionInfo::RoleGet>(doc::RoleGet)
        .method<"HTTPSessionInfo_TcpSessionInfoGet", &HTTPSessionInfo::TcpSessionInfoGet>(doc::TcpSessionInfoGet)
        .method<"HTTPSessionInfo_RequestMethodGet", &HTTPSessionInfo::RequestMethodGet>(doc::RequestMethodGet)
        .method<"HTTPSessionInfo_RequestTypeGet", &HTTPSessionInfo::RequestTypeGet>(doc::RequestTypeGet)
        .method<"HTTPSessionInfo_RequestStatusGet", &HTTPSessionInfo::RequestStatusGet>(doc::RequestStatusGet)
        .method<"HTTPSessionInfo_ErrorMessageGet", &HTTPSessionInfo::ErrorMessageGet>(doc::ErrorMessageGet)
        .method<"HTTPSessionInfo_RequestValueGet", &HTTPSessionInfo::RequestValueGet>(doc::RequestValueGet)
        .method<"HTTPSessionInfo_RequestDurationGet", &HTTPSessionInfo::RequestDurationGet>(doc::RequestDurationGet)
        .method<"HTTPSessionInfo_RequestSizeGet", &HTTPSessionInfo::RequestSizeGet>(doc::RequestSizeGet)
        .method<"HTTPSessionInfo_ServerClientIdGet", &HTTPSessionInfo::ServerClientIdGet>(doc::ServerClientIdGet)
        .method<"HTTPSessionInfo_ResultGet", &HTTPSessionInfo::ResultGet>(doc::SessionResultGet)
        .method<"HTTPSessionInfo_ResultHistoryGet", &HTTPSessionInfo::ResultHistoryGet>(doc::SessionResultHistoryGet);

    // Captured data exposes only its size, its bytes as str and saving them to a file.
    module.cls<CapturedHTTPData, API::AbstractObject>("CapturedHTTPData")
        .method<"CapturedHTTPData_HttpSizeGet", &CapturedHTTPData::HttpSizeGet>(doc::HttpSizeGet)
        .method<"CapturedHTTPData_HttpBytesGet", &CapturedHTTPData::HttpBytesGet>(doc::HttpBytesGet)
        .method<"CapturedHTTPData_HttpBytesSave", &CapturedHTTPData::HttpBytesSave>(doc::HttpBytesSave);

    // Free functions get no docstring argument. Most enumerations come as a Convert and Parse
    // pair; HTTPMultiClientStatus has only Convert.
    module.function<"ConvertHTTPRequestMethodToString", &API::ConvertHTTPRequestMethodToString>();
    module.function<"ParseHTTPRequestMethodFromString", &API::ParseHTTPRequestMethodFromString>();
    module.function<"ConvertHTTPRequestStatusToString", &API::ConvertHTTPRequestStatusToString>();
    module.function<"ParseHTTPRequestStatusFromString", &API::ParseHTTPRequestStatusFromString>();
    module.function<"ConvertHTTPMultiClientStatusToString", &API::ConvertHTTPMultiClientStatusToString>();
    module.function<"ConvertHTTPRequestTypeToString", &API::ConvertHTTPRequestTypeToString>();
    module.function<"ParseHTTPRequestTypeFromString", &API::ParseHTTPRequestTypeFromString>();
    // The TCP enumerations are converted here as well, since the server's congestion avoidance
    // setting uses them.
    module.function<"ConvertTCPCongestionAvoidanceAlgorithmToString",
                    &API::ConvertTCPCongestionAvoidanceAlgorithmToString>();
    module.function<"ParseTCPCongestionAvoidanceAlgorithmFromString",
                    &API::ParseTCPCongestionAvoidanceAlgorithmFromString>();
    // Connection state conversions, for the state reported through TCPSessionInfo.
    module.function<"ConvertTCPConnectionStateToString", &API::ConvertTCPConnectionStateToString>();
    module.function<"ParseTCPConnectionStateFromString", &API::ParseTCPConnectionStateFromString>();

    // httpFigureEntries adds the shared counter getters under the HTTPResultSnapshot prefix and
    // returns the class builder, which lets RefreshTimestampGet be chained onto it. The other
    // binding file uses the same helper for HTTPResultData with its own prefix.
    httpFigureEntries<"HTTPResultSnapshot">(
        module.cls<HTTPResultSnapshot, API::AbstractRefreshableResult>("HTTPResultSnapshot"))
        .method<"HTTPResultSnapshot_RefreshTimestampGet", &HTTPResultSnapshot::RefreshTimestampGet>(
            doc::RefreshTimestampGet);
});

}  // namespace
