// A telnet client that the test server runs on one port: the session (its TCP
// connection and the telnet exchange) lives on the server; through this proxy
// a program sets the remote address and ports, opens and closes the session,
// sends text, fetches what was received, reads the connection state and the
// byte counters (fetched by a refresh). The remote address and the two ports
// are remembered once set or read. The port creates, lists and removes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TCPEnumerations.h"

namespace API {

class FlumenPort;

class TelnetClient : public AbstractObject,
                     public Corvane::RPC::ClientObject<TelnetClient>,
                     public proxy::Proxiable<TelnetClient> {
public:
    // Sends "Telnet.Client.Create"; on a port without a layer 3 the new remote
    // client is destroyed and Layer3NotSet passes on.
    explicit TelnetClient(FlumenPort& port);
    ~TelnetClient() override;

    bool Initialize() override;
    // Sends "Telnet.Client.Destroy" without waiting.
    bool Finalize() override;
    // Fetches the byte counters.
    void RefreshImpl() override;

    FlumenPort* PortGet() const;

    // A literal address of the port's IP version (BadIPv4Address or
    // BadIPv6Address otherwise, nothing sent).
    void RemoteAddressSet(const std::string& address);
    // Asked while none is remembered (an empty answer is asked again).
    std::string RemoteAddressGet() const;
    // 1 or more (InvalidConfig otherwise, nothing sent); the server uses 23
    // while none is set.
    void RemotePortSet(std::int32_t port);
    std::int32_t RemotePortGet() const;
    // 1 or more; the server picks a free port while none is set.
    void LocalPortSet(std::int32_t port);
    std::int32_t LocalPortGet() const;

    void Open();
    // The bytes of the text, unchanged.
    void Send(const std::string& data);
    // What the session received since the previous call (possibly empty).
    std::string Receive() const;
    // Sent without waiting; never fails.
    void Close();
    // The server's number, unchecked.
    TCPConnectionState ConnectionStateGet() const;

    // The counters of the last refresh; 0 before the first.
    std::int64_t RxBytesGet() const;
    std::int64_t TxBytesGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
