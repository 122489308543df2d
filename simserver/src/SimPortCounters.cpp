#include "SimPortCounters.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "Corvane/Communication/ServerErrors.h"

namespace Flumen::Sim {
namespace {

namespace Port = Corvane::Communication::Port;
using CounterId = Port::CounterId;

SimPortCounters::Totals Difference(const SimPortCounters::Totals& a, const SimPortCounters::Totals& b) {
    return {a.unicastPackets - b.unicastPackets, a.unicastBytes - b.unicastBytes,
            a.broadcastPackets - b.broadcastPackets, a.broadcastBytes - b.broadcastBytes};
}

Port::CounterMap Counters(std::int64_t stamp, std::int64_t duration, std::int64_t packets, std::int64_t bytes,
                          std::optional<std::int64_t> firstTime, std::optional<std::int64_t> lastTime,
                          std::optional<std::int64_t> minimumSize = std::nullopt,
                          std::optional<std::int64_t> maximumSize = std::nullopt) {
    std::map<CounterId, std::int64_t> counters{{CounterId::PacketCount, packets},
                                               {CounterId::ByteCount, bytes},
                                               {CounterId::Timestamp, stamp},
                                               {CounterId::IntervalDuration, duration}};
    // Frame sizes and first and last times exist only when frames came.
    if (packets > 0) {
        // Without the sizes of what arrived, every frame is of average size.
        const std::int64_t average = bytes / packets;
        counters[CounterId::FramesizeMinimum] = minimumSize.value_or(average);
        counters[CounterId::FramesizeMaximum] = maximumSize.value_or(average);
        if (firstTime) counters[CounterId::TimestampFirst] = *firstTime;
        if (lastTime) counters[CounterId::TimestampLast] = *lastTime;
    }
    return Port::CounterMap(counters);
}

}  // namespace

void SimPortCounters::receive(ArrivalSource source, std::int64_t since) {
    arrivals_ = std::move(source);
    arrivalsAfter_ = since;
}

void SimPortCounters::reset(std::int64_t now) {
    start_.reset();
    baseline_ = {};
    changes_.clear();
    arrivalsAfter_ = now;
}

void SimPortCounters::set(std::int64_t now, const Totals& totals) {
    start(now);
    // A change never goes back in time: it lands at the newest time known.
    if (!changes_.empty()) now = std::max(now, changes_.back().time);
    changes_.push_back({now, totals});
    while (changes_.size() > kMaximumChanges) {
        baseline_ = changes_.front().totals;
        changes_.pop_front();
    }
}

std::int64_t SimPortCounters::start(std::int64_t now) {
    if (!start_) start_ = now;
    return *start_;
}

FrameCounts SimPortCounters::arrivalsAt(std::int64_t time) const {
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
    start(now);
    const Totals totals = totalsAt(now);
    std::optional<std::int64_t> first, last;
    if (!changes_.empty() && changes_.front().time <= now) {
        first = changes_.front().time;
        last = std::min(now, changes_.back().time);
    }
    FrameCounts times;
    times.first = first;
    times.last = last;
    const FrameCounts arrived = arrivalsAt(now);
    times.add(arrived);
    // The sizes of what arrived hold when nothing else was counted.
    const bool onlyArrivals = setTotalsAt(now).unicastPackets == 0 && setTotalsAt(now).broadcastPackets == 0;
    const FrameCounts none;
    const FrameCounts& sized = onlyArrivals ? arrived : none;
    const auto& minimum = sized.minimumSize;
    const auto& maximum = sized.maximumSize;
    return Port::Result(
        now, Port::Snapshot{Counters(now, intervalDuration_, totals.unicastPackets, totals.unicastBytes, times.first,
                                     times.last, minimum, maximum),
                            Counters(now, intervalDuration_, totals.broadcastPackets, totals.broadcastBytes,
                                     times.first, times.last, minimum, maximum)});
}

Port::History SimPortCounters::history(std::int64_t now) {
    const std::int64_t begin = start(now);
    if (now < begin) now = begin;
    const std::int64_t running = (now - begin) / intervalDuration_;
    const std::int64_t oldest = std::max<std::int64_t>(0, running - bufferLength_ + 1);
    Port::History history;
    history.timestamp = now;
    for (std::int64_t k = oldest; k <= running; ++k) {
        const std::int64_t stamp = begin + k * intervalDuration_;
        // A closed sample ends where the next begins; the running one now.
        const std::int64_t end = k == running ? now : stamp + intervalDuration_ - 1;
        const Totals cumulative = totalsAt(end);
        const Totals before = k == 0 ? Totals{} : totalsAt(stamp - 1);
        history.cumulative.push_back(sample(stamp, intervalDuration_, cumulative, std::nullopt, std::nullopt));
        history.interval.push_back(
            sample(stamp, intervalDuration_, Difference(cumulative, before), std::nullopt, std::nullopt));
    }
    return history;
}

void SimPortCounters::setIntervalDuration(std::int64_t nanoseconds) {
    if (nanoseconds <= 0)
        throw Corvane::Communication::InvalidConfig("interval duration " + std::to_string(nanoseconds) +
                                                    " ns is not above 0");
    intervalDuration_ = nanoseconds;
    start_.reset();
}

void SimPortCounters::setBufferLength(std::int64_t length) {
    if (length < 1 || length > kMaximumBufferLength)
        throw Corvane::Communication::InvalidConfig("buffer length " + std::to_string(length) + " outside 1.." +
                                                    std::to_string(kMaximumBufferLength));
    bufferLength_ = length;
}

}  // namespace Flumen::Sim
