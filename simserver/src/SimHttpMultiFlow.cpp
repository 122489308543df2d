/*
 * Works out a multi-session HTTP flow in closed form. The constructor splits the slots into groups
 * by how many requests the connection limit leaves each. Every setRate stores a RateChange holding
 * where a slot stood at that time. slotAt finds the change in force at a time and runs its
 * snapshot forward with advance, which skips whole connect-plus-transfer cycles by division.
 * requestsDoneAt and payloadAt build on slotAt, predictEnd uses them to find the end after each
 * rate change, and totals reads everything at a time clamped to finish().
 */
#include "SimHttpMultiFlow.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Flumen::Sim {

namespace {

constexpr std::int64_t kSecond = 1000000000;
constexpr std::int64_t kNever = SimHttpMultiFlow::kNever;

// Sums and products of counts that may be unbounded stop at kNever.
std::int64_t Saturated(__int128 value) { return value > kNever ? kNever : static_cast<std::int64_t>(value); }
std::int64_t Add(std::int64_t a, std::int64_t b) { return Saturated(static_cast<__int128>(a) + b); }
std::int64_t Mul(std::int64_t a, std::int64_t b) { return Saturated(static_cast<__int128>(a) * b); }

// Bytes moved in `nanoseconds` at `rate` bytes per second.
std::int64_t BytesIn(std::int64_t nanoseconds, std::int64_t rate) {
    // The product is formed in 128 bits before dividing, and the result is truncated: 1 ms at
    // 12,500,000 B/s gives 1e6 * 12.5e6 / 1e9 = 12,500 bytes.
    return Saturated(static_cast<__int128>(nanoseconds) * rate / kSecond);
}

// The nanoseconds it takes to move `bytes` at `rate`, rounded up.
std::int64_t TimeFor(std::int64_t bytes, std::int64_t rate) {
    if (bytes == 0) return 0;
    if (rate == 0) return kNever;
    // Rounding up means a transfer is never deemed done early: 1 byte at 3 B/s takes (1e9 + 2) / 3
    // = 333,333,334 ns.
    return Saturated((static_cast<__int128>(bytes) * kSecond + rate - 1) / rate);
}

}  // namespace

SimHttpMultiFlow::SimHttpMultiFlow(Settings settings) : settings_(std::move(settings)) {
    const std::int64_t slots = settings_.slots;
    const std::int64_t limit = settings_.connectionLimit;
    if (limit > 0) {
        // The first slots make one request more than the others.
        groups_.push_back({limit % slots, limit / slots + 1, kNever});
        groups_.push_back({slots - limit % slots, limit / slots, kNever});
    } else {
        groups_.push_back({slots, kNever, kNever});
    }
    // A limit that divides evenly leaves the first group with no slots, and a limit below the slot
    // count leaves the second with 0 requests (limit 2, slots 4: {2,1} and {2,0}); both are
    // dropped.
    std::erase_if(groups_, [](const Group& group) { return group.slots == 0 || group.requests == 0; });
    // Refused attempts take no share of a link.
    if (refused()) setRate(settings_.begin, 0);
    // With no rate change recorded, requestsDoneAt finds nothing and every limited group's done
    // stays kNever.
    predictEnd();
}

std::int64_t SimHttpMultiFlow::concurrentRequests() const {
    return settings_.connectionLimit > 0 ? std::min(settings_.slots, settings_.connectionLimit) : settings_.slots;
}

void SimHttpMultiFlow::setRate(std::int64_t at, std::int64_t bytesPerSecond) {
    // An unchanged rate adds no entry, so a re-share that gives the same result keeps rates_
    // short.
    if (!rates_.empty() && rates_.back().rate == bytesPerSecond) return;
    // No time has passed since that change, so its snapshot still holds and only the rate is
    // replaced.
    if (!rates_.empty() && rates_.back().at == at) {
        rates_.back().rate = bytesPerSecond;
    } else {
        // The snapshot is taken under the previous rate, which is why `at` must not be earlier
        // than the last change.
        const Slot slot = slotAt(at);
        rates_.push_back({at, bytesPerSecond, slot});
    }
    predictEnd();
}

std::int64_t SimHttpMultiFlow::transferLeft(const Slot& slot, std::int64_t rate) const {
    if (settings_.requestEnd == RequestEnd::AfterBytes) return TimeFor(settings_.requestLength - slot.moved, rate);
    return settings_.requestLength == kNever ? kNever : settings_.requestLength - slot.elapsed;
}

// The slot is first carried through what is left of its connect.
void SimHttpMultiFlow::advance(Slot& slot, std::int64_t duration, std::int64_t rate) const {
    const bool bySize = settings_.requestEnd == RequestEnd::AfterBytes;
    auto transfer = [rate](Slot& s, std::int64_t nanoseconds) {
        const std::int64_t bytes = BytesIn(nanoseconds, rate);
        s.elapsed += nanoseconds;
        s.moved += bytes;
        s.payload = Add(s.payload, bytes);
    };
    if (duration <= 0) return;
    if (slot.connecting) {
        const std::int64_t connect = kConnectTime - slot.elapsed;
        if (duration < connect) {
            slot.elapsed += duration;
            return;
        }
        duration -= connect;
        // The reset keeps only the completed requests and the payload.
        slot = {slot.requests, false, 0, 0, slot.payload};
    }
    const std::int64_t left = transferLeft(slot, rate);
    if (duration < left) {
        transfer(slot, duration);
        return;
    }
    // The request under way ends, then whole requests follow, then the one under way now.
    duration -= left;
    // When ending by size, the exact remaining bytes are counted. When ending by time, the bytes
    // the rate moves in the remaining ns are counted.
    const std::int64_t last = bySize ? settings_.requestLength - slot.moved : BytesIn(left, rate);
    slot = {Add(slot.requests, 1), true, 0, 0, Add(slot.payload, last)};
    // Example: 1,000,000 bytes at 12,500,000 B/s gives a cycle of 1 ms + 80 ms = 81 ms; a zero
    // rate makes the cycle kNever, so no whole cycle fits.
    const std::int64_t cycle = Add(kConnectTime, bySize ? TimeFor(settings_.requestLength, rate) : settings_.requestLength);
    const std::int64_t whole = duration / cycle;
    if (whole > 0) {
        const std::int64_t perRequest = bySize ? settings_.requestLength : BytesIn(settings_.requestLength, rate);
        slot.requests = Add(slot.requests, whole);
        slot.payload = Add(slot.payload, Mul(whole, perRequest));
        duration -= whole * cycle;
    }
    // Less than a connect remains, so the slot sits in the connect of its next request.
    if (duration < kConnectTime) {
        slot.elapsed = duration;
        return;
    }
    slot.connecting = false;
    transfer(slot, duration - kConnectTime);
}

std::int64_t SimHttpMultiFlow::untilRequests(const Slot& slot, std::int64_t rate, std::int64_t requests) const {
    const bool bySize = settings_.requestEnd == RequestEnd::AfterBytes;
    const std::int64_t transfer = bySize ? TimeFor(settings_.requestLength, rate) : settings_.requestLength;
    const std::int64_t current =
        slot.connecting ? Add(kConnectTime - slot.elapsed, transfer) : transferLeft(slot, rate);
    // The current request's remaining time plus the full cycles after it. A fresh connecting slot
    // wanting 2 requests of 80 ms transfer takes 81 + 81 = 162 ms. Callers pass a count above
    // slot.requests.
    return Add(current, Mul(requests - slot.requests - 1, Add(kConnectTime, transfer)));
}

SimHttpMultiFlow::Slot SimHttpMultiFlow::slotAt(std::int64_t at) const {
    auto after = std::upper_bound(rates_.begin(), rates_.end(), at,
                                  [](std::int64_t time, const RateChange& change) { return time < change.at; });
    // Before the first change every slot is at its start: connecting, with nothing done.
    if (after == rates_.begin()) return {};
    const RateChange& change = *std::prev(after);
    Slot slot = change.slot;
    advance(slot, at - change.at, change.rate);
    return slot;
}

std::int64_t SimHttpMultiFlow::requestsDoneAt(std::int64_t requests) const {
    for (std::size_t i = 0; i < rates_.size(); ++i) {
        const RateChange& change = rates_[i];
        if (change.slot.requests >= requests) return change.at;
        const std::int64_t until = untilRequests(change.slot, change.rate, requests);
        const std::int64_t next = i + 1 < rates_.size() ? rates_[i + 1].at : kNever;
        // Within this change's span the rate is fixed, so the closed form is exact only when the
        // count is reached before the next change.
        if (until < next - change.at) return change.at + until;
    }
    return kNever;
}

std::int64_t SimHttpMultiFlow::payloadAt(std::int64_t at) const {
    std::int64_t payload = 0;
    for (const Group& group : groups_)
        payload = Add(payload, Mul(group.slots, slotAt(std::min(at, group.done)).payload));
    return payload;
}

void SimHttpMultiFlow::predictEnd() {
    const std::int64_t begin = settings_.begin;
    std::int64_t end = settings_.totalDuration > 0 ? Add(begin, settings_.totalDuration) : kNever;
    std::int64_t lastDone = begin;
    for (Group& group : groups_) {
        group.done = group.requests == kNever ? kNever : requestsDoneAt(group.requests);
        lastDone = std::max(lastDone, group.done);
    }
    // The connection limit ends the flow once the last request it allowed has ended.
    if (settings_.connectionLimit > 0) end = std::min(end, lastDone);
    // Payload never falls over time, so a bisection over ns finds the first instant the total is
    // reached, in about 63 payloadAt calls.
    if (settings_.totalSize > 0 && !refused() && payloadAt(end) >= settings_.totalSize) {
        // The first time the payload reaches the total: it only grows with time.
        std::int64_t low = begin;
        std::int64_t high = end;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (payloadAt(middle) >= settings_.totalSize) high = middle;
            else low = middle + 1;
        }
        end = high;
    }
    end_ = end;
}

SimHttpMultiTotals SimHttpMultiFlow::totals(std::int64_t at) const {
    SimHttpMultiTotals totals;
    totals.upload = settings_.upload;
    // Nothing is counted past the finish, whether ended or stopped.
    const std::int64_t until = std::min(at, finish());
    if (until < settings_.begin) return totals;
    // Once the flow has ended or was stopped, what still ran then was cut short.
    const bool over = at >= finish();
    for (const Group& group : groups_) {
        // Each group is read no later than when its last allowed request ended.
        const Slot slot = slotAt(std::min(until, group.done));
        const bool running = slot.requests < group.requests;
        const bool connected = running && !slot.connecting;
        std::int64_t attempts = slot.requests + (running ? 1 : 0);
        if (refused()) {
            totals.refused = Add(totals.refused, Mul(group.slots, slot.requests));
        } else {
            totals.established = Add(totals.established, Mul(group.slots, Add(slot.requests, connected ? 1 : 0)));
            totals.finished = Add(totals.finished, Mul(group.slots, slot.requests));
            totals.payload = Add(totals.payload, Mul(group.slots, slot.payload));
        }
        if (running && !over) totals.active += group.slots;
        else if (running && connected) totals.aborted += group.slots;
        else if (running && slot.elapsed > 0) totals.abortedAttempts += group.slots;
        else if (running) --attempts;  // due at the very instant the flow ended: never made
        totals.attempted = Add(totals.attempted, Mul(group.slots, attempts));
    }
    // Several slots can pass the total within the same ns, so the payload is capped at it.
    if (settings_.totalSize > 0) totals.payload = std::min(totals.payload, settings_.totalSize);
    if (totals.payload > 0 || totals.established > 0) {
        // The first byte can move only after the first 1 ms connect.
        totals.firstTransfer = settings_.begin + kConnectTime;
        totals.lastTransfer = until;
    }
    return totals;
}

}  // namespace Flumen::Sim
