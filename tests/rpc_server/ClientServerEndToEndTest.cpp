// The RPC client against the RPC server over loopback: every kind of value in
// both directions, remote errors, unknown commands, several sessions at once,
// and sessions that end while replies are pending.
#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Pack.h"
#include "ScriptedServer.h"
#include "ServerTestSupport.h"

namespace EndToEndTest {

// Record is a composite value for the mirror test. fields() returns a tuple of references in the
// order id, name, counters, ratio; it is a template on S so the same function serves both const
// and non-const Records.
struct Record {
    Corvane::RPC::RemoteId id;
    std::string name;
    std::vector<std::int64_t> counters;
    double ratio = 0;
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.id, s.name, s.counters, s.ratio);
    }
    // The defaulted equality compares all four members in order, which lets EXPECT_EQ compare
    // whole Values rows that contain Records.
    friend bool operator==(const Record&, const Record&) = default;
};

using Values = std::tuple<std::int32_t, std::int64_t, double, bool, std::string, std::vector<std::int32_t>,
                          std::vector<std::int64_t>, std::vector<double>, std::vector<std::string>,
                          Corvane::RPC::RemoteId, std::vector<Corvane::RPC::RemoteId>, Record, std::vector<Record>>;

}  // namespace EndToEndTest

namespace Corvane::Communication::EndToEnd {
using RPC::Command;
using RPC::RemoteId;
using EndToEndTest::Record;
// The result type is the Values tuple, and the thirteen argument types are that tuple's element
// types in the same order. This lets the server handler rebuild the tuple from its arguments.
struct Mirror : Command<EndToEndTest::Values, std::int32_t, std::int64_t, double, bool, std::string,
                        std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<double>,
                        std::vector<std::string>, RemoteId, std::vector<RemoteId>, Record, std::vector<Record>> {};
// The commands below travel under names made of this namespace and the type name, for example
// EndToEnd.Touch and EndToEnd.Slow, as the scripted servers in this file expect.
struct Touch : Command<void, RemoteId> {};
struct Slow : Command<std::string, std::string> {};
struct Gone : Command<void> {};
struct Add : Command<std::int64_t, std::int64_t, std::int64_t> {};
}  // namespace Corvane::Communication::EndToEnd

namespace Corvane::Testing {
namespace {

using namespace std::chrono_literals;
using namespace Corvane::Communication::EndToEnd;
using EndToEndTest::Record;
using EndToEndTest::Values;
using RPC::Client;
using RPC::Pack;
using RPC::RecursiveAttribute;
using RPC::RemoteId;

// Runs f and returns the thrown E so the test can inspect it. Exceptions of any other type pass
// through. If nothing is thrown, it records a test failure and throws logic_error, because the
// function must return an E and has none to give.
template <class E, class F>
E Catch(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "nothing thrown";
    throw std::logic_error("nothing thrown");
}

// The fixture registers its handlers in SetUp. Each test calls start() itself, so a test can add
// registrations, interceptors or filters first.
class EndToEnd : public ServerTest {
protected:
    void SetUp() override {
        server.setExceptionMapper(&PassThroughMapper);
        // The generic lambda receives the thirteen arguments and packs them straight back into
        // Values, so a correct round trip returns the request row unchanged.
        server.registerCommand<Mirror>([](auto... values) { return Values(values...); });
        // The handler runs on the server's thread while the test reads touched from its own
        // thread, so both sides take the mutex.
        server.registerCommand<Touch>([this](const RemoteId& id) {
            std::lock_guard lock(mutex);
            touched = id;
        });
        server.registerCommand<Add>([](std::int64_t a, std::int64_t b) { return a + b; });
    }
    std::unique_ptr<Client> connect() { return std::make_unique<Client>("127.0.0.1", port(), 5); }
    RemoteId lastTouched() {
        std::lock_guard lock(mutex);
        return touched;
    }

private:
    std::mutex mutex;
    // Holds a default RemoteId until Touch first runs.
    RemoteId touched;
};

TEST_F(EndToEnd, EveryKindOfValueCrossesBothWays) {
    start();
    auto client = connect();
    // The explicit length 9 keeps the embedded zero byte; built from the literal alone, the string
    // would stop at it and read "with".
    const Record record{RemoteId("r-1"), std::string("with\0zero", 9), {-1, 0, std::numeric_limits<std::int64_t>::max()}, 0.25};
    // Three rows: every value zero or empty; extremes such as the minimum integers, negative zero,
    // infinity and texts with zero and high bytes; and a row large enough to be compressed.
    const std::vector<Values> rows = {
        {0, 0, 0.0, false, "", {}, {}, {}, {}, RemoteId(0), {}, Record{RemoteId(1), "", {}, 0}, {}},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min(), -1.5e300, true,
         std::string("\0\xff\x80", 3), {std::numeric_limits<std::int32_t>::max(), -1}, {1, -2, 3},
         {0.5, -0.0, std::numeric_limits<double>::infinity()}, {"a", "", std::string(1, '\0')}, RemoteId("port-a"),
         {RemoteId(1), RemoteId(2)}, record, {record, record}},
        // Large enough to be compressed in both directions.
        {1, 2, 3.0, true, std::string(50000, 'z'), std::vector<std::int32_t>(5000, 7), {}, {}, {}, RemoteId(-9),
         {RemoteId("x"), RemoteId("y")}, record, std::vector<Record>(300, record)},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // std::apply spreads one row into the thirteen arguments of send<Mirror>, and the reply is
        // compared with the same row.
        EXPECT_EQ(std::apply([&](const auto&... v) { return client->send<Mirror>(v...); }, rows[i]), rows[i]);
    }
    // Touch returns nothing. send returns only after the reply, and the handler sets touched
    // before that reply is sent, so lastTouched already reads 77.
    client->send<Touch>(RemoteId(77));
    EXPECT_EQ(lastTouched(), RemoteId(77));
}

// Uses a scripted server instead of the fixture's server, so start() is not needed.
TEST_F(EndToEnd, HandlerErrorsReachTheClientAsRemoteErrorChains) {
    ScriptedServer scripted;
    scripted.fail("EndToEnd.Touch", {"DomainError", "ConfigError", "BadIPAddress"}, "bad address 1.2.3");
    // A plain runtime_error from the script reaches the client as a one-entry TechnicalError chain
    // that carries the error's text.
    scripted.on("EndToEnd.Add", [](const RecursiveAttribute&) -> RecursiveAttribute {
        throw std::runtime_error("internal failure");
    });
    Client client(scripted.host(), scripted.port(), 5);

    auto chain = Catch<RPC::Exception>([&] { client.send<Touch>(RemoteId(1)); });
    EXPECT_EQ(chain.typeNames(), (std::vector<std::string>{"DomainError", "ConfigError", "BadIPAddress"}));
    EXPECT_EQ(chain.message(), "bad address 1.2.3");
    // what() gives the last type name of the chain, not the message.
    EXPECT_STREQ(chain.what(), "BadIPAddress");

    auto other = Catch<RPC::Exception>([&] { client.send<Add>(1, 2); });
    EXPECT_EQ(other.typeNames(), std::vector<std::string>{"TechnicalError"});
    EXPECT_EQ(other.message(), "internal failure");
    // The connection stays up after remote errors.
    EXPECT_THROW(client.send<Touch>(RemoteId(2)), RPC::Exception);
    // The first entry is the command-list request that the Client constructor sends while
    // connecting; the three calls follow in order.
    EXPECT_EQ(scripted.callNames(), (std::vector<std::string>{"RPC.Server.GetCommands", "EndToEnd.Touch",
                                                              "EndToEnd.Add", "EndToEnd.Touch"}));
}

TEST_F(EndToEnd, UnknownCommandsFailOnEitherSide) {
    // The server lists Gone but no longer knows it when it is called.
    server.registerCommand<Gone>([] {});
    // The interceptor sees each request before dispatch; next(done) continues the normal path.
    // Throwing here makes Gone fail even though it is registered and listed.
    server.setRequestInterceptor([](RPC::ClientSession&, const std::string& name, const RecursiveAttribute&,
                                    RPC::CommandCompletion done, const RPC::Server::ContinueDispatch& next) {
        if (name == "EndToEnd.Gone") throw RPC::UnknownCommand(name);
        next(done);
    });
    // Add stays registered but is left out of the list, so the client refuses it locally and never
    // sends it.
    server.setCommandListFilter([](const std::string& name) { return name != "EndToEnd.Add"; });
    start();
    auto client = connect();

    EXPECT_FALSE(client->hasCommandImpl("EndToEnd.Add"));
    auto local = Catch<RPC::UnknownCommand>([&] { client->send<Add>(1, 2); });
    EXPECT_EQ(local.message(), "EndToEnd.Add");

    // Gone is listed, so the client sends it, and the interceptor's UnknownCommand comes back as a
    // remote chain.
    auto remote = Catch<RPC::Exception>([&] { client->send<Gone>(); });
    EXPECT_EQ(remote.typeNames(), std::vector<std::string>{"UnknownCommand"});
    EXPECT_EQ(remote.message(), "EndToEnd.Gone");
    client->send<Touch>(RemoteId(5));
    EXPECT_EQ(lastTouched(), RemoteId(5));
}

TEST_F(EndToEnd, SeveralSessionsAtOnce) {
    start();
    constexpr int kClients = 4;
    constexpr int kCalls = 100;
    std::atomic<int> correct{0};
    std::vector<std::thread> threads;
    // Each of four threads opens its own session and issues all 100 Add calls before reading any
    // reply. Every expected sum, such as 2005 for client 2 and call 5, is unique, so a reply given
    // to the wrong future lowers the count below 400.
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            Client client("127.0.0.1", port(), 5);
            std::vector<RPC::Future<std::int64_t>> pending;
            for (int i = 0; i < kCalls; ++i) pending.push_back(client.do_send_async<Add>(std::make_tuple(c * 1000, i)));
            for (int i = 0; i < kCalls; ++i)
                if (pending[i].get() == c * 1000 + i) ++correct;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(correct, kClients * kCalls);
}

TEST_F(EndToEnd, RepliesCompletedOutOfOrderReachTheirOwnCalls) {
    ScriptedServer scripted;
    scripted.on("EndToEnd.Slow", [](const RecursiveAttribute& args) { return args.child(0); });
    Client client(scripted.host(), scripted.port(), 5);
    scripted.hold("EndToEnd.Slow");
    auto first = client.do_send_async<Slow>(std::make_tuple(std::string("first")));
    auto second = client.do_send_async<Slow>(std::make_tuple(std::string("second")));
    // Waiting for both requests to be held makes release answer both; released earlier, it could
    // find only one and return 1.
    ASSERT_TRUE(scripted.waitForHeld("EndToEnd.Slow", 2));
    EXPECT_EQ(scripted.release("EndToEnd.Slow"), 2u);
    // Reading second before first shows that each future waits only for its own reply, whatever
    // order the replies come in.
    EXPECT_EQ(second.get(), "second");
    EXPECT_EQ(first.get(), "first");
}

// A connection that ends while its replies are held: the caller fails, the
// late replies go nowhere, and the server serves on.
TEST_F(EndToEnd, SessionClosingWhileRepliesArePending) {
    ScriptedServer scripted;
    scripted.on("EndToEnd.Slow", [](const RecursiveAttribute& args) { return args.child(0); });
    scripted.hold("EndToEnd.Slow");

    auto dropped = std::make_unique<Client>(scripted.host(), scripted.port(), 5);
    auto waiting = dropped->do_send_async<Slow>(std::make_tuple(std::string("lost")));
    auto gone = std::make_unique<Client>(scripted.host(), scripted.port(), 5);
    auto abandoned = gone->do_send_async<Slow>(std::make_tuple(std::string("abandoned")));
    ASSERT_TRUE(scripted.waitForHeld("EndToEnd.Slow", 2));

    // One session ends from the client side, with its call still pending, and the other ends from
    // the server side.
    gone.reset();  // the client goes away
    scripted.dropConnections();  // the server drops the other
    EXPECT_THROW(waiting.get(), RPC::MessageProtocol::MessageClient::ConnectionError);
    EXPECT_THROW(abandoned.get(), std::exception);
    // Polls for at most about one second (500 × 2 ms) for both sessions to be gone.
    for (int i = 0; i < 500 && scripted.sessionCount() != 0; ++i) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(scripted.sessionCount(), 0u);
    // Both held requests are still released after their sessions ended; their replies have nowhere
    // to go, and the fresh client below shows the server still serves.
    EXPECT_EQ(scripted.release("EndToEnd.Slow"), 2u);

    Client fresh(scripted.host(), scripted.port(), 5);
    EXPECT_EQ(fresh.send<Slow>(std::string("fresh")), "fresh");
}

// The Client constructor fetches the command list, so a scripted failure of that list makes the
// constructor itself throw the remote chain.
TEST_F(EndToEnd, ACommandListThatFailsFailsTheConnect) {
    ScriptedServer scripted;
    scripted.fail("RPC.Server.GetCommands", {"TechnicalError"}, "not ready");
    auto error = Catch<RPC::Exception>([&] { Client(scripted.host(), scripted.port(), 5); });
    EXPECT_EQ(error.typeNames(), std::vector<std::string>{"TechnicalError"});
    EXPECT_EQ(error.message(), "not ready");
}

}  // namespace
}  // namespace Corvane::Testing
