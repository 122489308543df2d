// Schedule groups: the status machine, the split of a step per server, a
// failing server, what MembersGet lists, the group record of members, and
// members that die while a group lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <functional>
#include <set>
#include <utility>

#include "ScheduleFixture.h"

using namespace ScheduleTest;
using Status = API::ScheduleGroupStatus;

namespace {

// Tests schedule groups against the scripted servers of the fixtures, which answer every stream,
// schedule and group command. Each test builds streams, schedules and groups, clears the recorded
// calls, runs a step, and then checks the group's status and the group requests that reached each
// server, with their ids. The tests cover the status table, how a step is split per server, a
// server that fails part way, what MembersGet lists, the group recorded by a member, and members
// that die while groups still list them. They also cover a root or a whole process ending with
// live groups, and root-level SchedulesStart and SchedulesStop across two servers.
class Groups : public ScheduleServer {};
class GroupsOnTwoServers : public TwoServers {};

// Only the int value of an operation appears in the trace, so a failing row shows Add as 0 through
// Clear as 5.
enum class Operation { Add, Prepare, Start, Stop, Remove, Clear };

struct Transition {
    Status from;
    Operation operation;
    Status to;  // Error: refused with ScheduleNotPrepared
};

// Each row gets a fresh group holding the one shared stream. The group is driven to the row's
// starting status, the recorded calls are cleared, and then the single operation is run.
TEST_F(Groups, EachStatusAcceptsOrRefusesEachOperation) {
    constexpr Status C = Status::Configuration, P = Status::Prepared, S = Status::Started, T = Status::Stopped,
                     Refused = Status::Error;
    // For example, {P, Add, C} means adding a member to a prepared group sends it back to
    // Configuration. {S, Add, Refused} means a started group refuses new members. Remove and Clear
    // never change the status.
    const std::vector<Transition> table = {
        {C, Operation::Add, C},     {C, Operation::Prepare, P}, {C, Operation::Start, Refused},
        {C, Operation::Stop, Refused}, {C, Operation::Remove, C}, {C, Operation::Clear, C},
        {P, Operation::Add, C},     {P, Operation::Prepare, P}, {P, Operation::Start, S},
        {P, Operation::Stop, Refused}, {P, Operation::Remove, P}, {P, Operation::Clear, P},
        {S, Operation::Add, Refused}, {S, Operation::Prepare, P}, {S, Operation::Start, Refused},
        {S, Operation::Stop, T},    {S, Operation::Remove, S},  {S, Operation::Clear, S},
        {T, Operation::Add, C},     {T, Operation::Prepare, P}, {T, Operation::Start, Refused},
        {T, Operation::Stop, Refused}, {T, Operation::Remove, T}, {T, Operation::Clear, T},
    };
    API::Stream& stream = NewStream();
    for (const Transition& row : table) {
        SCOPED_TRACE(testing::Message() << "from " << API::ConvertScheduleGroupStatusToString(row.from)
                                        << ", operation " << static_cast<int>(row.operation));
        API::ScheduleGroup& group = NewGroup();
        group.MembersAdd(stream);
        if (row.from != C) group.Prepare();
        if (row.from == S || row.from == T) group.Start();
        if (row.from == T) group.Stop();
        // Stops the whole test if the Prepare, Start and Stop calls above did not reach the row's
        // starting status, since every check after this depends on it.
        ASSERT_EQ(group.StatusGet(), row.from);
        // Clearing the calls here means the count below sees only the requests sent by the
        // operation under test.
        server.clearCalls();

        const std::map<Operation, std::function<void()>> run = {
            {Operation::Add, [&] { group.MembersAdd(stream); }},
            {Operation::Prepare, [&] { group.Prepare(); }},
            {Operation::Start, [&] { group.Start(); }},
            {Operation::Stop, [&] { group.Stop(); }},
            {Operation::Remove, [&] { group.MembersRemove(stream); }},
            {Operation::Clear, [&] { group.MembersClear(); }}};
        if (row.to == Refused) {
            // A refusal must leave the status exactly as it was.
            EXPECT_THROW(run.at(row.operation)(), API::PrivateExceptions::ScheduleNotPrepared);
            EXPECT_EQ(group.StatusGet(), row.from);
        } else {
            run.at(row.operation)();
            EXPECT_EQ(group.StatusGet(), row.to);
        }
        // Only an accepted Prepare, Start or Stop sends a request, and it sends one. For example,
        // {S, Prepare, P} expects one ScheduleGroup.Prepare, while {C, Start, Refused} and every
        // Add, Remove or Clear expect none.
        const bool step = row.to != Refused && (row.operation == Operation::Prepare ||
                                                row.operation == Operation::Start || row.operation == Operation::Stop);
        EXPECT_EQ(GroupRequests(server), step ? 1u : 0u);
        // The stream is already a member, so Add keeps the length at 1. The length is also 1 after
        // a refused Add.
        EXPECT_EQ(group.MembersLengthGet(), row.operation == Operation::Remove || row.operation == Operation::Clear ? 0 : 1);
    }
}

// The message is checked word for word. The refusal is caught as an API::ConfigError.
TEST_F(Groups, TheRefusalNamesThePreparation) {
    API::ScheduleGroup& group = NewGroup();
    try {
        group.Start();
        FAIL() << "no error";
    } catch (const API::ConfigError& error) {
        EXPECT_STREQ(error.what(), "You must prepare the ScheduleGroup before trying to start it");
    }
}

TEST_F(Groups, AnEmptyGroupStepsThroughItsStatusesWithoutSending) {
    API::ScheduleGroup& group = NewGroup();
    // Creating the port first means its setup requests happen before clearCalls, so any request
    // left afterwards would have to come from the group.
    Port();
    server.clearCalls();
    group.Prepare();
    EXPECT_EQ(group.StatusGet(), Status::Prepared);
    group.Start();
    EXPECT_EQ(group.StatusGet(), Status::Started);
    group.Stop();
    EXPECT_EQ(group.StatusGet(), Status::Stopped);
    EXPECT_TRUE(server.calls().empty());
}

// The schedule was added before the stream, yet the Prepare request carries {2000, 5000}, with the
// stream first. MembersGet, MembersLengthGet and the description count only the stream, and they
// count it once even though it was added twice.
TEST_F(Groups, SchedulesAreCommandedButNotListed) {
    API::Stream& stream = NewStream();
    API::Schedule& schedule = NewSchedule();
    API::ScheduleGroup& group = NewGroup();
    group.MembersAdd(schedule);
    group.MembersAdd(stream);
    group.MembersAdd(stream);
    EXPECT_EQ(group.MembersGet(), std::vector<API::AbstractObject*>{&stream});
    EXPECT_EQ(group.MembersLengthGet(), 1);
    group.Prepare();
    ASSERT_EQ(server.argumentsOf("ScheduleGroup.Prepare").size(), 1u);
    EXPECT_EQ(GroupIds(server.argumentsOf("ScheduleGroup.Prepare")[0]), (std::vector<std::int64_t>{2000, 5000}));
    const std::string description = group.DescriptionGet();
    EXPECT_NE(description.find("Number of members: 1"), std::string::npos) << description;
    EXPECT_NE(description.find("Status: prepared"), std::string::npos) << description;
}

TEST_F(Groups, RemovingTakesOutOnlyMembersAndMovingTheRecordLeavesTheOldGroup) {
    API::Stream& stream = NewStream();
    API::Stream& outsider = NewStream();
    API::Schedule& schedule = NewSchedule();
    API::ScheduleGroup& first = NewGroup();
    API::ScheduleGroup& second = NewGroup();
    first.MembersAdd(stream);
    first.MembersAdd(schedule);
    // Removing a stream that was never added leaves the listed count at 1. The schedule is not
    // counted.
    first.MembersRemove(outsider);
    EXPECT_EQ(first.MembersLengthGet(), 1);

    // The record does not follow membership, and forgetting it keeps the member.
    stream.SetScheduleGroup(first);
    stream.UnsetScheduleGroup();
    // The record was cleared just before, so setting second does not take the stream out of first.
    stream.SetScheduleGroup(second);
    EXPECT_EQ(first.MembersLengthGet(), 1);
    stream.SetScheduleGroup(first);   // the previous group, second, lists nothing
    stream.SetScheduleGroup(first);   // already recorded: nothing
    EXPECT_EQ(first.MembersLengthGet(), 1);
    stream.SetScheduleGroup(second);  // first drops it
    EXPECT_EQ(first.MembersLengthGet(), 0);
    // Recording a group does not make the stream its member, so second still lists nothing.
    EXPECT_EQ(second.MembersLengthGet(), 0);

    // By the mixin alone: a schedule is found as a schedule.
    first.MembersRemove(static_cast<API::GroupSchedulableObject&>(schedule));
    server.clearCalls();
    first.Prepare();
    // Once the schedule is gone, first has nothing to command, so Prepare sends no group request.
    EXPECT_EQ(GroupRequests(server), 0u);
}

// On server A the members are streams 2000 and 2001 and schedule 5000. On B they are stream 2500
// and schedule 6000. Each step must reach each server once, carrying only that server's ids.
TEST_F(GroupsOnTwoServers, EachServerGetsOneRequestWithOnlyItsMembers) {
    API::Stream& a1 = NewStream();
    API::Stream& a2 = NewStream();
    API::Schedule& aSchedule = NewSchedule();
    API::Stream& b = *SecondPort().TxStreamAdd();
    API::Schedule& bSchedule = *SecondOwner().ScheduleAdd();
    API::ScheduleGroup& group = NewGroup();
    // Members are added in mixed server order and schedules before streams. This shows that the
    // request layout does not depend on the order of adding.
    for (API::Schedule* schedule : {&bSchedule, &aSchedule}) group.MembersAdd(*schedule);
    for (API::Stream* stream : {&b, &a2, &a1}) group.MembersAdd(*stream);
    server.clearCalls();
    second.clearCalls();

    for (const std::string& command : kGroupCommands) {
        SCOPED_TRACE(command);
        if (command == "ScheduleGroup.Prepare") group.Prepare();
        if (command == "ScheduleGroup.Start") group.Start();
        if (command == "ScheduleGroup.Stop") group.Stop();
        ASSERT_EQ(server.argumentsOf(command).size(), 1u);
        ASSERT_EQ(second.argumentsOf(command).size(), 1u);
        const std::vector<std::int64_t> onA = GroupIds(server.argumentsOf(command)[0]);
        ASSERT_EQ(onA.size(), 3u);
        // The order of the two streams within A's request is not fixed by this test, so they are
        // compared as a set.
        EXPECT_EQ(std::set<std::int64_t>(onA.begin(), onA.begin() + 2), (std::set<std::int64_t>{2000, 2001}));
        EXPECT_EQ(onA[2], 5000);  // streams before schedules
        EXPECT_EQ(GroupIds(second.argumentsOf(command)[0]), (std::vector<std::int64_t>{2500, 6000}));
    }
}

// The earlier server is made to fail in the first round and the later one in the second. In both
// rounds Start throws and the group stays Prepared. When the earlier server fails, the later one
// receives nothing.
TEST_F(GroupsOnTwoServers, AFailingServerKeepsTheStatusAndStopsTheStep) {
    API::ScheduleGroup& group = NewGroup();
    group.MembersAdd(NewStream());
    group.MembersAdd(*SecondPort().TxStreamAdd());
    group.Prepare();
    // The step goes to the servers in the order of their objects' addresses.
    API::FlumenServer* serverA = Port().ServerGet();
    API::FlumenServer* serverB = SecondPort().ServerGet();
    ScriptedServer& earlier = serverA < serverB ? server : second;
    ScriptedServer& later = serverA < serverB ? second : server;

    for (ScriptedServer* failing : {&earlier, &later}) {
        server.clearCalls();
        second.clearCalls();
        failing->fail("ScheduleGroup.Start", {"DomainError", "ConfigError", "InvalidConfig"}, "refused");
        EXPECT_THROW(group.Start(), API::ConfigError);
        EXPECT_EQ(group.StatusGet(), Status::Prepared);
        EXPECT_EQ(earlier.argumentsOf("ScheduleGroup.Start").size(), 1u);
        // When the later server fails, the earlier one has already been sent its Start, yet the
        // status still stays Prepared.
        EXPECT_EQ(later.argumentsOf("ScheduleGroup.Start").size(), failing == &later ? 1u : 0u);
        // Restoring the plain reply means each round sees only its own failure, and the final
        // Start succeeds.
        failing->reply("ScheduleGroup.Start", Pack());
    }
    group.Start();
    EXPECT_EQ(group.StatusGet(), Status::Started);
}

// Every way a member dies; afterwards the group reaches only live members,
// in its steps, listings, clearing and its own end.
TEST_F(Groups, DeadMembersLeaveEveryGroup) {
    // `streamDies` and `scheduleDies` say which of the two shared members the `kill` step
    // destroys. These flags drive the ids that `other` is expected to send.
    struct Death {
        const char* how;
        std::function<void(API::Stream&, API::Schedule&)> kill;
        bool streamDies;
        bool scheduleDies;
    };
    const std::vector<Death> deaths = {
        {"stream removed", [](API::Stream& s, API::Schedule&) { s.PortGet()->TxStreamRemove(s); }, true, false},
        {"schedule removed", [this](API::Stream&, API::Schedule& s) { Owner().ScheduleRemove(s); }, false, true},
        {"owner finalised", [this](API::Stream&, API::Schedule&) { owner.reset(); }, false, true},
        {"port destroyed with its streams and the owner on it",
         [this](API::Stream&, API::Schedule&) {
             owner.reset();
             // std::exchange clears the fixture's port pointer, so later rounds and teardown do
             // not use the destroyed port.
             API::FlumenPort* gone = std::exchange(port, nullptr);
             gone->ServerGet()->PortDestroy(*gone);
         },
         true, true},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.how);
        API::Stream& stream = NewStream();
        API::Stream& survivor = NewStream();
        API::Schedule& schedule = NewSchedule();
        // The ids are read before the kill, because the objects may no longer exist afterwards.
        const std::int64_t streamId = stream.getRemoteId().asInt64();
        const std::int64_t scheduleId = schedule.getRemoteId().asInt64();
        API::ScheduleGroup& group = NewGroup();
        API::ScheduleGroup& other = NewGroup();
        for (API::ScheduleGroup* g : {&group, &other}) {
            g->MembersAdd(stream);
            g->MembersAdd(schedule);
        }
        // Only `group` lists the survivor. The records of both dead candidates point at `other`,
        // so both membership and record are in play.
        group.MembersAdd(survivor);
        stream.SetScheduleGroup(other);
        schedule.SetScheduleGroup(other);

        death.kill(stream, schedule);
        server.clearCalls();
        std::vector<std::int64_t> expected;
        if (!death.streamDies) expected.push_back(streamId);
        // For example, "schedule removed" expects {streamId}. "port destroyed…" expects nothing at
        // all, so no group request may be sent.
        if (!death.scheduleDies) expected.push_back(scheduleId);
        other.Prepare();
        if (expected.empty()) {
            EXPECT_EQ(GroupRequests(server), 0u);
        } else {
            ASSERT_EQ(server.argumentsOf("ScheduleGroup.Prepare").size(), 1u);
            EXPECT_EQ(GroupIds(server.argumentsOf("ScheduleGroup.Prepare")[0]), expected);
        }
        // The count includes only streams, so it drops to 0 exactly when the stream died.
        EXPECT_EQ(other.MembersLengthGet(), death.streamDies ? 0 : 1);
        other.MembersClear();
        // Leave the next round a fresh port, owner and groups' worth of members.
        if (port) {
            for (API::Stream* s : port->TxStreamGet()) port->TxStreamRemove(*s);
        }
        if (owner) Owner().ScheduleRemoveAll();
        // By now every member of `group` has been removed, so this listing must reach none of
        // them.
        group.MembersGet();
    }
}

}  // namespace

namespace {

// Roots that end with groups whose members are still alive.
TEST(GroupsAtTheEnd, TheRootEndsWithLiveMembersWhicheverWayItGoes) {
    // The same setup runs twice: once with the root finalised through ChildObject::destroy and
    // once with a plain delete. Each time the root still holds a group listing a live stream, and
    // that stream records a second group.
    for (const bool finalised : {true, false}) {
        SCOPED_TRACE(finalised ? "finalised" : "deleted without finalisation");
        Corvane::Testing::LogCapture log{Corvane::Logging::TRACE};
        ScriptedServer target;
        ApiServersTest::ServeInterfacesAndPorts(target, ApiServersTest::DefaultRecords());
        // Every Stream.Create here gets id 2000, which is enough because only one stream is made.
        target.on("Stream.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(2000)); });
        target.reply("Stream.Destroy", Pack());
        auto* root = new API::Flumen();
        API::FlumenPort* port =
            root->ServerAdd(target.host(), target.port(), 5000000000LL)->InterfaceGetByName("trunk-1-1")->PortCreate();
        API::Stream& stream = *port->TxStreamAdd();
        API::ScheduleGroup& group = *root->ScheduleGroupCreate();
        API::ScheduleGroup& recorded = *root->ScheduleGroupCreate();
        group.MembersAdd(stream);
        stream.SetScheduleGroup(recorded);
        if (finalised) API::ChildObject<API::Flumen>::destroy(root);
        else delete root;
    }
}

// The exit program runs as a separate process with its stdout discarded and its stderr written to
// a temporary file. The process must exit with 0, and the captured text must contain neither
// "Leaks detected" nor "ERROR".
TEST(GroupsAtTheEnd, AProcessEndsWithLiveGroupsAndMembersCleanly) {
    const std::string err = testing::TempDir() + "flumen-exit.err";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(FLUMEN_EXIT_PROGRAM) + "' >/dev/null 2>'" + err + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Leaks detected"), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
}

}  // namespace

namespace {

class RootOnTwoServers : public TwoServers {};

// The list a2, b2, a1, b1, a2 must be sent server by server, in the order of the servers' object
// addresses. Within a server the given order is kept, including repeats: A gets 5001, 5000, 5001
// and B gets 6001, 6000.
TEST_F(RootOnTwoServers, SchedulesGoServerByServerInTheGivenOrder) {
    API::Schedule& a1 = NewSchedule();
    API::Schedule& a2 = NewSchedule();
    API::Schedule& b1 = *SecondOwner().ScheduleAdd();
    API::Schedule& b2 = *SecondOwner().ScheduleAdd();
    auto order = std::make_shared<std::vector<std::int64_t>>();
    auto mutex = std::make_shared<std::mutex>();
    // The Start and Stop handlers of both servers append to one shared vector, guarded by one
    // mutex.
    for (ScriptedServer* target : {&server, &second})
        for (const char* command : {"Schedule.Start", "Schedule.Stop"})
            target->on(command, [order, mutex](const RecursiveAttribute& arguments) {
                std::lock_guard<std::mutex> lock(*mutex);
                order->push_back(FirstId(arguments));
                return Pack();
            });
    const bool aFirst = Port().ServerGet() < SecondPort().ServerGet();
    const std::vector<std::int64_t> onA = {5001, 5000, 5001}, onB = {6001, 6000};
    std::vector<std::int64_t> expected = aFirst ? onA : onB;
    expected.insert(expected.end(), (aFirst ? onB : onA).begin(), (aFirst ? onB : onA).end());

    root->SchedulesStart({&a2, &b2, &a1, &b1, &a2});
    EXPECT_EQ(*order, expected);
    order->clear();
    root->SchedulesStop({&a2, &b2, &a1, &b1, &a2});
    EXPECT_EQ(*order, expected);

    // The first failing server ends the operation.
    order->clear();
    (aFirst ? server : second).fail("Schedule.Start", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(root->SchedulesStart({&a1, &b1}), API::ConfigError);
    // The failing server's handler is replaced, so nothing is recorded for it. The other server is
    // never reached, so the order stays empty.
    EXPECT_TRUE(order->empty());
}

}  // namespace
