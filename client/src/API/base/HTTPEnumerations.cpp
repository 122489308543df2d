/*
 * Maps the HTTP enumerations to and from their texts through fixed tables of value-and-text pairs.
 * The shared Detail helpers search these tables both for printing and for case-insensitive
 * parsing. A separate function turns a request status coded by the server into the API value. Each
 * table lists every enumerator of its type, so a value with no text can only come from a cast.
 */
#include "flumen/api/HTTPEnumerations.h"

#include <ostream>

#include "flumen/communication/HTTPTypes.h"
#include "flumen/api/EnumConversion.h"
#include "flumen/api/InvalidEnumException.h"

namespace API {
namespace {

using Method = HTTPRequestMethod;
// Undefined has a text too, so "undefined" parses back to Undefined rather than throwing.
constexpr Detail::EnumText<Method> kMethods[] = {
    {Method::Undefined, "UNDEFINED"}, {Method::Options, "OPTIONS"}, {Method::Get, "GET"},
    {Method::Head, "HEAD"},           {Method::Post, "POST"},       {Method::Put, "PUT"},
    {Method::Delete, "DELETE"},       {Method::Trace, "TRACE"},
};

using Status = HTTPRequestStatus;
constexpr Detail::EnumText<Status> kStatuses[] = {
    {Status::Configuration, "Configuration"}, {Status::Scheduled, "Scheduled"}, {Status::Connecting, "Connecting"},
    {Status::Running, "Running"},             {Status::Finished, "Finished"},   {Status::Stopped, "Stopped"},
    {Status::Error, "Error"},
};

// "Duration" is tried first when parsing.
constexpr Detail::EnumText<HTTPRequestType> kTypes[] = {
    {HTTPRequestType::Duration, "Duration"},
    {HTTPRequestType::Size, "Size"},
};

using MultiStatus = HTTPMultiClientStatus;
constexpr Detail::EnumText<MultiStatus> kMultiStatuses[] = {
    {MultiStatus::Configuration, "Configuration"}, {MultiStatus::Scheduled, "Scheduled"},
    {MultiStatus::Running, "Running"},             {MultiStatus::Finished, "Finished"},
    {MultiStatus::Stopped, "Stopped"},
};

}  // namespace

std::string ConvertHTTPRequestMethodToString(HTTPRequestMethod method) {
    return Detail::EnumToText<Method>(kMethods, method);
}
HTTPRequestMethod ParseHTTPRequestMethodFromString(const std::string& text) {
    // The empty third argument gives method parse errors no prefix, unlike the status parser.
    return Detail::EnumFromTextIgnoringCase<Method>(kMethods, text, "");
}
std::ostream& operator<<(std::ostream& os, HTTPRequestMethod method) {
    return os << ConvertHTTPRequestMethodToString(method);
}

std::string ConvertHTTPRequestStatusToString(HTTPRequestStatus status) {
    return Detail::EnumToText<Status>(kStatuses, status);
}
HTTPRequestStatus ParseHTTPRequestStatusFromString(const std::string& text) {
    return Detail::EnumFromTextIgnoringCase<Status>(kStatuses, text, "HTTPRequestStatus: ");
}
std::ostream& operator<<(std::ostream& os, HTTPRequestStatus status) {
    return os << ConvertHTTPRequestStatusToString(status);
}

std::string ConvertHTTPRequestTypeToString(HTTPRequestType type) {
    return Detail::EnumToText<HTTPRequestType>(kTypes, type);
}
HTTPRequestType ParseHTTPRequestTypeFromString(std::string text) {
    return Detail::EnumFromTextIgnoringCase<HTTPRequestType>(kTypes, text, "");
}
std::ostream& operator<<(std::ostream& os, HTTPRequestType type) { return os << ConvertHTTPRequestTypeToString(type); }

// Only a conversion to text exists for the multi-client status; no parser is defined in this file,
// and its stream operator is defined with the multi-client.
std::string ConvertHTTPMultiClientStatusToString(HTTPMultiClientStatus status) {
    return Detail::EnumToText<MultiStatus>(kMultiStatuses, status);
}

// Accepts only multiples of ten from 100 to 160 and maps them onto 0 to 6 in order: 140 gives (140
// - 100) / 10 = 4, Finished. 145 fails the remainder test and 170 fails the range test, and both
// throw with the raw code.
HTTPRequestStatus Detail::HTTPRequestStatusFromWire(std::int32_t code) {
    if (code < 100 || code > 160 || code % 10 != 0)
        throw InvalidEnumerator(static_cast<Corvane::Communication::HTTP::RequestStatus>(code));
    return static_cast<HTTPRequestStatus>((code - 100) / 10);
}

}  // namespace API
