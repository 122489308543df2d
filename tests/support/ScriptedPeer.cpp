/*
 * Plays the server side of the wire protocol by hand. A ScriptedPeer listens on loopback; its
 * thread accepts one client and runs the test's script on a PeerConnection. PeerConnection parses
 * request frames into a name and arguments and answers with frames built by Frame and ReplyBody.
 * The accepted descriptor stays open until the destructor, after the thread is joined, so drop()
 * never acts on a closed descriptor.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "flumen/rpc/Message.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"

namespace Corvane::Testing {

using namespace Corvane::RPC;

namespace {

void ReadExact(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        // Both a close (0) and an error throw; after a partial read the loop continues at the new
        // offset.
        if (n <= 0) throw std::runtime_error("peer: connection closed");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

void WriteU32(char* p, std::uint32_t v) {
    // Big-endian, last byte first: 258 becomes 00 00 01 02.
    for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<char>(v & 0xff);
}

}  // namespace

// Built by hand: a Message would draw an id from the process-wide counter,
// which the client under test shares.
std::string Frame(std::uint32_t id, const std::string& body) {
    // The header is zero-filled, so the flags byte stays 0 and the frame is marked uncompressed.
    std::string frame(MessageProtocol::Message::kHeaderSize, '\0');
    frame[0] = static_cast<char>(MessageProtocol::Message::kVersion);
    WriteU32(frame.data() + 4, id);
    // The total counts the header too: a 10-byte body gives the header size plus 10.
    WriteU32(frame.data() + 8, static_cast<std::uint32_t>(frame.size() + body.size()));
    return frame + body;
}

std::string ReplyBody(std::int32_t code, const RecursiveAttribute& value) {
    return Serialize(Pack(std::make_tuple(code, value)));
}

bool PeerConnection::read(Request& request) {
    char header[MessageProtocol::Message::kHeaderSize];
    try {
        ReadExact(fd_, header, sizeof header);
    } catch (const std::runtime_error&) {
        // A close anywhere within the header counts as the client closing; a close within the body
        // throws below instead.
        return false;
    }
    const std::uint32_t total = ReadU32(header + 8);
    // Only uncompressed frames are parsed; a nonzero flags byte is rejected.
    if (header[1] != 0 || total < sizeof header) throw std::runtime_error("peer: unexpected frame header");
    std::string body(total - sizeof header, '\0');
    ReadExact(fd_, body.data(), body.size());
    std::tuple<std::string, RecursiveAttribute> parts;
    Unpack(Deserialize(body), parts);
    request = Request{ReadU32(header + 4), std::get<0>(parts), std::get<1>(parts)};
    return true;
}

Request PeerConnection::read() {
    Request request;
    if (!read(request)) throw std::runtime_error("peer: connection closed before a request");
    return request;
}

void PeerConnection::sendRaw(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("peer: send failed");
        sent += static_cast<std::size_t>(n);
    }
}

void PeerConnection::reply(std::uint32_t id, std::int32_t code, const RecursiveAttribute& value) {
    sendRaw(Frame(id, ReplyBody(code, value)));
}

void PeerConnection::replyOk(const Request& request, const RecursiveAttribute& value) {
    reply(request.id, 100, value);
}

Request PeerConnection::answerCommands(const std::vector<std::string>& names) {
    Request request = read();
    // The next request must be the command-list request; anything else ends the script and is
    // reported through failure().
    if (request.name != "RPC.Server.GetCommands") throw std::runtime_error("peer: expected the command-list request");
    replyOk(request, Pack(names));
    return request;
}

void PeerConnection::waitForClose() {
    char byte;
    // Discards data until recv reports the end of the stream or an error.
    while (::recv(fd_, &byte, 1, 0) > 0) {
    }
}

ScriptedPeer::ScriptedPeer(Script script) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port stays 0, so bind picks a free port, which getsockname reads back into address.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("peer: cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, script = std::move(script)] {
        const int fd = ::accept(listener_, nullptr, nullptr);
        // accept fails once join has shut the listener down, and the thread then ends without
        // running the script.
        if (fd < 0) return;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Published atomically so that drop() on the test thread can shut the connection down
        // while the script runs.
        connection_ = fd;
        PeerConnection connection(fd);
        try {
            script(connection);
        } catch (const std::exception& e) {
            // Any std::exception ends the script and is kept. The shutdown below still runs, so
            // the client sees the connection end.
            failure_ = e.what();
        }
        ::shutdown(fd, SHUT_RDWR);
    });
}

void ScriptedPeer::drop() {
    if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
}

void ScriptedPeer::join() {
    if (thread_.joinable()) {
        // Unblocks an accept that never got a connection.
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
    }
}

ScriptedPeer::~ScriptedPeer() {
    // Joined first, so the thread no longer uses either descriptor when they are closed.
    join();
    if (connection_ >= 0) ::close(connection_);
    ::close(listener_);
}

}  // namespace Corvane::Testing
