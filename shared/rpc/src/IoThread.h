// The I/O thread of one client: runs the client's I/O context and takes the
// tasks that other threads hand it.
//
// After it has handled anything it keeps looking for more work for a short
// while (kPollWindow) before it sleeps in the event loop again: over loopback
// the reply to a request just written comes within microseconds, and the next
// request follows as soon. While it looks, a task reaches it through an inbox
// it drains, instead of a post that has to interrupt the sleeping event loop.
// Bounded, so an idle client sleeps; and only where a spare CPU is left, so
// that a thread looking for work never takes the CPU from the server's
// process or the caller on a small machine.
//
//   IoThread thread(io);
//   thread.start();
//   thread.submit([] { ... });  // runs on the I/O thread
//   thread.halt();              // stops the context; tasks not yet run are dropped
//   thread.join();
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace Corvane::RPC::Detail {

class IoThread {
public:
    using Task = std::function<void()>;

    // How long the thread keeps looking for work after it last had some.
    static constexpr std::chrono::microseconds kPollWindow{50};

    // `poll`: whether to look for work before sleeping; by default, when the
    // process may use more than two CPUs.
    explicit IoThread(boost::asio::io_context& io, bool poll = PollingPays());
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    void start();
    void join();

    // Runs `task` on the I/O thread, after every task submitted before it.
    // Must not be called once the context can run out of work: the caller
    // keeps the context supplied (a work guard) while it submits.
    void submit(Task task);

    // Stops the context: the thread ends, and tasks not yet run are dropped
    // without running (destroyed when the thread ends).
    void halt();

    static bool PollingPays();

private:
    void run();
    void poll_while_busy();
    // Runs what the inbox holds; false when it held nothing.
    bool drain();

    boost::asio::io_context& io_;
    const bool poll_;
    std::mutex mutex_;
    // Guarded by mutex_: whether the thread looks for work (tasks go to the
    // inbox) or sleeps in the event loop (tasks are posted).
    bool polling_ = false;
    std::vector<Task> inbox_;
    // Tells the polling thread without the lock that the inbox holds tasks.
    std::atomic<bool> hasTasks_{false};
    std::atomic<bool> halted_{false};
    // Owned by the I/O thread: the tasks being run, its capacity kept.
    std::vector<Task> running_;
    std::thread thread_;
};

}  // namespace Corvane::RPC::Detail
