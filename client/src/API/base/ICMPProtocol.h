// The ping of a port's IPv4 layer: a local factory and owner of IPv4 echo
// sessions, made by the configuration's ProtocolIcmpGet. It has no remote
// object of its own and sends only the creation of its sessions.
#pragma once

#include <memory>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPort;
class FlumenServer;
class ICMPEchoSession;
class IPv4Configuration;

class ICMPProtocol : public AbstractObject, public proxy::Proxiable<ICMPProtocol> {
public:
    // Sends nothing.
    explicit ICMPProtocol(IPv4Configuration& configuration);
    ~ICMPProtocol() override;

    bool Initialize() override;
    // Releases the sessions, the last added first; each sends its destroy.
    bool Finalize() override;

    // A session with the next identifier of the process-wide IPv4 sequence;
    // the identifier is taken even when the creation fails.
    ICMPEchoSession* SessionAdd();
    // A session with this identifier exactly as given; the sequence stays.
    ICMPEchoSession* SessionAdd(int identifier);
    // Ends the session; one of another protocol is left alone.
    void SessionDestroy(ICMPEchoSession& session);
    // The sessions in order of addition; the protocol keeps them.
    std::vector<ICMPEchoSession*> SessionGet();

    FlumenServer* ServerGet();
    FlumenPort& PortGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
