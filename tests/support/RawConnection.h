// A blocking client of the wire protocol at the frame level, for tests that
// need to send exactly the bytes they choose (faulty frames included) and see
// exactly what comes back. Loopback only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::Testing {

class RawConnection {
public:
    struct Frame {
        std::uint32_t id = 0;
        std::uint8_t flags = 0;
        std::uint32_t totalLength = 0;
        std::string body;  // inflated when the frame was compressed
    };
    struct Reply {
        std::uint32_t id = 0;
        std::int32_t code = 0;
        RPC::RecursiveAttribute value;
    };

    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    // Connects to 127.0.0.1:port; std::runtime_error when it cannot.
    explicit RawConnection(std::uint16_t port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void sendBytes(const std::string& bytes);
    // A well-formed frame of the body (compressed as the protocol says) with this id.
    void sendFrame(const std::string& body, std::uint32_t id);
    // A request LIST [STRING name, arguments] with this id.
    void sendRequest(const std::string& name, const RPC::RecursiveAttribute& arguments, std::uint32_t id);

    // The next frame, or nothing when none arrives in time. std::runtime_error
    // when the connection closes or the frame is malformed.
    std::optional<Frame> readFrame(std::chrono::milliseconds timeout = kDefaultTimeout);
    // The next frame decoded as a reply (LIST [INT32 code, value]).
    std::optional<Reply> readReply(std::chrono::milliseconds timeout = kDefaultTimeout);
    // Sends a request and reads the reply to it; std::runtime_error when none comes.
    Reply call(const std::string& name, const RPC::RecursiveAttribute& arguments,
               std::chrono::milliseconds timeout = kDefaultTimeout);

    // True when the peer closes the connection within the time, reading and
    // discarding whatever arrives before.
    bool waitForClose(std::chrono::milliseconds timeout = kDefaultTimeout);
    void shutdownWrite();

private:
    // False on time-out; throws when the connection closes.
    bool readExactly(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
};

}  // namespace Corvane::Testing
