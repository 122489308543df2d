#include "SimHttpMultiLinks.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "SimHttpMulti.h"
#include "SimPort.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace {

constexpr std::int64_t kNever = SimHttpMultiFlow::kNever;

// One way of one port's link: the payload it can still carry, in bytes per
// second, and the requests that still wait for their share of it.
struct Link {
    std::int64_t left;
    std::int64_t waiting = 0;
};

struct Demand {
    SimHttpMultiFlow* flow;
    std::array<std::size_t, 2> links;  // where the payload leaves and where it arrives
    std::optional<std::int64_t> rate;
};

// The payload bytes per second that the port's link carries each way.
std::int64_t PayloadCapacity(SimServer& sim, const Corvane::RPC::RemoteId& portId) {
    const SimPort* port = sim.objects().find<SimPort>(portId);
    const TestInterfaceConfig* interface = port ? sim.config().findTestInterface(port->interfaceId) : nullptr;
    if (!interface) return kNever;
    const std::int64_t segment = SimHttpMultiFlow::kSegmentPayload + SimHttpMultiFlow::kSegmentHeader;
    return static_cast<std::int64_t>(static_cast<__int128>(interface->speedBitsPerSecond / 8) *
                                     SimHttpMultiFlow::kSegmentPayload / segment);
}

// Gives every request of `flows` its rate from `at` on: the rates rise
// together until a request reaches its own limit or a link is full; those
// requests keep that rate and the others rise on.
void Share(SimServer& sim, const std::vector<SimHttpMultiFlow*>& flows, std::int64_t at) {
    std::map<std::pair<Corvane::RPC::RemoteId, bool>, std::size_t> index;  // (port, sending) -> link
    std::vector<Link> links;
    auto link = [&](const Corvane::RPC::RemoteId& port, bool sending) {
        const auto [entry, added] = index.try_emplace({port, sending}, links.size());
        if (added) links.push_back({PayloadCapacity(sim, port)});
        return entry->second;
    };
    std::vector<Demand> demands;
    for (SimHttpMultiFlow* flow : flows) {
        const auto& settings = flow->settings();
        const bool clientSends = settings.upload;
        demands.push_back({flow, {link(settings.clientPort, clientSends), link(settings.serverPort, !clientSends)}, {}});
    }
    for (std::size_t open = demands.size(); open > 0;) {
        for (Link& each : links) each.waiting = 0;
        std::int64_t lowestLimit = kNever;
        for (const Demand& demand : demands) {
            if (demand.rate) continue;
            for (std::size_t i : demand.links) links[i].waiting += demand.flow->concurrentRequests();
            lowestLimit = std::min(lowestLimit, demand.flow->settings().rateLimit);
        }
        std::int64_t level = kNever;
        for (const Link& each : links)
            if (each.waiting > 0) level = std::min(level, each.left / each.waiting);
        const bool limitFirst = lowestLimit <= level;
        auto full = [&](std::size_t i) { return links[i].waiting > 0 && links[i].left / links[i].waiting == level; };
        std::vector<Demand*> settled;
        for (Demand& demand : demands) {
            if (demand.rate) continue;
            const bool done = limitFirst ? demand.flow->settings().rateLimit == lowestLimit
                                         : std::any_of(demand.links.begin(), demand.links.end(), full);
            if (done) settled.push_back(&demand);
        }
        for (Demand* demand : settled) {
            demand->rate = limitFirst ? lowestLimit : level;
            for (std::size_t i : demand->links) links[i].left -= demand->flow->concurrentRequests() * *demand->rate;
        }
        open -= settled.size();
    }
    for (const Demand& demand : demands) {
        demand.flow->setRate(at, *demand.rate);
        demand.flow->share.sharedBy = demands.size();
    }
}

}  // namespace

void SettleHttpMultiFlows(SimServer& sim, std::int64_t at) {
    std::vector<SimHttpMultiFlow*> flows;
    for (SimHttpMultiClient* client : sim.objects().all<SimHttpMultiClient>())
        if (SimHttpMultiFlow* flow = client->flow(); flow && !flow->refused()) flows.push_back(flow);
    auto running = [&flows] {
        std::vector<SimHttpMultiFlow*> found;
        for (SimHttpMultiFlow* flow : flows)
            if (flow->share.joined && !flow->share.left) found.push_back(flow);
        return found;
    };
    for (;;) {
        // The next time a flow begins, or ends or is stopped.
        std::optional<std::int64_t> next;
        for (const SimHttpMultiFlow* flow : flows) {
            if (flow->share.left) continue;
            const std::int64_t time = flow->share.joined ? flow->finish() : flow->settings().begin;
            if (time <= at && (!next || time < *next)) next = time;
        }
        if (!next) break;
        for (SimHttpMultiFlow* flow : flows) {
            SimHttpMultiFlow::LinkShare& share = flow->share;
            if (!share.joined && flow->settings().begin == *next) {
                share.joined = true;
                share.left = flow->finish() <= *next;  // stopped before it began
            } else if (share.joined && !share.left && flow->finish() == *next) {
                share.left = true;
            }
        }
        Share(sim, running(), *next);
    }
    // A flow that went before its end (its client destroyed) gives its share back now.
    const std::vector<SimHttpMultiFlow*> now = running();
    if (std::any_of(now.begin(), now.end(), [&now](const SimHttpMultiFlow* flow) { return flow->share.sharedBy != now.size(); }))
        Share(sim, now, at);
}

}  // namespace Flumen::Sim
