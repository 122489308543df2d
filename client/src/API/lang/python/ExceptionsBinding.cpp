// The error classes: FlumenAPIException (API::Exception) with its readers and
// the twenty public classes below it, and the order in which a failure inside
// any entry is matched against them, most specific first. A private class
// arrives as its nearest public base, keeping its own message.
#include "TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/ExceptionTree.h"

#include <string>

namespace {

using namespace PythonBinding;

namespace doc {
constexpr const char* getInfo = "\n\nGets some additional info of the error\n\n:rtype: str\n\n\n";
constexpr const char* getMessage = "\n\nGet a description of the error\n\n:rtype: str\n\n\n";
}  // namespace doc

// One public error class: made without arguments or from its information.
#define FLUMEN_ERROR_CLASS(Class, Base)                                                                \
    module.cls<API::Class, API::Base>(#Class)                                                          \
        .exception()                                                                                   \
        .overloadedConstructor<"new_" #Class, Form<Ctor<API::Class>{}, "API::" #Class "::" #Class>,     \
                               Form<Ctor<API::Class, const std::string&>{}, "API::" #Class "::" #Class>>() \
        .destructor<"delete_" #Class>();

const BindingFile exceptions(TableOrder::Exceptions, [](Module& module) {
    module.cls<API::Exception>("FlumenAPIException")
        .exception()
        .constructor<"new_FlumenAPIException">()
        .destructor<"delete_FlumenAPIException">()
        .method<"FlumenAPIException_getInfo", &API::Exception::getInfo>(doc::getInfo)
        .method<"FlumenAPIException_getMessage", &API::Exception::getMessage>(doc::getMessage)
        .method<"FlumenAPIException_what", &API::Exception::what>(doc::getMessage);

    FLUMEN_ERROR_CLASS(TechnicalError, Exception)
    FLUMEN_ERROR_CLASS(DomainError, Exception)
    FLUMEN_ERROR_CLASS(ConfigError, DomainError)
    FLUMEN_ERROR_CLASS(InitializationError, DomainError)
    FLUMEN_ERROR_CLASS(InProgressError, DomainError)
    FLUMEN_ERROR_CLASS(AddressResolutionFailed, InitializationError)
    FLUMEN_ERROR_CLASS(DHCPFailed, InitializationError)
    FLUMEN_ERROR_CLASS(RouterRequired, InitializationError)
    FLUMEN_ERROR_CLASS(RouterSolicitationFailed, InitializationError)
    FLUMEN_ERROR_CLASS(TCPAlreadyConnected, InitializationError)
    FLUMEN_ERROR_CLASS(TCPConnectionRefused, InitializationError)
    FLUMEN_ERROR_CLASS(TCPConnectionTimeout, InitializationError)
    FLUMEN_ERROR_CLASS(TCPConnectionResetByPeer, DomainError)
    FLUMEN_ERROR_CLASS(TCPConnectionAborted, DomainError)
    FLUMEN_ERROR_CLASS(PortNumberAlreadyUsed, ConfigError)
    FLUMEN_ERROR_CLASS(FlumenServerUnreachable, DomainError)
    FLUMEN_ERROR_CLASS(RallyhubUnreachable, DomainError)
    FLUMEN_ERROR_CLASS(FlumenServerIncompatible, DomainError)
    FLUMEN_ERROR_CLASS(UnsupportedFeature, DomainError)
    FLUMEN_ERROR_CLASS(ResponseTimeout, DomainError)

    // Each class before its bases. API::Exception itself has no clause: a bare
    // one, like every other exception, becomes RuntimeError with its type's name.
    module.translateExceptions<API::FlumenServerUnreachable, API::RallyhubUnreachable, API::FlumenServerIncompatible,
                               API::UnsupportedFeature, API::ResponseTimeout, API::AddressResolutionFailed,
                               API::DHCPFailed, API::RouterRequired, API::RouterSolicitationFailed,
                               API::TCPAlreadyConnected, API::TCPConnectionRefused, API::TCPConnectionTimeout,
                               API::TCPConnectionResetByPeer, API::TCPConnectionAborted, API::PortNumberAlreadyUsed,
                               API::ConfigError, API::InitializationError, API::InProgressError, API::TechnicalError,
                               API::DomainError>();
});

#undef FLUMEN_ERROR_CLASS

}  // namespace
