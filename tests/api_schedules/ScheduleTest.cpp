// A schedule and the object that owns it: the commands and the cached wait,
// the owner's list (order, first failure, removal, finalisation), finding the
// server, a schedule that fails after its remote twin exists, and starting
// and stopping lists of schedules through a server and the root.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ScheduleFixture.h"

using namespace ScheduleTest;

namespace {

// Tests schedules and their owner. NewSchedule adds a schedule through the owner on the fixture's
// port, with ids counting from 5000. Each test clears the recorded calls and then checks which
// Schedule commands reached the scripted server, with which ids and in what order. Destroy
// requests are awaited with WaitUntil instead of being checked at once. The tests cover the cached
// initial wait, starts and stops that end at the first failure, removal and clearing order,
// finalisation, an owner with no server, and start and stop lists sent through a server and
// through the root.
class Schedules : public ScheduleServer {};

TEST_F(Schedules, CommandsCarryTheIdAndOnlyAcceptedWaitsAreKept) {
    API::Schedule& schedule = NewSchedule();
    // The create request carries the port's id, 1000.
    EXPECT_EQ(IdsOf(server, "Sim.CreateSchedule"), std::vector<std::int64_t>{1000});  // made on the port
    EXPECT_EQ(schedule.getRemoteId(), RemoteId(5000));
    EXPECT_EQ(schedule.GetSchedulableObject(), &Owner());
    server.clearCalls();

    EXPECT_EQ(schedule.InitialTimeToWaitGet(), 0);
    EXPECT_EQ(schedule.ServerGet(), root->ServerGet().at(0));
    // Reading the initial wait and the server both answer locally, without any request.
    EXPECT_TRUE(server.calls().empty());

    schedule.InitialTimeToWaitSet(-1);
    ASSERT_EQ(server.argumentsOf("Schedule.SetInitialTimeToWait").size(), 1u);
    EXPECT_EQ(SecondArgument<std::int64_t>(server.argumentsOf("Schedule.SetInitialTimeToWait")[0]), -1);
    EXPECT_EQ(schedule.InitialTimeToWaitGet(), -1);
    server.fail("Schedule.SetInitialTimeToWait", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    // A rejected set leaves the cached -1 in place instead of 5.
    EXPECT_THROW(schedule.InitialTimeToWaitSet(5), API::ConfigError);
    EXPECT_EQ(schedule.InitialTimeToWaitGet(), -1);
    EXPECT_NE(schedule.DescriptionGet().find("InitialTimeToWait"), std::string::npos);

    server.clearCalls();
    schedule.Prepare();
    schedule.Start();
    schedule.Stop();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Schedule.Prepare", "Schedule.Start", "Schedule.Stop"}));
    for (const auto& call : server.calls()) EXPECT_EQ(FirstId(call.arguments), 5000) << call.name;
}

TEST_F(Schedules, AnOwnerWithoutSchedulesSendsNothing) {
    TestScheduleOwner& owner = Owner();
    server.clearCalls();
    owner.ScheduleStart();
    owner.ScheduleStop();
    owner.ScheduleRemoveAll();
    EXPECT_TRUE(owner.ScheduleGet().empty());
    EXPECT_TRUE(server.calls().empty());
}

// The three schedules are 5000 to 5002, and the handler rejects 5001. Only 5000 and 5001 are sent,
// so the first failure keeps 5002 from being sent at all. The second round reuses the same three
// schedules.
TEST_F(Schedules, TheFirstFailureEndsAStartOrAStop) {
    for (const char* command : {"Schedule.Start", "Schedule.Stop"}) {
        SCOPED_TRACE(command);
        if (Owner().ScheduleGet().empty())
            for (int i = 0; i < 3; ++i) NewSchedule();
        server.clearCalls();
        server.on(command, [](const RecursiveAttribute& arguments) -> RecursiveAttribute {
            if (FirstId(arguments) == 5001) throw std::runtime_error("refused");
            return Pack();
        });
        const bool start = std::string(command) == "Schedule.Start";
        EXPECT_THROW(start ? Owner().ScheduleStart() : Owner().ScheduleStop(), API::Exception);
        EXPECT_EQ(IdsOf(server, command), (std::vector<std::int64_t>{5000, 5001}));
    }
}

// Removing one schedule destroys only that one, and the order of the rest is kept.
TEST_F(Schedules, RemovalDestroysOneScheduleAndClearingGoesLastFirst) {
    API::Schedule& first = NewSchedule();
    API::Schedule& middle = NewSchedule();
    API::Schedule& last = NewSchedule();
    API::Schedule& fourth = NewSchedule();
    server.clearCalls();

    Owner().ScheduleRemove(middle);
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 1; }));
    EXPECT_EQ(IdsOf(server, "Schedule.Destroy"), std::vector<std::int64_t>{5001});
    EXPECT_EQ(Owner().ScheduleGet(), (std::vector<API::Schedule*>{&first, &last, &fourth}));

    // One of another owner (or one already removed) is no schedule of this one.
    TestScheduleOwner other(Port());
    // This makes id 5004, after 5000 to 5003. Removing it through the wrong owner changes nothing.
    API::Schedule* foreign = other.createSchedule(typeid(TestSchedule));
    Owner().ScheduleRemove(*foreign);
    EXPECT_EQ(Owner().ScheduleGet().size(), 3u);
    delete foreign;  // never finalised: its remote twin goes all the same
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 2; }));

    Owner().ScheduleRemove(fourth);
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 3; }));
    server.clearCalls();
    Owner().ScheduleRemoveAll();
    // Clearing goes last first: 5002, then 5000.
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 2; }));
    EXPECT_EQ(IdsOf(server, "Schedule.Destroy"), (std::vector<std::int64_t>{5002, 5000}));
    EXPECT_TRUE(Owner().ScheduleGet().empty());

    for (int i = 0; i < 2; ++i) NewSchedule();
    server.clearCalls();
    owner.reset();  // the owner's finalisation
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 2; }));
    // The two new schedules are 5005 and 5006. Finalising the owner destroys them last first.
    EXPECT_EQ(IdsOf(server, "Schedule.Destroy"), (std::vector<std::int64_t>{5006, 5005}));
}

TEST_F(Schedules, AnOwnerWithoutAServerHasNoneAndItsScheduleIsUndone) {
    TestScheduleOwner& onPort = Owner();
    // Below the root, which is no server: the walk ends without one.
    API::ChildObject<TestScheduleOwner> stray(
        new TestScheduleOwner(*root.Get(), onPort.getClient(), onPort.getRemoteId()));
    try {
        stray->ServerGet();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "There is no server");
    }
    server.clearCalls();
    // ScheduleAdd creates the schedule on the server before it throws. The remote schedule is then
    // destroyed once, and the owner's list stays empty.
    EXPECT_THROW(stray->ScheduleAdd(), std::runtime_error);
    // Made on the server, then destroyed there exactly once.
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 1; }));
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Sim.CreateSchedule", "Schedule.Destroy"}));
    EXPECT_TRUE(stray->ScheduleGet().empty());
}

TEST_F(Schedules, AServerWalksItsListInOrderUntilTheFirstFailure) {
    API::Schedule& a = NewSchedule();
    API::Schedule& b = NewSchedule();
    API::Schedule& c = NewSchedule();
    API::FlumenServer& connection = *root->ServerGet().at(0);
    server.clearCalls();
    // The given order is kept, with repeats, giving 5002, 5000, 5002.
    connection.SchedulesStart({&c, &a, &c});
    EXPECT_EQ(IdsOf(server, "Schedule.Start"), (std::vector<std::int64_t>{5002, 5000, 5002}));
    server.fail("Schedule.Stop", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(connection.SchedulesStop({&b, &a}), API::ConfigError);
    // b (5001) fails, so a is never sent.
    EXPECT_EQ(IdsOf(server, "Schedule.Stop"), std::vector<std::int64_t>{5001});
}

TEST_F(Schedules, NullOrDestroyedEntriesAreRefusedBeforeAnythingIsSent) {
    API::Schedule& kept = NewSchedule();
    API::Schedule* removed = &NewSchedule();
    Owner().ScheduleRemove(*removed);
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Schedule.Destroy").size() == 1; }));
    API::FlumenServer& connection = *root->ServerGet().at(0);
    server.clearCalls();
    using Operation = std::function<void(const std::vector<API::Schedule*>&)>;
    const std::vector<Operation> operations = {
        [&](const auto& list) { root->SchedulesStart(list); }, [&](const auto& list) { root->SchedulesStop(list); },
        [&](const auto& list) { connection.SchedulesStart(list); },
        [&](const auto& list) { connection.SchedulesStop(list); }};
    for (const Operation& operation : operations) {
        // Both a null entry and a destroyed entry are refused by every one of the four operations,
        // before any request is sent.
        EXPECT_THROW(operation({&kept, nullptr}), API::ConfigError);
        EXPECT_THROW(operation({&kept, removed}), API::ConfigError);
    }
    // An empty list is accepted and sends nothing.
    root->SchedulesStart({});
    kept.Prepare();  // a round trip: whatever was sent before has arrived
    EXPECT_EQ(Requests(server), std::vector<std::string>{"Schedule.Prepare"});
}

}  // namespace
