// The receiving side of the traffic model: what reaches a port, after the
// port's impairment, of the frames a receiver's filter passes. Every count is
// in closed form per frame of a run: an impairment hits copy c of a frame when
// (c + 1) % every == 0, so the copies hit in [from, to) are to / every - from / every.
#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

#include "flumen/communication/ServerErrors.h"
#include "SimTraffic.h"

namespace Flumen::Sim {

namespace {

using Wide = __int128;

// The copies c in [from, to) with (c + 1) % every == 0.
std::int64_t Hits(std::int64_t from, std::int64_t to, std::int64_t every) {
    // An every below 1 means no impairment of this kind. Counts the multiples of every in (from,
    // to]: from 2, to 9 and every 3 hit copies 2, 5 and 8, and 9/3 - 2/3 = 3.
    if (every < 1 || to <= from) return 0;
    return to / every - from / every;
}

// The bytes of `dropped` of the copies [from, to) that together have `bytes`
// bytes: exact for a frame of one size, else at their average size.
std::int64_t DroppedBytes(const SimSizes& sizes, std::int64_t from, std::int64_t to, std::int64_t dropped,
                          std::int64_t bytes) {
    // A fixed size is exact, since each dropped copy has minimum bytes. Otherwise the average is
    // taken in 128 bits and rounded down: 1000 bytes over 10 copies with 3 dropped gives 300.
    if (sizes.kind == SimSizes::Kind::Fixed) return dropped * sizes.minimum;
    return static_cast<std::int64_t>(static_cast<Wide>(bytes) * dropped / (to - from));
}

// Takes `dropped` frames out of the per-size counts of copies [from, to)
// (`perSize` holds only theirs): exact for a frame of one size, else in
// proportion to each size's count, the remainder from the largest counts.
void DropFromSizes(std::map<std::int32_t, std::int64_t>& perSize, std::int64_t dropped, std::int64_t copies) {
    if (dropped <= 0 || perSize.empty()) return;
    std::int64_t left = dropped;
    for (auto& [size, count] : perSize) {
        // Each size first loses its share, rounded down. For {64: 5, 128: 3} over 8 copies with 3
        // dropped, each loses 1, and the one left comes off the largest count, giving {64: 3, 128:
        // 2}.
        const std::int64_t share = static_cast<std::int64_t>(static_cast<Wide>(count) * dropped / copies);
        count -= share;
        left -= share;
    }
    while (left > 0) {
        // On a tie, max_element takes the first entry, the smallest size in map order.
        auto largest = std::max_element(perSize.begin(), perSize.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
        // Stops once every count is zero, so left can stay above zero when more copies were
        // dropped than counted.
        if (largest->second == 0) break;
        --largest->second;
        --left;
    }
    // Sizes with no copies left are removed so they are not reported with zero.
    std::erase_if(perSize, [](const auto& entry) { return entry.second <= 0; });
}

// The even numbers in [from, to).
std::int64_t Evens(std::int64_t from, std::int64_t to) {
    if (to <= from) return 0;
    // For [3, 8), 9/2 - 4/2 = 2, the copies 4 and 6.
    return (to + 1) / 2 - (from + 1) / 2;
}

// The copies c in [from, to) with (c + 1) % every == 0 that are even: c is
// m * every - 1 for m in [from / every + 1, to / every], even when m is odd
// and `every` is odd.
std::int64_t EvenHits(std::int64_t from, std::int64_t to, std::int64_t every) {
    // With an even every, m * every - 1 is always odd, so no hit is even.
    if (every < 1 || to <= from || every % 2 == 0) return 0;
    const std::int64_t first = from / every + 1, last = to / every;
    if (last < first) return 0;
    // Counts the odd m in [first, last]. With every 3 over [0, 10), the hits are 2, 5 and 8 and m
    // runs 1..3, so (3 + 1)/2 - 1/2 = 2, for copies 2 and 8.
    return (last + 1) / 2 - first / 2;
}

}  // namespace

void SimTraffic::delay(const Corvane::RPC::RemoteId& port, SimDelay delay) {
    // The last test keeps delay + jitter, the latency arrivedLatency gives odd copies, within
    // int64.
    if (delay.jitter < 0 || delay.delay < delay.jitter ||
        delay.delay > std::numeric_limits<std::int64_t>::max() - delay.jitter)
        throw Corvane::Communication::InvalidConfig("a delay of " + std::to_string(delay.delay) + " ns with a jitter of " +
                                                    std::to_string(delay.jitter) +
                                                    " ns; needs 0 <= jitter <= delay");
    // A zero delay, whose jitter is then zero too, is stored as no entry, which delayOf answers
    // with the same zeros.
    if (delay.delay == 0) delays_.erase(port);
    else delays_[port] = delay;
}

SimDelay SimTraffic::delayOf(const Corvane::RPC::RemoteId& port) const {
    const auto it = delays_.find(port);
    return it == delays_.end() ? SimDelay{} : it->second;
}

void SimTraffic::impair(const Corvane::RPC::RemoteId& port, SimImpairment impairment) {
    if (impairment.kind == SimImpairment::Kind::None) {
        impairments_.erase(port);
        return;
    }
    // Swap needs an every of at least 2 so the hit copy has a next one; with every 1, a drop or
    // corruption hits every copy.
    const std::int64_t least = impairment.kind == SimImpairment::Kind::Swap ? 2 : 1;
    if (impairment.every < least)
        throw Corvane::Communication::InvalidConfig("an impairment of every " + std::to_string(impairment.every) +
                                                    "th frame; at least " + std::to_string(least));
    impairments_[port] = impairment;
}

SimImpairment SimTraffic::impairmentOf(const Corvane::RPC::RemoteId& port) const {
    const auto it = impairments_.find(port);
    return it == impairments_.end() ? SimImpairment{} : it->second;
}

template <class Visit>
void SimTraffic::forEachArrival(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                                const FrameFilter& accept, Visit visit) const {
    for (const StoredRun& stored : runs_) {
        // A port never receives its own runs. Halted runs still count, so frames delivered before
        // a change stay counted.
        if (stored.run.port == port) continue;
        for (std::size_t position = 0; position < stored.run.frames.size(); ++position) {
            if (accept && !accept(stored.run.frames[position])) continue;
            const auto [firstCopy, endCopy] = copiesOfPosition(stored.run, position, after, upTo);
            // visit sees only positions with at least one copy in the window.
            if (endCopy > firstCopy) visit(stored.run, position, firstCopy, endCopy);
        }
    }
}

FrameCounts SimTraffic::arrived(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                                const FrameFilter& accept) const {
    const SimImpairment impairment = impairmentOf(port);
    // Only a drop changes what arrives. A swap or corruption leaves the counts as they are, so
    // dropEvery is 0 for them and Hits gives 0.
    const std::int64_t dropEvery = impairment.kind == SimImpairment::Kind::Drop ? impairment.every : 0;
    FrameCounts counts;
    forEachArrival(port, after, upTo, accept,
                   [&](const Run& run, std::size_t position, std::int64_t firstCopy, std::int64_t endCopy) {
                       // countOfPosition recomputes, from the window, the same copy range as
                       // firstCopy and endCopy.
                       FrameCounts frame = countOfPosition(run, position, after, upTo);
                       const std::int64_t dropped = Hits(firstCopy, endCopy, dropEvery);
                       if (dropped > 0) {
                           const std::int64_t bytes = DroppedBytes(run.frames[position].sizes, firstCopy, endCopy,
                                                                   dropped, frame.bytes);
                           frame.packets -= dropped;
                           frame.bytes -= bytes;
                           if (run.frames[position].broadcast) {
                               frame.broadcastPackets = frame.packets;
                               frame.broadcastBytes = frame.bytes;
                           }
                           // When every copy in the window was dropped, the empty counts keep add
                           // from taking this frame's times and sizes.
                           if (frame.packets == 0) frame = FrameCounts{};
                       }
                       counts.add(frame);
                   });
    return counts;
}

std::map<std::int32_t, std::int64_t> SimTraffic::arrivedSizes(const Corvane::RPC::RemoteId& port,
                                                              std::int64_t after, std::int64_t upTo,
                                                              const FrameFilter& accept) const {
    const SimImpairment impairment = impairmentOf(port);
    const std::int64_t dropEvery = impairment.kind == SimImpairment::Kind::Drop ? impairment.every : 0;
    std::map<std::int32_t, std::int64_t> perSize;
    forEachArrival(port, after, upTo, accept,
                   [&](const Run& run, std::size_t position, std::int64_t firstCopy, std::int64_t endCopy) {
                       // A separate map per position, because DropFromSizes needs one holding only
                       // this range's copies; it is merged afterwards.
                       std::map<std::int32_t, std::int64_t> frame;
                       run.frames[position].sizes.countPerSize(firstCopy, endCopy, frame);
                       DropFromSizes(frame, Hits(firstCopy, endCopy, dropEvery), endCopy - firstCopy);
                       for (const auto& [size, count] : frame) perSize[size] += count;
                   });
    return perSize;
}

SequenceCounts SimTraffic::arrivedSequence(const Corvane::RPC::RemoteId& port, std::int64_t after,
                                           std::int64_t upTo, const FrameFilter& accept,
                                           const FrameFilter& readable) const {
    const SimImpairment impairment = impairmentOf(port);
    const std::int64_t every = impairment.every;
    // every is taken whatever the kind; hitsOf gives 0 unless the kind matches.
    auto hitsOf = [&](SimImpairment::Kind kind, std::int64_t from, std::int64_t to) {
        return impairment.kind == kind ? Hits(from, to, every) : 0;
    };
    SequenceCounts counts;
    forEachArrival(port, after, upTo, accept,
                   [&](const Run& run, std::size_t position, std::int64_t firstCopy, std::int64_t endCopy) {
                       const std::int64_t dropped = hitsOf(SimImpairment::Kind::Drop, firstCopy, endCopy);
                       const std::int64_t received = endCopy - firstCopy - dropped;
                       // An unreadable frame counts each received copy as invalid and adds nothing
                       // to missing or out-of-sequence.
                       if (!readable || !readable(run.frames[position])) {
                           counts.invalid += received;
                           return;
                       }
                       const std::int64_t corrupted = hitsOf(SimImpairment::Kind::Corrupt, firstCopy, endCopy);
                       // A copy swaps with the next one only when that one arrives in the window too.
                       const std::int64_t late = hitsOf(SimImpairment::Kind::Swap, firstCopy, endCopy - 1);
                       // A corrupted copy arrives but its number cannot be read, so it counts both
                       // as invalid and as missing.
                       counts.invalid += corrupted;
                       counts.missing += dropped + corrupted;
                       // With every 2 over copies [0, 4), only copy 1 is late; copy 3's next copy
                       // lies outside the window.
                       counts.outOfSequence += late;
                       // With every 1, each copy is hit, so the gap is set only when some frames
                       // were spared.
                       if (dropped + corrupted + late > 0 && every >= 2) counts.biggestGap = 1;
                   });
    return counts;
}

LatencyCounts SimTraffic::arrivedLatency(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                                         const FrameFilter& accept, const FrameFilter& readable) const {
    const SimImpairment impairment = impairmentOf(port);
    const std::int64_t dropEvery = impairment.kind == SimImpairment::Kind::Drop ? impairment.every : 0;
    const SimDelay delay = delayOf(port);
    LatencyCounts counts;
    forEachArrival(port, after, upTo, accept,
                   [&](const Run& run, std::size_t position, std::int64_t firstCopy, std::int64_t endCopy) {
                       // Dropped copies have no latency and are left out of both the valid and the
                       // invalid counts.
                       const std::int64_t received = endCopy - firstCopy - Hits(firstCopy, endCopy, dropEvery);
                       if (!readable || !readable(run.frames[position])) {
                           counts.invalid += received;
                           return;
                       }
                       // Even copies take delay - jitter and odd ones delay + jitter. Delay 100,
                       // jitter 10 and copies [0, 5) with no drops give 3 at 90 and 2 at 110; with
                       // jitter 0, both add to one entry.
                       const std::int64_t even = Evens(firstCopy, endCopy) - EvenHits(firstCopy, endCopy, dropEvery);
                       if (even > 0) counts.latencies[delay.delay - delay.jitter] += even;
                       if (received - even > 0) counts.latencies[delay.delay + delay.jitter] += received - even;
                   });
    return counts;
}

}  // namespace Flumen::Sim
