// The client against an in-process scripted peer: calls, errors, connection
// loss, tear-down and the races around them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/ClientObject.h"
#include "LogCapture.h"
#include "flumen/logging/Logger.h"
#include "ScriptedPeer.h"
#include "TestCommands.h"
#include "TreeBuilders.h"

namespace {

using namespace Corvane::RPC;
using namespace Corvane::Communication;
using Corvane::RPC::Client;
using Corvane::Testing::PeerConnection;
using Corvane::Testing::Request;
using Corvane::Testing::ScriptedPeer;
using MessageProtocol::MessageClient;
using Strings = RecursiveAttribute::StringList;

// The command list the scripted peer answers at connect; Port.Reset is absent, and the tests rely
// on that for the unknown-command path.
const std::vector<std::string> kCommands = {"Interface.GetSpeed", "Port.Create",      "Port.Start",
                                            "Port.GetCounters",   "Port.GetCounters/Batch", "Port.Destroy",
                                            "Server.GetTime"};

using FlumenTest::List;

// The third argument is passed to Client as given; only the default of 5 is set here.
std::unique_ptr<Client> Connect(const ScriptedPeer& peer, std::int32_t timeout = 5) {
    return std::make_unique<Client>("127.0.0.1", peer.port(), timeout);
}

// The log lines at INFO and above.
struct InfoLog : Corvane::Testing::LogCapture {
    InfoLog() : LogCapture(Corvane::Logging::INFO) {}
};

// Runs f and returns a copy of the E it throws; if f returns, logic_error is thrown, and
// exceptions of other types pass through.
template <class E, class F>
E Catch(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    throw std::logic_error("expected exception not thrown");
}

TEST(Client, TypedCallsCarryTheirNamesAndArguments) {
    std::mutex mutex;
    std::vector<Request> received;
    // The peer script runs on another thread, so each request is recorded under the mutex and
    // answered by its name.
    ScriptedPeer peer([&](PeerConnection& c) {
        c.answerCommands(kCommands);
        Request r;
        // read returns false once the client's connection is gone, which ends the script.
        while (c.read(r)) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back(r);
            }
            if (r.name == "Interface.GetSpeed") c.replyOk(r, Pack(std::int64_t{1000}));
            if (r.name == "Port.Create") c.replyOk(r, Pack(RemoteId("p1")));
            if (r.name == "Server.GetTime") c.replyOk(r, Pack(std::int64_t{5}));
            // The caller never reads Port.Start's result, so any body serves.
            if (r.name == "Port.Start") c.replyOk(r, Pack(Strings{"anything"}));
            // A record with a field missing: the client keeps its default.
            if (r.name == "Port.GetCounters") c.replyOk(r, List({Pack(std::int64_t{10})}));
            if (r.name == "Port.GetCounters/Batch")
                c.replyOk(r, List({List({Pack(std::int64_t{1}), Pack(std::int64_t{2})}),
                                   List({Pack(std::int64_t{3}), Pack(std::int64_t{4})})}));
        }
    });
    {
        auto client = Connect(peer);
        // do_send takes the arguments as one tuple; send takes them one by one.
        EXPECT_EQ(client->do_send<Interface::GetSpeed>(std::make_tuple(RemoteId(7))), 1000);
        EXPECT_EQ(client->send<Port::Create>(RemoteId(1), "eth0"), RemoteId("p1"));
        EXPECT_EQ(client->send<Server::GetTime>(), 5);

        // A ClientObject binds a RemoteId; the expected requests show its calls send only that id
        // as argument.
        ClientObject<struct PortProxy> port(*client, RemoteId("p1"));
        port.send<Port::Start>();
        auto counters = port.send_async<Port::GetCounters>();
        const FlumenTest::Counters c = counters.get();
        EXPECT_EQ(c.rx, 10);
        EXPECT_EQ(c.tx, -1);
        // get() consumes the future, which then reports itself invalid.
        EXPECT_FALSE(counters.valid());

        // The two bound calls go out as one Port.GetCounters/Batch request whose argument is one
        // INT64 array of the ids, answered by one LIST per call, in the order of Emplace.
        Batch<Bound<Port::GetCounters>> batch;
        batch.Emplace(RemoteId(1));
        batch.Emplace(RemoteId(2));
        const auto results = client->send_bound_async(batch).get();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].rx, 1);
        EXPECT_EQ(results[1].tx, 4);
    }
    // The client is destroyed by then, so the peer's read loop has ended; failure() is empty when
    // the script raised no errors.
    peer.join();
    EXPECT_EQ(peer.failure(), "");

    // Every call above is waited for before the next is made, so the peer sees them in this order.
    const std::pair<const char*, RecursiveAttribute> expected[] = {
        {"Interface.GetSpeed", List({Pack(std::int64_t{7})})},
        {"Port.Create", List({Pack(std::int64_t{1}), Pack(std::string("eth0"))})},
        {"Server.GetTime", List({})},
        {"Port.Start", List({Pack(std::string("p1"))})},
        {"Port.GetCounters", List({Pack(std::string("p1"))})},
        {"Port.GetCounters/Batch", List({RecursiveAttribute(RecursiveAttribute::Int64List{1, 2})})},
    };
    ASSERT_EQ(received.size(), std::size(expected));
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].name, expected[i].first);
        EXPECT_EQ(received[i].arguments, expected[i].second) << ToString(received[i].arguments);
    }
}

TEST(Client, UnknownCommandSendsNothingAndUsesNoId) {
    std::vector<Request> received;
    ScriptedPeer peer([&](PeerConnection& c) {
        // The first entry is the request answerCommands handled, the command-list query.
        received.push_back(c.answerCommands(kCommands));
        Request r;
        while (c.read(r)) {
            received.push_back(r);
            c.replyOk(r, Pack(std::int64_t{1}));
        }
    });
    {
        auto client = Connect(peer);
        EXPECT_TRUE(client->hasCommandImpl("Port.Start"));
        // Command names match exactly, case included.
        EXPECT_FALSE(client->hasCommandImpl("port.start"));
        EXPECT_FALSE(client->hasCommandImpl("Port.Reset"));

        auto future = client->do_send_async<Port::Reset>(std::make_tuple(RemoteId(1)));
        // The future fails with UnknownCommand, whose message is the command name and whose what()
        // is the type name.
        const auto error = Catch<UnknownCommand>([&] { future.get(); });
        EXPECT_EQ(error.message(), "Port.Reset");
        EXPECT_STREQ(error.what(), "UnknownCommand");
        // A fire-and-forget call to an unknown command returns without throwing.
        client->send_no_return<Port::Reset>(RemoteId(1));

        client->send<Interface::GetSpeed>(RemoteId(1));
    }
    peer.join();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].name, "Interface.GetSpeed");
    // The GetSpeed request carries the id right after the command-list query's, so the refused
    // calls took no id.
    EXPECT_EQ(received[1].id, received[0].id + 1);
}

TEST(Client, MapperTranslatesUnknownCommandsAndRemoteErrors) {
    ScriptedPeer peer([](PeerConnection& c) {
        c.answerCommands(kCommands);
        Request r = c.read();
        // Result code 101 carries a LIST of type names and a message; the resulting Exception's
        // what() is the last name, ConfigError here.
        c.reply(r.id, 101, List({Pack(Strings{"DomainError", "ConfigError"}), Pack(std::string("no"))}));
        r = c.read();
        c.reply(r.id, 7, Pack(1));
        c.waitForClose();
    });
    auto client = Connect(peer);
    // The mapper runs while the error is being handled: the bare throw rethrows it, and any
    // Exception becomes a domain_error with the same what().
    client->setExceptionMapper([] {
        try {
            throw;
        } catch (const Exception& e) {
            throw std::domain_error(e.what());
        }
    });
    EXPECT_EQ(Catch<std::domain_error>([&] { client->send<Port::Reset>(RemoteId(1)); }).what(),
              std::string("UnknownCommand"));
    EXPECT_EQ(Catch<std::domain_error>([&] { client->send<Port::Start>(RemoteId(1)); }).what(),
              std::string("ConfigError"));
    // A bad result code is the protocol's own error and is not translated.
    EXPECT_EQ(Catch<Client::BadResultCode>([&] { client->send<Port::Start>(RemoteId(1)); }).message(), "7");

    // A fire-and-forget call leaves the client's mapper in place.
    client->send_no_return<Port::Reset>(RemoteId(1));
    // The mapper set before the fire-and-forget call still translates this call's error.
    EXPECT_THROW(client->send<Port::Reset>(RemoteId(1)), std::domain_error);
    client.reset();
    EXPECT_EQ(peer.failure(), "");
}

TEST(Client, ConnectionLossFailsPendingCallsInIdOrderAndLaterCallsAtOnce) {
    InfoLog log;
    ScriptedPeer peer([](PeerConnection& c) {
        c.answerCommands(kCommands);
        // After three requests the script returns and the connection goes away with all three
        // calls unanswered.
        for (int i = 0; i < 3; ++i) c.read();
    });
    auto client = Connect(peer);
    std::vector<Future<void>> pending;
    // Three different names, so that the timing lines show the order of failure.
    pending.push_back(client->do_send_async<Port::Start, void>(std::make_tuple(RemoteId(1))));
    pending.push_back(client->do_send_async<Interface::GetSpeed, void>(std::make_tuple(RemoteId(2))));
    pending.push_back(client->do_send_async<Server::GetTime, void>(std::make_tuple()));
    for (auto& f : pending) {
        // Each pending call fails with MessageClient's ConnectionError, which carries the peer's
        // port.
        const auto error = Catch<MessageClient::ConnectionError>([&] { f.get(); });
        EXPECT_STREQ(error.what(), "ConnectionError");
        EXPECT_EQ(error.port(), peer.port());
    }
    // Four lines: the command-list query first, then the three calls in the order of their ids.
    const auto timing = log.startingWith("RPC: ");
    ASSERT_EQ(timing.size(), 4u);  // the command list first
    EXPECT_EQ(timing[1].rfind("RPC: Port.Start ", 0), 0u);
    EXPECT_EQ(timing[2].rfind("RPC: Interface.GetSpeed ", 0), 0u);
    EXPECT_EQ(timing[3].rfind("RPC: Server.GetTime ", 0), 0u);

    // Once the connection is lost, a new call is ready at once and fails with Client's
    // ConnectionError, a different type, whose message is host:port and whose only type name is
    // ConnectionError.
    auto later = client->do_send_async<Port::Start>(std::make_tuple(RemoteId(1)));
    EXPECT_EQ(later.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    const auto error = Catch<Client::ConnectionError>([&] { later.get(); });
    EXPECT_EQ(error.message(), "127.0.0.1:" + std::to_string(peer.port()));
    EXPECT_EQ(error.typeNames(), Strings{"ConnectionError"});
    // A fire-and-forget call after the loss returns without throwing.
    client->send_no_return<Port::Destroy>(RemoteId(1));
    client.reset();
    EXPECT_EQ(peer.failure(), "");
}

// What runs once a call has ended runs once, however it ended: answered,
// failed with the connection, or never sent (a command the server does not
// offer: at once, before the call returns).
TEST(Client, OnDoneRunsOnceForEveryEndingOfACall) {
    ScriptedPeer peer([](PeerConnection& c) {
        c.answerCommands(kCommands);
        c.replyOk(c.read(), Pack(std::int64_t{1000}));
        // The second request is read and never answered; returning drops the connection.
        c.read();  // and the connection drops
    });
    auto client = Connect(peer);
    struct Ending {
        std::atomic<int> runs{0};
        std::promise<void> ran;
        // A second run would also call set_value again on the same promise, which throws
        // future_error.
        std::function<void()> onDone() {
            return [this] {
                ++runs;
                ran.set_value();
            };
        }
    } answered, lost, unknown;
    auto reset = client->do_send_async<Port::Reset>(std::make_tuple(RemoteId(1)), unknown.onDone());
    // For an unknown command onDone has already run when do_send_async returns.
    EXPECT_EQ(unknown.runs, 1);
    auto speed = client->do_send_async<Interface::GetSpeed>(std::make_tuple(RemoteId(1)), answered.onDone());
    auto start = client->do_send_async<Port::Start>(std::make_tuple(RemoteId(1)), lost.onDone());
    // Bounded waits, so that a callback that never runs fails the test instead of hanging it.
    for (Ending* ending : {&answered, &lost})
        EXPECT_EQ(ending->ran.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(speed.get(), 1000);
    EXPECT_THROW(start.get(), MessageClient::ConnectionError);
    EXPECT_THROW(reset.get(), UnknownCommand);
    client.reset();
    // Destroying the client runs none of them again.
    for (Ending* ending : {&answered, &lost, &unknown}) EXPECT_EQ(ending->runs, 1);
    EXPECT_EQ(peer.failure(), "");
}

TEST(Client, DestroyFailsWaitingCallsAndLeavesAnsweredOnesReadable) {
    ScriptedPeer peer([](PeerConnection& c) {
        c.answerCommands(kCommands);
        c.replyOk(c.read(), Pack(std::int64_t{1000}));
        c.read();
        c.waitForClose();
    });
    auto client = Connect(peer);
    auto answered = client->do_send_async<Interface::GetSpeed>(std::make_tuple(RemoteId(1)));
    // Waits until the answer has arrived, so it is in the future before the client goes away.
    answered.future.wait();
    auto waiting = client->do_send_async<Port::Start>(std::make_tuple(RemoteId(1)));
    client.reset();
    // An answer received before destruction stays readable afterwards.
    EXPECT_EQ(answered.get(), 1000);
    // A call still waiting when the client is destroyed fails with ConnectionError.
    EXPECT_THROW(waiting.get(), MessageClient::ConnectionError);
    peer.join();
    EXPECT_EQ(peer.failure(), "");
}

TEST(Client, PersistentCompletionReceivesEveryFrameUntilRemoved) {
    InfoLog log;
    std::uint32_t persistentId = 0;
    ScriptedPeer peer([&](PeerConnection& c) {
        c.answerCommands(kCommands);
        const Request subscription = c.read();
        persistentId = subscription.id;
        // Three frames carry the subscription's id before the peer answers the next request.
        for (std::int64_t v : {1, 2, 3}) c.replyOk(subscription, Pack(v));
        // Frames arrive in order on one connection, so once this answer reaches the client all
        // three values have been delivered.
        c.replyOk(c.read(), Pack(std::int64_t{0}));
        const Request after = c.read();
        // Sent after removal and before the answer to `after`, so by the time that send returns
        // the client has handled this frame as one with an unknown id.
        c.replyOk(subscription, Pack(std::int64_t{4}));
        c.replyOk(after, Pack(std::int64_t{0}));
        c.waitForClose();
    });
    auto client = Connect(peer);
    std::vector<std::int64_t> values;  // touched on the I/O thread only until the round trips below
    const auto id = client->sendImplWithPersistentCallback("Server.Subscribe", Pack(), [&](Expected<std::string> body) {
        // body.get() rethrows if the frame carried an error.
        values.push_back(client->deserialize_maybe_result<std::int64_t>(body.get()));
    });
    client->send<Interface::GetSpeed>(RemoteId(1));
    EXPECT_EQ(values, (std::vector<std::int64_t>{1, 2, 3}));
    client->removePersistentCallback(id);
    client->send<Interface::GetSpeed>(RemoteId(1));
    EXPECT_EQ(values.size(), 3u);
    client.reset();
    peer.join();
    // The id returned to the caller is the one the request carried on the wire.
    EXPECT_EQ(persistentId, id);
    // Exactly one frame, the one sent after removal, is logged as having no callback.
    EXPECT_EQ(log.startingWith("Client received response with unknown message id: "),
              std::vector<std::string>{"Client received response with unknown message id: " + std::to_string(id)});
    EXPECT_EQ(peer.failure(), "");
}

// Tear-down writes every request already queued before it closes the socket,
// to a peer that only counts them as to one that answers each.
TEST(Client, TearDownWritesEveryQueuedRequestFirst) {
    // Both peer modes with each count; the client is destroyed right after the requests are
    // queued, and the peer must still have read all of them.
    for (const bool answering : {false, true}) {
        for (const int count : {2, 3, 20}) {
            std::atomic<int> destroys{0};
            ScriptedPeer peer([&](PeerConnection& c) {
                c.answerCommands(kCommands);
                Request r;
                while (c.read(r)) {
                    if (r.name == "Port.Destroy") ++destroys;
                    // An empty LIST as reply.
                    if (answering) c.replyOk(r, Pack());
                }
            });
            {
                auto client = Connect(peer);
                for (int i = 0; i < count; ++i) client->send_no_return<Port::Destroy>(RemoteId(i));
            }
            peer.join();
            EXPECT_EQ(destroys, count) << (answering ? "answering peer, " : "counting peer, ") << count;
            EXPECT_EQ(peer.failure(), "");
        }
    }
}

// A peer that takes nothing in cannot hold the tear-down beyond its bound.
TEST(Client, TearDownEndsWhenThePeerDoesNotRead) {
    std::atomic<bool> release{false};
    ScriptedPeer peer([&](PeerConnection& c) {
        c.answerCommands(kCommands);
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    auto client = Connect(peer);
    // Far more than the socket buffers hold, and incompressible.
    std::string noise(1 << 20, '\0');
    std::uint32_t state = 12345;
    // A linear congruential sequence whose top byte fills each position; 64 such requests queue 64
    // MiB.
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    for (int i = 0; i < 64; ++i) client->send_no_return<Port::Destroy>(RemoteId(noise));
    // Tear-down runs on another thread so that the bound below can be checked.
    auto teardown = std::async(std::launch::async, [&] { client.reset(); });
    // A bound, so that a hanging tear-down fails the test instead of blocking it.
    EXPECT_EQ(teardown.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Releasing the peer lets its script end, so the waits below return even if tear-down missed
    // the bound.
    release = true;
    teardown.wait();
    peer.join();
}

// Calls made while the connection goes away must all end, one way or another.
TEST(Client, CallsRacingTheConnectionLossNeverHang) {
    ScriptedPeer peer([](PeerConnection& c) {
        c.answerCommands(kCommands);
        // The peer reads one request and returns, so the connection drops while the 300 calls are
        // still being made.
        c.read();
    });
    auto client = Connect(peer);
    std::vector<Future<std::int64_t>> calls;
    for (int i = 0; i < 300; ++i) calls.push_back(client->do_send_async<Interface::GetSpeed>(std::make_tuple(RemoteId(i))));
    for (auto& call : calls) {
        // A bound on the wait, so that a lost call fails the test instead of hanging it.
        ASSERT_EQ(call.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        // Calls made before the loss fail with MessageClient's ConnectionError and later ones with
        // Client's, so both are accepted.
        try {
            call.get();
            ADD_FAILURE() << "a call succeeded on a peer that never answers";
        } catch (const MessageClient::ConnectionError&) {
        } catch (const Client::ConnectionError&) {
        }
    }
}

// The mapper may be replaced while calls run it.
TEST(Client, MapperCanBeReplacedWhileCallsUseIt) {
    ScriptedPeer peer([](PeerConnection& c) {
        c.answerCommands(kCommands);
        c.waitForClose();
    });
    auto client = Connect(peer);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        for (int i = 0; !done; ++i) {
            // Each mapper owns its text through a shared_ptr, so the string lives as long as any
            // copy of that mapper.
            auto text = std::make_shared<std::string>("mapped " + std::to_string(i));
            client->setExceptionMapper([text] { throw std::domain_error(*text); });
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Port.Reset is unknown, so every call fails without a request and goes through whichever
        // mapper is current, or none before the first is set.
        auto call = client->do_send_async<Port::Reset>(std::make_tuple(RemoteId(1)));
        try {
            call.get();
        } catch (const std::domain_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("mapped ", 0), 0u);
        } catch (const UnknownCommand&) {
        }
    }
    done = true;
    swapper.join();
}

std::uint16_t ClosedPort() {
    // Binding to port 0 on loopback lets the system pick a free port, which is read back and
    // closed, so nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(Client, SetUpFailures) {
    const std::uint16_t closed = ClosedPort();
    // A refused connection surfaces as ConnectionTimeout, whose type names list ConnectionError
    // first; its message is host:port.
    const auto refused = Catch<Client::ConnectionTimeout>([&] { Client("127.0.0.1", closed, 2); });
    EXPECT_EQ(refused.message(), "127.0.0.1:" + std::to_string(closed));
    EXPECT_EQ(refused.typeNames(), (Strings{"ConnectionError", "ConnectionTimeout"}));

    // A name under .invalid never resolves, which ends in ConnectionError with host:port as
    // message.
    const auto unresolved = Catch<Client::ConnectionError>([&] { Client("no-such-host.invalid", 9002, 2); });
    EXPECT_STREQ(unresolved.what(), "ConnectionError");
    EXPECT_EQ(unresolved.message(), "no-such-host.invalid:9002");

    ScriptedPeer remoteError([](PeerConnection& c) {
        // The peer answers the command-list query with a remote error, so the constructor throws
        // an Exception carrying the peer's message.
        c.reply(c.read().id, 101, List({Pack(Strings{"TechnicalError"}), Pack(std::string("not now"))}));
        c.waitForClose();
    });
    EXPECT_EQ(Catch<Exception>([&] { Connect(remoteError); }).message(), "not now");

    // The peer reads the command-list query and returns without answering, so the constructor
    // throws MessageClient's ConnectionError.
    ScriptedPeer hangUp([](PeerConnection& c) { c.read(); });
    EXPECT_THROW(Connect(hangUp), MessageClient::ConnectionError);
}

}  // namespace
