// The MLD host of a port's IPv6 layer: the proxy of the server's MLD
// protocol object, made by the configuration's ProtocolMldGet. It makes and
// owns one listener session per group, in MLD version 1 or 2.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class IPv6Configuration;
class MLDMulticastListenerSession;
class MLDProtocolInfo;
class MLDv1MulticastListenerSession;
class MLDv2MulticastListenerSession;

class MLDProtocol : public AbstractObject,
                    public Corvane::RPC::ClientObject<MLDProtocol>,
                    public proxy::Proxiable<MLDProtocol> {
public:
    // Sends "MLD.Create" with the configuration's id; its failure passes out.
    explicit MLDProtocol(IPv6Configuration& configuration);
    ~MLDProtocol() override;

    bool Initialize() override;
    // Sends "MLD.Destroy" and waits, then releases the sessions (last first).
    bool Finalize() override;

    // A session for the group (any IPv6 notation; IPv6Address::ParseError,
    // with nothing sent, otherwise).
    MLDv1MulticastListenerSession* SessionV1Add(const std::string& group);
    MLDv2MulticastListenerSession* SessionV2Add(const std::string& group);
    // The sessions of both versions, oldest first.
    std::vector<MLDMulticastListenerSession*> SessionGet();
    // Ends the session; one of another host is left alone.
    void SessionDestroy(MLDv1MulticastListenerSession& session);
    void SessionDestroy(MLDv2MulticastListenerSession& session);

    // The host's counters, made (with their first snapshot) on the first
    // call; the same object afterwards.
    MLDProtocolInfo* ProtocolInfoGet();
    // Ends the held counters; refuses (std::runtime_error) when none or
    // another is held.
    void ProtocolInfoDestroy(MLDProtocolInfo& info);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
