// A schedulable object for tests, on a port: its schedules are the stand-in
// server's generic ones, made with the control "Sim.CreateSchedule" until the
// real owners (HTTP clients, multicast sessions) exist. Used by the C++ tests
// against a scripted server and by the test-only Python module.
//
//   API::ChildObject<TestScheduleOwner> owner(new TestScheduleOwner(port));
//   API::Schedule* schedule = owner->ScheduleAdd();
#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "flumen/api/FlumenPort.h"
#include "flumen/api/SchedulableObject.h"
#include "flumen/api/ScheduleHelper.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/communication/ScheduleCommands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::Communication::Sim {
// (owner id) -> the id of a new schedule of that owner.
struct CreateSchedule : RPC::Creation<Schedule::Destroy, RPC::RemoteId> {};
}  // namespace Corvane::Communication::Sim

class TestScheduleOwner;

class TestSchedule : public API::ScheduleHelper<TestSchedule> {
public:
    explicit TestSchedule(TestScheduleOwner& owner);
};

// On the server the owner is the port itself: it shares the port's id.
class TestScheduleOwner : public API::SchedulableObject, public Corvane::RPC::ClientObject<TestScheduleOwner> {
public:
    explicit TestScheduleOwner(API::FlumenPort& port)
        : SchedulableObject(port, "TestScheduleOwner"),
          Corvane::RPC::ClientObject<TestScheduleOwner>(port.getClient(), port.getRemoteId()) {}
    // A parent of the caller's choice, for owners without a server above them.
    TestScheduleOwner(API::AbstractObject& parent, Corvane::RPC::Client& client, const Corvane::RPC::RemoteId& id)
        : SchedulableObject(parent, "TestScheduleOwner"), Corvane::RPC::ClientObject<TestScheduleOwner>(client, id) {}

    API::Schedule* createSchedule(const std::type_info& type) override {
        if (type == typeid(TestSchedule)) return new TestSchedule(*this);
        throw std::invalid_argument(std::string("TestScheduleOwner makes no schedule of type ") + type.name());
    }

    // A new schedule, adopted.
    API::Schedule* ScheduleAdd() { return addSchedule(createSchedule(typeid(TestSchedule))); }
};

inline TestSchedule::TestSchedule(TestScheduleOwner& owner)
    : ScheduleHelper(owner, owner.send<Corvane::Communication::Sim::CreateSchedule>(), "TestSchedule") {}
