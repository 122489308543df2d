// Single-request HTTP clients of a port: configuration, request control and
// waits, session information, capture, the start-type conversions and the
// list of clients. Python receives clients borrowed: the port owns them.
#include "DocStrings.h"
#include "TableOrder.h"
#include "TcpSettingDocs.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"

#include "flumen/api/CapturedHTTPData.h"
#include "flumen/api/HTTPClient.h"
#include "flumen/api/HTTPResultHistory.h"
#include "flumen/api/HTTPResultSnapshot.h"
#include "flumen/api/HTTPSessionInfo.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// The shared texts, unless this file words one its own way.
using namespace tcpSettingDoc;

// Pasted after a setter's description by adjacent string-literal concatenation, so "Bounds the
// request by a size." FLUMEN_REFUSED becomes one literal: the description, a blank line and a
// ":raises ConfigError:" field. The #undef after the last text keeps the name from reaching the
// registration code below.
#define FLUMEN_REFUSED "\n\n:raises ConfigError: when the server refuses it"

// Each text here is passed as doc::<Name> to the HTTPClient entry of the same name below. The
// three macro arguments are the description, the text for the returned value, and its Python type.
constexpr const char* RequestStatusGet = FLUMEN_GETTER_DOC(
    "Returns the request's status, asked from the server.", "One of the HTTPRequestStatus_ constants", "int");
constexpr const char* ErrorMessageGet = FLUMEN_GETTER_DOC(
    "Returns the text of the error that ended the request.", "The text; empty when there was no error", "str");
// FinishedGet is true after an error as well. A caller that must tell success from failure reads
// HasError or ErrorMessageGet once this turns true.
constexpr const char* FinishedGet = FLUMEN_GETTER_DOC("Tells whether the request has ended, with or without error.",
                                                      "True when it ended", "bool");
constexpr const char* HasSession = FLUMEN_GETTER_DOC("Tells whether the request has a session on the server.",
                                                     "True when it has one", "bool");
constexpr const char* HasError = FLUMEN_GETTER_DOC("Tells whether the request ended in an error.",
                                                   "True when its status is Error", "bool");
// The start type travels as an int. ConvertRequestStartTypeToString and ParseRequestStartType,
// registered as module functions after the class, turn it into the names 'direct' and 'scheduled'
// and back.
constexpr const char* RequestStartTypeGet = FLUMEN_GETTER_DOC(
    "Returns how the request starts: directly or by its schedule.", "One of the HTTPClient_RequestStartType_ constants",
    "int");
// RequestSizeGet and RequestDurationGet each document 0 for the case where the other bound is in
// force. Read together, the pair tells which single bound a request carries. Both setters are
// bound with Int64.
constexpr const char* RequestSizeGet = FLUMEN_GETTER_DOC("Returns the number of bytes requested.",
                                                         "Bytes; 0 when the request is bounded by a duration", "int");
constexpr const char* RequestDurationGet = FLUMEN_GETTER_DOC(
    "Returns how long the request transfers.", "Nanoseconds; 0 when the request is bounded by a size", "int");
constexpr const char* RequestRateLimitGet = FLUMEN_GETTER_DOC("Returns the request's rate limit.",
                                                              "Bytes per second; 0 for no limit", "int");
constexpr const char* RequestPageGet = FLUMEN_GETTER_DOC("Returns the page requested.", "The page", "str");
// The getter is documented as asking the server. RequestUriSet splits a URI into the address, port
// and page that RemoteAddressGet, RemotePortGet and RequestPageGet then read back.
constexpr const char* RequestUriGet = FLUMEN_GETTER_DOC("Returns the complete URI requested, asked from the server.",
                                                        "The URI", "str");
constexpr const char* LocalPortGet = FLUMEN_GETTER_DOC("Returns the local TCP port.", "The port", "int");
constexpr const char* RemoteAddressGet = FLUMEN_GETTER_DOC("Returns the HTTP server's address.", "The address",
                                                           "str");
constexpr const char* RemotePortGet = FLUMEN_GETTER_DOC("Returns the HTTP server's TCP port.", "The port", "int");
// Texts that the registration names but that are not declared in this namespace are found in
// tcpSettingDoc through the using-directive above. Examples are doc::MaximumSegmentSizeGet,
// doc::SlowStartThresholdSet, doc::ReceiveWindowScalingEnable and
// doc::TcpCongestionAvoidanceAlgorithmSet.
constexpr const char* ReceiveWindowScalingIsEnabled = FLUMEN_GETTER_DOC(
    "Tells whether TCP window scaling is on.", "True when it is on", "bool");
constexpr const char* TcpPragueIsEnabled = FLUMEN_GETTER_DOC("Tells whether TCP Prague is requested.",
                                                             "True when it is", "bool");
// The getter is typed int only, although HttpMethodSet below also accepts a method's name.
constexpr const char* HttpMethodGet = FLUMEN_GETTER_DOC("Returns the request's method; GET for a new client.",
                                                        "One of the HTTPRequestMethod_ constants", "int");
constexpr const char* IsCaptureEnabled = FLUMEN_GETTER_DOC("Tells whether the received bytes are captured.",
                                                           "True when they are", "bool");
constexpr const char* IsLatencyEnabled = FLUMEN_GETTER_DOC("Tells whether latency is measured.", "True when it is",
                                                           "bool");
// ClientIdGet, ServerIdGet and ServerClientIdGet are three different ids. The serving side knows
// the request by the last one, not by ClientIdGet.
constexpr const char* ClientIdGet = FLUMEN_GETTER_DOC("Returns the client's unique id.", "The id", "str");
constexpr const char* ServerIdGet = FLUMEN_GETTER_DOC("Returns the test server's unique id.", "The id", "str");
constexpr const char* ServerClientIdGet = FLUMEN_GETTER_DOC(
    "Returns the id under which the HTTP server knows this request (see HTTPServer.HttpSessionInfoGet).", "The id",
    "str");
// The HTTP and TCP histories each have their own interval and length. Intervals are nanoseconds,
// bound as int64 on the setters, and a length counts samples. For example, an interval of
// 1000000000 with a length of 60 keeps one minute of samples.
constexpr const char* HistorySamplingIntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the sampling interval of the HTTP history.", "Nanoseconds", "int");
constexpr const char* HistorySamplingBufferLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of samples the HTTP history keeps.", "The number of samples", "int");
constexpr const char* TcpHistorySamplingIntervalDurationGet = FLUMEN_GETTER_DOC(
    "Returns the sampling interval of the TCP history.", "Nanoseconds", "int");
constexpr const char* TcpHistorySamplingBufferLengthGet = FLUMEN_GETTER_DOC(
    "Returns the number of samples the TCP history keeps.", "The number of samples", "int");
// The type-of-service and flow-label setters below are bound with Int32.
constexpr const char* TypeOfServiceGet = FLUMEN_GETTER_DOC("Returns the IP type of service (traffic class).",
                                                           "The byte", "int");
constexpr const char* FlowLabelGet = FLUMEN_GETTER_DOC("Returns the IPv6 flow label.", "The label", "int");

// FLUMEN_ACTION_DOC takes only a description. It is used for entries that take no argument and
// document no result.
constexpr const char* RequestStart = FLUMEN_ACTION_DOC("Starts the request.");
constexpr const char* RequestStop = FLUMEN_ACTION_DOC("Stops the request.");
// Documented against the schedule, so it concerns the Scheduled start type, the one for which
// RequestStartTypeSet makes the client's schedule. Its setter is bound with Int64.
constexpr const char* RequestInitialTimeToWaitGet = FLUMEN_GETTER_DOC(
    "Returns the wait between the start of the schedule and the request.", "Nanoseconds", "int");
// HttpSessionInfoGet keeps returning one object until HttpSessionInfoDestroy. Python holds that
// object and everything obtained through it as borrowed, so none of them may be used after the
// destroy.
constexpr const char* HttpSessionInfoGet = FLUMEN_GETTER_DOC(
    "Returns the request's session information, made on first use.", "The same object until HttpSessionInfoDestroy",
    "HTTPSessionInfo");
constexpr const char* HttpSessionInfoDestroy = FLUMEN_ACTION_DOC(
    "Destroys the session information; the objects returned through it are gone afterwards.");
// Each CaptureGet call makes a new CapturedHTTPData holding what was captured up to that moment.
// All of them stay usable only until CaptureClear releases every one at once.
constexpr const char* CaptureGet = FLUMEN_GETTER_DOC(
    "Fetches the bytes captured so far into a new object.", "The captured data, valid until CaptureClear",
    "CapturedHTTPData");
constexpr const char* CaptureClear = FLUMEN_ACTION_DOC("Releases every captured-data object of the client.");
// Both results are read through the session information, and ResultHistoryGet creates that
// information when it is missing. By the HttpSessionInfoDestroy text, results fetched before a
// destroy go with it.
constexpr const char* ResultGet = FLUMEN_GETTER_DOC("Returns the counters of the request's session.",
                                                    "The snapshot of the session information", "HTTPResultSnapshot");
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns how the request's session developed over time, made with the session information if needed.",
    "The history of the session information", "HTTPResultHistory");

// Written out in full because it carries a named parameter and two :raises fields in the
// reStructuredText field layout. The time-out is bound as int64 nanoseconds, so a 5 s wait is
// 5000000000.
constexpr const char* WaitUntilConnected = "\n\nWaits until the request has connected, polling its status.\n\n"
                                           ":param value: The time-out in nanoseconds\n:type value: int\n"
                                           ":return: True when connected, False on time-out\n:rtype: bool\n"
                                           ":raises ConfigError: when the request was stopped or never started\n"
                                           ":raises TechnicalError: when the request failed\n\n\n";
// Differs from WaitUntilConnected in the failure case: the request's own error comes back as
// DomainError, where the connect wait raises TechnicalError.
constexpr const char* WaitUntilFinished = "\n\nWaits until the request has finished, polling its status.\n\n"
                                          ":param value: The time-out in nanoseconds\n:type value: int\n"
                                          ":return: True when finished, False on time-out\n:rtype: bool\n"
                                          ":raises ConfigError: when the request was stopped or never started\n"
                                          ":raises DomainError: the error that ended the request\n\n\n";
// The setter does more than store a value. By its text, Scheduled makes the client's schedule and
// Direct destroys it, so switching to Direct discards scheduling set up before.
constexpr const char* RequestStartTypeSet = FLUMEN_SETTER_DOC(
    "Sets how the request starts; Scheduled makes the client's schedule, Direct destroys it.",
    "One of the HTTPClient_RequestStartType_ constants", "int");
// Bound with Int64, so sizes past 2^31-1 pass through; 8 GiB is 8589934592 bytes.
constexpr const char* RequestSizeSet = FLUMEN_SETTER_DOC("Bounds the request by a size." FLUMEN_REFUSED, "Bytes",
                                                         "int");
constexpr const char* RequestDurationSet = FLUMEN_SETTER_DOC("Bounds the request by a duration." FLUMEN_REFUSED,
                                                             "Nanoseconds", "int");
// Carries no :raises field, unlike the size and duration bounds. For example, 125000 bytes per
// second is 1 Mbit/s (125000 × 8 = 1000000 bits).
constexpr const char* RequestRateLimitSet = FLUMEN_SETTER_DOC("Limits the request's rate.", "Bytes per second; 0 for none",
                                                              "int");
constexpr const char* RequestPageSet = FLUMEN_SETTER_DOC("Sets the page to request.", "The page", "str");
// One call replaces three settings: the URI's address, port and page overwrite what
// RemoteAddressSet, RemotePortSet and RequestPageSet stored.
constexpr const char* RequestUriSet = FLUMEN_SETTER_DOC(
    "Sets the complete URI; its address, port and page become the client's." FLUMEN_REFUSED, "The URI", "str");
// LocalPortSet and RemotePortSet are both bound with Int32 and documented as taking 1 or more.
constexpr const char* LocalPortSet = FLUMEN_SETTER_DOC("Sets the local TCP port." FLUMEN_REFUSED,
                                                       "The port, 1 or more", "int");
constexpr const char* RemoteAddressSet = FLUMEN_SETTER_DOC("Sets the HTTP server's address.", "The address", "str");
constexpr const char* RemotePortSet = FLUMEN_SETTER_DOC("Sets the HTTP server's TCP port." FLUMEN_REFUSED,
                                                        "The port, 1 or more", "int");
// One text serves both overloads registered through .overloaded (MethodByValue and MethodByName),
// hence "int or str". A name matches in any letter case, so 'put' and 'PUT' select the same
// method.
constexpr const char* HttpMethodSet = FLUMEN_SETTER_DOC(
    "Sets the request's method.\n\n:raises ConfigError: for a name that is no method", "An HTTPRequestMethod_ constant "
    "or a method's name in any letter case", "int or str");
// Declared here, this is the text that doc::MaximumSegmentSizeSet names. Qualified lookup finds a
// declaration in doc itself before it looks into tcpSettingDoc through the using-directive, so a
// local text overrides a shared one of the same name.
constexpr const char* MaximumSegmentSizeSet = FLUMEN_SETTER_DOC("Sets the TCP maximum segment size." FLUMEN_REFUSED,
                                                                "Bytes", "int");
constexpr const char* ReceiveWindowInitialSizeSet = FLUMEN_SETTER_DOC(
    "Sets the initial TCP receive window." FLUMEN_REFUSED, "Bytes", "int");
// The scale is a shift count: 3 multiplies the advertised window by 2^3 = 8, turning 65535 bytes
// into 524280.
constexpr const char* ReceiveWindowScalingValueSet = FLUMEN_SETTER_DOC(
    "Sets the TCP receive window scale." FLUMEN_REFUSED, "The shift count", "int");
constexpr const char* TcpPragueEnable = FLUMEN_SETTER_DOC("Requests TCP Prague.", "On or off", "bool");
constexpr const char* RequestInitialTimeToWaitSet = FLUMEN_SETTER_DOC(
    "Sets the wait between the start of the schedule and the request.", "Nanoseconds", "int");
constexpr const char* HistorySamplingIntervalDurationSet = FLUMEN_SETTER_DOC(
    "Sets the sampling interval of the HTTP history.", "Nanoseconds", "int");
constexpr const char* HistorySamplingBufferLengthSet = FLUMEN_SETTER_DOC(
    "Sets the number of samples the HTTP history keeps.", "The number of samples", "int");
constexpr const char* TcpHistorySamplingIntervalDurationSet = FLUMEN_SETTER_DOC(
    "Sets the sampling interval of the TCP history.", "Nanoseconds", "int");
constexpr const char* TcpHistorySamplingBufferLengthSet = FLUMEN_SETTER_DOC(
    "Sets the number of samples the TCP history keeps.", "The number of samples", "int");
constexpr const char* TypeOfServiceSet = FLUMEN_SETTER_DOC("Sets the IP type of service (traffic class).", "The byte",
                                                           "int");
constexpr const char* FlowLabelSet = FLUMEN_SETTER_DOC("Sets the IPv6 flow label.", "The label", "int");
// "On without argument" comes from the second Form in the registration. Its Defaults<true> fills
// in the missing bool, so HTTPClient_CaptureEnable(client) acts like passing True.
constexpr const char* CaptureEnable = FLUMEN_SETTER_DOC("Switches the capture of the received bytes; on without argument.",
                                                        "On or off", "bool");
// Registered the same way as CaptureEnable, with a Defaults<true> form. The latency getters of the
// session figures return their given default when this was off.
constexpr const char* LatencyEnable = FLUMEN_SETTER_DOC("Switches the measurement of latency; on without argument.",
                                                        "On or off", "bool");
// The second argument names the Python parameter, "type". The last two give its description and
// its Python type.
constexpr const char* ConvertRequestStartTypeToString = FLUMEN_PARAM_DOC(
    "Returns the name of a start type: 'direct' or 'scheduled'.", "type",
    "HTTPClient_RequestStartType_Direct or HTTPClient_RequestStartType_Scheduled", "int");
// Written out because it adds a :raises field. It is the inverse of
// ConvertRequestStartTypeToString, so 'Scheduled' or 'scheduled' gives
// HTTPClient_RequestStartType_Scheduled.
constexpr const char* ParseRequestStartType =
    "\n\nReturns the start type of a name, 'direct' or 'scheduled' in any case.\n\n:param name: The name\n"
    ":type name: str\n:rtype: int\n:raises ConfigError: for any other name\n\n\n";

#undef FLUMEN_REFUSED

}  // namespace doc

using API::HTTPClient;
using Int32 = Texts<"", "int32_t">;
using Int64 = Texts<"", "int64_t">;

using MethodByValue = Form<static_cast<void (HTTPClient::*)(API::HTTPRequestMethod)>(&HTTPClient::HttpMethodSet),
                           "API::HTTPClient::HttpMethodSet">;
using MethodByName = Form<static_cast<void (HTTPClient::*)(const std::string&)>(&HTTPClient::HttpMethodSet),
                          "API::HTTPClient::HttpMethodSet">;

// Every registration of the client runs inside this lambda on the Module it receives, with
// TableOrder::HTTPClients handed over alongside. Being in an unnamed namespace, the name
// httpClients stays local to this translation unit.
const BindingFile httpClients(TableOrder::HTTPClients, [](Module& module) {
    // Entries are named HTTPClient_<Method>. Int32 and Int64 go on entries whose argument is a 32-
    // or 64-bit integer. HttpMethodSet has two overloads, and &HTTPClient::HttpMethodSet alone
    // names neither, so MethodByValue and MethodByName each pick one by a static_cast to its
    // member-pointer type. CaptureEnable and LatencyEnable get a plain form and a Defaults<true>
    // form.
    module.cls<HTTPClient, API::SchedulableObject>("HTTPClient")
        .method<"HTTPClient_RequestStatusGet", &HTTPClient::RequestStatusGet>(doc::RequestStatusGet)
        .method<"HTTPClient_ErrorMessageGet", &HTTPClient::ErrorMessageGet>(doc::ErrorMessageGet)
        .method<"HTTPClient_FinishedGet", &HTTPClient::FinishedGet>(doc::FinishedGet)
        .method<"HTTPClient_HasSession", &HTTPClient::HasSession>(doc::HasSession)
        .method<"HTTPClient_HasError", &HTTPClient::HasError>(doc::HasError)
        .method<"HTTPClient_WaitUntilConnected", &HTTPClient::WaitUntilConnected, Int64>(doc::WaitUntilConnected)
        .method<"HTTPClient_WaitUntilFinished", &HTTPClient::WaitUntilFinished, Int64>(doc::WaitUntilFinished)
        .method<"HTTPClient_RequestStart", &HTTPClient::RequestStart>(doc::RequestStart)
        .method<"HTTPClient_RequestStop", &HTTPClient::RequestStop>(doc::RequestStop)
        .method<"HTTPClient_RequestStartTypeSet", &HTTPClient::RequestStartTypeSet>(doc::RequestStartTypeSet)
        .method<"HTTPClient_RequestStartTypeGet", &HTTPClient::RequestStartTypeGet>(doc::RequestStartTypeGet)
        .method<"HTTPClient_RequestSizeSet", &HTTPClient::RequestSizeSet, Int64>(doc::RequestSizeSet)
        .method<"HTTPClient_RequestSizeGet", &HTTPClient::RequestSizeGet>(doc::RequestSizeGet)
        .method<"HTTPClient_RequestDurationSet", &HTTPClient::RequestDurationSet, Int64>(doc::RequestDurationSet)
        .method<"HTTPClient_RequestDurationGet", &HTTPClient::RequestDurationGet>(doc::RequestDurationGet)
        .method<"HTTPClient_RequestRateLimitSet", &HTTPClient::RequestRateLimitSet, Int64>(doc::RequestRateLimitSet)
        .method<"HTTPClient_RequestRateLimitGet", &HTTPClient::RequestRateLimitGet>(doc::RequestRateLimitGet)
        .method<"HTTPClient_RequestPageSet", &HTTPClient::RequestPageSet>(doc::RequestPageSet)
        .method<"HTTPClient_RequestPageGet", &HTTPClient::RequestPageGet>(doc::RequestPageGet)
        .method<"HTTPClient_RequestUriSet", &HTTPClient::RequestUriSet>(doc::RequestUriSet)
        .method<"HTTPClient_RequestUriGet", &HTTPClient::RequestUriGet>(doc::RequestUriGet)
        .method<"HTTPClient_LocalPortSet", &HTTPClient::LocalPortSet, Int32>(doc::LocalPortSet)
        .method<"HTTPClient_LocalPortGet", &HTTPClient::LocalPortGet>(doc::LocalPortGet)
        .method<"HTTPClient_RemoteAddressSet", &HTTPClient::RemoteAddressSet>(doc::RemoteAddressSet)
        .method<"HTTPClient_RemoteAddressGet", &HTTPClient::RemoteAddressGet>(doc::RemoteAddressGet)
        .method<"HTTPClient_RemotePortSet", &HTTPClient::RemotePortSet, Int32>(doc::RemotePortSet)
        .method<"HTTPClient_RemotePortGet", &HTTPClient::RemotePortGet>(doc::RemotePortGet)
        .method<"HTTPClient_MaximumSegmentSizeSet", &HTTPClient::MaximumSegmentSizeSet, Int32>(
            doc::MaximumSegmentSizeSet)
        .method<"HTTPClient_MaximumSegmentSizeGet", &HTTPClient::MaximumSegmentSizeGet>(doc::MaximumSegmentSizeGet)
        .method<"HTTPClient_ReceiveWindowInitialSizeSet", &HTTPClient::ReceiveWindowInitialSizeSet, Int32>(
            doc::ReceiveWindowInitialSizeSet)
        .method<"HTTPClient_ReceiveWindowInitialSizeGet", &HTTPClient::ReceiveWindowInitialSizeGet>(
            doc::ReceiveWindowInitialSizeGet)
        .method<"HTTPClient_ReceiveWindowScalingEnable", &HTTPClient::ReceiveWindowScalingEnable>(
            doc::ReceiveWindowScalingEnable)
        .method<"HTTPClient_ReceiveWindowScalingIsEnabled", &HTTPClient::ReceiveWindowScalingIsEnabled>(
            doc::ReceiveWindowScalingIsEnabled)
        .method<"HTTPClient_ReceiveWindowScalingValueSet", &HTTPClient::ReceiveWindowScalingValueSet, Int32>(
            doc::ReceiveWindowScalingValueSet)
        .method<"HTTPClient_ReceiveWindowScalingValueGet", &HTTPClient::ReceiveWindowScalingValueGet>(
            doc::ReceiveWindowScalingValueGet)
        .method<"HTTPClient_SlowStartThresholdSet", &HTTPClient::SlowStartThresholdSet, Int32>(
            doc::SlowStartThresholdSet)
        .method<"HTTPClient_SlowStartThresholdGet", &HTTPClient::SlowStartThresholdGet>(doc::SlowStartThresholdGet)
        .method<"HTTPClient_TcpCongestionAvoidanceAlgorithmSet", &HTTPClient::TcpCongestionAvoidanceAlgorithmSet>(
            doc::TcpCongestionAvoidanceAlgorithmSet)
        .method<"HTTPClient_TcpCongestionAvoidanceAlgorithmGet", &HTTPClient::TcpCongestionAvoidanceAlgorithmGet>(
            doc::TcpCongestionAvoidanceAlgorithmGet)
        .method<"HTTPClient_TcpPragueEnable", &HTTPClient::TcpPragueEnable>(doc::TcpPragueEnable)
        .method<"HTTPClient_TcpPragueIsEnabled", &HTTPClient::TcpPragueIsEnabled>(doc::TcpPragueIsEnabled)
        .overloaded<"HTTPClient_HttpMethodSet", MethodByValue, MethodByName>(doc::HttpMethodSet)
        .method<"HTTPClient_HttpMethodGet", &HTTPClient::HttpMethodGet>(doc::HttpMethodGet)
        .method<"HTTPClient_RequestInitialTimeToWaitSet", &HTTPClient::RequestInitialTimeToWaitSet, Int64>(
            doc::RequestInitialTimeToWaitSet)
        .method<"HTTPClient_RequestInitialTimeToWaitGet", &HTTPClient::RequestInitialTimeToWaitGet,
                Texts<"API::HTTPClient *">>(
            doc::RequestInitialTimeToWaitGet)
        .method<"HTTPClient_HttpSessionInfoGet", &HTTPClient::HttpSessionInfoGet>(doc::HttpSessionInfoGet)
        .method<"HTTPClient_HttpSessionInfoDestroy", &HTTPClient::HttpSessionInfoDestroy>(doc::HttpSessionInfoDestroy)
        .overloaded<"HTTPClient_CaptureEnable", Form<&HTTPClient::CaptureEnable, "API::HTTPClient::CaptureEnable">,
                    Form<&HTTPClient::CaptureEnable, "API::HTTPClient::CaptureEnable", Defaults<true>>>(
            doc::CaptureEnable)
        .method<"HTTPClient_IsCaptureEnabled", &HTTPClient::IsCaptureEnabled>(doc::IsCaptureEnabled)
        .method<"HTTPClient_CaptureGet", &HTTPClient::CaptureGet>(doc::CaptureGet)
        .method<"HTTPClient_CaptureClear", &HTTPClient::CaptureClear>(doc::CaptureClear)
        .overloaded<"HTTPClient_LatencyEnable", Form<&HTTPClient::LatencyEnable, "API::HTTPClient::LatencyEnable">,
                    Form<&HTTPClient::LatencyEnable, "API::HTTPClient::LatencyEnable", Defaults<true>>>(
            doc::LatencyEnable)
        .method<"HTTPClient_IsLatencyEnabled", &HTTPClient::IsLatencyEnabled>(doc::IsLatencyEnabled)
        .method<"HTTPClient_ResultGet", &HTTPClient::ResultGet>(doc::ResultGet)
        .method<"HTTPClient_ResultHistoryGet", &HTTPClient::ResultHistoryGet>(doc::ResultHistoryGet)
        .method<"HTTPClient_ClientIdGet", &HTTPClient::ClientIdGet>(doc::ClientIdGet)
        .method<"HTTPClient_ServerIdGet", &HTTPClient::ServerIdGet>(doc::ServerIdGet)
        .method<"HTTPClient_ServerClientIdGet", &HTTPClient::ServerClientIdGet>(doc::ServerClientIdGet)
        .method<"HTTPClient_HistorySamplingIntervalDurationSet", &HTTPClient::HistorySamplingIntervalDurationSet,
                Int64>(doc::HistorySamplingIntervalDurationSet)
        .method<"HTTPClient_HistorySamplingIntervalDurationGet", &HTTPClient::HistorySamplingIntervalDurationGet>(
            doc::HistorySamplingIntervalDurationGet)
        .method<"HTTPClient_HistorySamplingBufferLengthSet", &HTTPClient::HistorySamplingBufferLengthSet, Int64>(
            doc::HistorySamplingBufferLengthSet)
        .method<"HTTPClient_HistorySamplingBufferLengthGet", &HTTPClient::HistorySamplingBufferLengthGet>(
            doc::HistorySamplingBufferLengthGet)
        .method<"HTTPClient_TcpHistorySamplingIntervalDurationSet",
                &HTTPClient::TcpHistorySamplingIntervalDurationSet, Int64>(doc::TcpHistorySamplingIntervalDurationSet)
        .method<"HTTPClient_TcpHistorySamplingIntervalDurationGet",
                &HTTPClient::TcpHistorySamplingIntervalDurationGet>(doc::TcpHistorySamplingIntervalDurationGet)
        .method<"HTTPClient_TcpHistorySamplingBufferLengthSet", &HTTPClient::TcpHistorySamplingBufferLengthSet,
                Int64>(doc::TcpHistorySamplingBufferLengthSet)
        .method<"HTTPClient_TcpHistorySamplingBufferLengthGet", &HTTPClient::TcpHistorySamplingBufferLengthGet>(
            doc::TcpHistorySamplingBufferLengthGet)
        .method<"HTTPClient_TypeOfServiceSet", &HTTPClient::TypeOfServiceSet, Int32>(doc::TypeOfServiceSet)
        .method<"HTTPClient_TypeOfServiceGet", &HTTPClient::TypeOfServiceGet>(doc::TypeOfServiceGet)
        .method<"HTTPClient_FlowLabelSet", &HTTPClient::FlowLabelSet, Int32>(doc::FlowLabelSet)
        .method<"HTTPClient_FlowLabelGet", &HTTPClient::FlowLabelGet>(doc::FlowLabelGet);
    // Registered on the module rather than on the class, so these are called without a client.
    module.function<"ConvertRequestStartTypeToString", &API::ConvertRequestStartTypeToString>(
        doc::ConvertRequestStartTypeToString);
    // Inverse of the function above; ConfigError for names other than 'direct' or 'scheduled'.
    module.function<"ParseRequestStartType", &API::ParseRequestStartType>(doc::ParseRequestStartType);

    // Adds HTTPClientList, the list type holding HTTPClient objects. This list alone among these
    // files is given ProtocolDocs as well.
    objectList<"HTTPClientList", HTTPClient, ProtocolDocs>(module);
});

}  // namespace
