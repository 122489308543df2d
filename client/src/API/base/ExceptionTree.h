// The error classes the API throws, made from one list.
//
// Public classes (namespace API) have a Python class of the same name; private
// classes (namespace API::PrivateExceptions) surface under their nearest public
// base. Every class takes its base's constructor form (none, or one value that
// can be written to a text stream, which becomes the additional information),
// then sets its own name: a public class as public name and code, a private
// class as code only. The message is the code's row of the error-message table.
#pragma once

#include "flumen/api/Exception.h"

// X-list of the tree, every base before its subclasses:
// PUBLIC(Class, Base) and PRIVATE(Class, Base).
#define FLUMEN_API_EXCEPTIONS(PUBLIC, PRIVATE)          \
    PUBLIC(TechnicalError, Exception)                   \
    PRIVATE(NotImplemented, TechnicalError)             \
    PRIVATE(BadCastException, TechnicalError)           \
    PUBLIC(DomainError, Exception)                      \
    PUBLIC(ConfigError, DomainError)                    \
    PUBLIC(PortNumberAlreadyUsed, ConfigError)          \
    PRIVATE(BadIPAddress, ConfigError)                  \
    PRIVATE(BadIPv4Address, BadIPAddress)               \
    PRIVATE(BadIPv6Address, BadIPAddress)               \
    PRIVATE(BadMACAddress, ConfigError)                 \
    PRIVATE(IncompleteConfig, ConfigError)              \
    PRIVATE(InvalidConfig, ConfigError)                 \
    PRIVATE(UnsupportedConfig, ConfigError)             \
    PRIVATE(NotAllowed, ConfigError)                    \
    PRIVATE(ProtocolInUse, ConfigError)                 \
    PRIVATE(SessionAlreadyExists, ConfigError)          \
    PRIVATE(HTTPRestartNotAllowed, ConfigError)         \
    PRIVATE(DuplicateAddressDetected, ConfigError)      \
    PRIVATE(SessionUnavailable, ConfigError)            \
    PRIVATE(InvalidWindowScaleFactor, ConfigError)      \
    PRIVATE(InvalidRequestSize, ConfigError)            \
    PRIVATE(InvalidRequestURI, ConfigError)             \
    PRIVATE(InvalidPortNumber, ConfigError)             \
    PRIVATE(InvalidCongestionAvoider, ConfigError)      \
    PRIVATE(InvalidRangeBoundaries, ConfigError)        \
    PRIVATE(BadFilter, ConfigError)                     \
    PRIVATE(UnsupportedRxCounter, ConfigError)          \
    PRIVATE(FrameSizeExceedsMDL, ConfigError)           \
    PRIVATE(FrameTooSmall, ConfigError)                 \
    PRIVATE(BadFrameLength, ConfigError)                \
    PRIVATE(InvalidDestination, ConfigError)            \
    PRIVATE(MaxVLANCountExceeded, ConfigError)          \
    PRIVATE(PPPoEServiceNameError, ConfigError)         \
    PRIVATE(UnknownMobileDevice, ConfigError)           \
    PRIVATE(OnlyOneFrameAllowed, ConfigError)           \
    PRIVATE(DeviceAlreadyLocked, ConfigError)           \
    PRIVATE(DeviceNotLocked, ConfigError)               \
    PRIVATE(DeviceUnavailable, ConfigError)             \
    PRIVATE(MaxNumberOfDevicesLocked, ConfigError)      \
    PRIVATE(UnsupportedOSError, ConfigError)            \
    PRIVATE(SystemError, ConfigError)                   \
    PRIVATE(UnknownFlumenInterface, ConfigError)        \
    PRIVATE(Layer2NotSet, ConfigError)                  \
    PRIVATE(Layer2EthIINotSet, ConfigError)             \
    PRIVATE(Layer2AlreadySet, ConfigError)              \
    PRIVATE(Layer3NotSet, ConfigError)                  \
    PRIVATE(Layer3AlreadySet, ConfigError)              \
    PRIVATE(InvalidArgumentException, ConfigError)      \
    PRIVATE(InvalidActionForState, ConfigError)         \
    PRIVATE(NullPointerException, ConfigError)          \
    PRIVATE(OutOfRange, ConfigError)                    \
    PRIVATE(ParseEnumException, ConfigError)            \
    PRIVATE(ScheduleNotPrepared, ConfigError)           \
    PUBLIC(InitializationError, DomainError)            \
    PUBLIC(AddressResolutionFailed, InitializationError) \
    PUBLIC(DHCPFailed, InitializationError)             \
    PUBLIC(RouterRequired, InitializationError)         \
    PUBLIC(RouterSolicitationFailed, InitializationError) \
    PUBLIC(TCPAlreadyConnected, InitializationError)    \
    PUBLIC(TCPConnectionRefused, InitializationError)   \
    PUBLIC(TCPConnectionTimeout, InitializationError)   \
    PRIVATE(PPPoEDiscoveryTimeout, InitializationError) \
    PUBLIC(InProgressError, DomainError)                \
    PRIVATE(ConfigAttemptedDuringRun, InProgressError)  \
    PUBLIC(TCPConnectionResetByPeer, DomainError)       \
    PUBLIC(TCPConnectionAborted, DomainError)           \
    PUBLIC(FlumenServerUnreachable, DomainError)        \
    PUBLIC(RallyhubUnreachable, DomainError)            \
    PUBLIC(FlumenServerIncompatible, DomainError)       \
    PUBLIC(UnsupportedFeature, DomainError)             \
    PUBLIC(ResponseTimeout, DomainError)                \
    PRIVATE(CounterUnavailable, DomainError)

namespace API::Detail {

// One class of the tree: its base's constructor, then its own name.
template <class Base, class Self, bool IsPublic>
class NamedException : public Base {
public:
    // Runs after every base constructor has set its own name, so the most derived class's name is
    // set last and wins. For BadIPv4Address, the public name becomes DomainError and then
    // ConfigError, while the code goes DomainError, ConfigError, BadIPAddress, BadIPv4Address. The
    // message is rebuilt at each step.
    NamedException() { setName(); }
    // The info is passed unchanged through each Base(info) down to Exception, where it becomes the
    // additional information before any class sets its name.
    template <ExceptionInfo T>
    explicit NamedException(const T& info) : Base(info) {
        // The message is rebuilt here with the info already in place, so TechnicalError("x") ends
        // as "Technical error: x".
        setName();
    }

private:
    // Chosen at compile time from IsPublic. A public class sets both its public name and the code.
    // A private class sets only the code, keeping the public name left by its nearest public base.
    void setName() {
        if constexpr (IsPublic) {
            this->setPublicName(Self::kName);
        } else {
            this->setPrivateName(Self::kName);
        }
    }
};

}  // namespace API::Detail

// Each class gets its own name as kName by stringizing, and inherits NamedException's default and
// info constructors. Its copy operations stay implicit, so a copy keeps the source's names and
// message.
#define FLUMEN_DEFINE_EXCEPTION(Namespace, Class, Base, IsPublic)                          \
    namespace Namespace {                                                                   \
    class Class : public ::API::Detail::NamedException<Base, Class, IsPublic> {             \
    public:                                                                                 \
        static constexpr const char* kName = #Class;                                       \
        using ::API::Detail::NamedException<Base, Class, IsPublic>::NamedException;         \
    };                                                                                      \
    }
// Unqualified bases resolve from inside the target namespace. A private class finds a public base
// in the enclosing API namespace and a private base in API::PrivateExceptions. This is why the
// list must name each base before its subclasses.
#define FLUMEN_DEFINE_PUBLIC_EXCEPTION(Class, Base) FLUMEN_DEFINE_EXCEPTION(API, Class, Base, true)
#define FLUMEN_DEFINE_PRIVATE_EXCEPTION(Class, Base) FLUMEN_DEFINE_EXCEPTION(API::PrivateExceptions, Class, Base, false)
// Expands the list once, giving one class definition per row in list order. A name's message comes
// from the error-message table row of the same name.
FLUMEN_API_EXCEPTIONS(FLUMEN_DEFINE_PUBLIC_EXCEPTION, FLUMEN_DEFINE_PRIVATE_EXCEPTION)
#undef FLUMEN_DEFINE_PRIVATE_EXCEPTION
#undef FLUMEN_DEFINE_PUBLIC_EXCEPTION
#undef FLUMEN_DEFINE_EXCEPTION
