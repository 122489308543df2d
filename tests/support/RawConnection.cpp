/*
 * Drives one blocking TCP socket to a loopback port by hand. Sends write raw bytes, or build a
 * frame around a serialized body. Reads use poll against a deadline to collect first a whole
 * header and then a whole body. call pairs a request with the next reply, taking ids from a
 * counter shared by every RawConnection in the process.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "flumen/rpc/Compression.h"
#include "flumen/rpc/Message.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"

namespace Corvane::Testing {

using RPC::MessageProtocol::Message;

namespace {

std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Big-endian: the bytes 00 00 01 02 give 258.
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
}

int Remaining(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Clamped at 0, so once the deadline has passed, poll returns at once instead of blocking
    // without limit as it would with a negative time.
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

RawConnection::RawConnection(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved because close may overwrite it before the message is built.
        const int error = errno;
        ::close(fd_);
        throw std::runtime_error(std::string("connect: ") + std::strerror(error));
    }
    // Turns off the small-write delay, so each short frame leaves at once.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

void RawConnection::sendBytes(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error thrown here instead of a
        // SIGPIPE; a partial send resumes from the offset.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("send: ") + std::strerror(errno));
        }
        sent += static_cast<std::size_t>(n);
    }
}

void RawConnection::sendFrame(const std::string& body, std::uint32_t id) {
    Message frame(body);
    frame.set_id(id);
    sendBytes(std::string(frame.data(), frame.size()));
}

void RawConnection::sendRequest(const std::string& name, const RPC::RecursiveAttribute& arguments, std::uint32_t id) {
    sendFrame(RPC::Serialize(RPC::Detail::PackStruct(name, arguments)), id);
}

bool RawConnection::readExactly(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    std::size_t got = 0;
    while (got < size) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // Silence before the first byte means no frame. Bytes already taken followed by
            // silence mean a torn frame, which throws.
            if (got == 0) return false;
            throw std::runtime_error("a frame arrived only in part");
        }
        const ssize_t n = ::recv(fd_, data + got, size - got, 0);
        if (n < 0 && errno == EINTR) continue;
        // A recv result of 0 is the peer's orderly close.
        if (n <= 0) throw std::runtime_error("the connection was closed");
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<RawConnection::Frame> RawConnection::readFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char header[Message::kHeaderSize];
    if (!readExactly(header, sizeof header, deadline)) return std::nullopt;
    Frame frame;
    frame.flags = static_cast<std::uint8_t>(header[1]);
    frame.id = ReadU32(header + 4);
    frame.totalLength = ReadU32(header + 8);
    // Header as read here: byte 0 is the version (only 1 is accepted), byte 1 the flags, bytes 4–7
    // the id and bytes 8–11 the total length including the header, all big-endian.
    if (header[0] != 1 || frame.totalLength < Message::kHeaderSize || frame.totalLength > Message::kMaxTotalLength)
        throw std::runtime_error("a malformed frame header arrived");
    // A total equal to the header size gives an empty body, and no second read happens.
    frame.body.resize(frame.totalLength - Message::kHeaderSize);
    // The rest of a frame that has begun is awaited whatever the time-out.
    if (!frame.body.empty() && !readExactly(frame.body.data(), frame.body.size(), deadline + std::chrono::seconds(30)))
        throw std::runtime_error("a frame arrived only in part");
    // totalLength keeps the size on the wire; only body is replaced by its inflated form.
    if (frame.flags & Message::kCompressedFlag) frame.body = RPC::Uncompress(frame.body);
    return frame;
}

std::optional<RawConnection::Reply> RawConnection::readReply(std::chrono::milliseconds timeout) {
    auto frame = readFrame(timeout);
    if (!frame) return std::nullopt;
    Reply reply;
    reply.id = frame->id;
    RPC::Detail::UnpackTuple(RPC::Deserialize(frame->body), std::tie(reply.code, reply.value));
    return reply;
}

RawConnection::Reply RawConnection::call(const std::string& name, const RPC::RecursiveAttribute& arguments,
                                         std::chrono::milliseconds timeout) {
    static std::atomic<std::uint32_t> nextId{1};
    // Starts at 1 and is shared by all connections in the process, so ids stay distinct across
    // them.
    const std::uint32_t id = nextId++;
    sendRequest(name, arguments, id);
    auto reply = readReply(timeout);
    if (!reply) throw std::runtime_error("no reply to " + name);
    // A reply is matched only by being the next frame. Any other id, for example a reply to an
    // earlier sendRequest, throws.
    if (reply->id != id) throw std::runtime_error("a reply for another request arrived");
    return *reply;
}

bool RawConnection::waitForClose(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // End of stream (0) and a recv error both count as closed; data arriving before that is
        // discarded.
        if (n <= 0) return true;
    }
}

// Only the sending half is closed, so replies can still be read afterwards.
void RawConnection::shutdownWrite() { ::shutdown(fd_, SHUT_WR); }

}  // namespace Corvane::Testing
