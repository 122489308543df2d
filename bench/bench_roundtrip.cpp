// Round trips per second of the RPC client against a loopback peer, beside two
// raw TCP ping-pongs of frames of the same sizes, and the rate of a batched
// call carrying 1,000 ids. One raw client blocks on its receive; the other
// first looks for the reply for up to 50 us, as the RPC caller does, so the
// RPC's ratio to it compares like with like.
//
// The peer runs in this process on plain POSIX sockets. It answers every frame
// with a prepared reply (small or batched, by the request's size), so what is
// measured is the client's side: packing, the hand-over to the I/O thread, the
// framing, the wake-ups and the decoding.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Message.h"
#include "flumen/rpc/Serialization.h"

namespace Bench {
struct Counters {
    std::int64_t rx = 0;
    std::int64_t tx = 0;
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.rx, s.tx);
    }
};
}  // namespace Bench

namespace Corvane::Communication::Bench {
struct GetCounters : RPC::Command<::Bench::Counters, RPC::RemoteId> {};
}  // namespace Corvane::Communication::Bench

namespace {

using namespace Corvane::RPC;
using Clock = std::chrono::steady_clock;
constexpr std::size_t kBatchIds = 1000;
constexpr std::size_t kBatchThreshold = 1000;  // request bodies from this size on are batches
constexpr auto kMeasureTime = std::chrono::milliseconds(1000);
// How long the RPC caller looks for its reply before it sleeps.
constexpr auto kReplySpin = std::chrono::microseconds(50);

std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}
void WriteU32(char* p, std::uint32_t v) {
    for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<char>(v & 0xff);
}

std::string Frame(const std::string& body) {
    std::string frame(MessageProtocol::Message::kHeaderSize, '\0');
    frame[0] = 1;
    WriteU32(frame.data() + 8, static_cast<std::uint32_t>(frame.size() + body.size()));
    return frame + body;
}

bool ReadExact(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
// Like ReadExact, but looks for the data without blocking for up to `spin`
// before it blocks.
bool ReadExactSpinning(int fd, char* data, std::size_t size, std::chrono::microseconds spin) {
    if (spin.count() == 0) return ReadExact(fd, data, size);
    const auto until = Clock::now() + spin;
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            if (Clock::now() >= until) return ReadExact(fd, data, size);
            continue;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
void NoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

std::string ReplyBody(const RecursiveAttribute& value) { return Serialize(Pack(std::make_tuple(100, value))); }

// Reads one frame into `frame`, looking for its header for up to `spin` before
// blocking; false at the end of the connection.
bool ReadFrame(int fd, std::string& frame, std::chrono::microseconds spin = {}) {
    frame.resize(MessageProtocol::Message::kHeaderSize);
    if (!ReadExactSpinning(fd, frame.data(), frame.size(), spin)) return false;
    const std::uint32_t total = ReadU32(frame.data() + 8);
    if (total < frame.size()) return false;
    frame.resize(total);
    return ReadExact(fd, frame.data() + MessageProtocol::Message::kHeaderSize,
                     total - MessageProtocol::Message::kHeaderSize);
}

class Peer {
public:
    Peer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(address.sin_port);

        commandsRequest_ = Serialize(RecursiveAttribute(
            RecursiveAttribute::Children{Pack(std::string("RPC.Server.GetCommands")), Pack()}));
        commandsReply_ = Frame(ReplyBody(Pack(std::vector<std::string>{"Bench.GetCounters", "Bench.GetCounters/Batch"})));
        smallReply_ = Frame(ReplyBody(Pack(Bench::Counters{1, 2})));
        smallRequest_ = Frame(Serialize(RecursiveAttribute(RecursiveAttribute::Children{
            Pack(std::string("Bench.GetCounters")), Pack(std::make_tuple(RemoteId(1)))})));
        std::vector<Bench::Counters> many(kBatchIds, Bench::Counters{1, 2});
        batchReply_ = Frame(ReplyBody(Pack(many)));

        acceptor_ = std::thread([this] {
            for (;;) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd < 0) return;
                NoDelay(fd);
                connections_.emplace_back([this, fd] { serve(fd); });
            }
        });
    }
    ~Peer() {
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        for (auto& t : connections_) t.join();
        ::close(listener_);
    }

    std::uint16_t port() const { return port_; }
    const std::string& smallRequest() const { return smallRequest_; }
    std::size_t smallReplySize() const { return smallReply_.size(); }

private:
    void serve(int fd) {
        std::string request;
        std::string reply;
        while (ReadFrame(fd, request)) {
            const std::string_view body = std::string_view(request).substr(MessageProtocol::Message::kHeaderSize);
            if (body == commandsRequest_) {
                reply = commandsReply_;
            } else {
                reply = body.size() >= kBatchThreshold ? batchReply_ : smallReply_;
            }
            std::memcpy(reply.data() + 4, request.data() + 4, 4);  // the request's id
            if (!WriteAll(fd, reply.data(), reply.size())) break;
        }
        ::close(fd);
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::string commandsRequest_, commandsReply_, smallReply_, smallRequest_, batchReply_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

// Runs `once` for about kMeasureTime; returns completed runs per second.
template <class F>
double Rate(F&& once) {
    for (int i = 0; i < 200; ++i) once();  // warm-up
    std::size_t count = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < kMeasureTime) {
        for (int i = 0; i < 100; ++i) once();
        count += 100;
        now = Clock::now();
    }
    return static_cast<double>(count) / std::chrono::duration<double>(now - start).count();
}

double RawPingPong(const Peer& peer, std::chrono::microseconds spin) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(peer.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect");
    NoDelay(fd);
    const std::string& request = peer.smallRequest();
    std::string reply;
    const double rate = Rate([&] {
        if (!WriteAll(fd, request.data(), request.size()) || !ReadFrame(fd, reply, spin))
            throw std::runtime_error("raw ping-pong broke");
    });
    if (reply.size() != peer.smallReplySize()) throw std::runtime_error("unexpected reply size");
    ::close(fd);
    return rate;
}

}  // namespace

// An argument "raw", "rawspin", "rpc" or "batch" runs that part alone (for profiling).
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    auto runs = [&](const char* part) { return only.empty() || only == part; };
    Peer peer;
    Client client("127.0.0.1", peer.port(), 5);
    using Corvane::Communication::Batch;
    using Corvane::Communication::Bound;
    using GetCounters = Corvane::Communication::Bench::GetCounters;

    const RemoteId id(1);
    Batch<Bound<GetCounters>> batch;
    for (std::size_t i = 0; i < kBatchIds; ++i) batch.Emplace(RemoteId(static_cast<long long>(i)));

    double raw = 0, rawSpinning = 0, rpc = 0, batched = 0;
    // Alternated, best of three: the machine's noise hits both sides alike.
    for (int round = 0; round < 3; ++round) {
        if (runs("raw")) raw = std::max(raw, RawPingPong(peer, {}));
        if (runs("rawspin")) rawSpinning = std::max(rawSpinning, RawPingPong(peer, kReplySpin));
        if (runs("rpc"))
            rpc = std::max(rpc, Rate([&] {
                               if (client.send<GetCounters>(id).tx != 2) throw std::runtime_error("wrong reply");
                           }));
        if (runs("batch"))
            batched = std::max(batched, Rate([&] {
                                   if (client.send_bound_async(batch).get().size() != kBatchIds)
                                       throw std::runtime_error("wrong batch reply");
                               }));
    }
    std::printf("frame sizes: request %zu bytes, reply %zu bytes\n", peer.smallRequest().size(), peer.smallReplySize());
    std::printf("raw TCP ping-pong, blocking:         %10.0f round trips/s\n", raw);
    std::printf("raw TCP ping-pong, 50 us look first: %10.0f round trips/s\n", rawSpinning);
    std::printf("RPC small call:                      %10.0f calls/s\n", rpc);
    std::printf("RPC / raw blocking:                  %10.2f\n", rpc / raw);
    std::printf("RPC / raw looking first:             %10.2f   (goal: 0.80 or more)\n", rpc / rawSpinning);
    std::printf("RPC batch of %zu ids:              %10.0f calls/s (%.0f ids/s)\n", kBatchIds, batched,
                batched * static_cast<double>(kBatchIds));
    return 0;
}
