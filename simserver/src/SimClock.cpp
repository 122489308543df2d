#include "SimClock.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace Flumen::Sim {

std::int64_t SimClock::systemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

std::int64_t SimClock::now() const { return (frozen_ ? frozenAt_ : systemNow()) + offset_; }

void SimClock::advance(std::int64_t nanoseconds) {
    if (nanoseconds < 0) throw std::invalid_argument("Sim.AdvanceClock: the clock does not go back");
    offset_ += nanoseconds;
    runDue();
}

void SimClock::freeze(bool frozen) {
    if (frozen == frozen_) return;
    if (frozen) {
        frozenAt_ = systemNow();
    } else {
        // Real time goes on from the frozen time: what passed meanwhile is not added.
        offset_ -= systemNow() - frozenAt_;
    }
    frozen_ = frozen;
}

void SimClock::at(std::int64_t time, Alarm alarm) {
    alarms_.emplace(time, std::move(alarm));
    runDue();
}

void SimClock::runDue() {
    // An alarm may set further alarms: take one at a time.
    while (!alarms_.empty() && alarms_.begin()->first <= now()) {
        Alarm alarm = std::move(alarms_.begin()->second);
        alarms_.erase(alarms_.begin());
        alarm();
    }
}

}  // namespace Flumen::Sim
