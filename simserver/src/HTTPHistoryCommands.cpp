// The history of one side of an HTTP request (model: SimHttp.h), sampled by
// the one sampler (SimSampler.h) of its session information:
//
//   "HTTP.SessionInfo.GetCombinedSnapshotHistory" [id] -> [INT64 now, [interval maps], [cumulative maps]],
//                                                         the whole buffer (and "/Batch": [[ids]] -> [History...])
//   "HTTP.SessionInfo.GetIntervalDuration"     [id] -> INT64 ns;  "SetIntervalDuration"     [id, INT64 ns]
//   "HTTP.SessionInfo.GetBufferLength"         [id] -> INT64;     "SetIntervalBufferLength" [id, INT64]
//
// A cumulative sample counts the session up to its end, an interval sample
// the bytes within it (its packet times are those within it, 0 without any),
// so the intervals add up to the cumulative samples. Every sample is stamped
// with its start (counter 120) and counts its packet times from the first
// sample's (counter 100). A new interval duration restarts sampling; a
// duration below 1 ns or a buffer length outside 1..10000 is refused
// (InvalidConfig).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "CommandArea.h"
#include "flumen/communication/HTTPCommands.h"
#include "SimHttp.h"
#include "SimSampledCommands.h"
#include "SimServer.h"

namespace {

namespace HI = Corvane::Communication::HTTP::SessionInfo;
using Id = HI::CounterId;
using Flumen::Sim::SimHttpClient;
using Flumen::Sim::SimHttpSessionInfo;
using Flumen::Sim::SimSampler;
using Flumen::Sim::SimServer;

// One direction's counters: header and payload bytes, first and last packet time.
struct Direction {
    Id header, payload, first, last;
};
constexpr std::array<Direction, 2> kDirections = {
    Direction{Id::TxHeaderBytes, Id::TxPayloadBytes, Id::TimeFirstSent, Id::TimeLastSent},
    Direction{Id::RxHeaderBytes, Id::RxPayloadBytes, Id::TimeFirstReceived, Id::TimeLastReceived}};

// What the session had counted by `upTo`.
HI::CounterMap CountedBy(const SimHttpClient& client, bool serverSide, std::int64_t upTo) {
    return client.counters(upTo, serverSide);
}

// The interval's share of `cumulative`: what was counted after `before`.
HI::CounterMap IntervalOf(const HI::CounterMap& cumulative, const HI::CounterMap& before, std::int64_t stamp) {
    HI::CounterMap interval = cumulative;
    for (const Direction& way : kDirections) {
        interval[way.header] -= *before.find(way.header);
        interval[way.payload] -= *before.find(way.payload);
        const bool moved = interval[way.header] + interval[way.payload] > 0;
        interval[way.first] = moved ? std::max(interval[way.first], stamp) : 0;
        if (!moved) interval[way.last] = 0;
    }
    return interval;
}

HI::History History(SimServer& sim, SimHttpSessionInfo& info) {
    const SimHttpClient& client = sim.objects().get<SimHttpClient>(info.client);
    const std::int64_t now = sim.clock().now();
    const std::int64_t begin = info.sampler.start(now);
    const std::int64_t duration = info.sampler.intervalDuration();
    // The windows come oldest first: each one's start is the previous one's end.
    std::optional<HI::CounterMap> previous;
    return info.sampler.history<HI::CounterMap>(now, [&](const SimSampler::Window& window) {
        HI::CounterMap cumulative = CountedBy(client, info.serverSide, window.end);
        cumulative[Id::TimeFirstSnapshotCreated] = begin;
        cumulative[Id::IntervalDuration] = duration;
        cumulative[Id::TimeSnapshotCreated] = window.stamp;
        cumulative[Id::TimeSnapshotRequested] = now;
        if (!previous && !window.first) previous = CountedBy(client, info.serverSide, window.stamp - 1);
        HI::CounterMap interval = window.first ? cumulative : IntervalOf(cumulative, *previous, window.stamp);
        previous = cumulative;
        return std::make_pair(std::move(cumulative), std::move(interval));
    });
}

}  // namespace

// Endpoint HTTP clients on a Rallyhub have session information too.
FLUMEN_SIM_COMMAND_AREA_FOR(HTTPHistory, ::Flumen::Sim::RoleMask(::Flumen::Sim::SimRole::TestServer) |
                                             ::Flumen::Sim::RoleMask(::Flumen::Sim::SimRole::Rallyhub)) {
    Flumen::Sim::ResultFetch<HI::GetCombinedSnapshotHistory, SimHttpSessionInfo>(sim, &History);
    Flumen::Sim::SamplingSettings<SimHttpSessionInfo, HI::GetIntervalDuration, HI::SetIntervalDuration,
                                  HI::GetBufferLength, HI::SetIntervalBufferLength>(sim);
}
