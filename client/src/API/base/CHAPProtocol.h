// The CHAP secret of a PPP link, sent to the server on every set. The secret
// is the program's own: the getter returns it, but descriptions and log lines
// show "********".
//
// Made only by the link (AuthProtocolChapAdd); it has no remote object of its
// own and sends nothing when made or released.
#pragma once

#include <memory>
#include <string>

#include "flumen/api/PPPAuthProtocol.h"
#include "flumen/api/Proxy.h"

namespace API {

class PPPProtocol;

class CHAPProtocol : public PPPAuthProtocol, public proxy::Proxiable<CHAPProtocol> {
public:
    explicit CHAPProtocol(PPPProtocol& link);
    ~CHAPProtocol() override;

    // Registers "Secret" (masked).
    bool Initialize() override;
    bool Finalize() override;

    // Empty before the first set.
    std::string SecretGet() const;
    // Sends "PPP.CHAP.SetSecret", then keeps the secret; a refused secret is
    // not kept.
    void SecretSet(const std::string& secret);

    PPPProtocol& GetPPPProtocol();
    const PPPProtocol& GetPPPProtocol() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
