// The batched refresh of results across connections: grouping per connection
// and per result class, every request on the wire before any answer is
// awaited, answers accepted in reverse order, the one-by-one path, and what
// happens to malformed or failed answers.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/RefreshableResult.h"
#include "flumen/api/ResultsRefresh.h"
#include "TestConnections.h"

using namespace ApiModelTest;
using API::Detail::ClientOwnerKind;
using Corvane::Testing::ScriptedServer;

namespace {

// Unpacks a batch request's arguments into plain integers so the tests can compare them with port
// ids. The arguments are a one-element tuple holding the remote ids in the order the results were
// appended. Serve's batch handler also uses it to answer id by id.
std::vector<std::int64_t> Ids(const RecursiveAttribute& arguments) {
    std::vector<RemoteId> ids;
    Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(ids));
    std::vector<std::int64_t> numbers;
    for (const RemoteId& id : ids) numbers.push_back(id.asInt64());
    return numbers;
}

// Unpacks the single remote id of a one-by-one request, so the handler can compute that object's
// figure.
std::int64_t Id(const RecursiveAttribute& arguments) {
    RemoteId id;
    Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(id));
    return id.asInt64();
}

// Serves `command` whose figure for object id is id * 10 + offset, singly and
// (unless told otherwise) batched.
void Serve(ScriptedServer& server, const std::string& command, std::int64_t offset, bool batched = true) {
    // The single command's figure: for offset 1 and object id 11 the answer is 11 * 10 + 1 = 111.
    server.on(command, [offset](const RecursiveAttribute& a) { return Corvane::RPC::Pack(Id(a) * 10 + offset); });
    // Leaving out the batch command means the server has no "/Batch" name, which is what sends its
    // results down the one-by-one path.
    if (!batched) return;
    // Answers one figure per id in the order received, so the i-th result of a batch gets the i-th
    // figure: ids {11, 12} with offset 1 give {111, 121}.
    server.on(command + "/Batch", [offset](const RecursiveAttribute& a) {
        std::vector<std::int64_t> figures;
        for (std::int64_t id : Ids(a)) figures.push_back(id * 10 + offset);
        return Corvane::RPC::Pack(figures);
    });
}

// One connection with one port, made after its server's commands are set.
struct Site {
    // Members are initialized in declaration order, connection before port, and the port's
    // initializer relies on this when it dereferences connection. They are destroyed the other way
    // round, port first.
    Site(Root& root, ScriptedServer& server, ClientOwnerKind kind, std::int64_t portId)
        : connection(std::make_unique<Connection>(&root, kind, server)),
          port(std::make_unique<Port>(*connection, connection->getClient(), portId)) {}
    std::unique_ptr<Connection> connection;
    std::unique_ptr<Port> port;
};

// Fixture for every test. root parents each connection, and log is handed to every result so the
// order of accepts across connections can be checked. results owns the results the tests create.
class ResultsRefresh : public ::testing::Test {
protected:
    Root root;
    std::shared_ptr<AcceptLog> log = std::make_shared<AcceptLog>();
    // Holding the results here keeps the raw pointers from make valid until the test ends. Tests
    // that clear or pop entries destroy those results early on purpose.
    std::vector<std::unique_ptr<API::AbstractRefreshableResult>> results;

    template <class R>
    R* make(Port& port, const std::string& label) {
        // Every result gets the same shared log, so entries from different connections land in one
        // sequence.
        results.push_back(std::make_unique<R>(port, label, log));
        // The element just pushed was built as an R, so the downcast is exact.
        return static_cast<R*>(results.back().get());
    }
    // The requests a server received after its client's command-list request.
    static std::vector<std::string> Requests(const ScriptedServer& server) {
        std::vector<std::string> names = server.callNames();
        // std::erase removes every occurrence, leaving only the refresh's own requests in the
        // order the server got them.
        std::erase(names, "RPC.Server.GetCommands");
        return names;
    }
};

}  // namespace

TEST_F(ResultsRefresh, AnEmptyListSendsNothing) {
    ScriptedServer server;
    Serve(server, "ModelTest.GetCounter", 0);
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    // An empty list must return without contacting any connection, and RefreshResults on the
    // client likewise returns an empty container.
    API::Detail::RefreshResultsByOwner({});
    EXPECT_TRUE(API::Detail::RefreshResults(site.connection->getClient(), {}).empty());
    // Only the command-list request made on connecting reached the server, so nothing is left
    // after Requests filters it.
    EXPECT_TRUE(Requests(server).empty());
}

TEST_F(ResultsRefresh, OneBatchPerServerAndClassAcceptedInReverseOrder) {
    ScriptedServer serverA, serverB;
    for (ScriptedServer* server : {&serverA, &serverB}) {
        Serve(*server, "ModelTest.GetCounter", 1);
        Serve(*server, "ModelTest.GetLevel", 2);
    }
    Site a(root, serverA, ClientOwnerKind::FlumenServer, 11);
    Site b(root, serverB, ClientOwnerKind::FlumenServer, 21);
    // A second port on the same connection: its counter joins a1's batch, since grouping is by
    // connection and class, not by port.
    Port a2(*a.connection, a.connection->getClient(), 12);
    Counter* a1Counter = make<Counter>(*a.port, "a1");
    Counter* bCounter = make<Counter>(*b.port, "b");
    Level* a1Level = make<Level>(*a.port, "a1 level");
    Counter* a2Counter = make<Counter>(a2, "a2");

    // Expected figures are id * 10 plus 1 for counters and plus 2 for levels: a1 counter 111, a2
    // counter 121, a1 level 112, b counter 211.
    API::Detail::RefreshResultsByOwner({a1Counter, bCounter, a1Level, a2Counter});

    // Counter is the first class in the list, so its batch goes out before the level's. a1 and a2
    // share one batch, with ids 11 and 12 in list order.
    EXPECT_EQ(Requests(serverA), (std::vector<std::string>{"ModelTest.GetCounter/Batch", "ModelTest.GetLevel/Batch"}));
    EXPECT_EQ(Ids(serverA.argumentsOf("ModelTest.GetCounter/Batch").at(0)), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(Ids(serverA.argumentsOf("ModelTest.GetLevel/Batch").at(0)), (std::vector<std::int64_t>{11}));
    EXPECT_EQ(Requests(serverB), (std::vector<std::string>{"ModelTest.GetCounter/Batch"}));
    EXPECT_EQ(a1Counter->ValueGet(), 111);
    EXPECT_EQ(a2Counter->ValueGet(), 121);
    EXPECT_EQ(a1Level->ValueGet(), 112);
    EXPECT_EQ(bCounter->ValueGet(), 211);

    // Sent server by server in address order, class by class in list order; accepted backwards.
    const AcceptLog aAccepted{"batch a1 level", "batch a1", "batch a2"};
    AcceptLog expected;
    // Which server is sent first depends on the heap addresses of the two connections, so both
    // outcomes are spelled out. The server sent first is accepted last.
    if (static_cast<const void*>(a.connection.get()) < static_cast<const void*>(b.connection.get())) {
        expected = {"batch b"};
        expected.insert(expected.end(), aAccepted.begin(), aAccepted.end());
    } else {
        expected = aAccepted;
        expected.push_back("batch b");
    }
    EXPECT_EQ(*log, expected);
}

// Holding both batch answers shows that the refresh puts every group's request on the wire before
// waiting. B's request can arrive while A's answer is still held only if nothing waited on A.
TEST_F(ResultsRefresh, EveryRequestIsSentBeforeAnyAnswerIsAwaited) {
    ScriptedServer serverA, serverB;
    for (ScriptedServer* server : {&serverA, &serverB}) Serve(*server, "ModelTest.GetCounter", 0);
    Site a(root, serverA, ClientOwnerKind::FlumenServer, 1);
    Site b(root, serverB, ClientOwnerKind::FlumenServer, 2);
    Counter* first = make<Counter>(*a.port, "a");
    Counter* second = make<Counter>(*b.port, "b");
    serverA.hold("ModelTest.GetCounter/Batch");
    serverB.hold("ModelTest.GetCounter/Batch");

    // The refresh runs on its own thread because it blocks until the held answers are released.
    // get() waits for it and rethrows anything it threw.
    auto refresh = std::async(std::launch::async, [&] { API::Detail::RefreshResultsByOwner({first, second}); });
    // Both requests arrive while neither answer has been given.
    const bool heldA = serverA.waitForHeld("ModelTest.GetCounter/Batch", 1);
    const bool heldB = serverB.waitForHeld("ModelTest.GetCounter/Batch", 1);
    // Released before any expectation, so a failed wait still lets the refresh thread finish and
    // get() return.
    serverA.release("ModelTest.GetCounter/Batch");
    serverB.release("ModelTest.GetCounter/Batch");
    refresh.get();
    EXPECT_TRUE(heldA);
    EXPECT_TRUE(heldB);
    // Ports 1 and 2 with offset 0 give 10 and 20.
    EXPECT_EQ(first->ValueGet(), 10);
    EXPECT_EQ(second->ValueGet(), 20);
}

TEST_F(ResultsRefresh, AServerWithoutTheBatchCommandIsRefreshedOneByOneWhileOthersWait) {
    ScriptedServer batching, plain;
    Serve(batching, "ModelTest.GetCounter", 0);
    // This server answers only the single command, so both of its counters must be refreshed
    // through RefreshImpl.
    Serve(plain, "ModelTest.GetCounter", 5, /*batched=*/false);
    Site a(root, batching, ClientOwnerKind::FlumenServer, 1);
    Site b(root, plain, ClientOwnerKind::FlumenServer, 2);
    // b2 puts a second result on the plain server, showing that each result gets its own single
    // request.
    Port b2(*b.connection, b.connection->getClient(), 3);
    Counter* batched = make<Counter>(*a.port, "a");
    Counter* single1 = make<Counter>(*b.port, "b");
    Counter* single2 = make<Counter>(b2, "b2");
    batching.hold("ModelTest.GetCounter/Batch");

    auto refresh =
        std::async(std::launch::async, [&] { API::Detail::RefreshResultsByOwner({batched, single1, single2}); });
    const bool held = batching.waitForHeld("ModelTest.GetCounter/Batch", 1);
    // The one-by-one refreshes complete while the batched answer is still held.
    const bool singlesDone = plain.waitForCalls(3);  // command list and two singles
    batching.release("ModelTest.GetCounter/Batch");
    refresh.get();
    EXPECT_TRUE(held);
    EXPECT_TRUE(singlesDone);
    EXPECT_EQ(Requests(plain), (std::vector<std::string>{"ModelTest.GetCounter", "ModelTest.GetCounter"}));
    // Single figures use offset 5: port 2 gives 25 and port 3 gives 35.
    EXPECT_EQ(single1->ValueGet(), 25);
    EXPECT_EQ(single2->ValueGet(), 35);
    EXPECT_EQ(batched->ValueGet(), 10);
    // Each result was filled exactly once, by the path its server supports. RefreshImpl logs
    // "single" and the batch accept logs "batch".
    EXPECT_EQ(std::count(log->begin(), log->end(), "batch a"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "single b"), 1);
}

TEST_F(ResultsRefresh, RallyhubsAreSentAfterServersAndAcceptedBeforeThem) {
    ScriptedServer testServer, rallyhub;
    Serve(testServer, "ModelTest.GetCounter", 0);
    Serve(rallyhub, "ModelTest.GetCounter", 0);
    // The hub's connection is made first, yet the expectation does not depend on addresses.
    // Rallyhub groups are sent after server groups, so, accepted in reverse, they come first in
    // the log.
    Site hub(root, rallyhub, ClientOwnerKind::Rallyhub, 1);
    Site server(root, testServer, ClientOwnerKind::FlumenServer, 2);
    Counter* onHub = make<Counter>(*hub.port, "hub");
    Counter* onServer = make<Counter>(*server.port, "server");
    API::Detail::RefreshResultsByOwner({onHub, onServer});
    EXPECT_EQ(*log, (AcceptLog{"batch hub", "batch server"}));
}

TEST_F(ResultsRefresh, AResultListedTwiceEndsWithTheLastAppliedReply) {
    ScriptedServer server;
    server.on("ModelTest.GetCounter", [](const RecursiveAttribute&) { return Corvane::RPC::Pack(std::int64_t{0}); });
    server.on("ModelTest.GetCounter/Batch", [](const RecursiveAttribute& a) {
        // A result listed twice appears twice in the batch, with its id each time.
        EXPECT_EQ(Ids(a), (std::vector<std::int64_t>{1, 1}));
        return Corvane::RPC::Pack(std::vector<std::int64_t>{100, 101});
    });
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    Counter* counter = make<Counter>(*site.port, "c");
    API::Detail::RefreshResultsByOwner({counter, counter});
    // The two records are accepted in order, so the counter ends with 101, the second record, and
    // the log shows two accepts.
    EXPECT_EQ(counter->ValueGet(), 101);
    EXPECT_EQ(*log, (AcceptLog{"batch c", "batch c"}));
}

TEST_F(ResultsRefresh, AReplyWithTheWrongNumberOfRecordsChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> reply;
        std::string info;
    };
    const Case cases[] = {
        {"fewer", {7}, "ModelTest.GetCounter/Batch: 1 records for 2 results"},
        {"more", {7, 8, 9}, "ModelTest.GetCounter/Batch: 3 records for 2 results"},
        {"none", {}, "ModelTest.GetCounter/Batch: 0 records for 2 results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // Only the batch command is scripted, with a fixed list of figures of the case's length
        // against two results.
        server.reply("ModelTest.GetCounter/Batch", Corvane::RPC::Pack(c.reply));
        Site site(root, server, ClientOwnerKind::FlumenServer, 1);
        Counter* first = make<Counter>(*site.port, "first");
        Counter* second = make<Counter>(*site.port, "second");
        try {
            API::Detail::RefreshResultsByOwner({first, second});
            ADD_FAILURE() << "no error";
        } catch (const API::TechnicalError& e) {
            EXPECT_EQ(e.getInfo(), c.info);
        }
        // No record was accepted, so both results keep the Figure default of -1.
        EXPECT_EQ(first->ValueGet(), -1);
        EXPECT_EQ(second->ValueGet(), -1);
        // Cleared inside the loop so each case's results are destroyed before the site holding
        // their port ends with the iteration.
        results.clear();
    }
    // Across all three cases, not one result took a figure.
    EXPECT_TRUE(log->empty());
}

TEST_F(ResultsRefresh, AFailedAnswerStopsTheAcceptingAndLaterGroupsKeepTheirValues) {
    ScriptedServer server;
    Serve(server, "ModelTest.GetCounter", 0);
    // The level batch fails with a remote error, while the counter batch is answered normally.
    server.fail("ModelTest.GetLevel/Batch", {"DomainError", "ConfigError"}, "no level");
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    // With the translation installed, the remote failure surfaces to the caller as
    // API::ConfigError.
    site.connection->InstallTranslation<API::FlumenServerUnreachable>();
    Counter* counter = make<Counter>(*site.port, "counter");
    Level* level = make<Level>(*site.port, "level");
    // Sent counter first, level second: the level's answer is accepted first and fails.
    EXPECT_THROW(API::Detail::RefreshResultsByOwner({counter, level}), API::ConfigError);
    // The counter's answer arrived but was never accepted, because accepting stopped at the
    // level's failure.
    EXPECT_EQ(counter->ValueGet(), -1);
    EXPECT_EQ(level->ValueGet(), -1);
}

TEST_F(ResultsRefresh, OwnersAreLookedForTenLevelsUp) {
    ScriptedServer server;
    Serve(server, "ModelTest.GetCounter", 0);
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    // The owner as the result's 10th ancestor is found, as its 11th it is not.
    struct Middle : API::AbstractObject {
        explicit Middle(API::AbstractObject& parent) : API::AbstractObject(parent, "Middle") {}
        bool Initialize() override { return true; }
        bool Finalize() override { return true; }
    };
    struct Holder : API::AbstractRefreshableResult {
        explicit Holder(API::AbstractObject& parent) : API::AbstractRefreshableResult(parent, "Holder") {}
        bool Initialize() override { return true; }
        bool Finalize() override { return true; }
    };
    // ancestors counts the steps from the holder up to the connection. With 1 the holder sits
    // right under it, 10 puts nine Middle objects between them, and 11 puts ten, one step beyond
    // the search.
    for (int ancestors : {1, 10, 11}) {
        SCOPED_TRACE(ancestors);
        std::vector<std::unique_ptr<Middle>> middles;
        API::AbstractObject* parent = site.connection.get();
        // Builds ancestors - 1 Middle objects, each a child of the one before.
        for (int i = 1; i < ancestors; ++i) {
            middles.push_back(std::make_unique<Middle>(*parent));
            parent = middles.back().get();
        }
        {
            Holder holder(*parent);
            // The connection's ClientOwner pointer, reached by static_cast through its second
            // base, is what FindClientOwner must return. It is found up to 10 steps, and at 11 the
            // lookup gives null.
            EXPECT_EQ(API::Detail::FindClientOwner(holder),
                      ancestors <= 10 ? static_cast<API::Detail::ClientOwner*>(site.connection.get()) : nullptr);
        }
        while (!middles.empty()) middles.pop_back();
    }
}

TEST_F(ResultsRefresh, AResultWithoutAnOwnerIsLeftAlone) {
    ScriptedServer server;
    Serve(server, "ModelTest.GetCounter", 0);
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    // This port is a child of root, not of the connection, even though it uses the connection's
    // client, so no client owner is found above its counter.
    Port orphanPort(root, site.connection->getClient(), 9);
    Counter* orphan = make<Counter>(orphanPort, "orphan");
    Counter* owned = make<Counter>(*site.port, "owned");
    // The orphan is skipped without error: it is not refreshed and its id is not in the batch.
    API::Detail::RefreshResultsByOwner({orphan, owned});
    EXPECT_EQ(orphan->ValueGet(), -1);
    EXPECT_EQ(owned->ValueGet(), 10);
    EXPECT_EQ(Ids(server.argumentsOf("ModelTest.GetCounter/Batch").at(0)), (std::vector<std::int64_t>{1}));
}

TEST_F(ResultsRefresh, NullAndDestroyedEntriesAreRefusedBeforeAnythingIsSent) {
    ScriptedServer server;
    Serve(server, "ModelTest.GetCounter", 0);
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    Counter* live = make<Counter>(*site.port, "live");
    // Kept as a raw pointer; the pop_back below destroys the counter it points to.
    API::AbstractRefreshableResult* destroyed = make<Counter>(*site.port, "destroyed");
    results.pop_back();

    // RefreshResultsByOwner refuses null with NullPointerException and the destroyed counter with
    // InvalidArgumentException, both before any request.
    EXPECT_THROW(API::Detail::RefreshResultsByOwner({live, nullptr}), API::PrivateExceptions::NullPointerException);
    EXPECT_THROW(API::Detail::RefreshResultsByOwner({live, destroyed}),
                 API::PrivateExceptions::InvalidArgumentException);
    // RefreshResults lets std::bad_typeid through for the null entry, again before anything is
    // sent.
    EXPECT_THROW(API::Detail::RefreshResults(site.connection->getClient(), {live, nullptr}), std::bad_typeid);
    EXPECT_TRUE(Requests(server).empty());
    // The live counter listed first was not refreshed by any of the three calls.
    EXPECT_EQ(live->ValueGet(), -1);
}

TEST_F(ResultsRefresh, AClassWithoutARefreshFunctionIsRefused) {
    // Unlike Figure, this class never registers a refresh function.
    struct Unregistered : API::AbstractRefreshableResult {
        explicit Unregistered(API::AbstractObject& parent) : API::AbstractRefreshableResult(parent, "Unregistered") {}
        bool Initialize() override { return true; }
        bool Finalize() override { return true; }
    };
    ScriptedServer server;
    Serve(server, "ModelTest.GetCounter", 0);
    Site site(root, server, ClientOwnerKind::FlumenServer, 1);
    Counter* counter = make<Counter>(*site.port, "counter");
    Unregistered stranger(*site.port);
    // The refusal comes before any request, even for the registered counter listed ahead of it.
    EXPECT_THROW(API::Detail::RefreshResults(site.connection->getClient(), {counter, &stranger}), std::logic_error);
    EXPECT_TRUE(Requests(server).empty());
}

TEST_F(ResultsRefresh, AResultOfABoundCommandBatchesUnderTheWrappedCommandsName) {
    using BoundCounter = Figure<Corvane::Communication::Bound<ModelTest::GetCounter>, 2>;
    ScriptedServer batching, plain;
    Serve(batching, "ModelTest.GetCounter", 3);
    Serve(plain, "ModelTest.GetCounter", 4, /*batched=*/false);
    Site a(root, batching, ClientOwnerKind::FlumenServer, 1);
    Site b(root, plain, ClientOwnerKind::FlumenServer, 2);
    BoundCounter* batched = make<BoundCounter>(*a.port, "a");
    BoundCounter* single = make<BoundCounter>(*b.port, "b");
    API::Detail::RefreshResultsByOwner({batched, single});
    // Both paths use the wrapped command's name: "ModelTest.GetCounter/Batch" on the batching
    // server and "ModelTest.GetCounter" on the plain one.
    EXPECT_EQ(Requests(batching), std::vector<std::string>{"ModelTest.GetCounter/Batch"});
    EXPECT_EQ(Requests(plain), std::vector<std::string>{"ModelTest.GetCounter"});
    // Offsets 3 and 4: port 1 gives 13 and port 2 gives 24.
    EXPECT_EQ(batched->ValueGet(), 13);
    EXPECT_EQ(single->ValueGet(), 24);
}
