// An in-process peer that speaks the protocol by hand, for tests of the
// client and of the API: listens on 127.0.0.1 on a free port, accepts one
// connection and runs a script on it in its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::Testing {

struct Request {
    std::uint32_t id = 0;
    std::string name;
    Corvane::RPC::RecursiveAttribute arguments;
};

class PeerConnection {
public:
    explicit PeerConnection(int fd) : fd_(fd) {}

    // False when the client closed the connection.
    bool read(Request& request);
    Request read();
    void reply(std::uint32_t id, std::int32_t code, const Corvane::RPC::RecursiveAttribute& value);
    void replyOk(const Request& request, const Corvane::RPC::RecursiveAttribute& value);
    void sendRaw(const std::string& bytes);
    // Answers the command-list request with these names.
    Request answerCommands(const std::vector<std::string>& names);
    // Blocks until the client closes its side.
    void waitForClose();

private:
    int fd_;
};

class ScriptedPeer {
public:
    using Script = std::function<void(PeerConnection&)>;

    explicit ScriptedPeer(Script script);
    // Closes the connection (if the script left it open) and joins the thread.
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    std::uint16_t port() const { return port_; }
    // Shuts the connection down from outside the script.
    void drop();
    void join();
    // What the script threw, if anything.
    const std::string& failure() const { return failure_; }

private:
    int listener_ = -1;
    std::atomic<int> connection_{-1};
    std::uint16_t port_ = 0;
    std::string failure_;
    std::thread thread_;
};

// The bytes of one uncompressed frame with this id and body.
std::string Frame(std::uint32_t id, const std::string& body);
// A reply body LIST [INT32 code, value].
std::string ReplyBody(std::int32_t code, const Corvane::RPC::RecursiveAttribute& value);

}  // namespace Corvane::Testing
