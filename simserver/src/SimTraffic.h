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

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "flumen/rpc/RemoteId.h"
#include "SimVariation.h"

namespace Flumen::Sim {

// One frame as it goes out: its sizes in bytes, whether it is addressed to
// everyone (destination ff:ff:ff:ff:ff:ff), and what it carries that a
// receiver may look for: its tags and the field the server rewrites.
struct FrameShape {
    SimSizes sizes;
    bool broadcast = false;
    // The Ethernet addresses, the frame's first and second six bytes.
    std::array<std::uint8_t, 6> destination{}, source{};
    bool timeStampTag = false;
    bool sequenceNumberTag = false;
    // How the sequence number is written: its format code and its position
    // (bytes counted back from the end of the frame).
    std::int32_t sequenceNumberFormat = 0;
    std::int32_t sequenceNumberPosition = 16;
    // The same of the time stamp.
    std::int32_t timeStampFormat = 2;
    std::int32_t timeStampPosition = 10;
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

// What a receiving port does to the frames that reach it ("Sim.SetImpairment"),
// to every n-th copy of each frame of a stream (copy c with (c + 1) % every == 0;
// for a stream of one frame, every n-th frame): drop it, swap it with the
// next copy, or corrupt its sequence-number tag. It applies to every frame
// counted at the port, those already counted included.
struct SimImpairment {
    enum class Kind { None, Drop, Swap, Corrupt };
    Kind kind = Kind::None;
    std::int64_t every = 0;
};

// How long the frames reaching a port take on their way ("Sim.SetLatency"),
// nanoseconds: copy c of each frame of a stream (as impairments count them)
// takes delay - jitter when c is even and delay + jitter when it is odd, so an
// even number of copies has the average `delay` and the standard deviation
// `jitter`. 0 <= jitter <= delay.
struct SimDelay {
    std::int64_t delay = 0;
    std::int64_t jitter = 0;
};

// What a reader of time stamps made of the frames it counted: the number of
// frames of each latency (ns) among those it read, and those it could not read.
struct LatencyCounts {
    std::map<std::int64_t, std::int64_t> latencies;
    std::int64_t invalid = 0;
};

// What a sequence-number reader made of the frames it counted.
struct SequenceCounts {
    std::int64_t outOfSequence = 0;
    std::int64_t invalid = 0;
    std::int64_t missing = 0;
    // The most numbers missing at once: 1 when any frame went missing, came
    // late or was corrupted (and not every frame did), else 0.
    std::int64_t biggestGap = 0;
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
    // Frame shapes a receiver looks at; an empty one passes every frame.
    using FrameFilter = std::function<bool(const FrameShape&)>;

    // What the other ports sent, as this port received it: after its
    // impairment, of the frames that `accept` passes (SimTrafficReception.cpp).
    FrameCounts arrived(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                        const FrameFilter& accept = {}) const;
    // The same, as the number of frames of each size.
    std::map<std::int32_t, std::int64_t> arrivedSizes(const Corvane::RPC::RemoteId& port, std::int64_t after,
                                                      std::int64_t upTo, const FrameFilter& accept) const;
    // What a reader of sequence numbers made of the frames `accept` passes:
    // a frame `readable` passes yields its number (unless its tag was
    // corrupted), any other is invalid. Each stream numbers its frames apart.
    SequenceCounts arrivedSequence(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                                   const FrameFilter& accept, const FrameFilter& readable) const;

    // What a reader of time stamps made of the frames `accept` passes: a frame
    // `readable` passes has the latency the port's delay gives it, any other
    // is invalid. Dropped frames are not counted.
    LatencyCounts arrivedLatency(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                                 const FrameFilter& accept, const FrameFilter& readable) const;

    // The delay of frames reaching `port`; InvalidConfig unless
    // 0 <= jitter <= delay.
    void delay(const Corvane::RPC::RemoteId& port, SimDelay delay);
    SimDelay delayOf(const Corvane::RPC::RemoteId& port) const;

    // The impairment of frames reaching `port`; Kind::None removes it.
    void impair(const Corvane::RPC::RemoteId& port, SimImpairment impairment);
    SimImpairment impairmentOf(const Corvane::RPC::RemoteId& port) const;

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

    // Calls visit(run, position, firstCopy, endCopy) for the copies of each
    // frame of the other ports' runs that `accept` passes and that were sent
    // in (after, upTo].
    template <class Visit>
    void forEachArrival(const Corvane::RPC::RemoteId& port, std::int64_t after, std::int64_t upTo,
                        const FrameFilter& accept, Visit visit) const;

    std::vector<StoredRun> runs_;
    std::map<Corvane::RPC::RemoteId, SimImpairment> impairments_;
    std::map<Corvane::RPC::RemoteId, SimDelay> delays_;
};

}  // namespace Flumen::Sim
