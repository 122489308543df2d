// Client sessions, their cleanup and tick listeners, the server's own tick,
// posted tasks, stopping, and the hooks a server application shapes replies with.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/ClientSession.h"
#include "LogCapture.h"
#include "flumen/rpc/Pack.h"
#include "ServerTestSupport.h"

namespace Corvane::Testing {
namespace {

using namespace std::chrono_literals;
using RPC::ClientSession;
using RPC::CommandCompletion;
using RPC::Pack;
using RPC::RecursiveAttribute;

// Polls every 2 ms until the predicate holds or the timeout passes; returns false on timeout so a
// caller can ASSERT on it instead of hanging.
template <class Predicate>
bool Eventually(Predicate predicate, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Actions run in reverse order of adding; a throwing action is logged as a warning and the rest
// still run, and the second cleanup() runs none again.
TEST(ClientSessionCleanup, RunsLastAddedFirstOnceAndSurvivesFailures) {
    LogCapture log(Logging::WARNING);
    ClientSession session;
    std::vector<int> order;
    session.addCleanupAction([&] { order.push_back(1); });
    session.addCleanupAction([&] {
        order.push_back(2);
        throw std::runtime_error("cleanup failed");
    });
    session.addCleanupAction([&] { order.push_back(3); });
    session.cleanup();
    session.cleanup();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(log.texts(Logging::WARNING),
              std::vector<std::string>{"Exception caught during session cleanup: cleanup failed"});
}

// Listeners that record the order in which the tick reaches them.
struct RecordingListener : RPC::TimerTickListener {
    // The mutex and log belong to the fixture, so every listener writes into one shared sequence
    // and the test thread can read it under the same lock.
    RecordingListener(std::mutex& m, std::vector<std::string>& l, std::string n) : mutex(m), log(l), name(std::move(n)) {}
    void onTimerTick() override {
        std::lock_guard lock(mutex);
        log.push_back(name);
        // The entry is logged before throwing, so a failing listener still shows in the tick log.
        if (throws) throw std::runtime_error("listener failed");
    }
    std::mutex& mutex;
    std::vector<std::string>& log;
    std::string name;
    bool throws = false;
};

// Commands let a raw client attach cleanup actions and a tick listener to its own session, or end
// that session, from inside a request.
class SessionTest : public ServerTest {
public:
    using ServerTest::onServer;

protected:
    void SetUp() override {
        server.registerCommandImpl("AddCleanup", [this](ClientSession& session, RecursiveAttribute args,
                                                        CommandCompletion done) {
            // The tag is copied into the action because the action runs after the request's
            // arguments are gone.
            const std::string tag = args.get_by_index<std::string>(0);
            session.addCleanupAction([this, tag] {
                std::lock_guard lock(mutex);
                cleaned.push_back(tag);
            });
            done.reply(Pack());
        });
        server.registerCommandImpl("Listen", [this](ClientSession& session, RecursiveAttribute, CommandCompletion done) {
            // Adding the same listener twice leaves one entry, so the session listener is called
            // once per tick.
            session.addTimerTickListener(sessionListener);
            session.addTimerTickListener(sessionListener);  // one entry
            done.reply(Pack());
        });
        server.registerCommandImpl("Disconnect", [](ClientSession& session, RecursiveAttribute, CommandCompletion done) {
            session.disconnect();
            done.reply(Pack());  // too late: the connection is gone
        });
    }
    std::vector<std::string> cleanedTags() {
        std::lock_guard lock(mutex);
        return cleaned;
    }
    std::vector<std::string> ticks() {
        std::lock_guard lock(mutex);
        return tickLog;
    }

public:
    // Guards cleaned and tickLog, which the I/O thread writes and the test thread reads.
    std::mutex mutex;
    std::vector<std::string> cleaned;
    std::vector<std::string> tickLog;
    RecordingListener sessionListener{mutex, tickLog, "session"};
    RecordingListener globalListener{mutex, tickLog, "global"};
};

TEST_F(SessionTest, SessionsAreCountedAndCleanedUpWhenTheyEnd) {
    start();
    // Held by unique_ptr so this session can be closed mid-test while the second stays open.
    auto first = std::make_unique<RawConnection>(port());
    RawConnection second(port());
    first->call("AddCleanup", Pack("a"));
    first->call("AddCleanup", Pack("b"));
    second.call("AddCleanup", Pack("c"));
    EXPECT_EQ(sessions(), 2u);

    // Closing the first connection ends its session on the server, which runs b's action and then
    // a's; c belongs to the still-open session and waits.
    first.reset();
    ASSERT_TRUE(Eventually([&] { return sessions() == 1; }));
    EXPECT_EQ(cleanedTags(), (std::vector<std::string>{"b", "a"}));

    // stop() cleans up the sessions that are still open, and ends listen.
    onServer([this] { server.stop(); });
    // stop() runs on the I/O thread, and onServer waits for it, so the flag is already false here.
    EXPECT_FALSE(server.is_running());
    thread().stop();
    // Read directly, not through onServer, because the I/O thread has stopped.
    EXPECT_EQ(server.getNumberOfSessions(), 0u);
    EXPECT_EQ(cleanedTags(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(SessionTest, IsRunningUntilStopped) {
    // is_running is true before start() and stays true until the thread stops the server.
    EXPECT_TRUE(server.is_running());
    start();
    EXPECT_TRUE(server.is_running());
    thread().stop();
    EXPECT_FALSE(server.is_running());
}

// What the listeners saw in whole ticks: from a task on the I/O thread (which
// runs between ticks) to the next such task, after at least `entries` calls.
std::vector<std::string> WholeTicks(SessionTest& test, std::size_t entries,
                                    const std::function<void()>& atEnd = {});

TEST_F(SessionTest, TicksReachSessionListenersThenGlobalOnes) {
    // Added twice but logged once per tick, which the strict session/global alternation below
    // depends on.
    server.addGlobalTimerTickListener(globalListener);
    server.addGlobalTimerTickListener(globalListener);
    start();
    RawConnection peer(port());
    peer.call("Listen", Pack());
    // Removing the global listener inside the closing I/O-thread task keeps a later partial tick
    // out of the copied log.
    auto log = WholeTicks(*this, 6, [this] { server.removeGlobalTimerTickListener(globalListener); });
    ASSERT_GE(log.size(), 6u);
    // Each tick reaches the session listener before the global one, so even entries are "session"
    // and odd ones "global".
    for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], i % 2 == 0 ? "session" : "global") << i;
}

TEST_F(SessionTest, ListenerRegisteredBothWaysIsCalledTwicePerTick) {
    server.addGlobalTimerTickListener(sessionListener);
    start();
    RawConnection peer(port());
    peer.call("Listen", Pack());
    auto log = WholeTicks(*this, 4);
    EXPECT_GE(log.size(), 4u);
    // The same listener entered once per session and once globally runs twice per tick, and only
    // whole ticks are copied, so the count is even.
    EXPECT_EQ(log.size() % 2, 0u);
}

// Clearing and copying both run as I/O-thread tasks, between ticks, so the copy holds whole ticks
// only; the Eventually result is ignored, so on timeout fewer than `entries` come back and callers
// check the size.
std::vector<std::string> WholeTicks(SessionTest& test, std::size_t entries, const std::function<void()>& atEnd) {
    test.onServer([&] {
        std::lock_guard lock(test.mutex);
        test.tickLog.clear();
    });
    Eventually([&] {
        std::lock_guard lock(test.mutex);
        return test.tickLog.size() >= entries;
    });
    std::vector<std::string> log;
    test.onServer([&] {
        if (atEnd) atEnd();
        std::lock_guard lock(test.mutex);
        log = test.tickLog;
    });
    return log;
}

// Failing listeners and tasks are logged; the tick and the server go on.
TEST_F(SessionTest, FailuresOnTheIoThreadDoNotEndListen) {
    LogCapture log(Logging::ERROR);
    globalListener.throws = true;
    server.addGlobalTimerTickListener(globalListener);
    start();
    // Both tasks throw on the I/O thread: one a standard exception, logged with its text, the
    // other an int, logged as unknown.
    server.post_task([] { throw std::runtime_error("task failed"); });
    server.post_task([] { throw 42; });
    // Three further tick-log entries show the tick goes on after the failures.
    ASSERT_TRUE(Eventually([&] { return ticks().size() >= 3; }));
    EXPECT_TRUE(server.is_running());
    RawConnection peer(port());
    EXPECT_EQ(peer.call("RPC.Server.GetCommands", Pack()).code, 100);
    thread().stop();
    EXPECT_TRUE(log.contains(Logging::ERROR, "RPC: exception caught on the server's I/O thread: task failed"));
    EXPECT_TRUE(log.contains(Logging::ERROR, "RPC: unknown exception caught on the server's I/O thread"));
    EXPECT_TRUE(log.contains(Logging::ERROR, "RPC: exception caught in a timer tick listener: listener failed"));
}

TEST_F(SessionTest, DelayedTasksRunLaterOrNotAtAll) {
    start();
    std::atomic<int> ran{0};
    // After 10 ms the task adds 1; the one-hour task adds 100, so ran stays 1 only if stopping
    // drops it unrun.
    server.post_task_after(10ms, [&] { ++ran; });
    server.post_task_after(std::chrono::hours(1), [&] { ran += 100; });
    ASSERT_TRUE(Eventually([&] { return ran == 1; }));
    thread().stop();
    EXPECT_EQ(ran, 1);
}

TEST_F(SessionTest, DisconnectClosesTheConnectionWithoutReply) {
    start();
    RawConnection caller(port());
    RawConnection other(port());
    caller.call("AddCleanup", Pack("gone"));
    // sendRequest instead of call, because Disconnect's reply is never delivered.
    caller.sendRequest("Disconnect", Pack(), 1);
    EXPECT_TRUE(caller.waitForClose());
    // Ending the session from inside a command still runs that session's cleanup actions.
    ASSERT_TRUE(Eventually([&] { return cleanedTags() == std::vector<std::string>{"gone"}; }));
    EXPECT_EQ(other.call("RPC.Server.GetCommands", Pack()).code, 100);

    RawConnection third(port());
    third.call("RPC.Server.GetCommands", Pack());
    // Only other and third remain; the disconnected caller's session is already gone.
    EXPECT_EQ(sessions(), 2u);
    onServer([this] { server.disconnectAllSessions(); });
    EXPECT_TRUE(other.waitForClose());
    EXPECT_TRUE(third.waitForClose());
    ASSERT_TRUE(Eventually([&] { return sessions() == 0; }));
    // disconnectAllSessions closes existing sessions without stopping listen, so a new connection
    // is still served.
    RawConnection fresh(port());
    EXPECT_EQ(fresh.call("RPC.Server.GetCommands", Pack()).code, 100);
}

TEST_F(SessionTest, SessionIdsCountUpInTheLog) {
    LogCapture log(Logging::INFO);
    start();
    { RawConnection a(port()); a.call("RPC.Server.GetCommands", Pack()); }
    { RawConnection b(port()); b.call("RPC.Server.GetCommands", Pack()); }
    thread().stop();
    std::vector<unsigned long> ids;
    for (const auto& text : log.texts(Logging::INFO)) {
        unsigned long id = 0;
        // %15s plus the zeroed 16-byte buffer leaves room for the terminator.
        char rest[16] = {};
        // sscanf returns 2 only when both the id and the word matched; only "created" lines count.
        if (std::sscanf(text.c_str(), "Session %lu %15s", &id, rest) == 2 && std::string(rest) == "created")
            ids.push_back(id);
    }
    ASSERT_GE(ids.size(), 2u);
    // Each new session's id is one more than the previous one's.
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
}

// The hooks: an interceptor that answers, delays or withholds, and a filter on the command list.
TEST_F(ServerTest, InterceptorAndListFilterShapeWhatClientsSee) {
    // Lets the thrown RPC::UnknownCommand reach the client with its own type rather than as a
    // TechnicalError.
    server.setExceptionMapper(&PassThroughMapper);
    server.registerCommand("Visible", [] { return 1; });
    server.registerCommand("Hidden", [] { return 2; });
    // The filter only trims the command list; the interceptor alone decides what calling "Hidden"
    // does.
    server.setCommandListFilter([](const std::string& name) { return name != "Hidden"; });
    auto seen = std::make_shared<std::vector<std::string>>();
    // The interceptor sees every request, built-in commands included, and either answers through
    // done or hands on a completion to next for normal dispatch.
    server.setRequestInterceptor([this, seen](ClientSession&, const std::string& name, const RecursiveAttribute&,
                                              CommandCompletion done, const RPC::Server::ContinueDispatch& next) {
        seen->push_back(name);
        if (name == "Raw") {
            // replyRaw sets the reply's code and value directly, which is why the client sees code
            // 7 and "seven".
            done.replyRaw(Pack(std::make_tuple(7, std::string("seven"))));
        } else if (name == "Hidden") {
            // A throw from the interceptor goes through the exception mapper like a command's own
            // failure.
            throw RPC::UnknownCommand(name);
        } else if (name == "Visible") {
            // via hands delivery of the reply to the given function; here it posts delivery 20 ms
            // later on the server.
            next(done.via([this](std::function<void()> deliver) { server.post_task_after(20ms, deliver); }));
        } else if (name == "Withheld") {
            // The function drops deliver, so this request is never answered.
            next(done.via([](std::function<void()>) {}));
        } else {
            next(done);
        }
    });
    start();
    RawConnection peer(port());
    EXPECT_EQ(Texts(peer.call("RPC.Server.GetCommands", Pack()).value),
              (std::vector<std::string>{"RPC.Server.GetCommands", "Visible"}));

    auto raw = peer.call("Raw", Pack());
    EXPECT_EQ(raw.code, 7);
    EXPECT_EQ(raw.value, Pack("seven"));

    auto hidden = peer.call("Hidden", Pack());
    EXPECT_EQ(hidden.code, 101);
    EXPECT_EQ(RemoteErrorOf(hidden).typeNames(), std::vector<std::string>{"UnknownCommand"});

    // The delayed reply comes after a later request's reply.
    peer.sendRequest("Visible", Pack(), 1);
    peer.sendRequest("RPC.Server.GetCommands", Pack(), 2);
    auto first = peer.readReply();
    auto second = peer.readReply();
    ASSERT_TRUE(first && second);
    // The GetCommands reply, id 2, comes back before the delayed Visible reply, id 1.
    EXPECT_EQ(first->id, 2u);
    EXPECT_EQ(second->id, 1u);
    EXPECT_EQ(second->value, Pack(1));

    // An unknown command reached through `next` fails through the completion it was given.
    auto unknown = peer.call("Nothing", Pack());
    EXPECT_EQ(RemoteErrorOf(unknown).typeNames(), std::vector<std::string>{"UnknownCommand"});

    peer.sendRequest("Withheld", Pack(), 3);
    // readReply with a timeout returns empty when nothing arrives, showing the withheld reply
    // never comes.
    EXPECT_FALSE(peer.readReply(200ms));
    // seen is written on the I/O thread, so it is read there too.
    onServer([seen] {
        EXPECT_EQ(*seen, (std::vector<std::string>{"RPC.Server.GetCommands", "Raw", "Hidden", "Visible",
                                                   "RPC.Server.GetCommands", "Nothing", "Withheld"}));
    });
}

}  // namespace
}  // namespace Corvane::Testing
