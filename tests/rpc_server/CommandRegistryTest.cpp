// The command registry and the request dispatch of the RPC server, seen from a
// raw frame-level client over loopback.
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "flumen/rpc/Client.h"
#include "LogCapture.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/Serialization.h"
#include "ServerTestSupport.h"

namespace Corvane::Communication::ServerTest {
// Typed command taking two int64 arguments and returning an int64; the test calls it as
// ServerTest.Sum.
struct Sum : RPC::Command<std::int64_t, std::int64_t, std::int64_t> {};
}  // namespace Corvane::Communication::ServerTest

namespace Corvane::Testing {
namespace {

using namespace std::chrono_literals;
using RPC::ClientSession;
using RPC::CommandCompletion;
using RPC::Pack;
using RPC::RecursiveAttribute;

// A readReply bounded by this window that returns nothing is taken to mean no reply; the window
// also bounds how long each such check blocks.
constexpr auto kNoReplyWindow = 200ms;

// A command function that never completes its CommandCompletion, so any request to it stays
// unanswered.
void Ignore(ClientSession&, RecursiveAttribute, CommandCompletion) {}

// Registration is checked on a server that is never started.
TEST(CommandRegistration, RefusesDuplicatesAndEmptyFunctions) {
    LogCapture log(Logging::ERROR);
    RPC::Server server;
    server.registerCommandImpl("Port.Start", &Ignore);

    struct Case {
        std::string name;
        RPC::CommandFunction function;
        std::string error;
    };
    // The cases are a repeated user command, the built-in command-list command, which the server
    // has registered itself, and a null function.
    const std::vector<Case> cases = {
        {"Port.Start", &Ignore, "Command already registered: Port.Start"},
        {"RPC.Server.GetCommands", &Ignore, "Command already registered: RPC.Server.GetCommands"},
        {"Port.Stop", nullptr, "Invalid ExecuteFunction."},
    };
    for (const auto& c : cases) {
        try {
            server.registerCommandImpl(c.name, c.function);
            ADD_FAILURE() << c.name << " was registered";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
    // A refused duplicate is also logged at ERROR, with "RPC " before the exception text.
    EXPECT_TRUE(log.contains(Logging::ERROR, "RPC Command already registered: Port.Start"));
    EXPECT_FALSE(server.hasCommand("Port.Stop"));
    // Only the two successful names are listed, in sorted order; the null function left no entry.
    EXPECT_EQ(server.getCommandList(), (std::vector<std::string>{"Port.Start", "RPC.Server.GetCommands"}));
}

TEST_F(ServerTest, DuplicateRegistrationKeepsTheFirstFunction) {
    server.registerCommand("Which", [] { return std::string("first"); });
    EXPECT_THROW(server.registerCommand("Which", [] { return std::string("second"); }), std::logic_error);
    start();
    RawConnection peer(port());
    // The reply carries the first function's result, so the refused registration replaced nothing.
    EXPECT_EQ(Texts(peer.call("Which", Pack()).value), std::vector<std::string>{"first"});
}

// Code 100 marks a success reply and 101 an error reply, as the tests below check.
TEST_F(ServerTest, CommandListIsSortedBytewiseAndListsItself) {
    start();
    RawConnection peer(port());
    auto fresh = peer.call("RPC.Server.GetCommands", Pack());
    EXPECT_EQ(fresh.code, 100);
    EXPECT_EQ(Texts(fresh.value), std::vector<std::string>{"RPC.Server.GetCommands"});

    // These names are registered after start, and the next list request shows them, so the list is
    // built anew for each request.
    onServer([this] {
        for (const char* name : {"b", "\xc3\xa9", "Z", "a", "RPC.Server.GetCommandsX"})
            server.registerCommandImpl(name, &Ignore);
    });
    // Bytewise order puts "R" (0x52) and "Z" (0x5A) before "a" (0x61) and "b" (0x62), and the
    // two-byte name starting with 0xC3 after every ASCII name. A name sorts before any longer name
    // it is a prefix of, as with GetCommands and GetCommandsX.
    EXPECT_EQ(Texts(peer.call("RPC.Server.GetCommands", Pack()).value),
              (std::vector<std::string>{"RPC.Server.GetCommands", "RPC.Server.GetCommandsX", "Z", "a", "b",
                                        "\xc3\xa9"}));
}

TEST_F(ServerTest, UnknownCommandWithMapperIsARemoteError) {
    server.setExceptionMapper(&PassThroughMapper);
    start();
    RawConnection peer(port());
    auto reply = peer.call("Port.Start", Pack());
    EXPECT_EQ(reply.code, 101);
    auto error = RemoteErrorOf(reply);
    EXPECT_EQ(error.typeNames(), std::vector<std::string>{"UnknownCommand"});
    EXPECT_EQ(error.message(), "Port.Start");
}

// Without a mapper no failure is reported, but the connection goes on.
TEST_F(ServerTest, FailuresWithoutMapperGetNoReply) {
    server.registerCommand("Throws", []() -> int { throw std::runtime_error("broken"); });
    server.registerCommand("Ok", [] { return 1; });
    start();
    RawConnection peer(port());
    // Three failures on one connection, with ids 1 to 3: an unknown command, a throwing handler
    // and a malformed frame.
    peer.sendRequest("Port.Start", Pack(), 1);
    peer.sendRequest("Throws", Pack(), 2);
    peer.sendFrame("\x08\x07", 3);  // not a value tree
    EXPECT_FALSE(peer.readReply(kNoReplyWindow));
    // The Ok call on the same connection shows that none of the failures closed it.
    EXPECT_EQ(peer.call("Ok", Pack()).code, 100);
}

// Every failure while a request is handled takes the error reply path.
TEST_F(ServerTest, FailuresTakeTheErrorReplyPath) {
    server.setExceptionMapper(&PassThroughMapper);
    server.registerCommandImpl("ThrowsRemote", [](ClientSession&, RecursiveAttribute, CommandCompletion) {
        throw RPC::Exception({"DomainError", "ConfigError"}, "bad value");
    });
    server.registerCommandImpl("FailedFuture", [](ClientSession&, RecursiveAttribute, CommandCompletion done) {
        std::promise<RecursiveAttribute> promise;
        promise.set_exception(std::make_exception_ptr(RPC::Exception({"TechnicalError"}, "later")));
        done(promise.get_future());
    });
    server.registerCommand("NeedsTwo", [](std::int32_t, std::int32_t) { return 0; });
    start();
    RawConnection peer(port());

    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> typeNames;
        std::string messagePrefix;
    };
    // Builds a request body by hand, as a serialized pair of command name and argument list, so
    // the cases can vary its shape.
    auto request = [](const char* name, RecursiveAttribute args) {
        return RPC::Serialize(RPC::Detail::PackStruct(std::string(name), args));
    };
    // Cases with an empty messagePrefix accept any message, because rfind("", 0) is always 0.
    const std::vector<Case> cases = {
        {"handler throws", request("ThrowsRemote", Pack()), {"DomainError", "ConfigError"}, "bad value"},
        {"future holds an error", request("FailedFuture", Pack()), {"TechnicalError"}, "later"},
        {"argument missing", request("NeedsTwo", Pack(std::make_tuple(1))), {"TechnicalError"}, ""},
        {"argument of the wrong kind", request("NeedsTwo", Pack(std::make_tuple(1, 2.5))), {"TechnicalError"}, ""},
        {"list of one element", RPC::Serialize(RPC::Detail::PackStruct(std::string("NeedsTwo"))), {"TechnicalError"}, ""},
        {"body that does not parse", std::string("\x08\x01\x12\x02\x08\x02\x12\x00", 8), {"TechnicalError"},
         "Failed to deserialize message."},
        {"empty body", "", {"TechnicalError"}, "Failed to deserialize message."},
        {"name is not a text", RPC::Serialize(Pack(std::make_tuple(5, 6))), {"TechnicalError"}, ""},
    };
    // The pre-increment makes the first id 101; each reply must carry the id of its own frame.
    std::uint32_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        peer.sendFrame(c.body, ++id);
        auto reply = peer.readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->id, id);
        EXPECT_EQ(reply->code, 101);
        auto error = RemoteErrorOf(*reply);
        EXPECT_EQ(error.typeNames(), c.typeNames);
        EXPECT_EQ(error.message().rfind(c.messagePrefix, 0), 0u) << error.message();
    }
}

// A mapper that does not produce a Corvane::RPC::Exception leaves the request unanswered.
TEST_F(ServerTest, MapperThatDeclinesLeavesNoReply) {
    // The mappers return normally, throw a runtime_error of their own, and rethrow the original
    // runtime_error. None of them yields an RPC::Exception, so no reply is sent.
    struct Case {
        const char* what;
        RPC::Server::ExceptionMapper mapper;
    };
    server.registerCommand("Throws", []() -> int { throw std::runtime_error("broken"); });
    server.registerCommand("Ok", [] { return 1; });
    start();
    const std::vector<Case> cases = {
        {"returns", [] {}},
        {"throws something else", [] { throw std::runtime_error("mapper"); }},
        {"rethrows", [] { throw; }},
    };
    RawConnection peer(port());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mapper is swapped between cases while the server runs. Each case then checks both
        // that no reply came and that the connection still serves Ok.
        onServer([this, &c] { server.setExceptionMapper(c.mapper); });
        peer.sendRequest("Throws", Pack(), 1);
        EXPECT_FALSE(peer.readReply(kNoReplyWindow));
        EXPECT_EQ(peer.call("Ok", Pack()).code, 100);
    }
}

TEST_F(ServerTest, TypedCommandsUnpackArgumentsAndPackResults) {
    server.setExceptionMapper(&PassThroughMapper);
    server.registerCommand<Communication::ServerTest::Sum>([](std::int64_t a, std::int64_t b) { return a + b; });
    // The flag is shared, so the server's copy of the handler and the test see the same atomic
    // across threads.
    auto seen = std::make_shared<std::atomic<bool>>(false);
    // A handler whose first parameter is ClientSession& gets the session, and the request's
    // arguments fill the remaining parameters; its void result becomes an empty Pack() value.
    server.registerCommand("Session.Note", [seen](ClientSession&, const std::string& text) {
        *seen = text == "hello";
    });
    // Like a typed parameter, a single RecursiveAttribute parameter takes one argument, so a
    // request with the argument list [tree] returns tree.
    server.registerCommand("Echo", [](RecursiveAttribute args) { return args; });
    start();
    RawConnection peer(port());

    // The third argument "extra" is ignored: the two int64 parameters take 40 and 2, and the reply
    // is 42.
    auto sum = peer.call("ServerTest.Sum", Pack(std::make_tuple(std::int64_t{40}, std::int64_t{2}, std::string("extra"))));
    ASSERT_EQ(sum.code, 100);
    EXPECT_EQ(sum.value, Pack(std::int64_t{42}));

    auto note = peer.call("Session.Note", Pack(std::make_tuple(std::string("hello"))));
    EXPECT_EQ(note.code, 100);
    EXPECT_EQ(note.value, Pack());
    EXPECT_TRUE(*seen);

    // The whole argument tree, whatever its kind.
    const auto tree = Pack(std::make_tuple(1, std::vector<double>{0.5}, std::string("x")));
    EXPECT_EQ(peer.call("Echo", Pack(std::make_tuple(tree))).value, tree);
}

// Slow parks its completion, and Fast replies first and then completes the parked ones, so Slow's
// reply comes second. The id 0xFFFFFFF0 checks that ids near the top of 32 bits come back
// unchanged.
TEST_F(ServerTest, RepliesCarryTheirRequestIdsInAnyOrder) {
    auto parked = std::make_shared<std::vector<CommandCompletion>>();
    server.registerCommandImpl("Slow", [parked](ClientSession&, RecursiveAttribute, CommandCompletion done) {
        parked->push_back(done);
    });
    server.registerCommandImpl("Fast", [parked](ClientSession&, RecursiveAttribute, CommandCompletion done) {
        done.reply(Pack(std::string("fast")));
        for (auto& slow : *parked) slow.reply(Pack(std::string("slow")));
        parked->clear();
    });
    start();
    RawConnection peer(port());
    peer.sendRequest("Slow", Pack(), 0xFFFFFFF0);
    peer.sendRequest("Fast", Pack(), 7);
    auto first = peer.readReply();
    auto second = peer.readReply();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, 7u);
    EXPECT_EQ(Texts(first->value), std::vector<std::string>{"fast"});
    EXPECT_EQ(second->id, 0xFFFFFFF0u);
    EXPECT_EQ(Texts(second->value), std::vector<std::string>{"slow"});
}

// A request is answered once, however often its function completes or fails.
TEST_F(ServerTest, ARequestIsAnsweredOnce) {
    server.setExceptionMapper(&PassThroughMapper);
    server.registerCommandImpl("Twice", [](ClientSession&, RecursiveAttribute, CommandCompletion done) {
        done.reply(Pack(1));
        done.reply(Pack(2));
    });
    server.registerCommandImpl("RepliesThenThrows", [](ClientSession&, RecursiveAttribute, CommandCompletion done) {
        done.reply(Pack(1));
        throw std::runtime_error("after the reply");
    });
    start();
    RawConnection peer(port());
    for (const char* name : {"Twice", "RepliesThenThrows"}) {
        SCOPED_TRACE(name);
        auto reply = peer.call(name, Pack());
        EXPECT_EQ(reply.code, 100);
        EXPECT_EQ(reply.value, Pack(1));
        EXPECT_FALSE(peer.readReply(kNoReplyWindow));
    }
}

TEST_F(ServerTest, CommandFunctionsCompleteLaterThroughPostedTasks) {
    std::vector<std::thread> workers;
    // The handler returns at once, and a worker thread later posts the reply back to the server
    // through post_task. The workers vector is captured by reference and joined at the end of the
    // test.
    server.registerCommandImpl("Background", [this, &workers](ClientSession&, RecursiveAttribute args,
                                                              CommandCompletion done) {
        workers.emplace_back([this, args, done] {
            server.post_task([args, done] { done.reply(args); });
        });
    });
    start();
    RawConnection peer(port());
    EXPECT_EQ(peer.call("Background", Pack(5)).value, Pack(5));
    // The call has returned, so each worker has posted its task; the server thread is stopped
    // before the workers are joined.
    thread().stop();
    for (auto& worker : workers) worker.join();
}

// Park keeps its completion past the life of its session, and the test then completes it after the
// session is gone.
TEST_F(ServerTest, ReplyToAClosedSessionIsDropped) {
    auto parked = std::make_shared<std::vector<CommandCompletion>>();
    server.registerCommandImpl("Park", [parked](ClientSession&, RecursiveAttribute, CommandCompletion done) {
        parked->push_back(done);
    });
    start();
    {
        RawConnection peer(port());
        peer.sendRequest("Park", Pack(), 1);
        // The parked vector belongs to the server's handler, so its size is read there through
        // onServer into a shared count.
        auto parkedCount = [&] {
            auto count = std::make_shared<std::size_t>();
            onServer([parked, count] { *count = parked->size(); });
            return *count;
        };
        while (parkedCount() != 1) std::this_thread::sleep_for(1ms);
    }
    while (sessions() != 0) std::this_thread::sleep_for(1ms);
    // Each reply goes to a closed session; the fresh connection below shows the server carried on.
    onServer([parked] {
        for (auto& done : *parked) done.reply(Pack(1));
    });
    RawConnection other(port());
    EXPECT_EQ(other.call("RPC.Server.GetCommands", Pack()).code, 100);
}

TEST_F(ServerTest, TimingOfEachCommandIsLogged) {
    LogCapture log(Logging::INFO);
    server.registerCommand("Ok", [] { return 1; });
    start();
    RawConnection peer(port());
    peer.call("Ok", Pack());
    thread().stop();
    bool found = false;
    for (const auto& text : log.texts(Logging::INFO)) {
        // A timing line has the form "RPC: Ok <time> us". "RPC: Ok " is 8 characters and " us" is
        // 3, so a size above 11 requires at least one character of time between them.
        if (text.rfind("RPC: Ok ", 0) == 0 && text.size() > 11 && text.substr(text.size() - 3) == " us") found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Corvane::Testing
