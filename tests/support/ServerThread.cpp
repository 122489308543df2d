/*
 * Runs the server's listen loop on a worker thread and blocks the constructor until that loop
 * reports its bound port or fails, rethrowing the failure. Afterwards, run hands a task to the
 * server through post_task and waits on a shared promise for its result. stop posts the server's
 * own stop onto its thread and then joins, and the destructor calls stop.
 */
#include "ServerThread.h"

#include <exception>
#include <future>
#include <memory>
#include <stdexcept>

namespace Corvane::Testing {

ServerThread::ServerThread(RPC::Server& server, std::string address) : server_(server), address_(std::move(address)) {
    // Port 0 lets the system choose; the listen callback passes the bound port back through this
    // promise, and port_ keeps it.
    auto listening = std::make_shared<std::promise<std::uint16_t>>();
    std::future<std::uint16_t> port = listening->get_future();
    thread_ = std::thread([this, listening] {
        bool announced = false;
        try {
            server_.listen(address_, 0, [&](std::uint16_t bound) {
                announced = true;
                listening->set_value(bound);
            });
        } catch (...) {
            // Once the port was announced the promise is already set, so a later error is dropped;
            // setting the promise a second time would throw.
            if (!announced) listening->set_exception(std::current_exception());
        }
    });
    try {
        port_ = port.get();
    } catch (...) {
        // Joining before rethrowing is required: destroying a joinable std::thread calls
        // std::terminate.
        thread_.join();
        throw;
    }
}

ServerThread::~ServerThread() { stop(); }

void ServerThread::run(const std::function<void()>& task, std::chrono::milliseconds timeout) {
    if (!server_.is_running()) throw std::runtime_error("the server has stopped");
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    server_.post_task([task, done] {
        try {
            task();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    // After a timeout the task may still run later; the shared_ptr keeps its promise alive for
    // that.
    if (result.wait_for(timeout) != std::future_status::ready)
        throw std::runtime_error("the server did not run the task in time");
    result.get();
}

void ServerThread::stop() {
    if (!thread_.joinable()) return;
    server_.post_task([this] { server_.stop(); });
    thread_.join();
}

}  // namespace Corvane::Testing
