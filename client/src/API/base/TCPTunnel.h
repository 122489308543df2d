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
// A connection ends as it ends at either peer: the end of one peer's stream
// reaches the other as the end of the stream, after every byte before it,
// also when that peer resets the connection right after (the reset then
// shows when the next write to it fails). A failure resets both sides (the
// local connection and the remote socket), so that bytes that did not get
// through are never taken for the end of the stream: a reset or a failed
// read or write on either side, a send or a receive that the server fails,
// the loss of the server connection; what a peer sent before its reset still
// goes through first. Those the server reports are logged as a WARNING
// naming the connection, never its bytes. A slow peer is no failure, however
// long it takes: while 256 sends, or more than 4 MiB, wait for their
// answers, a connection stops reading its local peer, so a peer faster than
// the server or than the remote peer costs bounded memory. What the tunnel
// keeps on its way to the server and back is bounded for the tunnel as a
// whole, and its connections take turns, so a call to the same server waits
// behind little, however many connections it carries. Stop resets the
// connections it cuts and relays nothing more; a remote socket whose
// creation was still on its way is destroyed when the server's answer comes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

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

}  // namespace API
