// The probe that tells whether anything accepts TCP connections on a port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "flumen/api/CommunicationCompatibility.h"

namespace {

// A loopback socket bound to an ephemeral port, listening unless told otherwise.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "bind";
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening && ::listen(fd_, 4) != 0) ADD_FAILURE() << "listen";
    }
    ~LoopbackSocket() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

TEST(CompatibilityProbe, AListenerThatAcceptsAnswersTrueAndSeesNoData) {
    LoopbackSocket listener(true);
    EXPECT_TRUE(API::CommunicationCompatibility::CheckServer("127.0.0.1", listener.port()));

    // The probe's connection waits in the backlog, already closed by the probe.
    const int connection = ::accept(listener.fd(), nullptr, nullptr);
    ASSERT_GE(connection, 0);
    char byte = 0;
    EXPECT_EQ(::read(connection, &byte, 1), 0);
    ::close(connection);
}

TEST(CompatibilityProbe, AClosedPortAnswersFalse) {
    LoopbackSocket unused(false);
    const int port = unused.port();
    unused.close();
    EXPECT_FALSE(API::CommunicationCompatibility::CheckServer("127.0.0.1", port));
}
