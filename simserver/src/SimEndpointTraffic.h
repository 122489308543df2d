// The traffic of wireless endpoints in the stand-in Rallyhub: the streams and
// frames that clients create on endpoints, and what they sent by a given time,
// in closed form.
//
// A stream sends while its endpoint's device runs a scenario (from the start
// time for the scenario duration, or until stopped): frame k (0 <= k < count)
// at start + wait + k * gap, from the device's IPv4 address and the stream's
// source port to its destination address and port, carrying its frame's
// payload (no frame: nothing goes out). Such a frame reaches the device whose
// IPv4 address is the destination. Counts are 64-bit and never computed frame
// by frame.
//
// Times are nanoseconds since the epoch on the server's clock. Used on the
// server's I/O thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "flumen/communication/PacketTagSupport.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimSampler.h"
#include "SimTraffic.h"

namespace Flumen::Sim {

class SimRallyhub;
struct SimDevice;

// What an endpoint's traffic object counts from, and the history over it.
struct SimEndpointCounting {
    std::int64_t countedAfter = std::numeric_limits<std::int64_t>::min();
    SimSampler sampler;

    void clear(std::int64_t now) {
        countedAfter = now;
        sampler.restart();
    }
};

class SimEndpointFrame : public SimObject, public SimEndpointCounting {
public:
    SimEndpointFrame(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId stream)
        : SimObject(server, std::move(id)), stream(std::move(stream)) {}

    const Corvane::RPC::RemoteId stream;
    std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(60, 0);
    bool timeStampTag = false;
    // Set by the client, or placed by the endpoint.
    std::optional<std::int32_t> tagPosition;
};

class SimEndpointStream : public SimObject, public SimEndpointCounting {
public:
    SimEndpointStream(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId endpoint)
        : SimObject(server, std::move(id)), endpoint(std::move(endpoint)) {}

    const Corvane::RPC::RemoteId endpoint;
    std::int64_t numberOfFrames = 100;
    std::int64_t interFrameGap = 10000000;
    std::int64_t initialTimeToWait = 0;
    // 0 and "" until set: the endpoint then has none.
    std::int32_t localPort = 0;
    std::int32_t remotePort = 0;
    std::string remoteAddress;
    std::int32_t typeOfService = 0;
    // An endpoint sends one frame per stream.
    std::optional<Corvane::RPC::RemoteId> frame;
};

// One stream's frames as a receiver sees them.
struct SimEndpointFlow {
    const SimEndpointStream* stream;
    const SimEndpointFrame* frame;
    std::string sourceAddress;
};

// A receiver that a client made on an endpoint: a basic trigger, or one of
// the two latency receivers. An unset filter field ("" or 0) matches every
// frame; an unset duration listens for the whole scenario.
class SimEndpointReceiver : public SimObject, public SimEndpointCounting {
public:
    enum class Kind { Trigger, LatencyBasic, LatencyTracker };

    SimEndpointReceiver(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId endpoint,
                        Kind kind)
        : SimObject(server, std::move(id)), endpoint(std::move(endpoint)), kind(kind) {}

    const Corvane::RPC::RemoteId endpoint;
    const Kind kind;
    std::string sourceAddress;
    std::int32_t sourcePort = 0;
    std::int32_t destinationPort = 0;
    std::int64_t duration = 0;
    // How a latency receiver reads the time stamp; kept for the commands that set and read it.
    packet::TagFormat tagFormat{packet::TagFormat::TimeStampFormat::TenNanoseconds};
    packet::TagMetrics tagMetrics{10, 1};
    std::int32_t tagPosition = 10;
    // The distribution's range [minimum, maximum), nanoseconds.
    std::int64_t rangeMinimum = 0, rangeMaximum = 1000000000;
    std::int64_t bucketWidth() const;
    std::int64_t bucketCount() const;

    bool matches(const SimEndpointFlow& flow) const;
};

class SimEndpointTraffic {
public:
    // UDP payload plus the UDP, IPv4 and Ethernet headers.
    static constexpr std::int64_t kHeaderBytes = 8 + 20 + 14;

    SimEndpointTraffic(SimServer& sim, SimRallyhub& hub) : sim_(sim), hub_(hub) {}

    // The device's IPv4 address: that of its first Wi-Fi interface, else of any.
    static std::string Address(const SimDevice& device);

    // What the stream sent in (after, upTo].
    FrameCounts sent(const SimEndpointStream& stream, std::int64_t after, std::int64_t upTo) const;
    // The send time of each frame in (after, upTo]: first, count and gap.
    struct Sends {
        std::int64_t first = 0, count = 0, gap = 0;
        // The stream's number of the first of them, from 0.
        std::int64_t firstIndex = 0;
    };
    Sends sends(const SimEndpointStream& stream, std::int64_t after, std::int64_t upTo) const;

    // Every stream whose frames reach the device of `endpoint`.
    std::vector<SimEndpointFlow> flowsTo(const Corvane::RPC::RemoteId& endpoint) const;
    // What reached the receiver in (after, upTo] and passed its filter,
    // within its duration from the start of its device's scenario.
    FrameCounts received(const SimEndpointReceiver& receiver, std::int64_t after, std::int64_t upTo) const;
    // What a latency receiver measured in (after, upTo]: a frame whose frame
    // carries the enabled time-stamp tag takes kDelay - kJitter (frames 0, 2,
    // ... of its stream) or kDelay + kJitter (1, 3, ...); any other is invalid.
    static constexpr std::int64_t kDelay = 2000000;
    static constexpr std::int64_t kJitter = 100000;
    LatencyCounts latency(const SimEndpointReceiver& receiver, std::int64_t after, std::int64_t upTo) const;
    // The duration a receiver reports: its own, else its device's scenario duration.
    std::int64_t duration(const SimEndpointReceiver& receiver) const;

    // Restarts the counting of every traffic object of the endpoint.
    void clear(const Corvane::RPC::RemoteId& endpoint);

private:
    // The receiver's window ends with its duration from its device's start.
    std::int64_t listeningEnd(const SimEndpointReceiver& receiver, std::int64_t upTo) const;

    SimServer& sim_;
    SimRallyhub& hub_;
};

}  // namespace Flumen::Sim
