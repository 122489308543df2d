#include "flumen/rpc/StreamEnd.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Corvane::RPC {

bool PeerEndedInOrder(int socket, bool sendingShutDown) {
    // No write is left to take a reset's error, so a reset fails the read
    // itself; and the state cannot tell here: once both sides have ended, an
    // orderly connection is closed as a reset one is.
    if (sendingShutDown) return true;
#if defined(__linux__) && defined(TCP_INFO)
    tcp_info info{};
    socklen_t size = sizeof(info);
    // The peer's orderly end leaves the connection waiting for this side's
    // (CLOSE_WAIT); a reset or a failure closes it.
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0) return info.tcpi_state == TCP_CLOSE_WAIT;
#endif
    // The state cannot be read: the read is taken at its word. A reset whose
    // error a write to the same peer took first then counts as the end, and
    // that write's failure follows it.
    (void)socket;
    return true;
}

}  // namespace Corvane::RPC
