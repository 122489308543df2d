// The error classes of the protocol: every failed command is reported as one of
// them, and the client raises some itself where it mirrors a server rule.
//
// Each class's constructor appends its own unqualified name after its base's,
// so the type-name list reads from the root down ("DomainError", "ConfigError",
// "InvalidConfig"); the root `Exception` contributes no name. That last name is
// the class's name on the wire. Every class can be made without a value (empty
// message) or from any value that can be written to a text stream (the message).
#pragma once

#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "flumen/rpc/Exception.h"

// The tree as one list: X(Class, Base), every base before its subclasses.
#define FLUMEN_SERVER_ERRORS(X)                       \
    X(TechnicalError, Exception)                      \
    X(DomainError, Exception)                         \
    X(ConfigError, DomainError)                       \
    X(InitializationError, DomainError)               \
    X(InProgressError, DomainError)                   \
    X(AddressResolutionFailed, InitializationError)   \
    X(DHCPFailed, InitializationError)                \
    X(RouterRequired, InitializationError)            \
    X(RouterSolicitationFailed, InitializationError)  \
    X(TCPAlreadyConnected, InitializationError)       \
    X(TCPConnectionRefused, InitializationError)      \
    X(TCPConnectionTimeout, InitializationError)      \
    X(TCPConnectionResetByPeer, DomainError)          \
    X(TCPConnectionAborted, DomainError)              \
    X(PortNumberAlreadyUsed, ConfigError)             \
    X(BadIPAddress, ConfigError)                      \
    X(BadIPv4Address, BadIPAddress)                   \
    X(BadIPv6Address, BadIPAddress)                   \
    X(BadMACAddress, ConfigError)                     \
    X(IncompleteConfig, ConfigError)                  \
    X(InvalidConfig, ConfigError)                     \
    X(UnsupportedConfig, ConfigError)                 \
    X(NotAllowed, ConfigError)                        \
    X(ProtocolInUse, ConfigError)                     \
    X(SessionAlreadyExists, ConfigError)              \
    X(ConfigAttemptedDuringRun, InProgressError)      \
    X(HTTPRestartNotAllowed, ConfigError)             \
    X(DuplicateAddressDetected, ConfigError)          \
    X(SessionUnavailable, ConfigError)                \
    X(InvalidWindowScaleFactor, ConfigError)          \
    X(InvalidRequestSize, ConfigError)                \
    X(InvalidRequestURI, ConfigError)                 \
    X(InvalidPortNumber, ConfigError)                 \
    X(InvalidCongestionAvoider, ConfigError)          \
    X(InvalidRangeBoundaries, ConfigError)            \
    X(BadFilter, ConfigError)                         \
    X(UnsupportedRxCounter, ConfigError)              \
    X(FrameSizeExceedsMDL, ConfigError)               \
    X(FrameTooSmall, ConfigError)                     \
    X(BadFrameLength, ConfigError)                    \
    X(InvalidDestination, ConfigError)                \
    X(MaxVLANCountExceeded, ConfigError)              \
    X(PPPoEDiscoveryTimeout, InitializationError)     \
    X(PPPoEServiceNameError, ConfigError)             \
    X(UnknownMobileDevice, ConfigError)               \
    X(OnlyOneFrameAllowed, ConfigError)               \
    X(DeviceAlreadyLocked, ConfigError)               \
    X(DeviceNotLocked, ConfigError)                   \
    X(DeviceUnavailable, ConfigError)                 \
    X(MaxNumberOfDevicesLocked, ConfigError)          \
    X(UnsupportedOSError, ConfigError)                \
    X(SystemError, ConfigError)

namespace Corvane::Communication {

class Exception;

namespace Detail {

// A value that becomes an error's message; never an error itself, so copying
// an error is never mistaken for making one from a value.
template <class T>
concept ErrorValue = !std::is_base_of_v<RPC::Exception, std::remove_cvref_t<T>> && requires(std::ostream& os, const T& v) {
    os << v;
};

// One class of the tree: its base's constructor, then its own name.
template <class Base, class Self>
class ServerError : public Base {
public:
    ServerError() { this->appendTypeName(Self::kName); }
    template <ErrorValue T>
    explicit ServerError(const T& value) : Base(value) {
        this->appendTypeName(Self::kName);
    }
};

}  // namespace Detail

// The root: no name of its own, an empty message unless made from a value.
class Exception : public RPC::Exception {
public:
    Exception() = default;
    template <Detail::ErrorValue T>
    explicit Exception(const T& value) : RPC::Exception(RPC::Exception::ConvertToString(value)) {}
};

#define FLUMEN_DECLARE_SERVER_ERROR(Class, Base)                  \
    class Class : public Detail::ServerError<Base, Class> {       \
    public:                                                       \
        static constexpr const char* kName = #Class;              \
        using Detail::ServerError<Base, Class>::ServerError;      \
    };
FLUMEN_SERVER_ERRORS(FLUMEN_DECLARE_SERVER_ERROR)
#undef FLUMEN_DECLARE_SERVER_ERROR

}  // namespace Corvane::Communication
