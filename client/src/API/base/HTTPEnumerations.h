// The method, progress and bound of a single HTTP request, and the state of a
// multi-session HTTP client, with their texts. Method texts are the wire form.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

enum class HTTPRequestMethod : std::int32_t {
    Undefined = 0,
    Options = 1,
    Get = 2,
    Head = 3,
    Post = 4,
    Put = 5,
    Delete = 6,
    Trace = 7,
};

enum class HTTPRequestStatus : std::int32_t {
    Configuration = 0,
    Scheduled = 1,
    Connecting = 2,
    Running = 3,
    Finished = 4,
    Stopped = 5,
    Error = 6,
};

enum class HTTPRequestType : std::int32_t { Size = 0, Duration = 1 };

enum class HTTPMultiClientStatus : std::int32_t {
    Configuration = 0,
    Scheduled = 1,
    Running = 2,
    Finished = 3,
    Stopped = 4,
};

// Conversions throw InvalidEnumException<E> for a value without a text;
// parsers ignore letter case (nothing is trimmed) and throw ParseEnumException.
std::string ConvertHTTPRequestMethodToString(HTTPRequestMethod method);
HTTPRequestMethod ParseHTTPRequestMethodFromString(const std::string& text);
std::ostream& operator<<(std::ostream& os, HTTPRequestMethod method);

std::string ConvertHTTPRequestStatusToString(HTTPRequestStatus status);
// The error's text starts with "HTTPRequestStatus: ".
HTTPRequestStatus ParseHTTPRequestStatusFromString(const std::string& text);
std::ostream& operator<<(std::ostream& os, HTTPRequestStatus status);

namespace Detail {
// A request status as the server codes it (100 to 160 in steps of 10); any
// other code throws InvalidEnumException of the wire's RequestStatus.
HTTPRequestStatus HTTPRequestStatusFromWire(std::int32_t code);
}  // namespace Detail

std::string ConvertHTTPRequestTypeToString(HTTPRequestType type);
HTTPRequestType ParseHTTPRequestTypeFromString(std::string text);
std::ostream& operator<<(std::ostream& os, HTTPRequestType type);

std::string ConvertHTTPMultiClientStatusToString(HTTPMultiClientStatus status);

}  // namespace API
