// The traffic objects that clients create on wireless endpoints, in the
// Rallyhub role (SimEndpointTraffic.h has the model):
//
//   "Stream.Create"               [endpoint id]      -> stream id
//   "Stream.Destroy"              [id]
//   "Stream.SetNumberOfFrames", "Stream.SetInterFrameGap", "Stream.SetInitialTimeToWait"
//                                 [id, INT64]        InvalidConfig below 0
//   "Stream.Get/SetLocalPort", "Stream.Get/SetRemotePort" [id(, INT32)]   0 until set
//   "Stream.Get/SetRemoteAddress" [id(, STRING)]     "" until set
//   "Stream.SetTypeOfService"     [id, INT32]
//   "Stream.ClearCounters"        [id]
//   "Stream.GetCounters", "Stream.GetHistoryCounters" [id] (and "/Batch"), the sampling settings
//   "Frame.Create"                [stream id]        -> frame id; OnlyOneFrameAllowed for a second frame
//   "Frame.Destroy"               [id]
//   "Frame.SetPayload"            [id, STRING bytes]
//   "Frame.ClearCounters"         [id]
//   "Frame.GetCumulativeSnapshot", "Frame.GetHistoryCounters" [id] (and "/Batch"), the sampling settings
//   "Frame.EnableTag", "Frame.GetTagFormat", "Frame.GetTagMetrics", "Frame.Get/SetTagPosition",
//   "Frame.SetAutomaticTagPosition" [id, INT32 tag type, ...]   the time-stamp tag (type 0) only
//   "Trigger.CreateBasic"         [endpoint id]      -> trigger id
//   "Trigger.Destroy", "Trigger.ClearCounters" [id]
//   "Trigger.Get/SetFilterSourceAddress" [id(, STRING)]   "" until set: every source
//   "Trigger.Get/SetFilterSourceUdpPort", "Trigger.Get/SetFilterDestinationUdpPort" [id(, INT32)]
//                                 until set every port passes and the getter answers 4096
//   "Trigger.Get/SetDuration"     [id(, INT64 ns)]   until set the device's scenario duration
//   "Trigger.GetCounters", "Trigger.GetHistoryCounters" [id] (and "/Batch"), the sampling settings
//   "Latency.Basic.*", "Latency.Tracker.*": the same for the two latency receivers ("Create",
//                                 "Destroy", "ClearCounters" or "Reset", the filter and duration, counters,
//                                 histories, sampling), with the tag settings kept and read back,
//                                 "Latency.Tracker.Get/SetRange" (InvalidConfig LAT001 unless
//                                 0 <= minimum < maximum), ".GetBucketWidth", ".GetBucketCount"
//
// and the control
//
//   "Sim.Rallyhub.AnswerZero" [STRING command] -> LIST []   the next call of that getter answers 0 (or "")
//
// "MobileDevice.ClearResult" restarts the counting of the endpoint's objects.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flumen/communication/EndpointReceiverCommands.h"
#include "flumen/communication/EndpointStreamCommands.h"
#include "flumen/communication/FrameCommands.h"
#include "flumen/communication/FrameTagCommands.h"
#include "flumen/communication/LatencyCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/StreamCommands.h"
#include "flumen/communication/TransmitResultCommands.h"
#include "flumen/communication/TriggerCommands.h"
#include "SimEndpointTraffic.h"
#include "SimLatency.h"
#include "SimRallyhub.h"
#include "SimSampledCommands.h"
#include "SimServer.h"
#include "SimTransmitCounters.h"

namespace Flumen::Sim {

namespace {

namespace CC = Corvane::Communication;
namespace CS = Corvane::Communication::Stream;
namespace CF = Corvane::Communication::Frame;
namespace CT = Corvane::Communication::Trigger;
namespace LB = Corvane::Communication::Latency::Basic;
namespace LT = Corvane::Communication::Latency::Tracker;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Hub = std::shared_ptr<SimRallyhub>;

// What a receiver's never-set port filter answers.
constexpr std::int32_t kUnsetPort = 4096;

// Where the time-stamp tag sits when the endpoint places it, and how it looks.
constexpr std::int32_t kTagLength = 10;

// Shared guard of the three stream timing setters. It runs before the store, so a refused value
// leaves the stream's old setting in place. Zero passes. For example, -5 for the gap throws
// InvalidConfig "inter-frame gap -5 is below 0".
void RefuseNegative(const char* what, std::int64_t value) {
    if (value < 0) throw CC::InvalidConfig(std::string(what) + " " + std::to_string(value) + " is below 0");
}

// Every frame tag command calls this before it changes or reads tag state. Any type other than 0
// throws InvalidConfig, and the frame is left as it was.
void RefuseOtherTag(std::int32_t type) {
    if (type != 0) throw CC::InvalidConfig("an endpoint's frame has the time-stamp tag (0) only, not " +
                                           std::to_string(type));
}

// The getters a control made answer 0 (or "") on their next call.
class ZeroAnswers {
public:
    // Keyed by the wire name exactly as the control passes it. A set holds each name once, so
    // arming the same getter twice still zeroes only its next answer.
    void arm(const std::string& command) { armed_.insert(command); }
    template <class C, class T>
    T answer(T value) {
        // erase returns the number of entries removed, so an armed name disarms itself on this
        // call and the getter answers a value-initialized T: 0 for integers, "" for strings. The
        // real value has already been computed by the caller and is dropped. Names that were never
        // armed pass the value through.
        if (armed_.erase(CC::WireName<C>()) != 0) return T{};
        return value;
    }

private:
    // Names armed by "Sim.Rallyhub.AnswerZero" and not yet used by a getter. One instance is
    // shared by every getter registered in RegisterEndpointTrafficCommands.
    std::set<std::string> armed_;
};

using Zero = std::shared_ptr<ZeroAnswers>;
using Traffic = std::shared_ptr<SimEndpointTraffic>;

// The filter and duration commands of a receiver kind, named by its
// vocabulary (GetFilterSourceAddress, ..., SetDuration). The getters answer
// raw integers, so that a control can make them answer 0.
template <class Commands>
void ReceiverFilter(SimServer& sim, const Traffic& traffic, const Zero& zero) {
    // The receiver is resolved by id through the object registry on every call, so handlers hold
    // no receiver between commands. The lambda captures sim by reference, so sim must outlive the
    // registered handlers.
    auto receiver = [&sim](const RemoteId& id) -> SimEndpointReceiver& {
        return sim.objects().get<SimEndpointReceiver>(id);
    };
    using GetAddress = typename Commands::GetFilterSourceAddress;
    using GetSourcePort = typename Commands::GetFilterSourceUdpPort;
    using GetDestinationPort = typename Commands::GetFilterDestinationUdpPort;
    using GetDuration = typename Commands::GetDuration;
    // The zero control is consulted with this receiver kind's own getter type, after the stored
    // address has been read.
    sim.command(CC::WireName<GetAddress>(), [receiver, zero](const RemoteId& id) {
        return zero->answer<GetAddress>(receiver(id).sourceAddress);
    });
    sim.command<typename Commands::SetFilterSourceAddress>(
        [receiver](const RemoteId& id, const std::string& address) { receiver(id).sourceAddress = address; });
    sim.command(CC::WireName<GetSourcePort>(), [receiver, zero](const RemoteId& id) {
        const std::int32_t port = receiver(id).sourcePort;
        // A stored 0 means the port was never set and reads back as kUnsetPort. A fresh receiver
        // answers 4096; after the setter stores 5000 it answers 5000. The zero control applies
        // after this substitution, so an armed getter answers 0 even for an unset port.
        return zero->answer<GetSourcePort>(port != 0 ? port : kUnsetPort);
    });
    // Only this setter writes sourcePort; the value stored is whatever PositiveInt32::get()
    // yields.
    sim.command<typename Commands::SetFilterSourceUdpPort>(
        [receiver](const RemoteId& id, CC::PositiveInt32 port) { receiver(id).sourcePort = port.get(); });
    sim.command(CC::WireName<GetDestinationPort>(), [receiver, zero](const RemoteId& id) {
        const std::int32_t port = receiver(id).destinationPort;
        // Same substitution for the destination port: 0 reads back as 4096 unless the zero control
        // is armed.
        return zero->answer<GetDestinationPort>(port != 0 ? port : kUnsetPort);
    });
    sim.command<typename Commands::SetFilterDestinationUdpPort>(
        [receiver](const RemoteId& id, CC::PositiveInt32 port) { receiver(id).destinationPort = port.get(); });
    sim.command(CC::WireName<GetDuration>(), [receiver, traffic, zero](const RemoteId& id) {
        // The answer comes from the shared traffic model rather than the receiver's duration
        // field. This lets the getter report a value the setter never stored.
        return zero->answer<GetDuration>(traffic->duration(receiver(id)));
    });
    // The setter writes the receiver's own field, which the traffic model then consults when the
    // getter asks.
    sim.command<typename Commands::SetDuration>(
        [receiver](const RemoteId& id, CC::PositiveInt64 duration) { receiver(id).duration = duration.get(); });
}

// A receiver kind's creation, destruction and clearing.
template <class Create, class Destroy, class Clear>
void ReceiverLife(SimServer& sim, const std::shared_ptr<SimRallyhub>& hub, SimEndpointReceiver::Kind kind) {
    // The endpoint lookup's result is unused. It runs before create, so the endpoint id is
    // resolved before any receiver is registered for it.
    sim.command<Create>([&sim, hub, kind](ClientSession& session, const RemoteId& endpoint) {
        // Only the endpoint lookup; nothing from it is kept.
        hub->endpoint(endpoint);
        return sim.objects().create<SimEndpointReceiver>(&session, endpoint, kind).getRemoteId();
    });
    // destroy is untyped, so this typed get is what confines the command to receivers. It runs
    // first, and destroy follows only when the get returns.
    sim.command<Destroy>([&sim](const RemoteId& id) {
        sim.objects().get<SimEndpointReceiver>(id);
        sim.objects().destroy(id);
    });
    // clear takes the current clock time. The counter fetches below count from
    // target.countedAfter.
    sim.command<Clear>(
        [&sim](const RemoteId& id) { sim.objects().get<SimEndpointReceiver>(id).clear(sim.clock().now()); });
}

// A latency receiver's tag settings, kept and read back.
template <class Commands>
void ReceiverTag(SimServer& sim) {
    // Same per-call lookup as in ReceiverFilter; these tag handlers hold no receiver between
    // commands.
    auto receiver = [&sim](const RemoteId& id) -> SimEndpointReceiver& {
        return sim.objects().get<SimEndpointReceiver>(id);
    };
    // Format, metrics and position are stored on the receiver as given and returned unchanged by
    // the getters below.
    sim.command<typename Commands::SetTagFormat>(
        [receiver](const RemoteId& id, const packet::TagFormat& format) { receiver(id).tagFormat = format; });
    sim.command<typename Commands::SetTagMetrics>(
        [receiver](const RemoteId& id, const packet::TagMetrics& metrics) { receiver(id).tagMetrics = metrics; });
    sim.command<typename Commands::SetTagPosition>(
        [receiver](const RemoteId& id, std::int32_t position) { receiver(id).tagPosition = position; });
    // The default format is ten-nanosecond time stamps; metrics and position take SimLatency's
    // defaults.
    sim.command<typename Commands::SetDefaultTagFormat>([receiver](const RemoteId& id) {
        receiver(id).tagFormat = packet::TagFormat(packet::TagFormat::TimeStampFormat::TenNanoseconds);
    });
    sim.command<typename Commands::SetDefaultTagMetrics>(
        [receiver](const RemoteId& id) { receiver(id).tagMetrics = SimLatency::kDefaultMetrics; });
    sim.command<typename Commands::SetDefaultTagPosition>(
        [receiver](const RemoteId& id) { receiver(id).tagPosition = SimLatency::kDefaultPosition; });
    sim.command<typename Commands::GetTagFormat>([receiver](const RemoteId& id) { return receiver(id).tagFormat; });
    sim.command<typename Commands::GetTagMetrics>([receiver](const RemoteId& id) { return receiver(id).tagMetrics; });
    sim.command<typename Commands::GetTagPosition>(
        [receiver](const RemoteId& id) { return receiver(id).tagPosition; });
}

// The counters of a latency receiver in (after, upTo], stamped `stamp`.
template <class Id>
std::map<Id, std::int64_t> EndpointLatencyCounters(const SimEndpointTraffic& traffic,
                                                   const SimEndpointReceiver& receiver, std::int64_t after,
                                                   std::int64_t upTo, std::int64_t stamp) {
    // LatencyCounters combines the received counts and the latencies of the same window (after,
    // upTo] into one map stamped with stamp.
    auto counters = LatencyCounters<Id>(traffic.received(receiver, after, upTo),
                                        traffic.latency(receiver, after, upTo), stamp);
    // IntervalDuration is overwritten with the sampler's configured interval, so every result
    // reports that interval whatever window was counted.
    counters[Id::IntervalDuration] = receiver.sampler.intervalDuration();
    return counters;
}

// Returns a tracker result pair: the latency counter map and the window's latencies sorted into
// buckets. SortIntoBuckets also receives the receiver and the counter map.
std::pair<LT::CounterMap, LT::Buckets> TrackerCounters(const SimEndpointTraffic& traffic,
                                                       const SimEndpointReceiver& receiver, std::int64_t after,
                                                       std::int64_t upTo, std::int64_t stamp) {
    // The tracker counters are built like a basic receiver's, with the tracker's counter ids.
    auto counters = EndpointLatencyCounters<LT::CounterId>(traffic, receiver, after, upTo, stamp);
    LT::Buckets buckets = SortIntoBuckets(receiver, traffic.latency(receiver, after, upTo), counters);
    return {LT::CounterMap(counters), std::move(buckets)};
}

}  // namespace

// One SimEndpointTraffic and one ZeroAnswers are created per call and shared by the handlers
// through shared_ptr captures, so they live as long as the handlers do. sim is captured by
// reference throughout, so it must outlive them.
void RegisterEndpointTrafficCommands(SimServer& sim, const Hub& hub) {
    auto traffic = std::make_shared<SimEndpointTraffic>(sim, *hub);
    auto zero = std::make_shared<ZeroAnswers>();
    // When the hub clears an endpoint's results, the endpoint id is forwarded to the traffic
    // model, which restarts counting for that endpoint's objects.
    hub->onClearResults([traffic](const RemoteId& endpoint) { traffic->clear(endpoint); });
    sim.controlCommand("Sim.Rallyhub.AnswerZero", [zero](const std::string& command) { zero->arm(command); });

    // Per-call lookups by id, captured by value into the handlers below.
    auto stream = [&sim](const RemoteId& id) -> SimEndpointStream& { return sim.objects().get<SimEndpointStream>(id); };
    auto frame = [&sim](const RemoteId& id) -> SimEndpointFrame& { return sim.objects().get<SimEndpointFrame>(id); };

    // As in ReceiverLife, the endpoint is looked up only so that it is resolved before the stream
    // is created.
    sim.command<CS::Create>([&sim, hub](ClientSession& session, const RemoteId& endpoint) {
        hub->endpoint(endpoint);
        return sim.objects().create<SimEndpointStream>(&session, endpoint).getRemoteId();
    });
    // The stream's frame, if any, is destroyed before the stream itself, so no frame object is
    // left pointing at a destroyed stream.
    sim.command<CS::Destroy>([&sim, stream](const RemoteId& id) {
        if (const auto frameId = stream(id).frame) sim.objects().destroy(*frameId);
        sim.objects().destroy(id);
    });
    // Zero frames is accepted; only negative counts are refused.
    sim.command<CS::SetNumberOfFrames>([stream](const RemoteId& id, std::int64_t frames) {
        RefuseNegative("number of frames", frames);
        stream(id).numberOfFrames = frames;
    });
    sim.command<CS::SetInterFrameGap>([stream](const RemoteId& id, std::int64_t gap) {
        RefuseNegative("inter-frame gap", gap);
        stream(id).interFrameGap = gap;
    });
    sim.command<CS::SetInitialTimeToWait>([stream](const RemoteId& id, std::int64_t wait) {
        RefuseNegative("initial time to wait", wait);
        stream(id).initialTimeToWait = wait;
    });
    // Getters read the stored port and pass it through the zero control. Setters store any INT32
    // without a check.
    sim.command<CS::GetLocalPort>(
        [stream, zero](const RemoteId& id) { return zero->answer<CS::GetLocalPort>(stream(id).localPort); });
    sim.command<CS::SetLocalPort>([stream](const RemoteId& id, std::int32_t port) { stream(id).localPort = port; });
    sim.command<CS::GetRemotePort>(
        [stream, zero](const RemoteId& id) { return zero->answer<CS::GetRemotePort>(stream(id).remotePort); });
    sim.command<CS::SetRemotePort>([stream](const RemoteId& id, std::int32_t port) { stream(id).remotePort = port; });
    // The remote address is also subject to the zero control, which makes it answer "".
    sim.command<CS::GetRemoteAddress>([stream, zero](const RemoteId& id) {
        return zero->answer<CS::GetRemoteAddress>(stream(id).remoteAddress);
    });
    sim.command<CS::SetRemoteAddress>(
        [stream](const RemoteId& id, const std::string& address) { stream(id).remoteAddress = address; });
    sim.command<CS::SetTypeOfService>(
        [stream](const RemoteId& id, std::int32_t typeOfService) { stream(id).typeOfService = typeOfService; });
    // Clearing stamps the stream with the current time, which becomes the lower bound for its
    // counter fetches.
    sim.command<CS::ClearCounters>([&sim, stream](const RemoteId& id) { stream(id).clear(sim.clock().now()); });

    // streamSent builds a counting function over a window (after, upTo]. The inner lambda keeps
    // target by reference, so it may be called only while that stream exists. The fetch handlers
    // call it within the same command.
    auto streamSent = [traffic](const SimEndpointStream& target) {
        return [traffic, &target](std::int64_t after, std::int64_t upTo) { return traffic->sent(target, after, upTo); };
    };
    // A frame has no counts of its own; it reports its owner stream's sent counts. If the stream
    // can no longer be found, the frame reports empty FrameCounts.
    auto frameSent = [&sim, traffic](const SimEndpointFrame& target) {
        return [&sim, traffic, &target](std::int64_t after, std::int64_t upTo) {
            const auto* owner = sim.objects().find<SimEndpointStream>(target.stream);
            return owner ? traffic->sent(*owner, after, upTo) : FrameCounts{};
        };
    };
    // now is read once so that the result's time stamp and the window's end agree. The sampler is
    // started at the first fetch. With countedAfter 1000 and now 5000, the counts cover frames
    // sent in (1000, 5000].
    ResultFetch<CS::GetCounters, SimEndpointStream>(sim, [streamSent](SimServer& server, SimEndpointStream& target) {
        const std::int64_t now = server.clock().now();
        target.sampler.start(now);
        return CS::StreamResult(now, TransmitCounterMap<CS::CounterMap>(streamSent(target)(target.countedAfter, now),
                                                                        now, target.sampler.intervalDuration()));
    });
    // TransmitHistory walks the sampler's windows up to now, counting each through streamSent from
    // countedAfter onward.
    ResultFetch<CS::GetHistoryCounters, SimEndpointStream>(sim, [streamSent](SimServer& server, SimEndpointStream& target) {
        return TransmitHistory<CS::CounterMap>(target.sampler, server.clock().now(), target.countedAfter,
                                               streamSent(target));
    });
    SamplingSettings<SimEndpointStream, CS::GetIntervalDuration, CS::SetIntervalDuration, CS::GetIntervalBufferLength,
             CS::SetIntervalBufferLength>(sim);

    // The stream is resolved first. A stream that already records a frame refuses a second one,
    // and no frame object is created in that case.
    sim.command<CF::Create>([&sim, stream](ClientSession& session, const RemoteId& streamId) {
        SimEndpointStream& owner = stream(streamId);
        if (owner.frame) throw CC::OnlyOneFrameAllowed("Only one frame per stream is supported on a mobile device");
        const RemoteId id = sim.objects().create<SimEndpointFrame>(&session, streamId).getRemoteId();
        // Recording the frame id on the stream is what the one-frame check relies on, and what
        // lets the stream's Destroy find and remove the frame.
        owner.frame = id;
        return id;
    });
    // The stream id is copied before destroy, because the frame reference is not used after the
    // object is gone.
    sim.command<CF::Destroy>([&sim, frame](const RemoteId& id) {
        const RemoteId streamId = frame(id).stream;
        sim.objects().destroy(id);
        // The stream's frame slot is cleared only if it still names this frame and the stream
        // still exists.
        if (auto* owner = sim.objects().find<SimEndpointStream>(streamId); owner && owner->frame == id)
            owner->frame.reset();
    });
    // The payload bytes are stored as given.
    sim.command<CF::SetPayload>(
        [frame](const RemoteId& id, const std::vector<std::uint8_t>& payload) { frame(id).payload = payload; });
    sim.command<CF::ClearCounters>([&sim, frame](const RemoteId& id) { frame(id).clear(sim.clock().now()); });
    // Same scheme as the stream's GetCounters, but counting goes through frameSent, so it uses the
    // owner stream's traffic.
    ResultFetch<CF::GetCumulativeSnapshot, SimEndpointFrame>(sim, [frameSent](SimServer& server, SimEndpointFrame& target) {
        const std::int64_t now = server.clock().now();
        target.sampler.start(now);
        return CF::Result(now, TransmitCounterMap<CF::CounterMap>(frameSent(target)(target.countedAfter, now), now,
                                                                  target.sampler.intervalDuration()));
    });
    ResultFetch<CF::GetHistoryCounters, SimEndpointFrame>(sim, [frameSent](SimServer& server, SimEndpointFrame& target) {
        return TransmitHistory<CF::CounterMap>(target.sampler, server.clock().now(), target.countedAfter,
                                               frameSent(target));
    });
    SamplingSettings<SimEndpointFrame, CF::GetIntervalDuration, CF::SetIntervalDuration, CF::GetIntervalBufferLength,
             CF::SetIntervalBufferLength>(sim);

    using Kind = SimEndpointReceiver::Kind;
    // Triggers use the receiver life cycle and filter commands with Kind::Trigger, and count what
    // the traffic model reports as received.
    ReceiverLife<CT::CreateBasic, CT::Destroy, CT::ClearCounters>(sim, hub, Kind::Trigger);
    ReceiverFilter<CT::EndpointFilterCommands>(sim, traffic, zero);
    // As with streamSent, the inner lambda keeps the receiver by reference and is called within
    // the fetch.
    auto receivedBy = [traffic](const SimEndpointReceiver& target) {
        return [traffic, &target](std::int64_t after, std::int64_t upTo) {
            return traffic->received(target, after, upTo);
        };
    };
    ResultFetch<CT::GetCounters, SimEndpointReceiver>(sim, [receivedBy](SimServer& server, SimEndpointReceiver& target) {
        const std::int64_t now = server.clock().now();
        target.sampler.start(now);
        return CT::Result(now, TransmitCounterMap<CT::CounterMap>(receivedBy(target)(target.countedAfter, now), now,
                                                                  target.sampler.intervalDuration()));
    });
    ResultFetch<CT::GetHistoryCounters, SimEndpointReceiver>(sim, [receivedBy](SimServer& server,
                                                                         SimEndpointReceiver& target) {
        return TransmitHistory<CT::CounterMap>(target.sampler, server.clock().now(), target.countedAfter,
                                               receivedBy(target));
    });
    SamplingSettings<SimEndpointReceiver, CT::GetIntervalDuration, CT::SetIntervalDuration, CT::GetIntervalBufferLength,
             CT::SetIntervalBufferLength>(sim);

    // The basic latency receiver adds tag settings and latency counters to the common receiver
    // commands.
    ReceiverLife<LB::Create, LB::Destroy, LB::ClearCounters>(sim, hub, Kind::LatencyBasic);
    ReceiverFilter<CC::Latency::BasicCommands>(sim, traffic, zero);
    ReceiverTag<CC::Latency::BasicCommands>(sim);
    // A single now serves as both window end and stamp, so the current counters cover
    // (countedAfter, now].
    ResultFetch<LB::GetCounters, SimEndpointReceiver>(sim, [traffic](SimServer& server, SimEndpointReceiver& target) {
        const std::int64_t now = server.clock().now();
        target.sampler.start(now);
        return LB::Result(now, LB::CounterMap(EndpointLatencyCounters<LB::CounterId>(*traffic, target,
                                                                                     target.countedAfter, now, now)));
    });
    ResultFetch<LB::GetHistoryCounters, SimEndpointReceiver>(sim, [traffic](SimServer& server, SimEndpointReceiver& target) {
        // Each sampler window yields a pair: cumulative counters since the last clear, and
        // interval counters for that window alone.
        return target.sampler.history<LB::CounterMap>(server.clock().now(), [&](const SimSampler::Window& window) {
            // The first window starts at countedAfter. Later ones start at stamp - 1, so the
            // half-open window (since, end] still includes time stamp itself, but never before the
            // last clear. With countedAfter 2000 and stamp 5000, since is 4999; if cleared at
            // 6000, since is 6000.
            const std::int64_t since = window.first ? target.countedAfter
                                                    : std::max(target.countedAfter, window.stamp - 1);
            return std::make_pair(LB::CounterMap(EndpointLatencyCounters<LB::CounterId>(
                                      *traffic, target, target.countedAfter, window.end, window.stamp)),
                                  LB::CounterMap(EndpointLatencyCounters<LB::CounterId>(*traffic, target, since,
                                                                                        window.end, window.stamp)));
        });
    });
    SamplingSettings<SimEndpointReceiver, LB::GetIntervalDuration, LB::SetIntervalDuration, LB::GetIntervalBufferLength,
             LB::SetIntervalBufferLength>(sim);

    // The tracker uses Reset as its clearing command.
    ReceiverLife<LT::Create, LT::Destroy, LT::Reset>(sim, hub, Kind::LatencyTracker);
    ReceiverFilter<CC::Latency::TrackerCommands>(sim, traffic, zero);
    ReceiverTag<CC::Latency::TrackerCommands>(sim);
    ResultFetch<LT::GetCounters, SimEndpointReceiver>(sim, [traffic](SimServer& server, SimEndpointReceiver& target) {
        const std::int64_t now = server.clock().now();
        target.sampler.start(now);
        auto [counters, buckets] = TrackerCounters(*traffic, target, target.countedAfter, now, now);
        return LT::Result(now, counters, std::move(buckets));
    });
    // The tracker's history is assembled by hand because its buckets go in separate vectors. The
    // four vectors grow in step, one entry per window, and timestamp holds what windows returns.
    ResultFetch<LT::GetHistoryCounters, SimEndpointReceiver>(sim, [traffic](SimServer& server, SimEndpointReceiver& target) {
        LT::ResultHistory history;
        history.timestamp = target.sampler.windows(server.clock().now(), [&](const SimSampler::Window& window,
                                                                              std::size_t) {
            // The same interval start rule as for the basic receiver's history.
            const std::int64_t since = window.first ? target.countedAfter
                                                    : std::max(target.countedAfter, window.stamp - 1);
            auto [cumulative, cumulativeBuckets] =
                TrackerCounters(*traffic, target, target.countedAfter, window.end, window.stamp);
            auto [interval, intervalBuckets] = TrackerCounters(*traffic, target, since, window.end, window.stamp);
            history.cumulative.push_back(cumulative);
            history.cumulativeBuckets.push_back(std::move(cumulativeBuckets));
            history.interval.push_back(interval);
            history.intervalBuckets.push_back(std::move(intervalBuckets));
        });
        return history;
    });
    SamplingSettings<SimEndpointReceiver, LT::GetIntervalDuration, LT::SetIntervalDuration, LT::GetIntervalBufferLength,
             LT::SetIntervalBufferLength>(sim);
    auto tracker = [&sim](const RemoteId& id) -> SimEndpointReceiver& {
        return sim.objects().get<SimEndpointReceiver>(id);
    };
    // The range reads back as a two-element list, minimum first.
    sim.command<LT::GetRange>([tracker](const RemoteId& id) {
        const SimEndpointReceiver& target = tracker(id);
        return std::vector<std::int64_t>{target.rangeMinimum, target.rangeMaximum};
    });
    // The receiver is looked up before the range is checked. A refused range leaves the stored
    // minimum and maximum unchanged. For example, [0, 1000) is accepted, while [500, 500) and [-1,
    // 10) throw LAT001.
    sim.command<LT::SetRange>([tracker](const RemoteId& id, std::int64_t minimum, std::int64_t maximum) {
        SimEndpointReceiver& target = tracker(id);
        if (minimum < 0 || minimum >= maximum)
            throw CC::InvalidConfig("LAT001: the range [" + std::to_string(minimum) + ", " + std::to_string(maximum) +
                                    ") needs 0 <= minimum < maximum");
        target.rangeMinimum = minimum;
        target.rangeMaximum = maximum;
    });
    // Width and count are derived by the receiver; the count is narrowed to INT32 for the reply.
    sim.command<LT::GetBucketWidth>([tracker](const RemoteId& id) { return tracker(id).bucketWidth(); });
    sim.command<LT::GetBucketCount>(
        [tracker](const RemoteId& id) { return static_cast<std::int32_t>(tracker(id).bucketCount()); });

    // The type is checked before the frame lookup, so a wrong type throws InvalidConfig whatever
    // the id.
    sim.command<CF::EnableTag>([frame](const RemoteId& id, std::int32_t type, bool enable) {
        RefuseOtherTag(type);
        frame(id).timeStampTag = enable;
    });
    // As the test server reports it: ten-nanosecond time stamps.
    sim.command(CC::WireName<CF::GetTagFormat>(), [frame](const RemoteId& id, std::int32_t type) {
        // The frame is looked up only to resolve the id, and that happens before the tag type is
        // checked.
        frame(id);
        RefuseOtherTag(type);
        // The same fixed pair for every frame, independent of any frame state.
        return std::tuple<std::int32_t, std::int32_t>(0, 2);
    });
    sim.command<CF::GetTagMetrics>([frame](const RemoteId& id, std::int32_t type) {
        frame(id);
        RefuseOtherTag(type);
        // Every frame reports the same metrics: kTagLength long, with alignment 1.
        packet::TagMetrics metrics;
        metrics.length = kTagLength;
        metrics.alignment = 1;
        return metrics;
    });
    sim.command<CF::GetTagPosition>([frame](const RemoteId& id, std::int32_t type) {
        RefuseOtherTag(type);
        // Without a set position, including after SetAutomaticTagPosition, the answer is
        // kTagLength (10). After SetTagPosition with 32, it is 32.
        return frame(id).tagPosition.value_or(kTagLength);
    });
    sim.command<CF::SetTagPosition>([frame](const RemoteId& id, std::int32_t type, std::int32_t position) {
        RefuseOtherTag(type);
        frame(id).tagPosition = position;
    });
    sim.command<CF::SetAutomaticTagPosition>([frame](const RemoteId& id, std::int32_t type) {
        RefuseOtherTag(type);
        // Emptying the optional returns the frame to automatic placement, which GetTagPosition
        // reports as kTagLength.
        frame(id).tagPosition.reset();
    });
}

}  // namespace Flumen::Sim
