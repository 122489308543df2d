// A tunnel that carries local TCP connections through a test port: while
// started, it listens on a local port of the loopback address, and every
// connection it accepts is relayed, both ways, through a TCP socket that the
// test server opens on the port towards the remote address and port.
//
// The settings stay here (nothing is sent until a connection arrives); a
// started tunnel refuses them. One thread per started tunnel accepts and
// relays; it never waits on a peer or the server, so Stop (and removing the
// tunnel) closes every connection and returns at once.
//
// A relay failure closes both sides of its connection (the local connection
// and the remote socket) and logs a WARNING naming the connection, never its
// bytes. Failures are a send or a receive that the server fails (the remote
// peer reset the connection, or closed it while data was still going to it),
// and a send left unanswered for a minute: the horizon within which TCP
// keep-alive fails the port's calls when the server vanishes. So bytes that
// did not get through are never skipped over, and no connection waits for
// ever. While 256 sends, or more than 4 MiB, wait for their answers, a
// connection stops reading its local peer: a peer faster than the server
// costs bounded memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "FlumenObject.h"
#include "Proxy.h"

namespace API {

class FlumenPort;
class TCPTunnelServer;

class TCPTunnel : public AbstractObject, public proxy::Proxiable<TCPTunnel> {
public:
    // Below the port; sends nothing. Only the port makes it.
    explicit TCPTunnel(FlumenPort& port);
    ~TCPTunnel() override;

    // Registers "LocalPort", "RemotePort", "RemoteAddress" and "Status".
    bool Initialize() override;
    // Stops the tunnel; never fails.
    bool Finalize() override;
    void RefreshImpl() override {}

    // Each raises ConfigAttemptedDuringRun ("AlreadyStarted") on a started tunnel.
    // The local port: 0 (the system picks one, which is not reported) to
    // 65535, else InvalidPortNumber.
    void LocalPortSet(std::int32_t port);
    // Passed to the server as given.
    void RemotePortSet(std::int32_t port);
    // Passed to the server as given; empty counts as not set.
    void RemoteAddressSet(const std::string& address);

    // Opens the listening port and starts serving: AlreadyStarted when
    // started; IncompleteConfig naming the first missing setting
    // ("LocalPort", "RemotePort", "RemoteAddress"); SystemError when the local
    // port cannot be opened ("bind: ..." when it is taken). A failed start
    // leaves the tunnel stopped.
    void Start();
    // Closes the listening port and every connection, then ends the thread;
    // nothing on a stopped tunnel.
    void Stop();

    FlumenPort* PortGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace Detail {

// How long a connection waits for the server to answer a send before it is
// closed (one minute); each Start reads it. Installs `timeout` and returns the
// previous one: tests shorten it.
std::chrono::milliseconds ReplaceTCPTunnelSendTimeout(std::chrono::milliseconds timeout);

}  // namespace Detail

}  // namespace API
