/*
 * Derives what endpoint streams sent and what receivers got over a time window (after, upTo]
 * without iterating frames. sends finds the frame numbers of one stream inside the window, limited
 * to its device's run. sent turns them into packet and byte counts. flowsTo pairs streams with the
 * device they are addressed to. received and latency apply a receiver's filters and listening
 * window to those flows. clear restarts the counting of every stream, frame and receiver of one
 * endpoint at the current clock time.
 */
#include "SimEndpointTraffic.h"

#include <algorithm>

#include "flumen/communication/MobileDeviceCommands.h"
#include "SimLatency.h"
#include "SimRallyhub.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace {

namespace MD = Corvane::Communication::MobileDevice;

// How many of the frames base + k * gap (0 <= k < count) are at or before `time`.
std::int64_t FramesUpTo(std::int64_t base, std::int64_t count, std::int64_t gap, std::int64_t time) {
    // Worked example: with base 100, gap 10, count 5 and time 125, the frames at 100, 110 and 120
    // count, giving 3. A gap of 0 or less puts every frame at base.
    if (count <= 0 || time < base) return 0;
    if (gap <= 0) return count;
    // The difference and quotient are taken in 128 bits, so a time far from base cannot overflow
    // before the clamp to count.
    const __int128 done = (static_cast<__int128>(time) - base) / gap + 1;
    return static_cast<std::int64_t>(std::min<__int128>(done, count));
}

}  // namespace

std::string SimEndpointTraffic::Address(const SimDevice& device) {
    for (const auto& interface : device.config.interfaces)
        if (interface.type == MD::InterfaceType::WiFi && !interface.ipv4.empty()) return interface.ipv4.front();
    for (const auto& interface : device.config.interfaces)
        if (!interface.ipv4.empty()) return interface.ipv4.front();
    // An empty address makes flowsTo find nothing for the device.
    return "";
}

SimEndpointTraffic::Sends SimEndpointTraffic::sends(const SimEndpointStream& stream, std::int64_t after,
                                                    std::int64_t upTo) const {
    Sends result;
    const SimEndpoint* endpoint = sim_.objects().find<SimEndpoint>(stream.endpoint);
    // A missing endpoint or a stream without a frame sends nothing.
    if (endpoint == nullptr || !stream.frame) return result;
    const SimDevice& device = hub_.device(endpoint->device);
    // A device that has not started a run sends nothing.
    if (!device.runStart) return result;
    const std::int64_t base = *device.runStart + stream.initialTimeToWait;
    // The run ends before its end time.
    const std::int64_t last = std::min(upTo, device.runEnd - 1);
    if (last <= after) return result;
    const std::int64_t before = FramesUpTo(base, stream.numberOfFrames, stream.interFrameGap, after);
    const std::int64_t through = FramesUpTo(base, stream.numberOfFrames, stream.interFrameGap, last);
    // Worked example: with base 100, gap 10, count 5, after 105 and upTo 135, before is 1 and
    // through is 4. That gives 3 frames, the first numbered 1 and leaving at 110.
    result.count = through - before;
    result.firstIndex = before;
    result.gap = std::max<std::int64_t>(stream.interFrameGap, 0);
    result.first = static_cast<std::int64_t>(static_cast<__int128>(base) + static_cast<__int128>(before) * result.gap);
    return result;
}

FrameCounts SimEndpointTraffic::sent(const SimEndpointStream& stream, std::int64_t after, std::int64_t upTo) const {
    FrameCounts counts;
    const Sends frames = sends(stream, after, upTo);
    if (frames.count == 0) return counts;
    const auto* frame = sim_.objects().find<SimEndpointFrame>(*stream.frame);
    // A frame that cannot be found counts as header bytes only; all frames have one size, so
    // minimum and maximum match.
    const std::int64_t size = static_cast<std::int64_t>(frame ? frame->payload.size() : 0) + kHeaderBytes;
    counts.packets = frames.count;
    // The byte total is taken in 128 bits and clamped to the largest 64-bit value.
    counts.bytes = static_cast<std::int64_t>(
        std::min<__int128>(static_cast<__int128>(frames.count) * size, std::numeric_limits<std::int64_t>::max()));
    counts.first = frames.first;
    counts.last = frames.first + (frames.count - 1) * frames.gap;
    counts.minimumSize = counts.maximumSize = size;
    return counts;
}

std::vector<SimEndpointFlow> SimEndpointTraffic::flowsTo(const Corvane::RPC::RemoteId& endpointId) const {
    std::vector<SimEndpointFlow> flows;
    const std::string address = Address(hub_.device(hub_.endpoint(endpointId).device));
    if (address.empty()) return flows;
    for (const SimEndpointStream* stream : sim_.objects().all<SimEndpointStream>()) {
        // Only streams addressed to the receiving device's own address and having a frame take
        // part; a missing sender or frame is skipped.
        if (stream->remoteAddress != address || !stream->frame) continue;
        const SimEndpoint* sender = sim_.objects().find<SimEndpoint>(stream->endpoint);
        const auto* frame = sim_.objects().find<SimEndpointFrame>(*stream->frame);
        if (sender == nullptr || frame == nullptr) continue;
        flows.push_back({stream, frame, Address(hub_.device(sender->device))});
    }
    return flows;
}

bool SimEndpointReceiver::matches(const SimEndpointFlow& flow) const {
    // Each empty or zero filter field accepts any flow.
    return (sourceAddress.empty() || sourceAddress == flow.sourceAddress) &&
           (sourcePort == 0 || sourcePort == flow.stream->localPort) &&
           (destinationPort == 0 || destinationPort == flow.stream->remotePort);
}

std::int64_t SimEndpointTraffic::duration(const SimEndpointReceiver& receiver) const {
    // A duration of 0 or less falls back to the device's scenario duration.
    if (receiver.duration > 0) return receiver.duration;
    return hub_.device(hub_.endpoint(receiver.endpoint).device).scenarioDuration;
}

std::int64_t SimEndpointReceiver::bucketWidth() const {
    return SimLatency::BucketWidthOf(rangeMinimum, rangeMaximum);
}

std::int64_t SimEndpointReceiver::bucketCount() const {
    return SimLatency::BucketCountOf(rangeMinimum, rangeMaximum);
}

std::int64_t SimEndpointTraffic::listeningEnd(const SimEndpointReceiver& receiver, std::int64_t upTo) const {
    const SimDevice& device = hub_.device(hub_.endpoint(receiver.endpoint).device);
    if (device.runStart && receiver.duration > 0) {
        // The window's last instant is one less than start plus duration, taken in 128 bits to
        // avoid overflow. It only shortens upTo, never extends it.
        const __int128 end = static_cast<__int128>(*device.runStart) + receiver.duration - 1;
        if (end < upTo) return static_cast<std::int64_t>(end);
    }
    return upTo;
}

LatencyCounts SimEndpointTraffic::latency(const SimEndpointReceiver& receiver, std::int64_t after,
                                          std::int64_t upTo) const {
    LatencyCounts result;
    upTo = listeningEnd(receiver, upTo);
    if (upTo <= after) return result;
    for (const SimEndpointFlow& flow : flowsTo(receiver.endpoint)) {
        if (!receiver.matches(flow)) continue;
        const Sends frames = sends(*flow.stream, after, upTo);
        if (frames.count == 0) continue;
        if (!flow.frame->timeStampTag) {
            // Frames of a frame without the time-stamp tag cannot be measured and are counted as
            // invalid.
            result.invalid += frames.count;
            continue;
        }
        // The even numbers among firstIndex .. firstIndex + count - 1.
        const std::int64_t even = (frames.count + (frames.firstIndex % 2 == 0 ? 1 : 0)) / 2;
        if (even > 0) result.latencies[kDelay - kJitter] += even;
        if (frames.count > even) result.latencies[kDelay + kJitter] += frames.count - even;
    }
    return result;
}

FrameCounts SimEndpointTraffic::received(const SimEndpointReceiver& receiver, std::int64_t after,
                                         std::int64_t upTo) const {
    FrameCounts counts;
    upTo = listeningEnd(receiver, upTo);
    if (upTo <= after) return counts;
    for (const SimEndpointFlow& flow : flowsTo(receiver.endpoint))
        if (receiver.matches(flow)) counts.add(sent(*flow.stream, after, upTo));
    return counts;
}

void SimEndpointTraffic::clear(const Corvane::RPC::RemoteId& endpoint) {
    // One clock reading is used for every object, so all of them restart counting from the same
    // instant.
    const std::int64_t now = sim_.clock().now();
    for (SimEndpointReceiver* receiver : sim_.objects().all<SimEndpointReceiver>())
        if (receiver->endpoint == endpoint) receiver->clear(now);
    for (SimEndpointStream* stream : sim_.objects().all<SimEndpointStream>()) {
        if (stream->endpoint != endpoint) continue;
        stream->clear(now);
        if (stream->frame)
            if (auto* frame = sim_.objects().find<SimEndpointFrame>(*stream->frame)) frame->clear(now);
    }
}

}  // namespace Flumen::Sim
