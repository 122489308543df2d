/*
 * Turns a stream's settings and frames into runs of the traffic model. send builds a
 * SimTraffic::Run from the stream's timing and the shape of each existing frame. start, stop and
 * reschedule halt the stream's run at the server clock's time and, except stop, hand over a new
 * run. Whether a stream is active, and what it sent, come from the traffic model rather than from
 * fields of the stream. Release halts a stream, then destroys its frames and the stream and
 * removes it from its port's children.
 */
#include "SimStream.h"

#include <algorithm>

#include "SimFieldModifier.h"
#include "SimPort.h"
#include "SimServer.h"

namespace Flumen::Sim {

using Corvane::RPC::RemoteId;

namespace {
// Normally spread gaps are drawn from this seed: the same settings give the same times.
constexpr std::uint64_t kTimingSeed = 0x5eed;
}  // namespace

// A frame is broadcast when its first six bytes are all 0xff. Its size is fixed at max(bytes, 60)
// unless a size modifier is set; for example, a 14-byte frame goes out as 60.
FrameShape SimFrame::shape() const {
    const bool broadcast =
        bytes.size() >= 6 && std::all_of(bytes.begin(), bytes.begin() + 6, [](std::uint8_t b) { return b == 0xff; });
    FrameShape shape;
    shape.sizes = sizeModifier ? *sizeModifier : SimSizes::fixed(static_cast<std::int64_t>(std::max(bytes.size(), kMinimumSize)));
    shape.broadcast = broadcast;
    shape.timeStampTag = timeStampTag.enabled;
    shape.sequenceNumberTag = sequenceNumberTag.enabled;
    // The reported format applies only when its type matches the tag: 1 for the sequence number
    // here, 0 for the time stamp below.
    if (sequenceNumberTag.reportedFormat && sequenceNumberTag.reportedFormat->first == 1)
        shape.sequenceNumberFormat = sequenceNumberTag.reportedFormat->second;
    if (sequenceNumberTag.position) shape.sequenceNumberPosition = *sequenceNumberTag.position;
    if (timeStampTag.reportedFormat && timeStampTag.reportedFormat->first == 0)
        shape.timeStampFormat = timeStampTag.reportedFormat->second;
    if (timeStampTag.position) shape.timeStampPosition = *timeStampTag.position;
    // Destination is bytes 0 to 5 and source is bytes 6 to 11; frames shorter than 12 bytes leave
    // both at FrameShape's defaults.
    if (bytes.size() >= 12) {
        std::copy(bytes.begin(), bytes.begin() + 6, shape.destination.begin());
        std::copy(bytes.begin() + 6, bytes.begin() + 12, shape.source.begin());
    }
    return shape;
}

// The run covers indices nextIndex up to numberOfFrames. Frame ids with no object are skipped in
// both lists, so frames and frameIds stay aligned.
void SimTransmitter::send(const SimStream& stream, std::int64_t nextIndex, std::int64_t firstTime) {
    SimTraffic::Run run;
    run.stream = stream.getRemoteId();
    run.port = stream.port;
    run.firstTime = firstTime;
    run.timing.kind = stream.timing;
    run.timing.gap = stream.interFrameGap;
    run.timing.burstSize = stream.burstSize;
    run.timing.interBurstGap = stream.interBurstGap;
    run.timing.variance = stream.variance;
    run.timing.seed = kTimingSeed;
    run.firstIndex = nextIndex;
    run.endIndex = stream.numberOfFrames;
    for (const RemoteId& id : stream.frames)
        if (const SimFrame* frame = sim_.objects().find<SimFrame>(id)) {
            FrameShape shape = frame->shape();
            if (frame->fieldModifier)
                if (const auto* field = sim_.objects().find<SimFieldModifier>(*frame->fieldModifier))
                    shape.field = FrameShape::Field{field->incremental, field->offset, field->length};
            run.frames.push_back(shape);
            run.frameIds.push_back(id);
        }
    sim_.traffic().send(std::move(run));
}

void SimTransmitter::start(SimStream& stream) { start(stream, sim_.clock().now()); }

// A stream already active is left alone. Otherwise any run the model holds for it is halted, and
// frame 0 goes out at now plus the wait; for example, now 1000 with wait 0 gives 1000.
void SimTransmitter::start(SimStream& stream, std::int64_t now) {
    if (active(stream)) return;
    sim_.traffic().halt(stream.getRemoteId(), now);
    stream.startTime = now;
    send(stream, 0, now + stream.initialTimeToWait);
}

void SimTransmitter::stop(SimStream& stream) { sim_.traffic().halt(stream.getRemoteId(), sim_.clock().now()); }

// Example: with a gap of 10, last frame at 100 and nextIndex 3, changing the gap to 20 at now 105
// gives due 120 and a first time of 120. Changing it to 3 gives due 103, raised to 106.
void SimTransmitter::reschedule(SimStream& stream) {
    const std::int64_t now = sim_.clock().now();
    const auto position = sim_.traffic().openPosition(stream.getRemoteId(), now);
    if (!position || position->endTime <= now) return;  // not sending: the next start takes the settings
    sim_.traffic().halt(stream.getRemoteId(), now);
    // When the open run sent nothing, the earlier previousFrameTime is kept.
    if (position->lastTime) stream.previousFrameTime = *position->lastTime;
    const std::int64_t due = position->nextIndex == 0 ? stream.startTime + stream.initialTimeToWait
                                                      : stream.previousFrameTime + stream.interFrameGap;
    // What is due now or earlier goes out right after the change.
    send(stream, position->nextIndex, std::max(due, now + 1));
}

bool SimTransmitter::active(const SimStream& stream) const {
    const std::int64_t now = sim_.clock().now();
    const auto position = sim_.traffic().openPosition(stream.getRemoteId(), now);
    return position && position->endTime > now;
}

// Only frames after the stream's countedAfter are counted.
FrameCounts SimTransmitter::sent(const SimStream& stream) const {
    return sim_.traffic().sent(stream.getRemoteId(), stream.countedAfter, sim_.clock().now());
}

// From the port's own children: a look through every object of the server
// would make ending many ports cost the square of their number.
std::vector<SimStream*> SimTransmitter::streamsOf(const RemoteId& port) const {
    // Children that are not streams are skipped.
    std::vector<SimStream*> streams;
    const SimPort* owner = sim_.objects().find<SimPort>(port);
    if (!owner) return streams;
    for (const RemoteId& child : owner->children)
        if (SimStream* stream = sim_.objects().find<SimStream>(child)) streams.push_back(stream);
    return streams;
}

void SimTransmitter::startPort(const RemoteId& port) {
    for (SimStream* stream : streamsOf(port)) start(*stream);
}

void SimTransmitter::stopPort(const RemoteId& port) {
    for (SimStream* stream : streamsOf(port)) stop(*stream);
}

void SimTransmitter::release(const RemoteId& id) {
    // What went out stays delivered; nothing more goes out.
    sim_.traffic().halt(id, sim_.clock().now());
    SimStream* stream = sim_.objects().find<SimStream>(id);
    if (!stream) return;
    // The stream is still looked up here, so its frames and its port entry go before the stream
    // itself.
    for (const RemoteId& frame : stream->frames) sim_.objects().destroy(frame);
    if (SimPort* port = sim_.objects().find<SimPort>(stream->port)) std::erase(port->children, id);
    sim_.objects().destroy(id);
}

void SimTransmitter::releasePort(const RemoteId& port) {
    // streamsOf returns a separate vector, so release's erasing from the port's children leaves
    // the list being walked unchanged.
    for (SimStream* stream : streamsOf(port)) release(stream->getRemoteId());
}

}  // namespace Flumen::Sim
