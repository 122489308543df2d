/*
 * Turns RPC exceptions into API exceptions by looking up the exception's type-name chain in a
 * table of handlers, each of which throws an API exception stamped with the connection's host. The
 * host and table live in a shared State, so the mapper closure handed to the client keeps them
 * alive on its own. Initialize installs that mapper and then fills the table, and Finalize puts
 * the client's default mapper back. Translate always throws: either the first registered handler's
 * exception or a TechnicalError for a chain it does not know.
 */
#include "flumen/api/RemoteErrorTranslator.h"

#include <exception>
#include <utility>

#include "flumen/logging/Logger.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/api/ExceptionTree.h"

namespace API::Detail {

namespace CC = Corvane::Communication;
namespace PE = API::PrivateExceptions;

// State is heap-allocated and shared so that mapper closures can outlive this translator.
RemoteErrorTranslator::RemoteErrorTranslator(std::string host) : state_(std::make_shared<State>()) {
    state_->host = std::move(host);
}

// Leaves the table filled; only the client's mapper changes.
void RemoteErrorTranslator::Finalize(Corvane::RPC::Client& client) { client.setDefaultExceptionMapper(); }

void RemoteErrorTranslator::RegisterHandler(const std::vector<std::string>& typeNames, Handler handler) {
    // Keyed by the last, most derived name. Registering the same name again replaces the earlier
    // handler.
    if (typeNames.empty()) return;
    state_->table[typeNames.back()] = std::move(handler);
}

// If two server classes ended in the same name, the later line here would win.
void RemoteErrorTranslator::RegisterServerErrors() {
    register_exception<CC::TechnicalError, API::TechnicalError>();
    register_exception<CC::DomainError, API::DomainError>();
    register_exception<CC::ConfigError, API::ConfigError>();
    register_exception<CC::InitializationError, API::InitializationError>();
    register_exception<CC::InProgressError, API::InProgressError>();
    register_exception<CC::AddressResolutionFailed, API::AddressResolutionFailed>();
    register_exception<CC::DHCPFailed, API::DHCPFailed>();
    register_exception<CC::RouterRequired, API::RouterRequired>();
    register_exception<CC::RouterSolicitationFailed, API::RouterSolicitationFailed>();
    register_exception<CC::TCPAlreadyConnected, API::TCPAlreadyConnected>();
    register_exception<CC::TCPConnectionRefused, API::TCPConnectionRefused>();
    register_exception<CC::TCPConnectionTimeout, API::TCPConnectionTimeout>();
    register_exception<CC::TCPConnectionResetByPeer, API::TCPConnectionResetByPeer>();
    register_exception<CC::TCPConnectionAborted, API::TCPConnectionAborted>();
    register_exception<CC::PortNumberAlreadyUsed, API::PortNumberAlreadyUsed>();
    // From here on, the API classes come from the PrivateExceptions namespace.
    register_exception<CC::BadIPAddress, PE::BadIPAddress>();
    register_exception<CC::BadIPv4Address, PE::BadIPv4Address>();
    register_exception<CC::BadIPv6Address, PE::BadIPv6Address>();
    register_exception<CC::BadMACAddress, PE::BadMACAddress>();
    register_exception<CC::IncompleteConfig, PE::IncompleteConfig>();
    register_exception<CC::InvalidConfig, PE::InvalidConfig>();
    register_exception<CC::UnsupportedConfig, PE::UnsupportedConfig>();
    register_exception<CC::NotAllowed, PE::NotAllowed>();
    register_exception<CC::ProtocolInUse, PE::ProtocolInUse>();
    register_exception<CC::SessionAlreadyExists, PE::SessionAlreadyExists>();
    register_exception<CC::ConfigAttemptedDuringRun, PE::ConfigAttemptedDuringRun>();
    register_exception<CC::HTTPRestartNotAllowed, PE::HTTPRestartNotAllowed>();
    register_exception<CC::DuplicateAddressDetected, PE::DuplicateAddressDetected>();
    register_exception<CC::SessionUnavailable, PE::SessionUnavailable>();
    register_exception<CC::InvalidWindowScaleFactor, PE::InvalidWindowScaleFactor>();
    register_exception<CC::InvalidRequestSize, PE::InvalidRequestSize>();
    register_exception<CC::InvalidRequestURI, PE::InvalidRequestURI>();
    register_exception<CC::InvalidPortNumber, PE::InvalidPortNumber>();
    register_exception<CC::InvalidCongestionAvoider, PE::InvalidCongestionAvoider>();
    register_exception<CC::InvalidRangeBoundaries, PE::InvalidRangeBoundaries>();
    register_exception<CC::BadFilter, PE::BadFilter>();
    register_exception<CC::UnsupportedRxCounter, PE::UnsupportedRxCounter>();
    register_exception<CC::FrameSizeExceedsMDL, PE::FrameSizeExceedsMDL>();
    register_exception<CC::FrameTooSmall, PE::FrameTooSmall>();
    register_exception<CC::BadFrameLength, PE::BadFrameLength>();
    register_exception<CC::InvalidDestination, PE::InvalidDestination>();
    register_exception<CC::MaxVLANCountExceeded, PE::MaxVLANCountExceeded>();
    register_exception<CC::PPPoEDiscoveryTimeout, PE::PPPoEDiscoveryTimeout>();
    register_exception<CC::PPPoEServiceNameError, PE::PPPoEServiceNameError>();
    register_exception<CC::UnknownMobileDevice, PE::UnknownMobileDevice>();
    register_exception<CC::OnlyOneFrameAllowed, PE::OnlyOneFrameAllowed>();
    register_exception<CC::DeviceAlreadyLocked, PE::DeviceAlreadyLocked>();
    register_exception<CC::DeviceNotLocked, PE::DeviceNotLocked>();
    register_exception<CC::DeviceUnavailable, PE::DeviceUnavailable>();
    register_exception<CC::MaxNumberOfDevicesLocked, PE::MaxNumberOfDevicesLocked>();
    register_exception<CC::UnsupportedOSError, PE::UnsupportedOSError>();
    register_exception<CC::SystemError, PE::SystemError>();
}

void RemoteErrorTranslator::RegisterConnectionErrors(Handler unreachable) {
    // A throwaway instance built only to read its name chain; its arguments play no other part.
    RegisterHandler(Corvane::RPC::Client::ConnectionError("", 0).typeNames(), std::move(unreachable));
    RegisterHandler(Corvane::RPC::UnknownCommand("").typeNames(),
                    [host = state_->host](const Corvane::RPC::Exception& error) {
                        // Example: the message "m" becomes "m. Please update your server.".
                        Throw<API::UnsupportedFeature>(error.message() + ". Please update your server.", host);
                    });
}

void RemoteErrorTranslator::translate_and_rethrow_rpc_exception(const Corvane::RPC::Exception& error) const {
    Translate(*state_, error);
}

void RemoteErrorTranslator::Translate(const State& state, const Corvane::RPC::Exception& error) {
    const std::vector<std::string>& names = error.typeNames();
    // Walks from the back. For a chain {"Base", "Derived"}, Derived is looked up first, and Base
    // only if Derived has no usable entry.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const auto entry = state.table.find(*name);
        // An empty std::function entry is skipped, so the lookup goes on to the base names.
        if (entry != state.table.end() && entry->second) {
            entry->second(error);
            break;  // a handler that returns: fall back like an unknown chain
        }
    }
    // No known name. A chain without any name is a malformed reply: its
    // message alone becomes the information.
    const std::string last = names.empty() ? std::string() : names.back();
    FLUMEN_LOG(WARNING) << "No exception dispatcher for name=" << last << " value=" << error.message();
    // Example: names {"X"} with message "m" give TechnicalError "X (m)"; an empty chain gives just
    // "m".
    Throw<API::TechnicalError>(names.empty() ? error.message() : last + " (" + error.message() + ")", state.host);
}

Corvane::RPC::ExceptionMapper RemoteErrorTranslator::Mapper() const {
    // Holds the State through its own shared_ptr, as const, so the mapper cannot change the table.
    return [state = std::shared_ptr<const State>(state_)]() {
        // Without an active exception, the bare `throw;` below would call std::terminate, so the
        // mapper returns instead.
        if (!std::current_exception()) return;
        try {
            // Rethrows the current exception only to test its type.
            throw;
        } catch (const Corvane::RPC::Exception& error) {
            // Translate never returns, so the API exception leaves the mapper in place of the RPC
            // one.
            Translate(*state, error);
        } catch (...) {
            // Not an RPC error: the client rethrows it unchanged.
        }
    };
}

}  // namespace API::Detail
