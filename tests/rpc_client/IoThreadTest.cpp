// The client's I/O thread: tasks handed to it while it looks for work (through
// its inbox) or while it sleeps (posted) all run, each submitting thread's in
// its order, also when a task comes just as the thread stops looking; a halt
// drops what has not run yet. Both modes run everywhere, whatever the machine.
#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "flumen/rpc/IoThread.h"

namespace {

using Corvane::RPC::Detail::IoThread;
namespace asio = boost::asio;

// A context kept supplied with work, as the client keeps it while connected,
// and its thread.
struct RunningIoThread {
    explicit RunningIoThread(bool poll) : thread(io, poll) { thread.start(); }
    ~RunningIoThread() {
        work.reset();
        thread.halt();
        thread.join();
    }
    // Runs `task` on the thread and waits for it, at most 10 s.
    bool runs(IoThread::Task task) {
        auto done = std::make_shared<std::promise<void>>();
        auto ran = done->get_future();
        thread.submit([task = std::move(task), done] {
            task();
            done->set_value();
        });
        return ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

    asio::io_context io{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{io.get_executor()};
    IoThread thread;
};

class IoThreadModes : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(PollingAndSleeping, IoThreadModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Polling" : "Sleeping"; });

// Pauses around the polling window catch the thread as it stops looking: a
// task handed over in that instant must neither be lost nor wait for ever.
TEST_P(IoThreadModes, ATaskHandedOverAsTheThreadStopsLookingStillRuns) {
    RunningIoThread io(GetParam());
    std::mt19937 random(7);
    const auto window = IoThread::kPollWindow.count();
    std::uniform_int_distribution<long> pause(window * 3 / 4, window * 5 / 4);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(io.runs([] {})) << "task " << i << " never ran";
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(pause(random));
        while (std::chrono::steady_clock::now() < until) {
        }
    }
}

// Several threads hand over tasks in bursts with pauses, so that some arrive
// while the thread looks for work and some while it sleeps.
TEST_P(IoThreadModes, TasksOfSeveralThreadsAllRunInTheOrderOfEachThread) {
    constexpr int kThreads = 4;
    constexpr int kTasks = 3000;
    RunningIoThread io(GetParam());
    std::vector<std::vector<int>> seen(kThreads);  // touched on the I/O thread only
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&io, &seen, t] {
            std::mt19937 random(t);
            std::uniform_int_distribution<int> burst(1, 20);
            std::uniform_int_distribution<int> pause(0, 120);
            for (int i = 0; i < kTasks;) {
                for (int n = burst(random); n > 0 && i < kTasks; --n, ++i)
                    io.thread.submit([&seen, t, i] { seen[t].push_back(i); });
                std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            }
        });
    }
    for (auto& s : submitters) s.join();
    ASSERT_TRUE(io.runs([] {}));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks)) << "thread " << t;
        for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

// A task handed over after a halt, or still queued at it, is dropped uncalled
// and destroyed; the thread ends.
TEST_P(IoThreadModes, AHaltDropsWhatHasNotRun) {
    auto io = std::make_unique<RunningIoThread>(GetParam());
    std::promise<void> release;
    auto released = release.get_future().share();
    std::promise<void> blocking;
    io->thread.submit([&] {
        blocking.set_value();
        released.wait();
    });
    blocking.get_future().wait();
    auto ran = std::make_shared<bool>(false);
    io->thread.submit([ran] { *ran = true; });
    std::weak_ptr<bool> held = ran;
    io->thread.halt();
    release.set_value();
    io->thread.join();
    EXPECT_FALSE(*ran);
    io.reset();
    ran.reset();
    EXPECT_TRUE(held.expired()) << "a dropped task must be destroyed";
}

}  // namespace
