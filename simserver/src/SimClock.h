// The stand-in server's one clock, shared by every command area.
//
// It reads the system clock in nanoseconds plus an offset that only grows, so
// examples and scripts see time pass. Tests freeze it ("Sim.FreezeClock") and
// move it ("Sim.AdvanceClock") to count exactly. Something that completes
// later is an alarm: a callback run once the clock has passed its time, from
// the server's 100 ms tick, before each command is served, or at once by an
// advance. Nothing here sleeps.
// Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace Flumen::Sim {

class SimClock {
public:
    using Alarm = std::function<void()>;

    // Nanoseconds since the epoch.
    std::int64_t now() const;

    // Moves the clock forward (never back) and runs the alarms now due.
    void advance(std::int64_t nanoseconds);
    // Halts the clock at its current time; advances still move it.
    // freeze(false) lets it follow real time again from where it stands.
    void freeze(bool frozen);
    bool frozen() const { return frozen_; }

    // Runs `alarm` once the clock reaches `time` (at once if it has). Alarms
    // due at one time run in the order they were set.
    void at(std::int64_t time, Alarm alarm);
    // Runs the alarms that are due; the server calls it on every tick and before every command.
    void runDue();

private:
    static std::int64_t systemNow();

    std::int64_t offset_ = 0;
    bool frozen_ = false;
    std::int64_t frozenAt_ = 0;
    std::multimap<std::int64_t, Alarm> alarms_;
};

}  // namespace Flumen::Sim
