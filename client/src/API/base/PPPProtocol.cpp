/*
 * The link creates its server object on top of the PPPoE client in its constructor and keeps every
 * protocol made under it in one ChildObjects list per kind, all owned by the Impl.
 */
#include "flumen/api/PPPProtocol.h"

#include "flumen/api/CHAPProtocol.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/PPPCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/IPv4CPProtocol.h"
#include "flumen/api/IPv6CPProtocol.h"
#include "flumen/api/PAPProtocol.h"
#include "flumen/api/PPPoEClient.h"

namespace API {

namespace CC = Corvane::Communication;

struct PPPProtocol::Impl {
    Impl(FlumenPort& port, PPPoEClient& client) : port(port), client(client) {}

    // Members are released from the last: IPv6CP, IPCP, CHAP, then PAP.
    FlumenPort& port;
    PPPoEClient& client;
    ChildObjects<PAPProtocol> pap;
    ChildObjects<CHAPProtocol> chap;
    ChildObjects<IPv4CPProtocol> ipcp;
    ChildObjects<IPv6CPProtocol> ipv6cp;
};

// impl_ is built after the create call, so a refused create leaves no Impl; the port stored is the
// PPPoE client's.
PPPProtocol::PPPProtocol(PPPoEClient& client)
    : AbstractObject(client, "PPP"),
      Corvane::RPC::ClientObject<PPPProtocol>(client.getClient(), client.send<CC::PPP::CreateOnTopOfPPPoE>()),
      impl_(std::make_unique<Impl>(client.PortGet(), client)) {}

PPPProtocol::~PPPProtocol() = default;

bool PPPProtocol::Initialize() { return AbstractObject::Initialize(); }

bool PPPProtocol::Finalize() {
    // Destroying the Impl releases the four lists in reverse declaration order, before the base
    // finalizes.
    impl_.reset();
    return AbstractObject::Finalize();
}

FlumenPort* PPPProtocol::PortGet() { return &impl_->port; }

const FlumenPort* PPPProtocol::PortGet() const { return &impl_->port; }

// The new protocol holds a reference to this link and is handed to the PAP list, which keeps it;
// the other Add methods follow the same pattern.
PAPProtocol* PPPProtocol::AuthProtocolPapAdd() { return impl_->pap.Add(new PAPProtocol(*this)); }

std::vector<PAPProtocol*> PPPProtocol::AuthProtocolPapGet() { return impl_->pap.Get(); }

CHAPProtocol* PPPProtocol::AuthProtocolChapAdd() { return impl_->chap.Add(new CHAPProtocol(*this)); }

std::vector<CHAPProtocol*> PPPProtocol::AuthProtocolChapGet() { return impl_->chap.Get(); }

IPv4CPProtocol* PPPProtocol::NcpIpcpAdd() { return impl_->ipcp.Add(new IPv4CPProtocol(*this)); }

std::vector<IPv4CPProtocol*> PPPProtocol::NcpIpcpGet() { return impl_->ipcp.Get(); }

IPv6CPProtocol* PPPProtocol::NcpIpv6cpAdd() { return impl_->ipv6cp.Add(new IPv6CPProtocol(*this)); }

std::vector<IPv6CPProtocol*> PPPProtocol::NcpIpv6cpGet() { return impl_->ipv6cp.Get(); }

}  // namespace API
