// The stand-in server's transmit streams and their frames, and how a stream's
// settings become runs of the traffic model (SimTraffic.h).
//
// A started stream sends its frames round-robin, frame k at start + wait +
// k * gap, until its count is sent. A change while it sends (count, gap, wait,
// frames, bytes) applies from that moment: the frames sent so far stay sent,
// and the next one goes out one new gap after the last (or at start + new wait
// when none went out yet), never before the change.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "flumen/communication/StreamTypes.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimSampler.h"
#include "SimTraffic.h"

namespace Flumen::Sim {

class SimServer;

class SimStream : public SimObject {
public:
    // What a new stream holds, the same as a new client-side stream.
    static constexpr std::int64_t kDefaultNumberOfFrames = 100;
    static constexpr std::int64_t kDefaultInterFrameGap = 10000000;
    static constexpr std::int64_t kDefaultInitialTimeToWait = 0;

    SimStream(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port)
        : SimObject(server, std::move(id)), port(std::move(port)) {}

    const Corvane::RPC::RemoteId port;
    std::int64_t numberOfFrames = kDefaultNumberOfFrames;
    std::int64_t interFrameGap = kDefaultInterFrameGap;
    std::int64_t initialTimeToWait = kDefaultInitialTimeToWait;
    // In the order created.
    std::vector<Corvane::RPC::RemoteId> frames;

    // The last start, and the time of the stream's frame before the open run's first.
    std::int64_t startTime = 0;
    std::int64_t previousFrameTime = 0;
    // Counters count what went out after this time.
    std::int64_t countedAfter = std::numeric_limits<std::int64_t>::min();
    Corvane::Communication::Stream::TransmitErrorStatus errorStatus =
        Corvane::Communication::Stream::TransmitErrorStatus::None;
    Corvane::Communication::Stream::TransmitErrorSource errorSource =
        Corvane::Communication::Stream::TransmitErrorSource::None;
    // The history of its counters (TransmitResultsCommands.cpp).
    SimSampler sampler;
    // Bursts or normally spread gaps in place of the fixed gap (ModifierCommands.cpp).
    SimTiming::Kind timing = SimTiming::Kind::Fixed;
    std::int64_t burstSize = 1, interBurstGap = 0, variance = 0;
};

class SimFrame : public SimObject {
public:
    static constexpr std::size_t kMinimumSize = 60;

    SimFrame(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId stream)
        : SimObject(server, std::move(id)), stream(std::move(stream)) {}

    const Corvane::RPC::RemoteId stream;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kMinimumSize, 0);
    bool l3AutoChecksum = true;
    bool l3AutoLength = true;
    bool l4AutoChecksum = true;
    bool l4AutoLength = true;
    // Its counters count what went out after this time; their history.
    std::int64_t countedAfter = std::numeric_limits<std::int64_t>::min();
    SimSampler sampler;
    // Its tags, field modifier and size modifier (ModifierCommands.cpp).
    struct Tag {
        bool enabled = false;
        // A position set by the client, or none: the server places the tag.
        std::optional<std::int32_t> position;
        // The (type, format) a test made the server report, any type included.
        std::optional<std::pair<std::int32_t, std::int32_t>> reportedFormat;
    };
    Tag timeStampTag, sequenceNumberTag;
    std::optional<Corvane::RPC::RemoteId> fieldModifier;
    std::optional<SimSizes> sizeModifier;
    // A test's choice: the size result leaves its interval duration out.
    bool sizeResultWithoutInterval = false;

    // Short contents go out padded to the minimum size.
    FrameShape shape() const;
};

// A stream's sending, on the server's clock.
class SimTransmitter {
public:
    explicit SimTransmitter(SimServer& sim) : sim_(sim) {}

    // Begins anew from the first frame; a stream that is sending goes on.
    void start(SimStream& stream);
    // The same as of `now`: streams started together share one instant.
    void start(SimStream& stream, std::int64_t now);
    void stop(SimStream& stream);
    // Applies the stream's current settings and frames from now on.
    void reschedule(SimStream& stream);
    // Whether frames of the stream are still to go out.
    bool active(const SimStream& stream) const;
    FrameCounts sent(const SimStream& stream) const;

    // Every stream of the port.
    void startPort(const Corvane::RPC::RemoteId& port);
    void stopPort(const Corvane::RPC::RemoteId& port);
    // Stops the stream and destroys it with its frames.
    void release(const Corvane::RPC::RemoteId& stream);
    void releasePort(const Corvane::RPC::RemoteId& port);

private:
    std::vector<SimStream*> streamsOf(const Corvane::RPC::RemoteId& port) const;
    // A run from frame `nextIndex` on, its first frame at `firstTime`.
    void send(const SimStream& stream, std::int64_t nextIndex, std::int64_t firstTime);

    SimServer& sim_;
};

}  // namespace Flumen::Sim
