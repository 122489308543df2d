// The IGMP member sessions of a port: one group membership each, at IGMP
// version 1, 2 or 3, made and owned by the port's IGMPProtocol. Version 1 and
// 2 sessions join and leave their group; version 3 sessions listen to it with
// a source filter. Each acts at once or through its schedules (IGMPJoin,
// IGMPLeave, IGMPIPMulticastListen).
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/IGMPCommands.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/api/MulticastEnumerations.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/SchedulableObject.h"

namespace API {

class IGMPProtocol;
class IGMPMemberSessionInfo;

class IGMPMemberSession : public SchedulableObject, public Corvane::RPC::ClientObject<IGMPMemberSession> {
public:
    ~IGMPMemberSession() override;

    // Registers "MulticastAddress" and "Version".
    bool Initialize() override;
    // Sends "IGMP.DestroySession" and waits, then ends the schedules.
    bool Finalize() override;

    Corvane::RPC::Client& getClient() const override { return ClientObject::getClient(); }

    // Dotted decimal, as the address was understood.
    std::string MulticastAddressGet() const;
    IGMPVersion VersionGet() const;
    IGMPProtocol& GetIGMPProtocol();

    // The session's counters, made (with their first snapshot) on the first
    // call; the same object afterwards.
    IGMPMemberSessionInfo* SessionInfoGet();
    // Ends the held counters; refuses (std::runtime_error) when none or
    // another is held.
    void SessionInfoDestroy(IGMPMemberSessionInfo& info);

protected:
    IGMPMemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id,
                      const Corvane::Communication::IGMP::Version& version, Corvane::IPv4Address group);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Version 1 and 2 sessions: no state of their own; the server knows whether
// the group is joined.
template <Corvane::Communication::IGMP::Version V>
class IGMPJoiningSession : public IGMPMemberSession {
public:
    void Join() { send<Corvane::Communication::IGMP::Join>(); }
    void Leave() { send<Corvane::Communication::IGMP::Leave>(); }

protected:
    IGMPJoiningSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id, Corvane::IPv4Address group)
        : IGMPMemberSession(protocol, id, V, group) {}
};

class IGMPv1MemberSession : public IGMPJoiningSession<Corvane::Communication::IGMP::Version::V1>,
                            public proxy::Proxiable<IGMPv1MemberSession> {
public:
    IGMPv1MemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id, Corvane::IPv4Address group);
    ~IGMPv1MemberSession() override;
    // IGMPJoin or IGMPLeave, built on this session and owned by the caller.
    Schedule* createSchedule(const std::type_info& type) override;
};

class IGMPv2MemberSession : public IGMPJoiningSession<Corvane::Communication::IGMP::Version::V2>,
                            public proxy::Proxiable<IGMPv2MemberSession> {
public:
    IGMPv2MemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id, Corvane::IPv4Address group);
    ~IGMPv2MemberSession() override;
    Schedule* createSchedule(const std::type_info& type) override;
};

class IGMPv3MemberSession : public IGMPMemberSession, public proxy::Proxiable<IGMPv3MemberSession> {
public:
    IGMPv3MemberSession(IGMPProtocol& protocol, const Corvane::RPC::RemoteId& id, Corvane::IPv4Address group);
    ~IGMPv3MemberSession() override;

    // Also registers "SourceFilterMode" and "SourceList".
    bool Initialize() override;
    bool Finalize() override;

    // Sends the filter and the parsed sources; keeps both (the texts as
    // given) once the server took them. ParseEnumException for a filter
    // other than Exclude and Include, IPv4Address::ParseError for a source
    // text; nothing is sent then.
    void MulticastListen(MulticastSourceFilter filter, std::vector<std::string> sources);
    // Include and an empty list before the first listen.
    MulticastSourceFilter SourceFilterModeGet() const;
    std::vector<std::string> SourceListGet() const;

    // IGMPIPMulticastListen, built on this session and owned by the caller.
    Schedule* createSchedule(const std::type_info& type) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
