/*
 * Works out a port's receive results and history from two sources: totals set by control, kept as
 * time-stamped changes in a bounded deque, and frame counts that an arrival callback reports after
 * a start time. `totalsAt` adds the last change at or before a time to what arrived up to that
 * time. `result` builds the current snapshot with first and last times and frame sizes. `history`
 * has the sampler cut windows and builds a cumulative and a per-window snapshot for each. `set`
 * and `result` start the sampler at the time given; `reset` restarts it and drops every change and
 * earlier arrival.
 */
#include "SimPortCounters.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Flumen::Sim {
namespace {

namespace Port = Corvane::Communication::Port;
using CounterId = Port::CounterId;

// Subtracts field by field; `history` uses it for what a window added to the totals before it.
SimPortCounters::Totals Difference(const SimPortCounters::Totals& a, const SimPortCounters::Totals& b) {
    return {a.unicastPackets - b.unicastPackets, a.unicastBytes - b.unicastBytes,
            a.broadcastPackets - b.broadcastPackets, a.broadcastBytes - b.broadcastBytes};
}

// Builds the map for one traffic kind. Example: 10 packets of 640 bytes with no sizes given yield
// six entries, with 64 as both the minimum and the maximum frame size; 0 packets yield only the
// four first entries.
Port::CounterMap Counters(std::int64_t stamp, std::int64_t duration, std::int64_t packets, std::int64_t bytes,
                          std::optional<std::int64_t> firstTime, std::optional<std::int64_t> lastTime,
                          std::optional<std::int64_t> minimumSize = std::nullopt,
                          std::optional<std::int64_t> maximumSize = std::nullopt) {
    // At most eight counters, listed in id order like a map's.
    std::pair<CounterId, std::int64_t> entries[8];
    std::size_t count = 0;
    // The adds below are at most eight, so `count` stays within the array.
    const auto add = [&](CounterId id, std::int64_t value) { entries[count++] = {id, value}; };
    add(CounterId::PacketCount, packets);
    add(CounterId::ByteCount, bytes);
    add(CounterId::Timestamp, stamp);
    add(CounterId::IntervalDuration, duration);
    // Frame sizes and first and last times exist only when frames came.
    if (packets > 0) {
        // Without the sizes of what arrived, every frame is of average size.
        const std::int64_t average = bytes / packets;
        add(CounterId::FramesizeMinimum, minimumSize.value_or(average));
        add(CounterId::FramesizeMaximum, maximumSize.value_or(average));
        if (firstTime) add(CounterId::TimestampFirst, *firstTime);
        if (lastTime) add(CounterId::TimestampLast, *lastTime);
    }
    // Pairs compare by id first, so this puts the entries in id order before they fill the map.
    std::sort(entries, entries + count);
    Port::CounterMap counters;
    for (std::size_t i = 0; i < count; ++i) counters[entries[i].first] = entries[i].second;
    return counters;
}

}  // namespace

// Replaces any earlier source; its frames up to `since` are never counted.
void SimPortCounters::receive(ArrivalSource source, std::int64_t since) {
    arrivals_ = std::move(source);
    arrivalsAfter_ = since;
}

// The arrival source stays; moving `arrivalsAfter_` to `now` drops what it reported before.
void SimPortCounters::reset(std::int64_t now) {
    sampler_.restart();
    baseline_ = {};
    changes_.clear();
    arrivalsAfter_ = now;
}

void SimPortCounters::set(std::int64_t now, const Totals& totals) {
    sampler_.start(now);
    // A change never goes back in time: it lands at the newest time known.
    if (!changes_.empty()) now = std::max(now, changes_.back().time);
    changes_.push_back({now, totals});
    // Past 4096 changes the oldest becomes the baseline, so earlier times read its totals instead
    // of zero.
    while (changes_.size() > kMaximumChanges) {
        baseline_ = changes_.front().totals;
        changes_.pop_front();
    }
}

FrameCounts SimPortCounters::arrivalsAt(std::int64_t time) const {
    // Until `receive` is called, `arrivalsAfter_` is the largest value, so no time passes the test
    // and nothing is counted; an empty source counts nothing either.
    return arrivals_ && time > arrivalsAfter_ ? arrivals_(arrivalsAfter_, time) : FrameCounts{};
}

SimPortCounters::Totals SimPortCounters::totalsAt(std::int64_t time) const {
    Totals totals = setTotalsAt(time);
    const FrameCounts arrived = arrivalsAt(time);
    totals.unicastPackets += arrived.unicastPackets();
    totals.unicastBytes += arrived.unicastBytes();
    totals.broadcastPackets += arrived.broadcastPackets;
    totals.broadcastBytes += arrived.broadcastBytes;
    return totals;
}

SimPortCounters::Totals SimPortCounters::setTotalsAt(std::int64_t time) const {
    // The changes are in time order.
    auto after = std::upper_bound(changes_.begin(), changes_.end(), time,
                                  [](std::int64_t t, const Change& change) { return t < change.time; });
    // Example: with changes at 100 and 200, time 150 gives the totals set at 100, and time 50
    // gives the baseline.
    return after == changes_.begin() ? baseline_ : std::prev(after)->totals;
}

Port::Snapshot SimPortCounters::sample(std::int64_t stamp, std::int64_t duration, const Totals& totals,
                                       std::optional<std::int64_t> firstTime,
                                       std::optional<std::int64_t> lastTime) const {
    return Port::Snapshot{
        Counters(stamp, duration, totals.unicastPackets, totals.unicastBytes, firstTime, lastTime),
        Counters(stamp, duration, totals.broadcastPackets, totals.broadcastBytes, firstTime, lastTime)};
}

Port::Result SimPortCounters::result(std::int64_t now) {
    sampler_.start(now);
    const Totals totals = totalsAt(now);
    std::optional<std::int64_t> first, last;
    // First and last times come from the changes only once the first one is not in the future; the
    // last is capped at `now`.
    if (!changes_.empty() && changes_.front().time <= now) {
        first = changes_.front().time;
        last = std::min(now, changes_.back().time);
    }
    FrameCounts times;
    times.first = first;
    times.last = last;
    const FrameCounts arrived = arrivalsAt(now);
    // Arrival times are merged in through `FrameCounts::add`.
    times.add(arrived);
    // The sizes of what arrived hold when nothing else was counted.
    const bool onlyArrivals = setTotalsAt(now).unicastPackets == 0 && setTotalsAt(now).broadcastPackets == 0;
    const FrameCounts none;
    const FrameCounts& sized = onlyArrivals ? arrived : none;
    const auto& minimum = sized.minimumSize;
    const auto& maximum = sized.maximumSize;
    const std::int64_t duration = sampler_.intervalDuration();
    return Port::Result(now, Port::Snapshot{Counters(now, duration, totals.unicastPackets, totals.unicastBytes,
                                                     times.first, times.last, minimum, maximum),
                                            Counters(now, duration, totals.broadcastPackets, totals.broadcastBytes,
                                                     times.first, times.last, minimum, maximum)});
}

// Each window gives the cumulative totals at its end, then what came after its stamp; the first
// window counts from zero, so its two maps match. History samples carry no first or last times.
Port::History SimPortCounters::history(std::int64_t now) {
    const std::int64_t duration = sampler_.intervalDuration();
    return sampler_.history<Port::Snapshot>(now, [&](const SimSampler::Window& window) {
        const Totals cumulative = totalsAt(window.end);
        const Totals before = window.first ? Totals{} : totalsAt(window.stamp - 1);
        return std::make_pair(sample(window.stamp, duration, cumulative, std::nullopt, std::nullopt),
                              sample(window.stamp, duration, Difference(cumulative, before), std::nullopt,
                                     std::nullopt));
    });
}

}  // namespace Flumen::Sim
