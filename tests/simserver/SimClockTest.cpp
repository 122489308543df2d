// The stand-in's one clock: frozen time, advances and alarms.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimClock.h"

namespace {

using Flumen::Sim::SimClock;

// A frozen clock's now() changes only through advance(); a negative step throws invalid_argument
// and leaves the time unchanged, and after unfreezing time does not fall below where the advances
// left it.
TEST(SimClock, FrozenTimeMovesOnlyByAdvancesAndNeverBack) {
    SimClock clock;
    clock.freeze(true);
    const std::int64_t start = clock.now();
    EXPECT_EQ(clock.now(), start);
    clock.advance(250);
    EXPECT_EQ(clock.now(), start + 250);
    EXPECT_THROW(clock.advance(-1), std::invalid_argument);
    EXPECT_EQ(clock.now(), start + 250);
    clock.freeze(false);
    EXPECT_GE(clock.now(), start + 250);
}

TEST(SimClock, AlarmsRunOnceDueInTimeOrderAndMayArmMore) {
    SimClock clock;
    clock.freeze(true);
    const std::int64_t t0 = clock.now();
    std::vector<std::string> fired;
    clock.at(t0 + 20, [&] { fired.push_back("b"); });
    clock.at(t0 + 10, [&] {
        fired.push_back("a");
        clock.at(t0 + 15, [&] { fired.push_back("a2"); });  // due within the same advance
    });
    clock.at(t0 + 20, [&] { fired.push_back("c"); });        // same time: in the order set
    clock.at(t0 + 99, [&] { fired.push_back("late"); });
    // Fires during at() itself, so fired already holds "now" before any advance.
    clock.at(t0, [&] { fired.push_back("now"); });           // already due: runs at once
    EXPECT_EQ(fired, (std::vector<std::string>{"now"}));

    // Advancing by 20 runs due alarms in time order, including a2, armed by a during this same
    // advance; b and c, both due at 20, run in the order they were set.
    clock.advance(20);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "a", "a2", "b", "c"}));
    // Each alarm runs once, so runDue at the same time finds nothing left.
    clock.runDue();
    EXPECT_EQ(fired.size(), 5u);
    clock.advance(100);
    EXPECT_EQ(fired.back(), "late");
}

}  // namespace
