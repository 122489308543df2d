// Scripted servers that serve streams (StreamFixture.h), the control that
// makes test schedules (ids from 5000) and every schedule and group command,
// and the test owner of schedules on a port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/ScheduleGroup.h"
#include "StreamFixture.h"
#include "TestScheduleOwner.h"

namespace ScheduleTest {

using namespace StreamTest;

inline const std::vector<std::string> kGroupCommands = {"ScheduleGroup.Prepare", "ScheduleGroup.Start",
                                                        "ScheduleGroup.Stop"};

// Answers what a schedule server answers besides streams and ports;
// schedule ids from `firstId`.
inline void ServeSchedules(ScriptedServer& target, std::int64_t firstId = 5000) {
    auto next = std::make_shared<std::int64_t>(firstId);
    target.on("Sim.CreateSchedule", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
    for (const char* command : {"Schedule.SetInitialTimeToWait", "Schedule.Prepare", "Schedule.Start",
                                "Schedule.Stop", "Schedule.Destroy"})
        target.reply(command, Pack());
    for (const std::string& command : kGroupCommands) target.reply(command, Pack());
}

// The ids of a group step's request.
inline std::vector<std::int64_t> GroupIds(const RecursiveAttribute& arguments) {
    std::vector<RemoteId> ids;
    Corvane::RPC::Detail::UnpackStructImpl(arguments, ids);
    std::vector<std::int64_t> numbers;
    for (const RemoteId& id : ids) numbers.push_back(id.asInt64());
    return numbers;
}

// The ids of every request of one command, in order.
inline std::vector<std::int64_t> IdsOf(const ScriptedServer& target, const std::string& command) {
    std::vector<std::int64_t> ids;
    for (const RecursiveAttribute& arguments : target.argumentsOf(command)) ids.push_back(FirstId(arguments));
    return ids;
}

inline std::size_t GroupRequests(const ScriptedServer& target) {
    std::size_t count = 0;
    for (const std::string& command : kGroupCommands) count += target.argumentsOf(command).size();
    return count;
}

class ScheduleServer : public StreamServer {
protected:
    ScheduleServer() { ServeSchedules(server); }

    // The test owner on the port, made on first use; it goes before the root.
    TestScheduleOwner& Owner() {
        if (!owner) owner = std::make_unique<API::ChildObject<TestScheduleOwner>>(new TestScheduleOwner(Port()));
        return **owner;
    }
    API::Schedule& NewSchedule() { return *Owner().ScheduleAdd(); }
    API::ScheduleGroup& NewGroup() { return *root->ScheduleGroupCreate(); }

    std::unique_ptr<API::ChildObject<TestScheduleOwner>> owner;
};

// A second server B with a port (id 1000 as well), streams from 2500 and
// schedules from 6000, and an owner on that port.
class TwoServers : public ScheduleServer {
protected:
    TwoServers() {
        ServeInterfacesAndPorts(second, DefaultRecords());
        auto next = std::make_shared<std::int64_t>(2500);
        second.on("Stream.Create", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        second.reply("Stream.Destroy", Pack());
        ServeSchedules(second, 6000);
    }
    ~TwoServers() override {
        // B's connection goes while B still runs.
        secondOwner.reset();
        if (secondPort) root->ServerRemove(*secondPort->ServerGet());
    }

    API::FlumenPort& SecondPort() {
        if (!secondPort) secondPort = Connect(second)->InterfaceGetByName("trunk-1-1")->PortCreate();
        return *secondPort;
    }
    TestScheduleOwner& SecondOwner() {
        if (!secondOwner)
            secondOwner = std::make_unique<API::ChildObject<TestScheduleOwner>>(new TestScheduleOwner(SecondPort()));
        return **secondOwner;
    }

    ScriptedServer second;
    API::FlumenPort* secondPort = nullptr;
    std::unique_ptr<API::ChildObject<TestScheduleOwner>> secondOwner;
};

}  // namespace ScheduleTest
