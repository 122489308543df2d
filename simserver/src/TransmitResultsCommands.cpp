// The results over time of streams and frames, and the frames' own counters:
//
//   "Stream.GetHistoryCounters"         [id] -> Stream::History, the whole buffer (and "/Batch")
//   "Stream.GetIntervalDuration"        [id] -> INT64 ns;  "Stream.SetIntervalDuration"     [id, INT64 ns]
//   "Stream.GetIntervalBufferLength"    [id] -> INT64;     "Stream.SetIntervalBufferLength" [id, INT64]
//   "Frame.GetCumulativeSnapshot"       [id] -> Frame::Result, the frame's share of its stream (and "/Batch")
//   "Frame.GetHistoryCounters", "Frame.Get/SetIntervalDuration", "Frame.Get/SetIntervalBufferLength"
//                                       as for streams
//
// Every history is the one sampler (SimSampler.h) over what its sender sent
// since its counters were last cleared: an interval sample counts what went
// out within it, a cumulative sample everything up to its end, so the
// intervals add up to the cumulative samples. A new interval duration
// restarts sampling; a duration below 1 ns or a buffer length outside
// 1..10000 is refused (InvalidConfig).
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/TransmitResultCommands.h"
#include "SimSampledCommands.h"
#include "SimServer.h"
#include "SimStream.h"
#include "SimTransmitCounters.h"

namespace {

namespace CS = Corvane::Communication::Stream;
namespace CF = Corvane::Communication::Frame;
using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameCounts;
using Flumen::Sim::ResultFetch;
using Flumen::Sim::SamplingSettings;
using Flumen::Sim::SimFrame;
using Flumen::Sim::SimSampler;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimStream;
using Flumen::Sim::TransmitCounterMap;

// A sender's counters: the sampler, the time they count from, and what it
// sent in a window (after, upTo].
template <class Object>
struct Sender;

template <>
struct Sender<SimStream> {
    using Map = CS::CounterMap;
    static constexpr const char* kFamily = "Stream";
    static FrameCounts sent(SimServer& sim, const SimStream& stream, std::int64_t after, std::int64_t upTo) {
        return sim.traffic().sent(stream.getRemoteId(), after, upTo);
    }
};

template <>
struct Sender<SimFrame> {
    using Map = CF::CounterMap;
    static constexpr const char* kFamily = "Frame";
    static FrameCounts sent(SimServer& sim, const SimFrame& frame, std::int64_t after, std::int64_t upTo) {
        return sim.traffic().sentOfFrame(frame.stream, frame.getRemoteId(), after, upTo);
    }
};

template <class Object>
auto Snapshot(SimServer& sim, Object& object) {
    const std::int64_t now = sim.clock().now();
    object.sampler.start(now);
    using Map = typename Sender<Object>::Map;
    return Corvane::Communication::CounterSnapshot<Map>(
        now, TransmitCounterMap<Map>(
                 Sender<Object>::sent(sim, object, object.countedAfter, now), now,
                 sim.control().reportedIntervalDuration(Sender<Object>::kFamily, object.sampler.intervalDuration())));
}

template <class Object>
auto History(SimServer& sim, Object& object) {
    using Map = typename Sender<Object>::Map;
    return Flumen::Sim::TransmitHistory<Map>(
        object.sampler, sim.clock().now(), object.countedAfter,
        [&](std::int64_t after, std::int64_t upTo) { return Sender<Object>::sent(sim, object, after, upTo); },
        !sim.control().omitsIntervalDuration(Sender<Object>::kFamily));
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(TransmitResults) {
    ResultFetch<CS::GetHistoryCounters, SimStream>(sim, &History<SimStream>);
    SamplingSettings<SimStream, CS::GetIntervalDuration, CS::SetIntervalDuration, CS::GetIntervalBufferLength,
                     CS::SetIntervalBufferLength>(sim);

    ResultFetch<CF::GetCumulativeSnapshot, SimFrame>(sim, &Snapshot<SimFrame>);
    ResultFetch<CF::GetHistoryCounters, SimFrame>(sim, &History<SimFrame>);
    SamplingSettings<SimFrame, CF::GetIntervalDuration, CF::SetIntervalDuration, CF::GetIntervalBufferLength,
                     CF::SetIntervalBufferLength>(sim);
}
