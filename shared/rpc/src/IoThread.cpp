#include "flumen/rpc/IoThread.h"

#include <sched.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <exception>

#include "flumen/logging/Logger.h"

namespace Corvane::RPC::Detail {

namespace {

using Clock = std::chrono::steady_clock;

// Every handler and task catches what it can meet; should one still throw,
// the thread keeps serving the connection rather than ending the process.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        FLUMEN_LOG(ERROR) << "RPC client I/O thread: caught " << e.what();
    } catch (...) {
        FLUMEN_LOG(ERROR) << "RPC client I/O thread: caught unknown exception";
    }
}

}  // namespace

IoThread::IoThread(boost::asio::io_context& io, bool poll) : io_(io), poll_(poll) {}

IoThread::~IoThread() {
    if (thread_.joinable()) {
        halt();
        thread_.join();
    }
}

bool IoThread::PollingPays() {
    static const bool pays = [] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        // The caller, the I/O thread and a server on the same machine each want a CPU.
        return ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 2;
    }();
    return pays;
}

void IoThread::start() {
    thread_ = std::thread([this] { run(); });
}

void IoThread::join() {
    if (thread_.joinable()) thread_.join();
}

void IoThread::submit(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (polling_) {
        inbox_.push_back(std::move(task));
        hasTasks_.store(true, std::memory_order_release);
    } else {
        // Posted under the lock: the thread cannot start polling (and drain a
        // later task) before this one is in the context's queue, which its
        // first poll empties.
        boost::asio::post(io_, std::move(task));
    }
}

void IoThread::halt() {
    halted_.store(true, std::memory_order_release);
    io_.stop();
}

void IoThread::run() {
    if (!poll_) {
        for (;;) {
            bool ended = false;
            Guarded([&] {
                io_.run();
                ended = true;
            });
            if (ended) return;
        }
    }
    for (;;) {
        std::size_t handled = 0;
        Guarded([&] { handled = io_.run_one(); });
        // Nothing handled: the context stopped (halted, or out of work once the
        // connection closed). The inbox is empty whenever the thread sleeps.
        if (handled == 0 && io_.stopped()) return;
        poll_while_busy();
    }
}

void IoThread::poll_while_busy() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        polling_ = true;
    }
    auto deadline = Clock::now() + kPollWindow;
    for (;;) {
        bool busy = false;
        Guarded([&] { busy = io_.poll() > 0; });
        if (hasTasks_.load(std::memory_order_acquire) && drain()) busy = true;
        if (halted_.load(std::memory_order_acquire)) {
            std::vector<Task> dropped;
            std::lock_guard<std::mutex> lock(mutex_);
            polling_ = false;
            dropped.swap(inbox_);
            return;
        }
        const auto now = Clock::now();
        if (busy) {
            deadline = now + kPollWindow;
        } else if (now >= deadline || io_.stopped()) {
            // Decided under the lock: a task submitted before this either is in
            // the inbox now or is posted after it.
            std::lock_guard<std::mutex> lock(mutex_);
            if (inbox_.empty()) {
                polling_ = false;
                return;
            }
            continue;
        }
        // A server or caller on this CPU gets its turn.
        std::this_thread::yield();
    }
}

bool IoThread::drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(inbox_);
        hasTasks_.store(false, std::memory_order_relaxed);
    }
    if (running_.empty()) return false;
    for (auto& task : running_) {
        // Halted: like the context's queued handlers, the rest never run.
        if (halted_.load(std::memory_order_acquire)) break;
        Guarded(task);
    }
    running_.clear();
    return true;
}

}  // namespace Corvane::RPC::Detail
