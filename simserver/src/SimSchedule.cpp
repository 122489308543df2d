/*
 * Names schedule states and runs a schedule's course: prepare marks it, start arms one clock alarm
 * that later fires the action, and stop voids that alarm. Each start or stop bumps the generation,
 * and an alarm fires only if the generation it captured is still current.
 */
#include "SimSchedule.h"

#include <algorithm>

#include "SimServer.h"

namespace Flumen::Sim {

std::string SimSchedule::StateText(State state) {
    switch (state) {
        case State::Configured: return "configured";
        case State::Prepared: return "prepared";
        case State::Started: return "started";
        case State::Fired: return "fired";
        case State::Stopped: return "stopped";
    }
    return "unknown";
}

void SimScheduler::prepare(SimSchedule& schedule) {
    // Preparing never demotes a running schedule.
    if (schedule.state != SimSchedule::State::Started) schedule.state = SimSchedule::State::Prepared;
}

void SimScheduler::start(SimSchedule& schedule, std::int64_t at) {
    // Bumping first voids any earlier start's alarm, so a restart fires once.
    const std::uint64_t generation = ++schedule.generation;
    schedule.state = SimSchedule::State::Started;
    // A negative wait fires at the start.
    const std::int64_t fireTime = at + std::max<std::int64_t>(schedule.initialTimeToWait, 0);
    // By id: the schedule may be gone when the alarm runs.
    sim_.clock().at(fireTime, [&sim = sim_, id = schedule.getRemoteId(), generation, fireTime] {
        SimSchedule* due = sim.objects().find<SimSchedule>(id);
        if (!due || due->generation != generation) return;
        due->state = SimSchedule::State::Fired;
        ++due->fireCount;
        due->lastFireTime = fireTime;
        if (due->action) due->action(sim, *due);
    });
}

void SimScheduler::stop(SimSchedule& schedule) {
    ++schedule.generation;
    // A fired or never-started schedule keeps its state; only a pending alarm is voided.
    if (schedule.state == SimSchedule::State::Started) schedule.state = SimSchedule::State::Stopped;
}

}  // namespace Flumen::Sim
