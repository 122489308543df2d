// One IPv6 echo (ping) session that the test server runs on a port, owned by
// the port's ICMPv6Protocol; the twin of ICMPEchoSession with the hop limit
// and traffic class in place of TTL and type of service. It creates its
// server side itself.
#pragma once

#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class ICMPv6EchoSessionInfo;
class ICMPv6Protocol;

class ICMPv6EchoSession : public AbstractObject,
                          public Corvane::RPC::ClientObject<ICMPv6EchoSession>,
                          public proxy::Proxiable<ICMPv6EchoSession> {
public:
    // Sends "ICMPv6.CreateSession" with the port's id and the identifier.
    ICMPv6EchoSession(ICMPv6Protocol& protocol, int identifier);
    ~ICMPv6EchoSession() override;

    // Sends the defaults (data size 56, loop count and interval, hop limit
    // 128) and registers "PacketSize" and "Remote Address".
    bool Initialize() override;
    // Releases the session information, then sends "ICMPv6.DestroySession"
    // and waits; its error leaves Finalize.
    bool Finalize() override;
    void RefreshImpl() override;

    // BadIPAddress (an empty text: the address parse error), with nothing
    // sent, for a text that is no IPv6 address; kept as given.
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void DataSizeSet(int size);
    int DataSizeGet() const;
    void HopLimitSet(int hopLimit);
    int HopLimitGet() const;
    void TrafficClassSet(int trafficClass);
    int TrafficClassGet() const;
    void EchoLoopIntervalSet(long long interval);
    long long EchoLoopIntervalGet() const;
    void EchoLoopCountSet(long long count);
    long long EchoLoopCountGet() const;
    int IdentifierGet() const;

    void EchoRequestSend();
    void EchoStatisticsClear();
    void EchoLoopStart();
    void EchoLoopStop();

    ICMPv6EchoSessionInfo* SessionInfoGet();
    ICMPv6Protocol& GetICMPv6Protocol();
    const ICMPv6Protocol& GetICMPv6Protocol() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
