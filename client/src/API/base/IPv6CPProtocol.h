// The IPv6 control protocol (IPv6CP) of a PPP link: the interface identifiers
// of both ends and the administrative open and close. Identifiers are the
// server's texts, passed through unchanged. Nothing is cached: every call
// asks the server's link, so several IPv6CP objects of one link agree.
#pragma once

#include <memory>
#include <string>

#include "flumen/api/PPPNetworkControlProtocol.h"
#include "flumen/api/Proxy.h"

namespace API {

class PPPProtocol;

class IPv6CPProtocol : public PPPNetworkControlProtocol, public proxy::Proxiable<IPv6CPProtocol> {
public:
    // Sends nothing.
    explicit IPv6CPProtocol(PPPProtocol& link);
    ~IPv6CPProtocol() override;

    // Registers "InterfaceIdentifier" and "InterfaceIdentifierRemote", each
    // asked when read.
    bool Initialize() override;
    bool Finalize() override;

    void Open();
    void Close();
    // From the port's MAC address at first, the negotiated one afterwards.
    std::string InterfaceIdentifierGet() const;
    // The peer's identifier of the last negotiation; all zeros before any.
    std::string InterfaceIdentifierRemoteGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
