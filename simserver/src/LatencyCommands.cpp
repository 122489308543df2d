// The latency analysers of a port: basic ("Latency.Basic.*") and distribution
// ("Latency.Tracker.*"):
//
//   ".Create" [port id] -> id;  ".Destroy" [id];  ".SetFilter" [id, STRING] (SimFilter.h; clears the counters)
//   "Latency.Basic.ClearCounters" [id], "Latency.Tracker.Reset" [id]: counting starts anew
//   ".GetCounters" [id] -> Result (and "/Batch");  ".GetHistoryCounters" [id] -> the whole buffer (and "/Batch")
//   ".Get/SetIntervalDuration" (INT64 ns), ".Get/SetIntervalBufferLength" (INT64)
//   ".Set/GetTagFormat", ".Set/GetTagMetrics", ".Set/GetTagPosition", ".SetDefaultTagFormat/Metrics/Position":
//                               the defaults are those of a frame's time-stamp tag ("TimeStamp-10Nanoseconds",
//                               10 bytes aligned to 1, position 10)
//   ".Get/SetFilterSourceAddress" (STRING), ".Get/SetFilterSourceUdpPort", ".Get/SetFilterDestinationUdpPort"
//                               (INT32 from 1), ".Get/SetDuration" (INT64 from 1): kept and read back
//   "Latency.Tracker.GetRange" [id] -> [INT64 minimum, INT64 maximum], [0, 1 s) at first
//   "Latency.Tracker.SetRange" [id, INT64 minimum, INT64 maximum]   InvalidConfig (LAT001) for a negative
//                               minimum or a minimum not below the maximum
//   "Latency.Tracker.GetBucketWidth" [id] -> INT64 ns;  "Latency.Tracker.GetBucketCount" [id] -> INT32
//
// An analyser counts what reaches its port and passes its filter
// (SimReceiver.h) and measures the frames whose time stamp it reads
// (SimLatency.h); their latency is the port's delay and jitter
// ("Sim.SetLatency", SimTraffic.h), so every figure is exact: the minimum,
// average and maximum, the jitter (the standard deviation), and for a
// distribution the frames per bucket and below and above the range. Every
// sample carries counters 210 to 290 of a distribution and its buckets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/LatencyCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "SimLatency.h"
#include "SimReceiverCommands.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
namespace LB = Corvane::Communication::Latency::Basic;
namespace LT = Corvane::Communication::Latency::Tracker;
using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameShape;
using Flumen::Sim::LatencyCounts;
using Flumen::Sim::SimLatency;
using Flumen::Sim::SimServer;

struct SimLatencyBasic : SimLatency {
    using SimLatency::SimLatency;
};
struct SimLatencyTracker : SimLatency {
    using SimLatency::SimLatency;
};

// What an analyser counted and measured in (after, upTo].
struct Measured {
    Flumen::Sim::FrameCounts frames;
    LatencyCounts latency;
};

Measured Measure(SimServer& sim, const SimLatency& analyser, std::int64_t after, std::int64_t upTo) {
    auto& traffic = sim.traffic();
    return {traffic.arrived(analyser.port, after, upTo, analyser.accepts()),
            traffic.arrivedLatency(analyser.port, after, upTo, analyser.accepts(),
                                   [&analyser](const FrameShape& frame) { return analyser.reads(frame); })};
}

LB::CounterMap BasicCounters(SimServer& sim, const SimLatency& analyser, std::int64_t after, std::int64_t upTo,
                             std::int64_t stamp) {
    const Measured measured = Measure(sim, analyser, after, upTo);
    auto counters = Flumen::Sim::LatencyCounters<LB::CounterId>(measured.frames, measured.latency, stamp);
    if (!sim.control().omitsIntervalDuration("Latency.Basic"))
        counters[LB::CounterId::IntervalDuration] = analyser.sampler.intervalDuration();
    return LB::CounterMap(counters);
}

// The counters and the buckets of a distribution.
std::pair<LT::CounterMap, LT::Buckets> TrackerCounters(SimServer& sim, const SimLatency& analyser,
                                                       std::int64_t after, std::int64_t upTo, std::int64_t stamp) {
    using Id = LT::CounterId;
    const Measured measured = Measure(sim, analyser, after, upTo);
    auto counters = Flumen::Sim::LatencyCounters<Id>(measured.frames, measured.latency, stamp);
    LT::Buckets buckets = Flumen::Sim::SortIntoBuckets(analyser, measured.latency, counters);
    if (!sim.control().omitsIntervalDuration("Latency.Tracker"))
        counters[Id::IntervalDuration] = analyser.sampler.intervalDuration();
    return {LT::CounterMap(counters), std::move(buckets)};
}

// The commands both kinds share: life cycle, sampling, tag and the endpoint's settings.
template <class A, class Commands, class Clear>
void AnalyserCommands(SimServer& sim) {
    using namespace Flumen::Sim::ReceiverCommands;
    ReceiverLifecycle<A, typename Commands::Create, typename Commands::Destroy, typename Commands::SetFilter, Clear>(
        sim, true);
    SamplingSettings<A, typename Commands::GetIntervalDuration, typename Commands::SetIntervalDuration,
                     typename Commands::GetIntervalBufferLength, typename Commands::SetIntervalBufferLength>(sim);
    auto analyser = [&sim](const RemoteId& id) -> A& { return sim.objects().get<A>(id); };

    sim.command<typename Commands::SetTagFormat>(
        [analyser](const RemoteId& id, const packet::TagFormat& format) { analyser(id).format = format; });
    sim.command<typename Commands::SetTagMetrics>(
        [analyser](const RemoteId& id, const packet::TagMetrics& metrics) { analyser(id).metrics = metrics; });
    sim.command<typename Commands::SetTagPosition>(
        [analyser](const RemoteId& id, std::int32_t position) { analyser(id).position = position; });
    sim.command<typename Commands::SetDefaultTagFormat>([analyser](const RemoteId& id) {
        analyser(id).format = packet::TagFormat(packet::TagFormat::TimeStampFormat::TenNanoseconds);
    });
    sim.command<typename Commands::SetDefaultTagMetrics>(
        [analyser](const RemoteId& id) { analyser(id).metrics = SimLatency::kDefaultMetrics; });
    sim.command<typename Commands::SetDefaultTagPosition>(
        [analyser](const RemoteId& id) { analyser(id).position = SimLatency::kDefaultPosition; });
    sim.command<typename Commands::GetTagFormat>([analyser](const RemoteId& id) { return analyser(id).format; });
    sim.command<typename Commands::GetTagMetrics>([analyser](const RemoteId& id) { return analyser(id).metrics; });
    sim.command<typename Commands::GetTagPosition>([analyser](const RemoteId& id) { return analyser(id).position; });

    sim.command<typename Commands::GetFilterSourceAddress>(
        [analyser](const RemoteId& id) { return analyser(id).sourceAddress; });
    sim.command<typename Commands::SetFilterSourceAddress>(
        [analyser](const RemoteId& id, const std::string& address) { analyser(id).sourceAddress = address; });
    sim.command<typename Commands::GetFilterSourceUdpPort>(
        [analyser](const RemoteId& id) { return analyser(id).sourceUdpPort; });
    sim.command<typename Commands::SetFilterSourceUdpPort>(
        [analyser](const RemoteId& id, CC::PositiveInt32 port) { analyser(id).sourceUdpPort = port; });
    sim.command<typename Commands::GetFilterDestinationUdpPort>(
        [analyser](const RemoteId& id) { return analyser(id).destinationUdpPort; });
    sim.command<typename Commands::SetFilterDestinationUdpPort>(
        [analyser](const RemoteId& id, CC::PositiveInt32 port) { analyser(id).destinationUdpPort = port; });
    sim.command<typename Commands::GetDuration>([analyser](const RemoteId& id) { return analyser(id).duration; });
    sim.command<typename Commands::SetDuration>(
        [analyser](const RemoteId& id, CC::PositiveInt64 duration) { analyser(id).duration = duration; });
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Latency) {
    using Flumen::Sim::ReceiverCommands::Batch;
    auto now = [&sim] { return sim.clock().now(); };

    AnalyserCommands<SimLatencyBasic, CC::Latency::BasicCommands, LB::ClearCounters>(sim);
    auto basic = [&sim](const RemoteId& id) -> SimLatencyBasic& { return sim.objects().get<SimLatencyBasic>(id); };
    auto basicResult = [&sim, basic, now](const RemoteId& id) {
        SimLatencyBasic& analyser = basic(id);
        const std::int64_t t = now();
        analyser.sampler.start(t);
        return LB::Result(t, BasicCounters(sim, analyser, analyser.countedAfter, t, t));
    };
    auto basicHistory = [&sim, basic, now](const RemoteId& id) {
        SimLatencyBasic& analyser = basic(id);
        return analyser.history<LB::CounterMap>(now(), [&](std::int64_t after, std::int64_t upTo, std::int64_t stamp) {
            return BasicCounters(sim, analyser, after, upTo, stamp);
        });
    };
    sim.command<LB::GetCounters>(basicResult);
    Batch(sim, CC::WireName<LB::GetCounters>(), basicResult);
    sim.command<LB::GetHistoryCounters>(basicHistory);
    Batch(sim, CC::WireName<LB::GetHistoryCounters>(), basicHistory);

    AnalyserCommands<SimLatencyTracker, CC::Latency::TrackerCommands, LT::Reset>(sim);
    auto tracker = [&sim](const RemoteId& id) -> SimLatencyTracker& { return sim.objects().get<SimLatencyTracker>(id); };
    auto trackerResult = [&sim, tracker, now](const RemoteId& id) {
        SimLatencyTracker& analyser = tracker(id);
        const std::int64_t t = now();
        analyser.sampler.start(t);
        auto [counters, buckets] = TrackerCounters(sim, analyser, analyser.countedAfter, t, t);
        return LT::Result(t, counters, std::move(buckets));
    };
    auto trackerHistory = [&sim, tracker, now](const RemoteId& id) {
        SimLatencyTracker& analyser = tracker(id);
        LT::ResultHistory history;
        history.timestamp = analyser.forEachSample(
            now(), [&](std::int64_t cumulativeAfter, std::int64_t intervalAfter, std::int64_t upTo, std::int64_t stamp) {
                auto [cumulative, cumulativeBuckets] = TrackerCounters(sim, analyser, cumulativeAfter, upTo, stamp);
                auto [interval, intervalBuckets] = TrackerCounters(sim, analyser, intervalAfter, upTo, stamp);
                history.cumulative.push_back(cumulative);
                history.cumulativeBuckets.push_back(std::move(cumulativeBuckets));
                history.interval.push_back(interval);
                history.intervalBuckets.push_back(std::move(intervalBuckets));
            });
        return history;
    };
    sim.command<LT::GetCounters>(trackerResult);
    Batch(sim, CC::WireName<LT::GetCounters>(), trackerResult);
    sim.command<LT::GetHistoryCounters>(trackerHistory);
    Batch(sim, CC::WireName<LT::GetHistoryCounters>(), trackerHistory);

    sim.command<LT::GetRange>([tracker](const RemoteId& id) {
        const SimLatencyTracker& analyser = tracker(id);
        return std::vector<std::int64_t>{analyser.rangeMinimum, analyser.rangeMaximum};
    });
    sim.command<LT::SetRange>([tracker](const RemoteId& id, std::int64_t minimum, std::int64_t maximum) {
        SimLatencyTracker& analyser = tracker(id);
        if (minimum < 0 || minimum >= maximum)
            throw CC::InvalidConfig("LAT001: the range [" + std::to_string(minimum) + ", " + std::to_string(maximum) +
                                    ") needs 0 <= minimum < maximum");
        analyser.rangeMinimum = minimum;
        analyser.rangeMaximum = maximum;
    });
    sim.command<LT::GetBucketWidth>([tracker](const RemoteId& id) { return tracker(id).bucketWidth(); });
    sim.command<LT::GetBucketCount>(
        [tracker](const RemoteId& id) { return static_cast<std::int32_t>(tracker(id).bucketCount()); });
}
