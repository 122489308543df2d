// The wait hook: a waiting call asks it at a short interval, and a stop
// abandons the call, whose late answer is then dropped while the connection
// serves the next call. Without a hook a call waits exactly as before.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "flumen/rpc/Client.h"
#include "LogCapture.h"
#include "flumen/rpc/ReplyWait.h"
#include "ScopedWaitHook.h"
#include "ScriptedServer.h"
#include "TestCommands.h"

namespace {

using namespace Corvane::RPC;
using namespace Corvane::Communication;
using Corvane::Testing::LogCapture;
using Corvane::Testing::ScopedWaitHook;
using Corvane::Testing::ScriptedServer;

constexpr const char* kUnknownId = "Client received response with unknown message id";

// A server whose "Interface.GetSpeed" answers 1, 2, 3, ... in the order of
// the calls, singly and batched, so that each call can tell its own answer.
struct NumberedAnswers {
    NumberedAnswers() {
        server.on("Interface.GetSpeed", [this](const RecursiveAttribute&) { return Pack(++answered); });
        server.on("Interface.GetSpeed/Batch", [this](const RecursiveAttribute&) {
            return Pack(std::vector<std::int64_t>{++answered});
        });
    }
    ScriptedServer server;
    std::atomic<std::int64_t> answered{0};
};

// One way of making a call and waiting for its answer.
struct CallForm {
    const char* name;
    const char* command;
    std::function<std::int64_t(const Client&)> call;
};

const CallForm kForms[] = {
    {"blocking", "Interface.GetSpeed",
     [](const Client& client) { return client.send<Interface::GetSpeed>(RemoteId(1)); }},
    {"future", "Interface.GetSpeed",
     [](const Client& client) { return client.do_send_async<Interface::GetSpeed>(std::make_tuple(RemoteId(1))).get(); }},
    {"batch", "Interface.GetSpeed/Batch",
     [](const Client& client) {
         Batch<Bound<Interface::GetSpeed>> batch;
         batch.Emplace(RemoteId(1));
         return client.send_bound_async(batch).get().at(0);
     }},
};

TEST(WaitHook, AStopAbandonsTheCallAndItsLateAnswerIsDropped) {
    for (const CallForm& form : kForms) {
        SCOPED_TRACE(form.name);
        NumberedAnswers answers;
        Client client("127.0.0.1", answers.server.port(), 5);
        LogCapture log(Corvane::Logging::ERROR);
        answers.server.hold(form.command);

        int asked = 0;
        {
            // Stops once the request is known to wait at the server.
            ScopedWaitHook hook([&] {
                ++asked;
                return answers.server.heldCount(form.command) == 0;
            });
            EXPECT_THROW(form.call(client), CallInterrupted);
        }
        EXPECT_GE(asked, 1);

        // The abandoned call's answer arrives and finds nobody.
        EXPECT_EQ(answers.server.release(form.command), 1u);
        EXPECT_TRUE(log.waitFor(Corvane::Logging::ERROR, kUnknownId));
        // The connection serves the next call, which gets its own answer.
        EXPECT_EQ(form.call(client), 2);
    }
}

TEST(WaitHook, AnExceptionOfTheHookAbandonsTheCallAndPassesUnchanged) {
    struct OwnStop {
        int code;
    };
    NumberedAnswers answers;
    Client client("127.0.0.1", answers.server.port(), 5);
    LogCapture log(Corvane::Logging::ERROR);
    answers.server.hold("Interface.GetSpeed");
    {
        ScopedWaitHook hook([&]() -> bool {
            if (answers.server.heldCount("Interface.GetSpeed") > 0) throw OwnStop{7};
            return true;
        });
        try {
            client.send<Interface::GetSpeed>(RemoteId(1));
            ADD_FAILURE() << "the call was not stopped";
        } catch (const OwnStop& stop) {
            EXPECT_EQ(stop.code, 7);
        }
    }
    answers.server.release("Interface.GetSpeed");
    EXPECT_TRUE(log.waitFor(Corvane::Logging::ERROR, kUnknownId));
    EXPECT_EQ(client.send<Interface::GetSpeed>(RemoteId(1)), 2);
}

// Without a hook, or with one that always goes on, every form waits for its
// answer however long it takes.
TEST(WaitHook, WithoutAStopEveryFormWaitsForItsAnswer) {
    const std::pair<const char*, WaitHook> hooks[] = {{"no hook", nullptr}, {"going on", [] { return true; }}};
    for (const auto& [hookName, hookFunction] : hooks) {
        for (const CallForm& form : kForms) {
            SCOPED_TRACE(std::string(hookName) + ", " + form.name);
            NumberedAnswers answers;
            Client client("127.0.0.1", answers.server.port(), 5);
            answers.server.hold(form.command);
            ScopedWaitHook hook(hookFunction);
            std::thread releaser([&] {
                ASSERT_TRUE(answers.server.waitForHeld(form.command, 1));
                // Long enough for a hook to be asked several times.
                std::this_thread::sleep_for(4 * kWaitHookInterval);
                answers.server.release(form.command);
            });
            EXPECT_EQ(form.call(client), 1);
            releaser.join();
        }
    }
}

// A bounded wait that runs out abandons nothing: the answer is still read.
TEST(WaitHook, ABoundedWaitStopsByItsHookOrRunsOutByItsDeadline) {
    NumberedAnswers answers;
    Client client("127.0.0.1", answers.server.port(), 5);
    answers.server.hold("Interface.GetSpeed");
    ScopedWaitHook goOn([] { return true; });

    auto late = client.do_send_async<Interface::GetSpeed>(std::make_tuple(RemoteId(1)));
    ASSERT_TRUE(answers.server.waitForHeld("Interface.GetSpeed", 1));
    EXPECT_EQ(late.wait_for(3 * kWaitHookInterval), std::future_status::timeout);
    answers.server.release("Interface.GetSpeed");
    EXPECT_EQ(late.get(), 1);

    answers.server.hold("Interface.GetSpeed");
    auto stopped = client.do_send_async<Interface::GetSpeed>(std::make_tuple(RemoteId(1)));
    ScopedWaitHook stop([] { return false; });
    EXPECT_THROW((void)stopped.wait_until(std::chrono::steady_clock::now() + std::chrono::seconds(30)), CallInterrupted);
    // Abandoned, so nothing is left to wait for: whoever kept it sends anew.
    EXPECT_FALSE(stopped.valid());
}

// A listener that never accepts, its queue full: the system drops further
// connection attempts, so a connect waits for its time-out.
class FullListener {
public:
    FullListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listener");
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
            fillers_.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~FullListener() {
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::vector<int> fillers_;
};

// The set-up's waits: the connect itself and the command list.
TEST(WaitHook, TheSetUpStopsByTheHook) {
    FullListener silent;
    ScriptedServer answering;
    answering.hold("RPC.Server.GetCommands");
    const std::pair<const char*, std::uint16_t> servers[] = {{"connect", silent.port()},
                                                             {"command list", answering.port()}};
    for (const auto& [what, port] : servers) {
        SCOPED_TRACE(what);
        int asked = 0;
        ScopedWaitHook hook([&] { return ++asked < 3; });
        EXPECT_THROW(Client("127.0.0.1", port, 60), CallInterrupted);
        EXPECT_EQ(asked, 3);
    }
}

TEST(WaitHook, ASleepRunsToItsEndOrStopsByTheHook) {
    int asked = 0;
    {
        ScopedWaitHook goOn([&] { return ++asked > 0; });
        const auto end = std::chrono::steady_clock::now() + 3 * kWaitHookInterval;
        SleepUntil(end);
        EXPECT_GE(std::chrono::steady_clock::now(), end);
        EXPECT_GE(asked, 1);
    }
    ScopedWaitHook stop([] { return false; });
    EXPECT_THROW(SleepUntil(std::chrono::steady_clock::now() + std::chrono::hours(1)), CallInterrupted);
}

}  // namespace
