// The stand-in's schedules on its clock, and the group steps over the ids a
// client names: one instant for every start, and nothing done when an id is
// unknown.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "flumen/rpc/Client.h"
#include "flumen/communication/ScheduleCommands.h"
#include "ServerThread.h"
#include "SimSchedule.h"
#include "SimServer.h"
#include "SimStream.h"

namespace {

namespace CG = Corvane::Communication::ScheduleGroup;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimFrame;
using Flumen::Sim::SimSchedule;
using Flumen::Sim::SimScheduler;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimStream;
using State = SimSchedule::State;

// Tests SimScheduler on a SimServer whose clock is frozen, so time moves only by advance, and
// tests the schedule group commands sent through an RPC client. A started schedule fires once its
// wait has passed, a new start replaces the pending alarm, and stop or destroy keeps it from
// firing. A group Start that names an unknown id does nothing; otherwise it gives every named
// stream and schedule one start instant.
TEST(SimSchedules, FireOnceAfterTheirWaitUnlessStoppedOrStartedAnew) {
    SimServer sim;
    sim.clock().freeze(true);
    int actions = 0;
    SimSchedule& schedule = sim.objects().create<SimSchedule>(
        nullptr, RemoteId(7), [&actions](SimServer&, SimSchedule&) { ++actions; });
    schedule.initialTimeToWait = 100;
    SimScheduler scheduler(sim);
    const std::int64_t start = sim.clock().now();

    scheduler.start(schedule, start);
    sim.clock().advance(99);
    EXPECT_EQ(schedule.state, State::Started);
    // Started anew at start + 50, the schedule now fires at start + 150, so the alarm due at start
    // + 100 does nothing.
    scheduler.start(schedule, start + 50);  // anew: the first alarm is void
    sim.clock().advance(1);
    EXPECT_EQ(actions, 0);
    sim.clock().advance(50);
    EXPECT_EQ(schedule.state, State::Fired);
    EXPECT_EQ(schedule.lastFireTime, start + 150);
    EXPECT_EQ(actions, 1);

    scheduler.start(schedule, sim.clock().now());
    scheduler.stop(schedule);
    sim.clock().advance(1000);
    EXPECT_EQ(schedule.state, State::Stopped);
    // The stop keeps the fire count at one even after the wait has passed.
    EXPECT_EQ(schedule.fireCount, 1);

    // A schedule destroyed before its alarm is simply not there to fire.
    scheduler.start(schedule, sim.clock().now());
    sim.objects().destroy(schedule.getRemoteId());
    sim.clock().advance(1000);
    EXPECT_EQ(actions, 1);
}

TEST(SimScheduleGroups, StartEverythingAtOneInstantOrNothingAtAll) {
    SimServer sim;
    sim.clock().freeze(true);
    // Ids come from the registry, so a and b differ although both get RemoteId(100) as an
    // argument.
    SimStream& a = sim.objects().create<SimStream>(nullptr, RemoteId(100));
    SimStream& b = sim.objects().create<SimStream>(nullptr, RemoteId(100));
    SimSchedule& schedule = sim.objects().create<SimSchedule>(nullptr, RemoteId(100));
    for (SimStream* stream : {&a, &b})
        stream->frames.push_back(sim.objects().create<SimFrame>(nullptr, stream->getRemoteId()).getRemoteId());
    Corvane::Testing::ServerThread thread(sim.rpc());
    Corvane::RPC::Client client(thread.address(), thread.port(), 5);

    // 999 names no object, so the call fails and a is left unstarted.
    EXPECT_ANY_THROW(client.send<CG::Start>(std::vector<RemoteId>{a.getRemoteId(), RemoteId(999)}));
    thread.run([&] {
        EXPECT_FALSE(Flumen::Sim::SimTransmitter(sim).active(a));
        EXPECT_EQ(schedule.state, State::Configured);
    });

    client.send<CG::Prepare>(std::vector<RemoteId>{schedule.getRemoteId()});
    client.send<CG::Start>(std::vector<RemoteId>{a.getRemoteId(), b.getRemoteId(), schedule.getRemoteId()});
    thread.run([&] {
        // The schedule's wait was never set, and it fires at the instant the streams start.
        EXPECT_EQ(a.startTime, b.startTime);
        EXPECT_EQ(schedule.state, State::Fired);
        EXPECT_EQ(schedule.lastFireTime, a.startTime);
        EXPECT_TRUE(Flumen::Sim::SimTransmitter(sim).active(b));
    });
    client.send<CG::Stop>(std::vector<RemoteId>{a.getRemoteId(), b.getRemoteId()});
    thread.run([&] { EXPECT_FALSE(Flumen::Sim::SimTransmitter(sim).active(a)); });
}

}  // namespace
