/*
 * Finds, among the descriptors listed in /proc/self/fd, the socket of this process whose addresses
 * mirror those of a given loopback socket, then polls that end's state every millisecond until a
 * deadline. WaitForWritesHeldUpTowards searches again on every poll, so it also waits for the end
 * to show up. EndThenResetAtOnce searches once, before closing peer, since afterwards nothing
 * mirrors it any more.
 */
#include "LoopbackEnds.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "flumen/rpc/StreamEnd.h"

namespace Corvane::Testing {

namespace {

bool Same(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_family == AF_INET && b.sin_family == AF_INET && a.sin_port == b.sin_port &&
           a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// The two addresses of a connected socket; false when it is none. Only IPv4
// addresses compare equal below.
bool Addresses(int socket, sockaddr_in& local, sockaddr_in& remote) {
    socklen_t size = sizeof(local);
    // getsockname fails on descriptors that are not sockets, and getpeername fails on unconnected
    // or listening sockets, so such entries are skipped.
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
    size = sizeof(remote);
    return ::getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &size) == 0;
}

// This process's other end of `peer`; -1 while none is found.
int OtherEnd(int peer) {
    sockaddr_in peerLocal{}, peerRemote{};
    if (!Addresses(peer, peerLocal, peerRemote)) return -1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int descriptor = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc()) continue;
        sockaddr_in local{}, remote{};
        if (descriptor == peer || !Addresses(descriptor, local, remote)) continue;
        if (Same(local, peerRemote) && Same(remote, peerLocal)) return descriptor;
    }
    return -1;
}

// What a writer at `end` waits for.
bool HeldUp(int end) {
    pollfd writable{end, POLLOUT, 0};
    // With a zero time-out, poll returns 0 when POLLOUT is not set. An end of -1 counts as not
    // held up, so the wait goes on.
    return end >= 0 && ::poll(&writable, 1, 0) == 0;
}

bool Closed(int end) {
    tcp_info info{};
    socklen_t size = sizeof(info);
    return ::getsockopt(end, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state == TCP_CLOSE;
}

template <class Done>
bool WaitFor(Done done, std::chrono::steady_clock::time_point deadline) {
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

bool WaitForWritesHeldUpTowards(int peer, std::chrono::milliseconds guard) {
    return WaitFor([peer] { return HeldUp(OtherEnd(peer)); }, std::chrono::steady_clock::now() + guard);
}

bool EndThenResetAtOnce(int peer, std::chrono::milliseconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    const int end = OtherEnd(peer);
    const bool taken = WaitFor([peer] { return RPC::BytesNotYetTaken(peer) == 0; }, deadline);
    ::shutdown(peer, SHUT_WR);
    // Linger on with a zero time makes close send a reset; the shutdown before it has already sent
    // the end of the stream.
    const linger reset{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    ::close(peer);
    // peer is closed whether or not the wait for its bytes succeeded.
    return taken && end >= 0 && WaitFor([end] { return Closed(end); }, deadline);
}

}  // namespace Corvane::Testing
