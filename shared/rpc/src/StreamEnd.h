// How the peer of a TCP connection ended it, for a read that found the end of
// the stream (0 bytes). A reset is reported to one call only: when a write to
// the same connection took it, the read that follows finds the end as after
// an orderly one. The connection's TCP state still tells the two apart.
#pragma once

namespace Corvane::RPC {

// Whether the end that a read found on the connected TCP socket `socket` is
// the peer's orderly end, not a reset or another failure. `sendingShutDown`:
// this side shut its sending direction down after all its writes went
// through, so no write was left to take a reset's error.
bool PeerEndedInOrder(int socket, bool sendingShutDown);

}  // namespace Corvane::RPC
