// Schedules and schedule groups:
//
//   "Schedule.SetInitialTimeToWait" [id, INT64 ns]   any value; a negative wait fires at the start
//   "Schedule.Prepare", "Schedule.Start", "Schedule.Stop" [id]
//   "Schedule.Destroy"              [id]
//   "ScheduleGroup.Prepare"         [LIST ids]  prepares the listed schedules
//   "ScheduleGroup.Start"           [LIST ids]  starts the listed streams, schedules and HTTP clients at one instant
//   "ScheduleGroup.Stop"            [LIST ids]  stops them
//
// A group step checks every id first: an id that names no stream or schedule
// fails the step, and nothing of it is done. The owners that make schedules
// (HTTP clients, multicast sessions) set what a schedule does when it fires;
// until then the controls
//
//   "Sim.CreateSchedule"   [owner id]  -> a schedule id; the owner is a port, which destroys it along
//   "Sim.GetScheduleState" [id]        -> LIST [STRING state, INT64 times fired, INT64 last firing time]
//
// make a schedule without an action and report how it went.
#include <cstdint>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/ScheduleCommands.h"
#include "flumen/rpc/Pack.h"
#include "SimPort.h"
#include "SimSchedule.h"
#include "SimServer.h"
#include "SimStream.h"

namespace {

namespace CS = Corvane::Communication::Schedule;
namespace CG = Corvane::Communication::ScheduleGroup;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimGroupMember;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimSchedule;
using Flumen::Sim::SimScheduler;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimStream;
using Flumen::Sim::SimTransmitter;

// The members a group step names, by kind; every id is checked before any is acted on.
struct GroupMembers {
    std::vector<SimStream*> streams;
    std::vector<SimSchedule*> schedules;
    std::vector<SimGroupMember*> others;

    GroupMembers(SimServer& sim, const std::vector<RemoteId>& ids) {
        for (const RemoteId& id : ids) {
            if (auto* stream = sim.objects().find<SimStream>(id)) streams.push_back(stream);
            else if (auto* other = sim.objects().find<SimGroupMember>(id)) others.push_back(other);
            else schedules.push_back(&sim.objects().get<SimSchedule>(id));
        }
    }
};

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Schedule) {
    auto schedule = [&sim](const RemoteId& id) -> SimSchedule& { return sim.objects().get<SimSchedule>(id); };

    sim.command<CS::SetInitialTimeToWait>(
        [schedule](const RemoteId& id, std::int64_t wait) { schedule(id).initialTimeToWait = wait; });
    sim.command<CS::Prepare>([&sim, schedule](const RemoteId& id) { SimScheduler(sim).prepare(schedule(id)); });
    sim.command<CS::Start>(
        [&sim, schedule](const RemoteId& id) { SimScheduler(sim).start(schedule(id), sim.clock().now()); });
    sim.command<CS::Stop>([&sim, schedule](const RemoteId& id) { SimScheduler(sim).stop(schedule(id)); });
    sim.command<CS::Destroy>([&sim, schedule](const RemoteId& id) {
        const RemoteId owner = schedule(id).owner;
        sim.objects().destroy(id);
        if (SimPort* port = sim.objects().find<SimPort>(owner)) std::erase(port->children, id);
    });

    sim.command<CG::Prepare>([&sim](const std::vector<RemoteId>& ids) {
        const GroupMembers members(sim, ids);
        for (SimSchedule* member : members.schedules) SimScheduler(sim).prepare(*member);
        for (SimGroupMember* member : members.others) member->groupPrepare(sim);
    });
    sim.command<CG::Start>([&sim](const std::vector<RemoteId>& ids) {
        const GroupMembers members(sim, ids);
        const std::int64_t now = sim.clock().now();
        for (SimStream* member : members.streams) SimTransmitter(sim).start(*member, now);
        for (SimSchedule* member : members.schedules) SimScheduler(sim).start(*member, now);
        for (SimGroupMember* member : members.others) member->groupStart(sim, now);
    });
    sim.command<CG::Stop>([&sim](const std::vector<RemoteId>& ids) {
        const GroupMembers members(sim, ids);
        for (SimStream* member : members.streams) SimTransmitter(sim).stop(*member);
        for (SimSchedule* member : members.schedules) SimScheduler(sim).stop(*member);
        for (SimGroupMember* member : members.others) member->groupStop(sim, sim.clock().now());
    });

    sim.controlCommand("Sim.CreateSchedule", [&sim](ClientSession& session, const RemoteId& ownerId) {
        SimPort& owner = sim.objects().get<SimPort>(ownerId);
        const RemoteId id = sim.objects().create<SimSchedule>(&session, ownerId).getRemoteId();
        owner.children.push_back(id);
        return id;
    });
    sim.controlCommand("Sim.GetScheduleState", [schedule](const RemoteId& id) {
        const SimSchedule& target = schedule(id);
        return Corvane::RPC::Detail::PackStruct(SimSchedule::StateText(target.state), target.fireCount,
                                                target.lastFireTime);
    });
}
