// The PPP link that the server runs on top of one PPPoE session: the parent
// and the addressee of the link's authentication protocols (PAP, CHAP) and
// network control protocols (IPCP, IPv6CP). Those have no remote object of
// their own: they send on the link's client, with the link's id first.
//
// Made only by its PPPoE client, with the client; it has no settings of its
// own and is brought up and down by the client's Start and Terminate. Adding a
// protocol sends nothing, and nothing is removed before the link goes.
#pragma once

#include <memory>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class CHAPProtocol;
class FlumenPort;
class IPv4CPProtocol;
class IPv6CPProtocol;
class PAPProtocol;
class PPPoEClient;

class PPPProtocol : public AbstractObject,
                    public Corvane::RPC::ClientObject<PPPProtocol>,
                    public proxy::Proxiable<PPPProtocol> {
public:
    // Sends "PPP.CreateOnTopOfPPPoE" with the client's id; its failure passes out.
    explicit PPPProtocol(PPPoEClient& client);
    ~PPPProtocol() override;

    bool Initialize() override;
    // Releases the IPv6CP, IPCP, CHAP and PAP objects in this order, each
    // kind newest first; sends nothing.
    bool Finalize() override;

    // The port of the PPPoE client.
    FlumenPort* PortGet();
    const FlumenPort* PortGet() const;

    // Each Add makes one more protocol on the link; the link keeps them and
    // each Get lists them in the order added.
    PAPProtocol* AuthProtocolPapAdd();
    std::vector<PAPProtocol*> AuthProtocolPapGet();
    CHAPProtocol* AuthProtocolChapAdd();
    std::vector<CHAPProtocol*> AuthProtocolChapGet();
    IPv4CPProtocol* NcpIpcpAdd();
    std::vector<IPv4CPProtocol*> NcpIpcpGet();
    IPv6CPProtocol* NcpIpv6cpAdd();
    std::vector<IPv6CPProtocol*> NcpIpv6cpGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
