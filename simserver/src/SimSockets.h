// The stand-in's real TCP sockets, for the sockets that a tunnel opens on a
// port: they connect to loopback addresses only and run on a thread of their
// own, so that a peer never holds the server's I/O thread. Answers go back to
// the server's I/O thread. A Receive is held until bytes arrive or the peer
// closes; a Send is answered once its bytes are written, so a client that
// waits for its sends cannot pile data up here; read data waits here up to a
// few MiB, then reading pauses until a Receive takes it. Once a socket has
// failed (the peer reset it, or a write failed), every Send is answered with
// TCPConnectionResetByPeer, and so is a Receive once the bytes read before
// the failure are taken. The peer's orderly end reaches a Receive, after
// every byte before it, as soon as it is read, whether or not the peer reads
// what is sent to it, and also when the peer reset the connection right after
// it; a reset after the end fails the sends still on their way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/CommandCompletion.h"
#include "flumen/rpc/Server.h"

namespace Flumen::Sim {

class SimSockets {
public:
    explicit SimSockets(Corvane::RPC::Server& rpc);
    // Closes every socket, then ends the thread.
    ~SimSockets();
    SimSockets(const SimSockets&) = delete;
    SimSockets& operator=(const SimSockets&) = delete;

    // A new, unconnected socket; its handle.
    std::uint64_t add();
    // TCPConnectionRefused for an address that is no loopback address, and
    // when the peer refuses.
    void open(std::uint64_t socket, const std::string& address, std::int32_t port,
              Corvane::RPC::CommandCompletion done);
    void receive(std::uint64_t socket, Corvane::RPC::CommandCompletion done);
    void send(std::uint64_t socket, std::string bytes, Corvane::RPC::CommandCompletion done);
    // Closes the sending direction once what was sent is written.
    void shutdown(std::uint64_t socket);
    // An orderly close once both directions have ended (the shutdown done
    // after every send was written, the peer's end read and every byte it
    // sent taken); any other close (a failed or cut relay, the client gone)
    // resets the connection, so the peer never takes it for a complete one,
    // once the peer has taken what was written to it (waiting a moment at
    // most).
    void close(std::uint64_t socket);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Flumen::Sim
