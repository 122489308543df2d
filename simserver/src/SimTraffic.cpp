#include "SimTraffic.h"

#include <algorithm>
#include <string>

#include "Corvane/Communication/ServerErrors.h"

namespace Flumen::Sim {

namespace {

using Wide = __int128;

std::int64_t Saturated(Wide value) {
    constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::min(value, kMax));
}

// The sum of a per-shape quantity over frames [0, m): whole rounds, then a part.
Wide SumBefore(const std::vector<std::int64_t>& before, std::int64_t m) {
    const std::int64_t n = static_cast<std::int64_t>(before.size()) - 1;
    return static_cast<Wide>(m / n) * before[n] + before[m % n];
}

}  // namespace

void FrameCounts::add(const FrameCounts& other) {
    packets = Saturated(static_cast<Wide>(packets) + other.packets);
    bytes = Saturated(static_cast<Wide>(bytes) + other.bytes);
    broadcastPackets = Saturated(static_cast<Wide>(broadcastPackets) + other.broadcastPackets);
    broadcastBytes = Saturated(static_cast<Wide>(broadcastBytes) + other.broadcastBytes);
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
    if (run.frames.empty() || run.firstIndex >= run.endIndex) return;
    if (runs_.size() >= kMaximumRuns)
        throw Corvane::Communication::InvalidConfig("the stand-in keeps at most " + std::to_string(kMaximumRuns) +
                                                    " changes of running streams");
    StoredRun stored;
    const std::size_t n = run.frames.size();
    stored.bytesBefore.assign(n + 1, 0);
    stored.broadcastsBefore.assign(n + 1, 0);
    stored.broadcastBytesBefore.assign(n + 1, 0);
    stored.minimumSize = stored.maximumSize = run.frames[0].size;
    for (std::size_t i = 0; i < n; ++i) {
        const FrameShape& shape = run.frames[i];
        stored.bytesBefore[i + 1] = stored.bytesBefore[i] + shape.size;
        stored.broadcastsBefore[i + 1] = stored.broadcastsBefore[i] + (shape.broadcast ? 1 : 0);
        stored.broadcastBytesBefore[i + 1] = stored.broadcastBytesBefore[i] + (shape.broadcast ? shape.size : 0);
        stored.minimumSize = std::min(stored.minimumSize, shape.size);
        stored.maximumSize = std::max(stored.maximumSize, shape.size);
    }
    stored.run = std::move(run);
    runs_.push_back(std::move(stored));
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
    if (StoredRun* stored = open(stream)) stored->run.until = now;
}

std::optional<SimTraffic::Position> SimTraffic::openPosition(const Corvane::RPC::RemoteId& stream,
                                                             std::int64_t now) const {
    const StoredRun* stored = open(stream);
    if (!stored) return std::nullopt;
    const Run& run = stored->run;
    const FrameCounts done = count(*stored, std::numeric_limits<std::int64_t>::min(), now);
    Position position;
    position.nextIndex = run.firstIndex + done.packets;
    position.lastTime = done.last;
    position.endTime = Saturated(run.firstTime + static_cast<Wide>(run.endIndex - run.firstIndex - 1) * run.gap);
    return position;
}

std::pair<std::int64_t, std::int64_t> SimTraffic::window(const Run& run, std::int64_t after, std::int64_t upTo) {
    const std::int64_t total = run.endIndex - run.firstIndex;
    // The number of the run's frames sent at or before `t`.
    auto sentBy = [&](std::int64_t t) -> std::int64_t {
        if (t < run.firstTime) return 0;
        if (run.gap == 0) return total;
        const Wide steps = (static_cast<Wide>(t) - run.firstTime) / run.gap + 1;
        return static_cast<std::int64_t>(std::min<Wide>(steps, total));
    };
    return {sentBy(after), sentBy(std::min(upTo, run.until))};
}

FrameCounts SimTraffic::count(const StoredRun& stored, std::int64_t after, std::int64_t upTo) {
    const Run& run = stored.run;
    const auto [from, to] = window(run, after, upTo);
    FrameCounts counts;
    if (to <= from) return counts;

    const std::int64_t k1 = run.firstIndex + from, k2 = run.firstIndex + to;
    counts.packets = to - from;
    counts.bytes = Saturated(SumBefore(stored.bytesBefore, k2) - SumBefore(stored.bytesBefore, k1));
    counts.broadcastPackets =
        Saturated(SumBefore(stored.broadcastsBefore, k2) - SumBefore(stored.broadcastsBefore, k1));
    counts.broadcastBytes =
        Saturated(SumBefore(stored.broadcastBytesBefore, k2) - SumBefore(stored.broadcastBytesBefore, k1));
    counts.first = Saturated(run.firstTime + static_cast<Wide>(from) * run.gap);
    counts.last = Saturated(run.firstTime + static_cast<Wide>(to - 1) * run.gap);
    const std::int64_t n = static_cast<std::int64_t>(run.frames.size());
    if (to - from >= n) {
        counts.minimumSize = stored.minimumSize;
        counts.maximumSize = stored.maximumSize;
    } else {
        // Less than one round: at most one step per shape.
        for (std::int64_t k = k1; k < k2; ++k) {
            const std::int64_t size = run.frames[k % n].size;
            counts.minimumSize = counts.minimumSize ? std::min(*counts.minimumSize, size) : size;
            counts.maximumSize = counts.maximumSize ? std::max(*counts.maximumSize, size) : size;
        }
    }
    return counts;
}

FrameCounts SimTraffic::sent(const Corvane::RPC::RemoteId& stream, std::int64_t after, std::int64_t upTo) const {
    FrameCounts counts;
    for (const StoredRun& stored : runs_)
        if (stored.run.stream == stream) counts.add(count(stored, after, upTo));
    return counts;
}

FrameCounts SimTraffic::arrived(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo) const {
    FrameCounts counts;
    for (const StoredRun& stored : runs_)
        if (!(stored.run.port == port)) counts.add(count(stored, after, upTo));
    return counts;
}

FrameCounts SimTraffic::countOfPosition(const Run& run, std::size_t position, std::int64_t after,
                                        std::int64_t upTo) {
    const auto [from, to] = window(run, after, upTo);
    FrameCounts counts;
    if (to <= from) return counts;
    const std::int64_t n = static_cast<std::int64_t>(run.frames.size());
    const std::int64_t p = static_cast<std::int64_t>(position);
    const std::int64_t k1 = run.firstIndex + from, k2 = run.firstIndex + to;
    // The first and last frame index in [k1, k2) at round position p.
    const std::int64_t first = k1 + ((p - k1 % n) % n + n) % n;
    if (first >= k2) return counts;
    const std::int64_t last = (k2 - 1) - (((k2 - 1) % n - p) % n + n) % n;
    const FrameShape& shape = run.frames[position];
    counts.packets = (last - first) / n + 1;
    counts.bytes = Saturated(static_cast<Wide>(counts.packets) * shape.size);
    if (shape.broadcast) {
        counts.broadcastPackets = counts.packets;
        counts.broadcastBytes = counts.bytes;
    }
    counts.first = Saturated(run.firstTime + static_cast<Wide>(first - run.firstIndex) * run.gap);
    counts.last = Saturated(run.firstTime + static_cast<Wide>(last - run.firstIndex) * run.gap);
    counts.minimumSize = counts.maximumSize = shape.size;
    return counts;
}

FrameCounts SimTraffic::sentOfFrame(const Corvane::RPC::RemoteId& stream, const Corvane::RPC::RemoteId& frame,
                                    std::int64_t after, std::int64_t upTo) const {
    FrameCounts counts;
    for (const StoredRun& stored : runs_) {
        if (!(stored.run.stream == stream)) continue;
        const auto& ids = stored.run.frameIds;
        for (std::size_t position = 0; position < ids.size(); ++position)
            if (ids[position] == frame) counts.add(countOfPosition(stored.run, position, after, upTo));
    }
    return counts;
}

}  // namespace Flumen::Sim
