// One IPv4 echo (ping) session that the test server runs on a port, owned by
// the port's ICMPProtocol. A caching proxy: every setter sends its command and
// keeps the value once the server took it; getters answer from the kept
// values. The counters are read through SessionInfoGet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class ICMPEchoSessionInfo;
class ICMPProtocol;

class ICMPEchoSession : public AbstractObject,
                        public Corvane::RPC::ClientObject<ICMPEchoSession>,
                        public proxy::Proxiable<ICMPEchoSession> {
public:
    // Made by the protocol once the server created the session; sends nothing.
    ICMPEchoSession(ICMPProtocol& protocol, const Corvane::RPC::RemoteId& id, int identifier);
    ~ICMPEchoSession() override;

    // Sends the defaults (data size 56, loop count and interval, TTL 255) and
    // registers "PacketSize" and "DestinationIP".
    bool Initialize() override;
    // Releases the session information, then sends "ICMPv4.DestroySession"
    // without waiting; its errors go nowhere.
    bool Finalize() override;

    // BadIPAddress, with nothing sent, for a text that is no dotted address;
    // kept as given.
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void DataSizeSet(int size);
    int DataSizeGet() const;
    void TtlSet(int ttl);
    int TtlGet() const;
    void TypeOfServiceSet(int typeOfService) const;
    int TypeOfServiceGet() const;
    // Nanoseconds between the requests of a loop.
    void EchoLoopIntervalSet(long long interval);
    long long EchoLoopIntervalGet() const;
    void EchoLoopCountSet(long long count);
    long long EchoLoopCountGet() const;
    int IdentifierGet() const;

    void EchoRequestSend();
    void EchoStatsClear();
    void EchoLoopStart();
    void EchoLoopStop();

    // Made, with its first snapshot, on the first call; the same object
    // afterwards. A failed first snapshot keeps none.
    ICMPEchoSessionInfo* SessionInfoGet();
    ICMPProtocol& GetICMPProtocol();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
