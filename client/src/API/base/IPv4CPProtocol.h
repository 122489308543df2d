// The IPv4 control protocol (IPCP) of a PPP link: the local address proposed
// to the peer ("0.0.0.0" asks the peer for one), the address in use after
// negotiation, the peer's address, and the administrative open and close.
// Nothing is cached or checked here: every call asks the server's link, so
// several IPCP objects of one link show the same state.
#pragma once

#include <memory>
#include <string>

#include "flumen/api/PPPNetworkControlProtocol.h"
#include "flumen/api/Proxy.h"

namespace API {

class PPPProtocol;

class IPv4CPProtocol : public PPPNetworkControlProtocol, public proxy::Proxiable<IPv4CPProtocol> {
public:
    // Sends nothing.
    explicit IPv4CPProtocol(PPPProtocol& link);
    ~IPv4CPProtocol() override;

    // Registers "IPAddress" and "RemoteIPAddress", each asked when read.
    bool Initialize() override;
    bool Finalize() override;

    // The configured address before negotiation, the negotiated one after.
    std::string IpAddressGet() const;
    // Sent as given; the server judges it (BadIPv4Address).
    void IpAddressSet(const std::string& address);
    // The peer's address of the last negotiation; "0.0.0.0" before any.
    std::string IpAddressRemoteGet() const;
    // The peer is to provide the address.
    void IpAddressPeerProvided();
    void Open();
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
