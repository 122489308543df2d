#include "flumen/rpc/StreamEnd.h"

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#if defined(__linux__)
#include <linux/sockios.h>
#endif

namespace Corvane::RPC {

PeerEnd HowThePeerEnded(int socket, bool sendingShutDown) {
    // No write is left to take a reset's error, so a reset fails the read
    // itself; and the state cannot tell here: once both sides have ended, an
    // orderly connection is closed as a reset one is.
    if (sendingShutDown) return PeerEnd::InOrder;
#if defined(__linux__) && defined(TCP_INFO)
    tcp_info info{};
    socklen_t size = sizeof(info);
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0) {
        if (info.tcpi_state == TCP_CLOSE_WAIT) return PeerEnd::InOrder;
        if (info.tcpi_state != TCP_CLOSE) return PeerEnd::Reset;
        int error = 0;
        size = sizeof(error);
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return PeerEnd::Reset;
        // A reset after the peer's end leaves a broken pipe, one alone a
        // connection reset (which the read itself would have met); none is
        // left when a write took it.
        if (error == EPIPE) return PeerEnd::InOrder;
        return error == 0 ? PeerEnd::AsTheFailedWriteTells : PeerEnd::Reset;
    }
#endif
    // The state cannot be read: the read is taken at its word. A reset whose
    // error a write to the same peer took first then counts as the end, and
    // that write's failure follows it.
    (void)socket;
    return PeerEnd::InOrder;
}

PeerEnd PeerEndFromFailedWrite(int error) { return error == EPIPE ? PeerEnd::InOrder : PeerEnd::Reset; }

std::size_t BytesNotYetTaken(int socket) {
#if defined(__linux__) && defined(SIOCOUTQ)
    int bytes = 0;
    if (::ioctl(socket, SIOCOUTQ, &bytes) == 0 && bytes > 0) return static_cast<std::size_t>(bytes);
#endif
    (void)socket;
    return 0;
}

}  // namespace Corvane::RPC
