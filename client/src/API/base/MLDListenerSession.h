// The MLD listener sessions of a port: one group each, at MLD version 1 or
// 2, made and owned by the port's MLDProtocol. Version 1 sessions start and
// stop listening; version 2 sessions listen with a source filter. Each acts
// at once or through its schedules (MLDv1StartListening,
// MLDv1StopListening, MLDv2IPMulticastListen).
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/MLDCommands.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/api/MulticastEnumerations.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/SchedulableObject.h"

namespace API {

class MLDProtocol;
class MLDMulticastListenerSessionInfo;

class MLDMulticastListenerSession : public SchedulableObject,
                                    public Corvane::RPC::ClientObject<MLDMulticastListenerSession> {
public:
    ~MLDMulticastListenerSession() override;

    // Registers "MulticastAddress" and "Version".
    bool Initialize() override;
    // Sends "MLD.DestroySession" and waits, then ends the schedules.
    bool Finalize() override;

    Corvane::RPC::Client& getClient() const override { return ClientObject::getClient(); }

    // The full form: eight groups of four hexadecimal digits.
    std::string MulticastAddressGet() const;
    MLDVersion VersionGet() const;
    MLDProtocol& GetMLDProtocol();

    // The session's counters, made (with their first snapshot) on the first
    // call; the same object afterwards.
    MLDMulticastListenerSessionInfo* SessionInfoGet();
    // Ends the held counters; refuses (std::runtime_error) when none or
    // another is held.
    void SessionInfoDestroy(MLDMulticastListenerSessionInfo& info);

protected:
    MLDMulticastListenerSession(MLDProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                const Corvane::Communication::MLD::Version& version, Corvane::IPv6Address group);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class MLDv1MulticastListenerSession : public MLDMulticastListenerSession,
                                      public proxy::Proxiable<MLDv1MulticastListenerSession> {
public:
    MLDv1MulticastListenerSession(MLDProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                  Corvane::IPv6Address group);
    ~MLDv1MulticastListenerSession() override;

    void StartListening();
    void StopListening();

    // MLDv1StartListening or MLDv1StopListening, owned by the caller.
    Schedule* createSchedule(const std::type_info& type) override;
};

class MLDv2MulticastListenerSession : public MLDMulticastListenerSession,
                                      public proxy::Proxiable<MLDv2MulticastListenerSession> {
public:
    MLDv2MulticastListenerSession(MLDProtocol& protocol, const Corvane::RPC::RemoteId& id,
                                  Corvane::IPv6Address group);
    ~MLDv2MulticastListenerSession() override;

    // Also registers "SourceFilterMode" and "SourceList".
    bool Initialize() override;
    bool Finalize() override;

    // Sends the filter and the parsed sources; keeps both (the texts as
    // given) once the server took them. ParseEnumException for a filter
    // other than Exclude and Include, IPv6Address::ParseError for a source
    // text; nothing is sent then.
    void MulticastListen(MulticastSourceFilter filter, std::vector<std::string> sources);
    // Include and an empty list before the first listen.
    MulticastSourceFilter SourceFilterModeGet() const;
    std::vector<std::string> SourceListGet() const;

    // MLDv2IPMulticastListen, owned by the caller.
    Schedule* createSchedule(const std::type_info& type) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
