// The stand-in server's one traffic model: what every stream has sent and what
// reached every port, in closed form.
//
// A stream's sending is a sequence of runs, one per configuration: in a run,
// frame k (firstIndex <= k < endIndex) goes out at firstTime plus the run's
// timing of (k - firstIndex) (SimVariation.h: a fixed gap, bursts or normally
// spread gaps) with the shape frames[k % frames.size()], copy k / frames.size()
// of that frame taking its size from the shape's sizes, unless it is later than the
// run's `until` (the time the run was halted: a stop, a change of settings, the
// sender's end). Every frame reaches every other port of the server at its send
// time. Runs stay after their stream is gone, so what was delivered stays
// counted.
//
// Receivers ask what arrived at a port in a window (after, upTo]; senders what a
// stream sent in one. Either costs one step per frame of each run, whatever
// the counts (random sizes: at most one step per size in a round).
// Times are nanoseconds since the epoch. Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "RemoteId.h"
#include "SimVariation.h"

namespace Flumen::Sim {

// One frame as it goes out: its sizes in bytes, whether it is addressed to
// everyone (destination ff:ff:ff:ff:ff:ff), and what it carries that a
// receiver may look for: its tags and the field the server rewrites.
struct FrameShape {
    SimSizes sizes;
    bool broadcast = false;
    bool timeStampTag = false;
    bool sequenceNumberTag = false;
    // The rewritten field, when there is one: bytes [offset, offset + length).
    struct Field {
        bool incremental = true;
        std::int32_t offset = 0, length = 0;
    };
    std::optional<Field> field = std::nullopt;
};

// Frames counted over a window; the times and sizes exist when frames do.
struct FrameCounts {
    std::int64_t packets = 0;
    std::int64_t bytes = 0;
    std::int64_t broadcastPackets = 0;
    std::int64_t broadcastBytes = 0;
    std::optional<std::int64_t> first, last;
    std::optional<std::int64_t> minimumSize, maximumSize;

    std::int64_t unicastPackets() const { return packets - broadcastPackets; }
    std::int64_t unicastBytes() const { return bytes - broadcastBytes; }
    void add(const FrameCounts& other);
};

class SimTraffic {
public:
    static constexpr std::int64_t kOpen = std::numeric_limits<std::int64_t>::max();
    // Runs kept in all; a change beyond that is refused (InvalidConfig).
    static constexpr std::size_t kMaximumRuns = 100000;

    struct Run {
        Corvane::RPC::RemoteId stream;
        Corvane::RPC::RemoteId port;
        std::int64_t firstTime = 0;
        SimTiming timing;
        std::int64_t firstIndex = 0;
        std::int64_t endIndex = 0;
        std::vector<FrameShape> frames;
        // The frame behind each shape, for the frames' own counts.
        std::vector<Corvane::RPC::RemoteId> frameIds;
        std::int64_t until = kOpen;
    };

    // Where a stream's sending stands at a time.
    struct Position {
        // The index of the next frame to go out.
        std::int64_t nextIndex = 0;
        // The send time of the last frame that went out, if one did in this run.
        std::optional<std::int64_t> lastTime;
        // The send time of the stream's last frame under the run's settings.
        std::int64_t endTime = 0;
    };

    // Starts a run for its stream (the stream has no open run). A run without
    // frames to send is not kept.
    void send(Run run);
    // Frames of the stream's open run later than `now` are not sent.
    void halt(const Corvane::RPC::RemoteId& stream, std::int64_t now);
    // The stream's run that is not halted, if any, and where it stands.
    std::optional<Position> openPosition(const Corvane::RPC::RemoteId& stream, std::int64_t now) const;

    FrameCounts sent(const Corvane::RPC::RemoteId& stream, std::int64_t after, std::int64_t upTo) const;
    // What the stream sent of one of its frames: its share of the round robin.
    FrameCounts sentOfFrame(const Corvane::RPC::RemoteId& stream, const Corvane::RPC::RemoteId& frame,
                            std::int64_t after, std::int64_t upTo) const;
    // How many copies of each size the stream sent of one of its frames.
    std::map<std::int32_t, std::int64_t> sizesOfFrame(const Corvane::RPC::RemoteId& stream,
                                                      const Corvane::RPC::RemoteId& frame, std::int64_t after,
                                                      std::int64_t upTo) const;
    // What the other ports sent, as this port received it.
    FrameCounts arrived(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo) const;

private:
    struct StoredRun {
        Run run;
    };

    static FrameCounts count(const StoredRun& stored, std::int64_t after, std::int64_t upTo);
    // The run's frames [from, to) (counted from its first) sent in (after, upTo].
    static std::pair<std::int64_t, std::int64_t> window(const Run& run, std::int64_t after, std::int64_t upTo);
    // The copies [first, end) of the frame at round position `position` sent in (after, upTo].
    static std::pair<std::int64_t, std::int64_t> copiesOfPosition(const Run& run, std::size_t position,
                                                                  std::int64_t after, std::int64_t upTo);
    static FrameCounts countOfPosition(const Run& run, std::size_t position, std::int64_t after, std::int64_t upTo);
    // The send time of the run's frame k.
    static std::int64_t timeOf(const Run& run, std::int64_t k);
    StoredRun* open(const Corvane::RPC::RemoteId& stream);
    const StoredRun* open(const Corvane::RPC::RemoteId& stream) const;

    std::vector<StoredRun> runs_;
};

}  // namespace Flumen::Sim
