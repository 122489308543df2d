// The IGMP host of a port's IPv4 layer: the proxy of the server's IGMP
// protocol object, made by the configuration's ProtocolIgmpGet. It makes and
// owns one member session per group, in IGMP version 1, 2 or 3.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class IGMPMemberSession;
class IGMPProtocolInfo;
class IGMPv1MemberSession;
class IGMPv2MemberSession;
class IGMPv3MemberSession;
class IPv4Configuration;

class IGMPProtocol : public AbstractObject,
                     public Corvane::RPC::ClientObject<IGMPProtocol>,
                     public proxy::Proxiable<IGMPProtocol> {
public:
    // Sends "IGMP.Create" with the configuration's id; its failure passes out.
    explicit IGMPProtocol(IPv4Configuration& configuration);
    ~IGMPProtocol() override;

    bool Initialize() override;
    // Releases the sessions (last first), then sends "IGMP.Destroy" without
    // waiting.
    bool Finalize() override;

    // A session for the group (dotted decimal; IPv4Address::ParseError, with
    // nothing sent, otherwise). The server judges whether it is a multicast
    // group.
    IGMPv1MemberSession* SessionV1Add(const std::string& group);
    IGMPv2MemberSession* SessionV2Add(const std::string& group);
    IGMPv3MemberSession* SessionV3Add(const std::string& group);
    // The sessions of every version, oldest first.
    std::vector<IGMPMemberSession*> SessionGet();
    // Ends the session; one of another host is left alone.
    void SessionDestroy(IGMPv1MemberSession& session);
    void SessionDestroy(IGMPv2MemberSession& session);
    void SessionDestroy(IGMPv3MemberSession& session);

    // The host's counters, made (with their first snapshot) on the first
    // call; the same object afterwards.
    IGMPProtocolInfo* ProtocolInfoGet();
    // Ends the held counters; refuses (std::runtime_error) when none or
    // another is held.
    void ProtocolInfoDestroy(IGMPProtocolInfo& info);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
