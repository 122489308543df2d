// The ping of a port's IPv6 layer: a local owner of IPv6 echo sessions, made
// by the configuration's ProtocolIcmpGet. It sends nothing itself: each
// session creates its server side.
#pragma once

#include <memory>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPort;
class ICMPv6EchoSession;
class IPv6Configuration;

class ICMPv6Protocol : public AbstractObject, public proxy::Proxiable<ICMPv6Protocol> {
public:
    explicit ICMPv6Protocol(IPv6Configuration& configuration);
    ~ICMPv6Protocol() override;

    bool Initialize() override;
    // Releases the sessions, the last added first; each sends its destroy.
    bool Finalize() override;

    // A session with the next identifier of the process-wide IPv6 sequence.
    ICMPv6EchoSession* SessionAdd();
    // A session with this identifier exactly as given; the sequence stays.
    ICMPv6EchoSession* SessionAdd(int identifier);
    void SessionDestroy(ICMPv6EchoSession& session);
    virtual std::vector<ICMPv6EchoSession*> SessionGet();

    FlumenPort& PortGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
