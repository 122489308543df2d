// The tags, field modifiers and size modifiers of frames, and the timing
// modifiers of streams:
//
//   "Frame.EnableTag"               [id, INT32 tag type, BOOL]     InvalidConfig for a type other than 0 or 1
//   "Frame.GetTagFormat"            [id, INT32 tag type] -> LIST [INT32 type, INT32 format]
//                                   time stamp: TimeStamp-10Nanoseconds; sequence number: SequenceNumber-0
//   "Frame.GetTagMetrics"           [id, INT32 tag type] -> LIST [INT32 length, INT32 alignment]
//                                   time stamp 10 bytes, sequence number 6 bytes, both aligned to 1
//   "Frame.GetTagPosition"          [id, INT32 tag type] -> INT32; placed by the server: the time stamp in
//                                   the last 10 bytes (10), the sequence number before it (16)
//   "Frame.SetTagPosition"          [id, INT32 tag type, INT32 position]
//   "Frame.SetAutomaticTagPosition" [id, INT32 tag type]
//   "FrameModifier.AddIncrementalFieldModifier", "...AddRandomFieldModifier" [frame id] -> modifier id;
//                                   UnsupportedConfig when the frame has one
//   "FrameModifier.Get/SetFieldModifierOffset", "...Length" (INT32; a length outside 1..8 is InvalidConfig),
//   "...InitialValue", "...MinimumValue", "...MaximumValue" (INT64; the range stays ordered by moving the
//   other values), "...ValueStep" (INT64)
//   "FrameModifier.DestroyFieldModifier" [id]
//   "Frame.SetGrowingSizeModifier"  [id, INT64 min, INT64 max, INT64 step, INT64 iteration]
//   "Frame.SetRandomSizeModifier"   [id, INT64 min, INT64 max]
//                                   FrameTooSmall below 60, FrameSizeExceedsMDL above the port's largest MDL,
//                                   InvalidConfig for min > max, step or iteration below 1
//   "Frame.GetFrameSizeModifierResult" [id] -> Frame::FrameSizeModifierResult: the frame's counters and its
//                                   copies per size (and "/Batch")
//   "Stream.SetMultipleBurstModifier"      [id, INT64 inter-burst gap ns, INT64 burst size]
//                                   InvalidConfig for a gap below 0 or a burst size below 1
//   "Stream.SetNormalDistributionModifier" [id, INT64 variance]   InvalidConfig below 0
//
// and the controls
//
//   "Sim.SetReportedTagFormat"   [frame id, INT32 tag type, INT32 reported type, INT32 format] -> LIST []
//                                what "Frame.GetTagFormat" reports for that tag from now on, any type included
//   "Sim.OmitSizeResultInterval" [frame id, BOOL] -> LIST []  leaves counter 170 out of the size result
//
// What the modifiers set changes what the frames' streams send from now on
// (SimVariation.h): sizes per copy, bursts, normally spread gaps; the tags and
// the field travel with each frame's shape for the receivers.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/FrameModifierCommands.h"
#include "flumen/communication/FrameSizeModifierCommands.h"
#include "flumen/communication/FrameTagCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/StreamModifierCommands.h"
#include "SimFieldModifier.h"
#include "SimPort.h"
#include "SimServer.h"
#include "SimStream.h"
#include "SimTransmitCounters.h"

namespace {

namespace CC = Corvane::Communication;
namespace CF = Corvane::Communication::Frame;
namespace CM = Corvane::Communication::FrameModifier;
namespace CS = Corvane::Communication::Stream;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimFieldModifier;
using Flumen::Sim::SimFrame;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimSizes;
using Flumen::Sim::SimStream;
using Flumen::Sim::SimTiming;
using Flumen::Sim::SimTransmitter;

constexpr std::int32_t kTimeStampLength = 10;
constexpr std::int32_t kSequenceNumberLength = 6;
constexpr std::int32_t kMaximumFieldLength = 8;

SimFrame::Tag& TagOf(SimFrame& frame, std::int32_t type) {
    if (type == 0) return frame.timeStampTag;
    if (type == 1) return frame.sequenceNumberTag;
    throw CC::InvalidConfig("tag type " + std::to_string(type) + " is neither 0 nor 1");
}

void RefuseFieldLength(std::int32_t length) {
    if (length < 1 || length > kMaximumFieldLength)
        throw CC::InvalidConfig("field length " + std::to_string(length) + " outside 1.." +
                                std::to_string(kMaximumFieldLength));
}

// A size modifier's bounds as the frame's port allows them.
void CheckSizes(SimServer& sim, const SimFrame& frame, std::int64_t minimum, std::int64_t maximum) {
    const SimStream& stream = sim.objects().get<SimStream>(frame.stream);
    const SimPort& port = sim.objects().get<SimPort>(stream.port);
    if (minimum < static_cast<std::int64_t>(SimFrame::kMinimumSize))
        throw CC::FrameTooSmall("frame size " + std::to_string(minimum) + " is below 60");
    if (maximum > port.maximumMdl)
        throw CC::FrameSizeExceedsMDL("frame size " + std::to_string(maximum) + " exceeds the largest MDL of " +
                                      std::to_string(port.maximumMdl));
    if (minimum > maximum)
        throw CC::InvalidConfig("minimum " + std::to_string(minimum) + " above maximum " + std::to_string(maximum));
}

void Reschedule(SimServer& sim, const SimFrame& frame) {
    if (SimStream* stream = sim.objects().find<SimStream>(frame.stream)) SimTransmitter(sim).reschedule(*stream);
}

CF::FrameSizeModifierResult SizeResult(SimServer& sim, SimFrame& frame) {
    const std::int64_t now = sim.clock().now();
    frame.sampler.start(now);
    const auto sent = sim.traffic().sentOfFrame(frame.stream, frame.getRemoteId(), frame.countedAfter, now);
    std::optional<std::int64_t> duration;
    if (!frame.sizeResultWithoutInterval) duration = frame.sampler.intervalDuration();
    const CF::CounterMap counters = Flumen::Sim::TransmitCounterMap<CF::CounterMap>(sent, now, duration);
    return CF::FrameSizeModifierResult(
        now, counters, sim.traffic().sizesOfFrame(frame.stream, frame.getRemoteId(), frame.countedAfter, now));
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Modifiers) {
    auto frame = [&sim](const RemoteId& id) -> SimFrame& { return sim.objects().get<SimFrame>(id); };
    auto field = [&sim](const RemoteId& id) -> SimFieldModifier& { return sim.objects().get<SimFieldModifier>(id); };
    auto stream = [&sim](const RemoteId& id) -> SimStream& { return sim.objects().get<SimStream>(id); };

    // Tags: only what they carry changes, never a size or a time.
    sim.command<CF::EnableTag>([&sim, frame](const RemoteId& id, std::int32_t type, bool enable) {
        TagOf(frame(id), type).enabled = enable;
        Reschedule(sim, frame(id));
    });
    sim.command(CC::WireName<CF::GetTagFormat>(), [frame](const RemoteId& id, std::int32_t type) {
        SimFrame& target = frame(id);
        TagOf(target, type);
        using Reported = std::tuple<std::int32_t, std::int32_t>;
        if (const auto& reported = TagOf(target, type).reportedFormat) return Reported(reported->first, reported->second);
        return type == 0 ? Reported(0, 2) : Reported(1, 0);
    });
    sim.command<CF::GetTagMetrics>([frame](const RemoteId& id, std::int32_t type) {
        TagOf(frame(id), type);
        packet::TagMetrics metrics;
        metrics.length = type == 0 ? kTimeStampLength : kSequenceNumberLength;
        metrics.alignment = 1;
        return metrics;
    });
    sim.command<CF::GetTagPosition>([frame](const RemoteId& id, std::int32_t type) {
        const SimFrame::Tag& tag = TagOf(frame(id), type);
        if (tag.position) return *tag.position;
        return type == 0 ? kTimeStampLength : kTimeStampLength + kSequenceNumberLength;
    });
    sim.command<CF::SetTagPosition>([frame](const RemoteId& id, std::int32_t type, std::int32_t position) {
        TagOf(frame(id), type).position = position;
    });
    sim.command<CF::SetAutomaticTagPosition>(
        [frame](const RemoteId& id, std::int32_t type) { TagOf(frame(id), type).position.reset(); });
    sim.controlCommand("Sim.SetReportedTagFormat", [frame](const RemoteId& id, std::int32_t tag, std::int32_t type,
                                                           std::int32_t format) {
        TagOf(frame(id), tag).reportedFormat = std::make_pair(type, format);
    });

    // Field modifiers.
    auto add = [&sim, frame](ClientSession& session, const RemoteId& frameId, bool incremental) {
        SimFrame& target = frame(frameId);
        if (target.fieldModifier && sim.objects().find<SimFieldModifier>(*target.fieldModifier))
            throw CC::UnsupportedConfig("the frame has a field modifier already");
        const RemoteId id = sim.objects().create<SimFieldModifier>(&session, frameId, incremental).getRemoteId();
        target.fieldModifier = id;
        Reschedule(sim, target);
        return id;
    };
    sim.command<CM::AddIncrementalFieldModifier>(
        [add](ClientSession& session, const RemoteId& frameId) { return add(session, frameId, true); });
    sim.command<CM::AddRandomFieldModifier>(
        [add](ClientSession& session, const RemoteId& frameId) { return add(session, frameId, false); });
    sim.command<CM::DestroyFieldModifier>([&sim, field](const RemoteId& id) {
        const RemoteId frameId = field(id).frame;
        sim.objects().destroy(id);
        if (SimFrame* owner = sim.objects().find<SimFrame>(frameId)) {
            owner->fieldModifier.reset();
            Reschedule(sim, *owner);
        }
    });
    sim.command<CM::GetFieldModifierOffset>([field](const RemoteId& id) { return field(id).offset; });
    sim.command<CM::GetFieldModifierLength>([field](const RemoteId& id) { return field(id).length; });
    sim.command<CM::GetFieldModifierInitialValue>([field](const RemoteId& id) { return field(id).initialValue; });
    sim.command<CM::GetFieldModifierMinimumValue>([field](const RemoteId& id) { return field(id).minimum; });
    sim.command<CM::GetFieldModifierMaximumValue>([field](const RemoteId& id) { return field(id).maximum; });
    sim.command<CM::GetFieldModifierValueStep>([field](const RemoteId& id) { return field(id).step; });
    sim.command<CM::SetFieldModifierOffset>([&sim, field](const RemoteId& id, std::int32_t offset) {
        if (offset < 0) throw CC::InvalidConfig("field offset " + std::to_string(offset) + " is below 0");
        field(id).offset = offset;
        if (SimFrame* owner = sim.objects().find<SimFrame>(field(id).frame)) Reschedule(sim, *owner);
    });
    sim.command<CM::SetFieldModifierLength>([&sim, field](const RemoteId& id, std::int32_t length) {
        RefuseFieldLength(length);
        field(id).length = length;
        if (SimFrame* owner = sim.objects().find<SimFrame>(field(id).frame)) Reschedule(sim, *owner);
    });
    sim.command<CM::SetFieldModifierInitialValue>(
        [field](const RemoteId& id, std::int64_t value) { field(id).setInitialValue(value); });
    sim.command<CM::SetFieldModifierMinimumValue>(
        [field](const RemoteId& id, std::int64_t value) { field(id).setMinimum(value); });
    sim.command<CM::SetFieldModifierMaximumValue>(
        [field](const RemoteId& id, std::int64_t value) { field(id).setMaximum(value); });
    sim.command<CM::SetFieldModifierValueStep>([field](const RemoteId& id, std::int64_t step) { field(id).step = step; });

    // Size modifiers.
    sim.command<CF::SetGrowingSizeModifier>([&sim, frame](const RemoteId& id, std::int64_t minimum,
                                                          std::int64_t maximum, std::int64_t step,
                                                          std::int64_t iteration) {
        SimFrame& target = frame(id);
        CheckSizes(sim, target, minimum, maximum);
        if (step < 1 || iteration < 1)
            throw CC::InvalidConfig("step " + std::to_string(step) + " or iteration " + std::to_string(iteration) +
                                    " below 1");
        target.sizeModifier = SimSizes{SimSizes::Kind::Growing, minimum, maximum, step, iteration, 0};
        Reschedule(sim, target);
    });
    sim.command<CF::SetRandomSizeModifier>([&sim, frame](const RemoteId& id, std::int64_t minimum,
                                                         std::int64_t maximum) {
        SimFrame& target = frame(id);
        CheckSizes(sim, target, minimum, maximum);
        // Each frame draws its own order of sizes.
        const std::uint64_t seed = std::hash<std::string>()(id.toString());
        target.sizeModifier = SimSizes{SimSizes::Kind::Random, minimum, maximum, 1, 1, seed};
        Reschedule(sim, target);
    });
    sim.command<CF::GetFrameSizeModifierResult>([&sim, frame](const RemoteId& id) { return SizeResult(sim, frame(id)); });
    sim.command(CC::WireName<CF::GetFrameSizeModifierResult>() + "/Batch",
                [&sim, frame](const std::vector<RemoteId>& ids) {
                    std::vector<CF::FrameSizeModifierResult> records;
                    records.reserve(ids.size());
                    for (const RemoteId& id : ids) records.push_back(SizeResult(sim, frame(id)));
                    return records;
                });
    sim.controlCommand("Sim.OmitSizeResultInterval",
                       [frame](const RemoteId& id, bool omit) { frame(id).sizeResultWithoutInterval = omit; });

    // Timing modifiers.
    sim.command<CS::SetMultipleBurstModifier>([&sim, stream](const RemoteId& id, std::int64_t gap, std::int64_t size) {
        if (gap < 0 || size < 1)
            throw CC::InvalidConfig("inter-burst gap " + std::to_string(gap) + " or burst size " +
                                    std::to_string(size) + " out of range");
        SimStream& target = stream(id);
        target.timing = SimTiming::Kind::Bursts;
        target.interBurstGap = gap;
        target.burstSize = size;
        SimTransmitter(sim).reschedule(target);
    });
    sim.command<CS::SetNormalDistributionModifier>([&sim, stream](const RemoteId& id, std::int64_t variance) {
        if (variance < 0) throw CC::InvalidConfig("variance " + std::to_string(variance) + " is below 0");
        SimStream& target = stream(id);
        target.timing = SimTiming::Kind::Normal;
        target.variance = variance;
        SimTransmitter(sim).reschedule(target);
    });
}
