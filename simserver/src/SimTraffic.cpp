/*
 * Keeps every stream's runs and answers, in closed form, what a stream sent in a window (after,
 * upTo]. send appends a run and halt closes the newest open one by setting its until; runs are
 * never removed. A count walks each run's round positions: window turns the run's timing into the
 * range of frames sent, copiesOfPosition narrows that range to the copies of one position, and
 * countOfPosition sums their sizes and send times. FrameCounts::add folds these together,
 * saturating at the int64 maximum.
 */
#include "SimTraffic.h"

#include <algorithm>
#include <string>

#include "flumen/communication/ServerErrors.h"

namespace Flumen::Sim {

namespace {

using Wide = __int128;

// Clamps from above only: a sum past the int64 maximum pins there instead of wrapping, and any
// smaller value is kept as it is.
std::int64_t Saturated(Wide value) {
    constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::min(value, kMax));
}


}  // namespace

void FrameCounts::add(const FrameCounts& other) {
    // Each sum is formed in 128 bits before clamping, so adding 1 to a count already at the int64
    // maximum leaves the maximum.
    packets = Saturated(static_cast<Wide>(packets) + other.packets);
    bytes = Saturated(static_cast<Wide>(bytes) + other.bytes);
    broadcastPackets = Saturated(static_cast<Wide>(broadcastPackets) + other.broadcastPackets);
    broadcastBytes = Saturated(static_cast<Wide>(broadcastBytes) + other.broadcastBytes);
    // An absent value on the other side leaves this one alone, and an absent one here takes the
    // other's. With both present, pick chooses, so first keeps the earliest time and last the
    // latest.
    auto merge = [](std::optional<std::int64_t>& mine, const std::optional<std::int64_t>& theirs, auto pick) {
        if (theirs) mine = mine ? pick(*mine, *theirs) : *theirs;
    };
    auto lower = [](std::int64_t a, std::int64_t b) { return std::min(a, b); };
    auto higher = [](std::int64_t a, std::int64_t b) { return std::max(a, b); };
    merge(first, other.first, lower);
    merge(last, other.last, higher);
    merge(minimumSize, other.minimumSize, lower);
    merge(maximumSize, other.maximumSize, higher);
}

void SimTraffic::send(Run run) {
    // A run with no shapes or an empty index range is dropped without error, so it never becomes
    // the stream's newest run.
    if (run.frames.empty() || run.firstIndex >= run.endIndex) return;
    // Runs are never removed, so once the limit is reached every further send throws, even for new
    // streams.
    if (runs_.size() >= kMaximumRuns)
        throw Corvane::Communication::InvalidConfig("the stand-in keeps at most " + std::to_string(kMaximumRuns) +
                                                    " changes of running streams");
    runs_.push_back(StoredRun{std::move(run)});
}

std::int64_t SimTraffic::timeOf(const Run& run, std::int64_t k) {
    return Saturated(run.firstTime + run.timing.offsetOf(k - run.firstIndex));
}

SimTraffic::StoredRun* SimTraffic::open(const Corvane::RPC::RemoteId& stream) {
    return const_cast<StoredRun*>(static_cast<const SimTraffic&>(*this).open(stream));
}

const SimTraffic::StoredRun* SimTraffic::open(const Corvane::RPC::RemoteId& stream) const {
    // A stream has at most one open run, and it is its newest.
    for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
        if (it->run.stream == stream) return it->run.until == kOpen ? &*it : nullptr;
    return nullptr;
}

void SimTraffic::halt(const Corvane::RPC::RemoteId& stream, std::int64_t now) {
    // Without an open run this does nothing. A frame sent exactly at now still counts, because
    // window caps the upper bound at until inclusively.
    if (StoredRun* stored = open(stream)) stored->run.until = now;
}

std::optional<SimTraffic::Position> SimTraffic::openPosition(const Corvane::RPC::RemoteId& stream,
                                                             std::int64_t now) const {
    const StoredRun* stored = open(stream);
    if (!stored) return std::nullopt;
    const Run& run = stored->run;
    // Counting from the smallest time up to now gives every frame of the run sent by now. With
    // firstIndex 10 and three frames out, nextIndex is 13; lastTime stays empty when none went
    // out.
    const FrameCounts done = count(*stored, std::numeric_limits<std::int64_t>::min(), now);
    Position position;
    position.nextIndex = run.firstIndex + done.packets;
    position.lastTime = done.last;
    // endTime ignores until: it is the time of the run's last planned frame.
    position.endTime = timeOf(run, run.endIndex - 1);
    return position;
}

std::pair<std::int64_t, std::int64_t> SimTraffic::window(const Run& run, std::int64_t after, std::int64_t upTo) {
    const std::int64_t total = run.endIndex - run.firstIndex;
    // The number of the run's frames sent at or before `t`.
    auto sentBy = [&](std::int64_t t) -> std::int64_t {
        return run.timing.sentBy(static_cast<Wide>(t) - run.firstTime, total);
    };
    // Frames at or before after are excluded and those at or before min(upTo, until) are included.
    // When until lies before after, to can fall below from, which callers treat as empty.
    return {sentBy(after), sentBy(std::min(upTo, run.until))};
}

FrameCounts SimTraffic::count(const StoredRun& stored, std::int64_t after, std::int64_t upTo) {
    FrameCounts counts;
    for (std::size_t position = 0; position < stored.run.frames.size(); ++position)
        counts.add(countOfPosition(stored.run, position, after, upTo));
    return counts;
}

FrameCounts SimTraffic::sent(const Corvane::RPC::RemoteId& stream, std::int64_t after, std::int64_t upTo) const {
    FrameCounts counts;
    for (const StoredRun& stored : runs_)
        if (stored.run.stream == stream) counts.add(count(stored, after, upTo));
    return counts;
}

std::pair<std::int64_t, std::int64_t> SimTraffic::copiesOfPosition(const Run& run, std::size_t position,
                                                                    std::int64_t after, std::int64_t upTo) {
    const auto [from, to] = window(run, after, upTo);
    if (to <= from) return {0, 0};
    const std::int64_t n = static_cast<std::int64_t>(run.frames.size());
    const std::int64_t p = static_cast<std::int64_t>(position);
    const std::int64_t k1 = run.firstIndex + from, k2 = run.firstIndex + to;
    // The first and last frame index in [k1, k2) at round position p.
    const std::int64_t first = k1 + ((p - k1 % n) % n + n) % n;
    if (first >= k2) return {0, 0};
    // Frame k sits at position k % n as copy k / n. With n = 3, k1 = 7 and k2 = 14, position 1
    // gives first 7, last 13 and copies [2, 5); position 2 gives first 8, last 11 and copies [2,
    // 4).
    const std::int64_t last = (k2 - 1) - (((k2 - 1) % n - p) % n + n) % n;
    // Copies are numbered from absolute frame indices, not from the run's firstIndex.
    return {first / n, last / n + 1};
}

FrameCounts SimTraffic::countOfPosition(const Run& run, std::size_t position, std::int64_t after,
                                        std::int64_t upTo) {
    const auto [firstCopy, endCopy] = copiesOfPosition(run, position, after, upTo);
    FrameCounts counts;
    if (endCopy <= firstCopy) return counts;
    const std::int64_t n = static_cast<std::int64_t>(run.frames.size());
    const FrameShape& shape = run.frames[position];
    // The byte sum comes from the shape's sizes over the copy range; first and last map the outer
    // copies back to frame index copy * n + p for their send times.
    const SimSizes::Sum sizes = shape.sizes.sum(firstCopy, endCopy);
    counts.packets = endCopy - firstCopy;
    counts.bytes = Saturated(sizes.bytes);
    if (shape.broadcast) {
        counts.broadcastPackets = counts.packets;
        counts.broadcastBytes = counts.bytes;
    }
    const std::int64_t p = static_cast<std::int64_t>(position);
    counts.first = timeOf(run, firstCopy * n + p);
    counts.last = timeOf(run, (endCopy - 1) * n + p);
    counts.minimumSize = sizes.smallest;
    counts.maximumSize = sizes.largest;
    return counts;
}

std::map<std::int32_t, std::int64_t> SimTraffic::sizesOfFrame(const Corvane::RPC::RemoteId& stream,
                                                               const Corvane::RPC::RemoteId& frame,
                                                               std::int64_t after, std::int64_t upTo) const {
    std::map<std::int32_t, std::int64_t> perSize;
    for (const StoredRun& stored : runs_) {
        if (!(stored.run.stream == stream)) continue;
        const auto& ids = stored.run.frameIds;
        for (std::size_t position = 0; position < ids.size(); ++position) {
            if (!(ids[position] == frame)) continue;
            const auto [firstCopy, endCopy] = copiesOfPosition(stored.run, position, after, upTo);
            // One frame id may fill several positions and appear in several runs, and each of them
            // is handed the same map.
            stored.run.frames[position].sizes.countPerSize(firstCopy, endCopy, perSize);
        }
    }
    return perSize;
}

FrameCounts SimTraffic::sentOfFrame(const Corvane::RPC::RemoteId& stream, const Corvane::RPC::RemoteId& frame,
                                    std::int64_t after, std::int64_t upTo) const {
    FrameCounts counts;
    for (const StoredRun& stored : runs_) {
        if (!(stored.run.stream == stream)) continue;
        const auto& ids = stored.run.frameIds;
        // Like sent, but only for positions whose id is the frame's, across every run of the
        // stream, halted ones included.
        for (std::size_t position = 0; position < ids.size(); ++position)
            if (ids[position] == frame) counts.add(countOfPosition(stored.run, position, after, upTo));
    }
    return counts;
}

}  // namespace Flumen::Sim
