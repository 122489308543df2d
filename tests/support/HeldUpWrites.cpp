#include "HeldUpWrites.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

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
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
    size = sizeof(remote);
    return ::getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &size) == 0;
}

// Whether this process's other end of `peer` is not writable now; false
// while none is found.
bool HeldUpTowards(int peer) {
    sockaddr_in peerLocal{}, peerRemote{};
    if (!Addresses(peer, peerLocal, peerRemote)) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int descriptor = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc()) continue;
        sockaddr_in local{}, remote{};
        if (descriptor == peer || !Addresses(descriptor, local, remote)) continue;
        if (!Same(local, peerRemote) || !Same(remote, peerLocal)) continue;
        // What a writer there waits for.
        pollfd writable{descriptor, POLLOUT, 0};
        return ::poll(&writable, 1, 0) == 0;
    }
    return false;
}

}  // namespace

bool WaitForWritesHeldUpTowards(int peer, std::chrono::milliseconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!HeldUpTowards(peer)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace Corvane::Testing
