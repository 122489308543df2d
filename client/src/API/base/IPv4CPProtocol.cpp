/*
 * Client view of a PPP link's IPCP: every getter, setter, open and close is one command sent
 * through the link the Impl refers to, with no state kept here.
 */
#include "flumen/api/IPv4CPProtocol.h"

#include "flumen/communication/PPPCommands.h"
#include "flumen/api/PPPProtocol.h"

namespace API {

namespace IPCP = Corvane::Communication::PPP::IPv4CP;

struct IPv4CPProtocol::Impl {
    explicit Impl(PPPProtocol& link) : link(link) {}
    PPPProtocol& link;
};

IPv4CPProtocol::IPv4CPProtocol(PPPProtocol& link)
    : PPPNetworkControlProtocol(link, "IPv4CP"), impl_(std::make_unique<Impl>(link)) {}

IPv4CPProtocol::~IPv4CPProtocol() = default;

// The attributes are registered before the base initializes, and both read through the link at
// each access.
bool IPv4CPProtocol::Initialize() {
    RegisterAttribute("IPAddress", &IPv4CPProtocol::IpAddressGet);
    RegisterAttribute("RemoteIPAddress", &IPv4CPProtocol::IpAddressRemoteGet);
    return PPPNetworkControlProtocol::Initialize();
}

bool IPv4CPProtocol::Finalize() { return PPPNetworkControlProtocol::Finalize(); }

std::string IPv4CPProtocol::IpAddressGet() const { return impl_->link.send<IPCP::GetLocalIPAddress>(); }

void IPv4CPProtocol::IpAddressSet(const std::string& address) { impl_->link.send<IPCP::SetLocalIPAddress>(address); }

std::string IPv4CPProtocol::IpAddressRemoteGet() const { return impl_->link.send<IPCP::GetRemoteIPAddress>(); }

void IPv4CPProtocol::IpAddressPeerProvided() { impl_->link.send<IPCP::SetLocalIPAddressPeerProvided>(); }

void IPv4CPProtocol::Open() { impl_->link.send<IPCP::Open>(); }

void IPv4CPProtocol::Close() { impl_->link.send<IPCP::Close>(); }

}  // namespace API
