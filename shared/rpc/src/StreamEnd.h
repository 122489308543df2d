// How the peer of a TCP connection ended it, for a read that found the end of
// the stream (0 bytes). A reset is reported to one call only: when a write to
// the same connection took it, the read that follows finds the end as after
// an orderly one. The connection's TCP state, and the error left for the next
// call, still tell the cases apart:
//   - the peer's orderly end alone leaves the connection waiting for this
//     side's (CLOSE_WAIT);
//   - an orderly end followed by a reset closes it and leaves a broken pipe
//     for the next call: the end came first, and the reset shows when the
//     next write to that peer fails, as over any TCP connection;
//   - a reset alone closes it with no error left once a call has taken it.
#pragma once

#include <cstddef>

namespace Corvane::RPC {

enum class PeerEnd {
    // The peer ended its stream: every byte before the end was read.
    InOrder,
    // The peer reset the connection, or it failed.
    Reset,
    // A write to the peer took the error that tells: its own error does
    // (PeerEndFromFailedWrite). With no such write, a reset.
    AsTheFailedWriteTells,
};

// How the peer ended the connected TCP socket `socket`, whose read found the
// end. `sendingShutDown`: this side shut its sending direction down after
// all its writes went through, so no write was left to take a reset's error.
// It takes the error the connection holds for the next call, if any.
PeerEnd HowThePeerEnded(int socket, bool sendingShutDown);

// The end that a write failing with the system error `error` (an errno
// value) tells: a broken pipe follows the peer's orderly end, anything else
// a reset.
PeerEnd PeerEndFromFailedWrite(int error);

// The bytes written to the connected TCP socket `socket` that its peer has
// not yet taken (acknowledged): a reset discards them. 0 where the system
// cannot tell.
std::size_t BytesNotYetTaken(int socket);

}  // namespace Corvane::RPC
