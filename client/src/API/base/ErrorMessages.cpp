/*
 * Holds the error-message templates and fills them with additional information. The constant array
 * is copied once into a std::map on the first lookup, so later lookups go by code name. An unknown
 * code yields the code itself as its message. The two-argument form fills the template in one of
 * three ways. It substitutes info for "%s", or appends ". Info: " and the info when the template
 * has no placeholder. When info is empty, it strips the ": %s" marker and then replaces any
 * leftover placeholder with "(null)".
 */
#include "flumen/api/ErrorMessages.h"

#include <map>
#include <utility>

#include "flumen/api/Utils.h"

namespace API {
namespace Detail {
namespace {

// The place of optional information: removed whole when there is none.
constexpr const char* OptionalArg = ": %s";

// The codes 1 to 52 are the server's error classes; the rest are the API's own.
constexpr std::pair<const char*, const char*> kErrorMessages[] = {
    {"TechnicalError", "Technical error: %s"},
    {"DomainError", "Domain error: %s"},
    {"ConfigError", "Config error: %s"},
    {"InitializationError", "Initialization error: %s"},
    {"InProgressError", "In Progress error: %s"},
    {"AddressResolutionFailed", "Address resolution failed: %s"},
    {"DHCPFailed", "DHCP failed: %s"},
    {"RouterRequired", "A router is required to reach %s"},
    {"RouterSolicitationFailed", "Router solicitation failed"},
    {"TCPAlreadyConnected", "TCP connection already exists"},
    {"TCPConnectionRefused", "TCP connection refused"},
    {"TCPConnectionTimeout", "TCP connection attempt timed out"},
    {"TCPConnectionResetByPeer", "TCP connection was reset by peer"},
    {"TCPConnectionAborted", "TCP connection was aborted"},
    {"PortNumberAlreadyUsed", "Port number already in use: %s"},
    {"BadIPAddress", "Bad IP address: %s"},
    {"BadIPv4Address", "Bad IPv4 address: %s"},
    {"BadIPv6Address", "Bad IPv6 address: %s"},
    {"BadMACAddress", "Bad MAC address: %s"},
    {"IncompleteConfig", "Incomplete config: %s"},
    {"InvalidConfig", "Invalid config: %s"},
    {"UnsupportedConfig", "Unsupported config: %s"},
    {"NotAllowed", "Not allowed: %s"},
    {"ProtocolInUse", "Not allowed: Protocol %s is in use"},
    {"SessionAlreadyExists", "Session already exists"},
    {"ConfigAttemptedDuringRun", "Config attempted during run"},
    {"HTTPRestartNotAllowed", "HTTP restart is not allowed"},
    {"DuplicateAddressDetected", "Duplicate address detected: %s"},
    {"SessionUnavailable", "Session is not available: %s"},
    {"InvalidWindowScaleFactor", "Invalid TCP receive window scale factor: %s"},
    {"InvalidRequestSize", "Invalid request size. Minimum request size is %s."},
    {"InvalidRequestURI", "Invalid request URI: %s"},
    {"InvalidPortNumber", "Invalid port number %s"},
    {"InvalidCongestionAvoider", "Invalid TCP congestion avoidance algorithm: %s"},
    {"InvalidRangeBoundaries", "Invalid range boundaries."},
    {"BadFilter", "Bad filter: %s"},
    {"UnsupportedRxCounter", "Unsupported RX Counter: %s"},
    {"FrameSizeExceedsMDL", "Frame size exceeds MDL of %s"},
    {"FrameTooSmall", "Frame too small: %s"},
    {"BadFrameLength", "Bad frame length: %s"},
    {"InvalidDestination", "Invalid destination: %s"},
    {"MaxVLANCountExceeded", "Too many VLAN tags. Maximum allowed number of VLAN tags is %s."},
    {"PPPoEDiscoveryTimeout", "PPPoE discovery timed out"},
    {"PPPoEServiceNameError", "PPPoE service name error: %s"},
    {"UnknownMobileDevice", "No mobile device known by the identifier %s"},
    {"OnlyOneFrameAllowed", "Only one frame per stream is supported on a mobile device"},
    {"DeviceAlreadyLocked", "Mobile device already locked by %s"},
    {"DeviceNotLocked", "Mobile device not locked"},
    {"DeviceUnavailable", "Mobile Device is unavailable, check if it is registered"},
    {"MaxNumberOfDevicesLocked", "Maximum number of devices locked already"},
    {"UnsupportedOSError", "Unsupported OS on device: %s"},
    {"SystemError", "System error: %s"},
    {"FlumenServerUnreachable", "Failed to connect with the Flumen server: %s"},
    {"RallyhubUnreachable", "Failed to connect with the Rallyhub: %s"},
    {"FlumenServerIncompatible",
     "Flumen server 1.x is not compatible with 2.x client. Please update your server to 2.x."},
    {"UnsupportedFeature", "Feature not supported by Flumen server: %s"},
    {"ResponseTimeout", "Timeout exceeded while waiting for client response: %s"},
    {"NotImplemented", "Not implemented: %s"},
    {"BadCastException", "BadCastException: %s"},
    {"UnknownFlumenInterface", "Flumen interface not found: %s"},
    {"Layer2NotSet", "Layer 2 not set: %s"},
    {"Layer2EthIINotSet", "Layer 2 set, but is not EthII"},
    {"Layer2AlreadySet", "Layer 2 already set: %s"},
    {"Layer3NotSet", "Layer 3 not set: %s"},
    {"Layer3AlreadySet", "Layer 3 already set: %s"},
    {"InvalidArgumentException", "Invalid argument: %s"},
    {"InvalidActionForState", "Invalid action for state: %s"},
    {"NullPointerException", "NullPointerException: %s"},
    {"OutOfRange", "Value outside of allowed range: %s"},
    {"ParseEnumException", "Failed to parse enum string: %s"},
    {"CounterUnavailable", "The counter %s is unavailable"},
    {"Unrefreshable", "This object cannot be refreshed"},
    {"ScheduleNotPrepared", "You must prepare the ScheduleGroup before trying to start it"},
    {"ScheduleNotRunning", "ScheduleGroup is not scheduled at the moment and can't thus be stopped"},
    {"ScheduleAlreadyRunning", "ScheduleGroup is already running, can't add a scheduleObject"},
};

// std::map::emplace keeps the first row for a code, so a repeated name later in the array would
// not replace the earlier template.
std::map<std::string, std::string> GenerateErrorMessages() {
    std::map<std::string, std::string> table;
    for (const auto& [code, text] : kErrorMessages) table.emplace(code, text);
    return table;
}

}  // namespace
}  // namespace Detail

std::string GetErrorMessage(const std::string& code) {
    // Built by the first caller; concurrent first callers wait for it.
    static const std::map<std::string, std::string> table = Detail::GenerateErrorMessages();
    // An unknown code falls back to its own text. "Foo" yields "Foo", and a later fill then finds
    // no placeholder in it.
    const auto found = table.find(code);
    return found == table.end() ? code : found->second;
}

std::string GetErrorMessage(const std::string& code, const std::string& info) {
    std::string text = GetErrorMessage(code);
    if (!info.empty()) {
        // A template without a placeholder gets the info appended. TCPConnectionRefused with "x"
        // gives "TCP connection refused. Info: x".
        if (!ErrorMessageHasArgument(text)) return text + ". Info: " + info;
        // BadFilter with "abc" gives "Bad filter: abc".
        SearchAndReplace(text, "%s", info);
        return text;
    }
    // Removing ": %s" first drops the colon together with the placeholder, so "Bad filter: %s"
    // becomes "Bad filter". Only a bare "%s", as in RouterRequired's "reach %s", survives to
    // become "(null)".
    SearchAndReplace(text, Detail::OptionalArg, "");
    SearchAndReplace(text, "%s", "(null)");
    return text;
}

// Also applied to looked-up text, so an unknown code counts as having a placeholder only when the
// code string itself holds "%s".
bool ErrorMessageHasArgument(const std::string& text) { return text.find("%s") != std::string::npos; }

}  // namespace API
