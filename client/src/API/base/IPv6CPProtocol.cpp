/*
 * Proxies the IPv6 control protocol of one PPP link. Every operation sends one command through the
 * PPPProtocol kept in Impl, and nothing else is stored here.
 */
#include "flumen/api/IPv6CPProtocol.h"

#include "flumen/communication/PPPCommands.h"
#include "flumen/api/PPPProtocol.h"

namespace API {

namespace IPV6CP = Corvane::Communication::PPP::IPv6CP;

// Holds only the link that every command goes through. It is a reference, so the link must outlive
// this object.
struct IPv6CPProtocol::Impl {
    explicit Impl(PPPProtocol& link) : link(link) {}
    PPPProtocol& link;
};

IPv6CPProtocol::IPv6CPProtocol(PPPProtocol& link)
    : PPPNetworkControlProtocol(link, "IPv6CP"), impl_(std::make_unique<Impl>(link)) {}

IPv6CPProtocol::~IPv6CPProtocol() = default;

bool IPv6CPProtocol::Initialize() {
    // Both attributes are registered before the base Initialize runs, and each read calls its
    // getter, which sends a command.
    RegisterAttribute("InterfaceIdentifier", &IPv6CPProtocol::InterfaceIdentifierGet);
    RegisterAttribute("InterfaceIdentifierRemote", &IPv6CPProtocol::InterfaceIdentifierRemoteGet);
    return PPPNetworkControlProtocol::Initialize();
}

bool IPv6CPProtocol::Finalize() { return PPPNetworkControlProtocol::Finalize(); }

void IPv6CPProtocol::Open() { impl_->link.send<IPV6CP::Open>(); }

void IPv6CPProtocol::Close() { impl_->link.send<IPV6CP::Close>(); }

std::string IPv6CPProtocol::InterfaceIdentifierGet() const {
    return impl_->link.send<IPV6CP::GetLocalInterfaceId>();
}

std::string IPv6CPProtocol::InterfaceIdentifierRemoteGet() const {
    return impl_->link.send<IPV6CP::GetRemoteInterfaceId>();
}

}  // namespace API
