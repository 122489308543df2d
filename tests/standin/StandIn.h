// The stand-in server on a thread of the test process, so that the API talks
// to it over the real wire, and a control connection beside the API's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "flumen/rpc/Client.h"
#include "SimServer.h"

namespace FlumenTest {

// The stand-in server on a thread of its own, on 127.0.0.1 and a free port.
class StandIn {
public:
    StandIn() {
        thread_ = std::thread([this] {
            sim_.run("127.0.0.1", 0, [this](std::uint16_t port) {
                std::lock_guard lock(mutex_);
                port_ = port;
                listening_.notify_all();
            });
        });
        std::unique_lock lock(mutex_);
        listening_.wait(lock, [this] { return port_ != 0; });
    }
    ~StandIn() {
        sim_.stop();
        thread_.join();
    }
    std::uint16_t port() const { return port_; }

private:
    Flumen::Sim::SimServer sim_;
    std::mutex mutex_;
    std::condition_variable listening_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// A "Sim." control on its own connection; the reply's value, if any.
inline Corvane::RPC::RecursiveAttribute StandInControl(Corvane::RPC::Client& control, const std::string& name,
                                                       Corvane::RPC::RecursiveAttribute::Children arguments = {}) {
    using Node = Corvane::RPC::RecursiveAttribute;
    return control.deserialize_maybe_result<Node>(control.sendImpl(name, Node(std::move(arguments))).get());
}

}  // namespace FlumenTest
