// The receivers of a port: basic triggers, size distributions and
// out-of-sequence analysers.
//
//   "Trigger.CreateBasic"       [port id] -> id;   "Trigger.Destroy" [id]
//   "Trigger.SetFilter"         [id, STRING]       InvalidConfig for a text SimFilter.h does not know
//   "Trigger.ClearCounters"     [id]
//   "Trigger.GetCounters"       [id] -> Trigger::Result (and "/Batch": [[ids]] -> [Result...])
//   "Trigger.GetHistoryCounters" [id] -> Trigger::History, the whole buffer (and "/Batch")
//   "Trigger.Get/SetIntervalDuration" (INT64 ns), "Trigger.Get/SetIntervalBufferLength" (INT64)
//   "SizeDistribution.Create", ".Destroy", ".SetFilter", ".ClearCounters" as for triggers
//   "SizeDistribution.GetCounters" [id] -> SizeDistributionCounters (and "/Batch"): the frames of
//                               each size from 64 to 1518 bytes; those outside count below or above
//   "OutOfSequence.Create", ".Destroy", ".SetFilter", ".ClearCounters", ".GetCounters",
//   ".GetHistoryCounters", ".Get/SetIntervalDuration", ".Get/SetIntervalBufferLength" as for triggers
//   "OutOfSequence.Set/GetTagFormat" (a sequence-number format; another type is InvalidConfig),
//   ".Set/GetTagMetrics", ".Set/GetTagPosition", ".SetDefaultTagFormat/Metrics/Position":
//                               the defaults are those of a frame's sequence-number tag
//                               ("SequenceNumber-0", 6 bytes aligned to 1, position 16)
//
// A receiver counts what reaches its port and passes its filter (SimReceiver.h).
// An out-of-sequence analyser reads the number of a frame whose sequence-number
// tag is enabled and written as the analyser reads it (format, metrics,
// position); every other frame it counts is invalid. A basic trigger and an
// analyser clear their counters when their filter changes; a size
// distribution does not.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/OutOfSequenceCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/SizeDistributionCommands.h"
#include "flumen/communication/TriggerCommands.h"
#include "SimPort.h"
#include "SimReceiver.h"
#include "SimReceiverCommands.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
namespace CT = Corvane::Communication::Trigger;
namespace CSD = Corvane::Communication::SizeDistribution;
namespace COS = Corvane::Communication::OutOfSequence;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameCounts;
using Flumen::Sim::FrameShape;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimControl;
using Flumen::Sim::SimReceiver;
using Flumen::Sim::SimServer;
using namespace Flumen::Sim::ReceiverCommands;

constexpr std::int32_t kSmallestInRange = 64;
constexpr std::int32_t kLargestInRange = 1518;

struct SimTrigger : SimReceiver {
    using SimReceiver::SimReceiver;
};
struct SimSizeDistribution : SimReceiver {
    using SimReceiver::SimReceiver;
    // A new filter keeps what was counted so far: it is banked here, and the
    // new filter counts from then on.
    FrameCounts banked;
    std::map<std::int32_t, std::int64_t> bankedSizes;
};
struct SimOutOfSequence : SimReceiver {
    using SimReceiver::SimReceiver;
    static constexpr packet::TagMetrics kDefaultMetrics{6, 1};
    static constexpr std::int32_t kDefaultPosition = 16;

    packet::TagFormat format{packet::TagFormat::SequenceNumberFormat::SequenceNumber_0};
    packet::TagMetrics metrics = kDefaultMetrics;
    std::int32_t position = kDefaultPosition;

    // Whether the analyser reads the frame's number.
    bool reads(const FrameShape& frame) const {
        return frame.sequenceNumberTag && frame.sequenceNumberFormat == format.format && metrics == kDefaultMetrics &&
               frame.sequenceNumberPosition == position;
    }
};

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Receivers) {
    auto& traffic = sim.traffic();
    const SimControl& control = sim.control();
    auto now = [&sim] { return sim.clock().now(); };

    // Basic triggers.
    ReceiverLifecycle<SimTrigger, CT::CreateBasic, CT::Destroy, CT::SetFilter, CT::ClearCounters>(sim, true);
    SamplingSettings<SimTrigger, CT::GetIntervalDuration, CT::SetIntervalDuration, CT::GetIntervalBufferLength,
                     CT::SetIntervalBufferLength>(sim);
    auto triggerCounters = [&traffic, &control](SimTrigger& trigger, std::int64_t after, std::int64_t upTo,
                                                std::int64_t stamp) {
        auto counters = FrameCounters<CT::CounterId>(traffic.arrived(trigger.port, after, upTo, trigger.accepts()), stamp);
        if (!control.omitsIntervalDuration("Trigger"))
            counters[CT::CounterId::IntervalDuration] = trigger.sampler.intervalDuration();
        return CT::CounterMap(counters);
    };
    auto triggerResult = [&sim, now, triggerCounters](const RemoteId& id) {
        SimTrigger& trigger = sim.objects().get<SimTrigger>(id);
        const std::int64_t t = now();
        trigger.sampler.start(t);
        return CT::Result(t, triggerCounters(trigger, trigger.countedAfter, t, t));
    };
    auto triggerHistory = [&sim, now, triggerCounters](const RemoteId& id) {
        SimTrigger& trigger = sim.objects().get<SimTrigger>(id);
        return trigger.history<CT::CounterMap>(now(), [&](std::int64_t after, std::int64_t upTo, std::int64_t stamp) {
            return triggerCounters(trigger, after, upTo, stamp);
        });
    };
    sim.command<CT::GetCounters>(triggerResult);
    Batch(sim, "Trigger.GetCounters", triggerResult);
    sim.command<CT::GetHistoryCounters>(triggerHistory);
    Batch(sim, "Trigger.GetHistoryCounters", triggerHistory);

    // Size distributions.
    ReceiverLifecycle<SimSizeDistribution, CSD::Create, CSD::Destroy, CSD::SetFilter, CSD::ClearCounters>(sim, false);
    auto sizeResult = [&sim, &traffic, now](const RemoteId& id) {
        SimSizeDistribution& trigger = sim.objects().get<SimSizeDistribution>(id);
        const std::int64_t t = now();
        using Id = CSD::CounterId;
        FrameCounts arrived = trigger.banked;
        arrived.add(traffic.arrived(trigger.port, trigger.countedAfter, t, trigger.accepts()));
        auto counters = FrameCounters<Id>(arrived, t);
        std::map<std::int32_t, std::int64_t> perSize = trigger.bankedSizes;
        for (const auto& [size, count] : traffic.arrivedSizes(trigger.port, trigger.countedAfter, t, trigger.accepts()))
            perSize[size] += count;
        std::int64_t below = 0, above = 0;
        std::erase_if(perSize, [&](const auto& entry) {
            if (entry.first < kSmallestInRange) below += entry.second;
            else if (entry.first > kLargestInRange) above += entry.second;
            else return false;
            return true;
        });
        counters[Id::PacketCountBelowMinimum] = below;
        counters[Id::PacketCountAboveMaximum] = above;
        return CSD::SizeDistributionCounters(t, CSD::CounterMap(counters), std::move(perSize));
    };
    sim.command<CSD::GetCounters>(sizeResult);
    Batch(sim, "SizeDistribution.GetCounters", sizeResult);

    // Out-of-sequence analysers.
    ReceiverLifecycle<SimOutOfSequence, COS::Create, COS::Destroy, COS::SetFilter, COS::ClearCounters>(sim, true);
    SamplingSettings<SimOutOfSequence, COS::GetIntervalDuration, COS::SetIntervalDuration, COS::GetIntervalBufferLength,
                     COS::SetIntervalBufferLength>(sim);
    auto analyser = [&sim](const RemoteId& id) -> SimOutOfSequence& { return sim.objects().get<SimOutOfSequence>(id); };
    auto sequenceCounters = [&traffic, &control](const SimOutOfSequence& reader, std::int64_t after,
                                                 std::int64_t upTo, std::int64_t stamp) {
        using Id = COS::CounterId;
        auto counters = FrameCounters<Id>(traffic.arrived(reader.port, after, upTo, reader.accepts()), stamp);
        const auto sequence = traffic.arrivedSequence(reader.port, after, upTo, reader.accepts(),
                                                      [&reader](const FrameShape& frame) { return reader.reads(frame); });
        counters[Id::OutOfSequenceCount] = sequence.outOfSequence;
        counters[Id::InvalidSequenceCount] = sequence.invalid;
        if (!control.omitsIntervalDuration("OutOfSequence"))
            counters[Id::IntervalDuration] = reader.sampler.intervalDuration();
        counters[Id::MissingPacketCount] = sequence.missing;
        counters[Id::BiggestSequenceGap] = sequence.biggestGap;
        return COS::CounterMap(counters);
    };
    auto sequenceResult = [analyser, now, sequenceCounters](const RemoteId& id) {
        SimOutOfSequence& reader = analyser(id);
        const std::int64_t t = now();
        reader.sampler.start(t);
        return COS::Result(t, sequenceCounters(reader, reader.countedAfter, t, t));
    };
    auto sequenceHistory = [analyser, now, sequenceCounters](const RemoteId& id) {
        SimOutOfSequence& reader = analyser(id);
        return reader.history<COS::CounterMap>(now(), [&](std::int64_t after, std::int64_t upTo, std::int64_t stamp) {
            return sequenceCounters(reader, after, upTo, stamp);
        });
    };
    sim.command<COS::GetCounters>(sequenceResult);
    Batch(sim, "OutOfSequence.GetCounters", sequenceResult);
    sim.command<COS::GetHistoryCounters>(sequenceHistory);
    Batch(sim, "OutOfSequence.GetHistoryCounters", sequenceHistory);

    sim.command<COS::SetTagFormat>([analyser](const RemoteId& id, const packet::TagFormat& format) {
        if (format.type != packet::TagType::SequenceNumber)
            throw CC::InvalidConfig("an out-of-sequence analyser reads sequence-number tags (type 1), not type " +
                                    std::to_string(static_cast<std::int32_t>(format.type)));
        analyser(id).format = format;
    });
    sim.command<COS::SetTagMetrics>(
        [analyser](const RemoteId& id, const packet::TagMetrics& metrics) { analyser(id).metrics = metrics; });
    sim.command<COS::SetTagPosition>(
        [analyser](const RemoteId& id, std::int32_t position) { analyser(id).position = position; });
    sim.command<COS::SetDefaultTagFormat>([analyser](const RemoteId& id) {
        analyser(id).format = packet::TagFormat(packet::TagFormat::SequenceNumberFormat::SequenceNumber_0);
    });
    sim.command<COS::SetDefaultTagMetrics>(
        [analyser](const RemoteId& id) { analyser(id).metrics = SimOutOfSequence::kDefaultMetrics; });
    sim.command<COS::SetDefaultTagPosition>(
        [analyser](const RemoteId& id) { analyser(id).position = SimOutOfSequence::kDefaultPosition; });
    sim.command<COS::GetTagFormat>([analyser](const RemoteId& id) { return analyser(id).format; });
    sim.command<COS::GetTagMetrics>([analyser](const RemoteId& id) { return analyser(id).metrics; });
    sim.command<COS::GetTagPosition>([analyser](const RemoteId& id) { return analyser(id).position; });

}
