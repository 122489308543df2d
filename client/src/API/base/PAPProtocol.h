// PAP credentials of a PPP link: a peer id and a password. The pair is sent
// once both are given, and again on every later change of either. The
// password is the program's own: the getter returns it, but descriptions and
// log lines show "********".
//
// Made only by the link (AuthProtocolPapAdd); it has no remote object of its
// own and sends nothing when made or released.
#pragma once

#include <memory>
#include <string>

#include "flumen/api/PPPAuthProtocol.h"
#include "flumen/api/Proxy.h"

namespace API {

class PPPProtocol;

class PAPProtocol : public PPPAuthProtocol, public proxy::Proxiable<PAPProtocol> {
public:
    explicit PAPProtocol(PPPProtocol& link);
    ~PAPProtocol() override;

    // Registers "Password" (masked) and "PeerID".
    bool Initialize() override;
    bool Finalize() override;

    // Empty while not set.
    std::string PeerIDGet() const;
    std::string PasswordGet() const;
    // Stores the value; once both are set (an empty text counts), sends
    // "PPP.PAP.SetConfig" with both. When the server refuses, the value it
    // replaced is back (set or not) and the error passes out.
    void PeerIDSet(const std::string& peerId);
    void PasswordSet(const std::string& password);

    PPPProtocol& GetPPPProtocol();
    const PPPProtocol& GetPPPProtocol() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
