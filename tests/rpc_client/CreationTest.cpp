// A creation broken off while it waits: its answer, when it comes, makes the
// client destroy the object it names, exactly once, whenever it comes; an
// error, or a creation whose object no command destroys, sends nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/ReplyWait.h"
#include "ScopedWaitHook.h"
#include "ScriptedServer.h"
#include "TestCommands.h"

namespace {

using namespace Corvane::RPC;
using namespace Corvane::Communication;
using Corvane::Testing::ScopedWaitHook;
using Corvane::Testing::ScriptedServer;

// "Port.Create" makes the ports 1, 2, 3, ... and "HTTP.Client.Create" (no
// destroy command) the clients 101, 102, ...; "Port.Reset" answers at once.
struct Numbered {
    Numbered() {
        server.on("Port.Create", [this](const RecursiveAttribute&) { return Pack(RemoteId(++made)); });
        server.on("HTTP.Client.Create", [this](const RecursiveAttribute&) { return Pack(RemoteId(100 + ++made)); });
        server.on("Port.Destroy", [](const RecursiveAttribute&) { return Pack(); });
        server.on("Port.Reset", [](const RecursiveAttribute&) { return Pack(); });
    }
    ScriptedServer server;
    std::atomic<std::int64_t> made{0};
};

// The ids that "Port.Destroy" named, once whatever the client sent on an
// answer that came before now has arrived: the first "Port.Reset" returns once
// the client has taken every earlier answer (which the server sent first), and
// the second goes out after whatever the client sent on them.
std::vector<std::int64_t> Destroyed(const Client& client, const ScriptedServer& server) {
    client.send<Port::Reset>(RemoteId(0));
    client.send<Port::Reset>(RemoteId(0));
    std::vector<std::int64_t> ids;
    for (const RecursiveAttribute& arguments : server.argumentsOf("Port.Destroy")) {
        RemoteId id;
        Unpack(arguments.child(0), id);
        ids.push_back(id.asInt64());
    }
    return ids;
}

// Breaks the call off once its answer is held at the server.
template <class Call>
void BreakOff(ScriptedServer& server, const std::string& command, Call call) {
    ScopedWaitHook hook([&] { return server.heldCount(command) == 0; });
    EXPECT_THROW(call(), CallInterrupted);
}

TEST(Creation, ALateAnswerMakesTheClientDestroyWhatItNames) {
    Numbered numbered;
    Client client("127.0.0.1", numbered.server.port(), 5);
    numbered.server.hold("Port.Create");
    BreakOff(numbered.server, "Port.Create", [&] { client.send<Port::Create>(RemoteId(1), "eth0"); });

    EXPECT_EQ(numbered.server.release("Port.Create"), 1u);
    EXPECT_EQ(Destroyed(client, numbered.server), std::vector<std::int64_t>{1});
    // The connection goes on; a creation that is not broken off destroys nothing.
    EXPECT_EQ(client.send<Port::Create>(RemoteId(1), "eth0"), RemoteId(2));
    EXPECT_EQ(Destroyed(client, numbered.server), std::vector<std::int64_t>{1});
}

TEST(Creation, AnAnswerThatComesAsTheWaitStopsIsDestroyedOnce) {
    // The answer is sent as the wait stops: it reaches the client before or
    // after the call gives it up, and either way it is destroyed once.
    Numbered numbered;
    Client client("127.0.0.1", numbered.server.port(), 5);
    std::vector<std::int64_t> expected;
    for (int run = 0; run < 60; ++run) {
        numbered.server.hold("Port.Create");
        {
            ScopedWaitHook hook([&] {
                if (numbered.server.heldCount("Port.Create") == 0) return true;
                numbered.server.release("Port.Create");
                return false;
            });
            try {
                client.send<Port::Create>(RemoteId(1), "eth0");
                ADD_FAILURE() << "the call was not stopped";
            } catch (const CallInterrupted&) {
            }
        }
        expected.push_back(run + 1);
        ASSERT_EQ(Destroyed(client, numbered.server), expected);
    }
}

TEST(Creation, AnErrorOrAnObjectThatNoCommandDestroysSendsNothing) {
    Numbered numbered;
    numbered.server.fail("Port.Create", {"DomainError", "ConfigError"}, "no such interface");
    Client client("127.0.0.1", numbered.server.port(), 5);
    numbered.server.hold("Port.Create");
    BreakOff(numbered.server, "Port.Create", [&] { client.send<Port::Create>(RemoteId(1), "eth0"); });
    numbered.server.hold("HTTP.Client.Create");
    BreakOff(numbered.server, "HTTP.Client.Create", [&] { client.send<HTTP::Client::Create>(RemoteId(1), "x"); });

    EXPECT_EQ(numbered.server.release("Port.Create"), 1u);
    EXPECT_EQ(numbered.server.release("HTTP.Client.Create"), 1u);
    EXPECT_EQ(Destroyed(client, numbered.server), std::vector<std::int64_t>{});
}

TEST(Creation, AnAnswerThatComesWhileTheClientClosesIsSafe) {
    // The client closes once every answer due has come, so the held answer
    // arrives during the close, whose connection takes no more requests: the
    // destroy fails quietly, and the server ends the object with the session.
    for (int run = 0; run < 5; ++run) {
        Numbered numbered;
        auto client = std::make_unique<Client>("127.0.0.1", numbered.server.port(), 5);
        numbered.server.hold("Port.Create");
        BreakOff(numbered.server, "Port.Create", [&] { client->send<Port::Create>(RemoteId(1), "eth0"); });
        std::thread releaser([&] { numbered.server.release("Port.Create"); });
        client.reset();
        releaser.join();
    }
}

}  // namespace
