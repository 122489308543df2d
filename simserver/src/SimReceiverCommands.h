// The commands that every receiver family of the stand-in has in common
// (SimReceiver.h): its counters of what arrived, the "/Batch" form of its
// result commands, its life cycle on a port and its sampling settings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flumen/rpc/ClientSession.h"
#include "flumen/rpc/RemoteId.h"
#include "SimFilter.h"
#include "SimPort.h"
#include "SimReceiver.h"
#include "SimServer.h"

namespace Flumen::Sim::ReceiverCommands {

using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;

// The counters every receiver family has, of what arrived; the times of the
// first and last frame and the sizes when frames arrived.
template <class Id>
std::map<Id, std::int64_t> FrameCounters(const FrameCounts& arrived, std::int64_t stamp) {
    std::map<Id, std::int64_t> counters{
        {Id::PacketCount, arrived.packets}, {Id::ByteCount, arrived.bytes}, {Id::Timestamp, stamp}};
    if (arrived.packets > 0) {
        counters[Id::TimestampFirst] = *arrived.first;
        counters[Id::TimestampLast] = *arrived.last;
        counters[Id::FramesizeMinimum] = *arrived.minimumSize;
        counters[Id::FramesizeMaximum] = *arrived.maximumSize;
    }
    return counters;
}

// Registers "<Family>.GetX/Batch": the answer of `one` for each id, in order.
template <class One>
void Batch(SimServer& sim, const std::string& name, One one) {
    sim.command(name + "/Batch", [one](const std::vector<RemoteId>& ids) {
        std::vector<decltype(one(ids.front()))> records;
        records.reserve(ids.size());
        for (const RemoteId& id : ids) records.push_back(one(id));
        return records;
    });
}

// Moves what the size distribution counted before this instant into its bank:
// the new filter counts from this instant on.
template <class R>
void Bank(SimServer& sim, R& trigger) {
    const std::int64_t now = sim.clock().now() - 1;
    trigger.banked.add(sim.traffic().arrived(trigger.port, trigger.countedAfter, now, trigger.accepts()));
    for (const auto& [size, count] : sim.traffic().arrivedSizes(trigger.port, trigger.countedAfter, now,
                                                                trigger.accepts()))
        trigger.bankedSizes[size] += count;
    trigger.countedAfter = now;
}

// The commands every receiver family has: create on a port, destroy, filter
// and clear; `clearsOnFilter` says whether a new filter clears the counters.
template <class R, class Create, class Destroy, class SetFilter, class Clear>
void ReceiverLifecycle(SimServer& sim, bool clearsOnFilter) {
    sim.command<Create>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const RemoteId id = sim.objects().create<R>(&session, portId, sim.clock().now()).getRemoteId();
        port.children.push_back(id);
        return id;
    });
    sim.command<Destroy>([&sim](const RemoteId& id) {
        const RemoteId portId = sim.objects().get<R>(id).port;
        sim.objects().destroy(id);
        if (SimPort* port = sim.objects().find<SimPort>(portId)) std::erase(port->children, id);
    });
    sim.command<SetFilter>([&sim, clearsOnFilter](const RemoteId& id, const std::string& text) {
        R& receiver = sim.objects().get<R>(id);
        Flumen::Sim::SimFilter filter = Flumen::Sim::SimFilter::parse(text);
        if constexpr (requires { receiver.banked; }) Bank(sim, receiver);
        receiver.filter = std::move(filter);
        if (clearsOnFilter) receiver.clear(sim.clock().now());
    });
    sim.command<Clear>([&sim](const RemoteId& id) {
        R& receiver = sim.objects().get<R>(id);
        receiver.clear(sim.clock().now());
        if constexpr (requires { receiver.banked; }) {
            receiver.banked = FrameCounts{};
            receiver.bankedSizes.clear();
        }
    });
}

// The sampling settings of a family with a history.
template <class R, class GetDuration, class SetDuration, class GetLength, class SetLength>
void SamplingSettings(SimServer& sim) {
    sim.command<GetDuration>([&sim](const RemoteId& id) { return sim.objects().get<R>(id).sampler.intervalDuration(); });
    sim.command<SetDuration>([&sim](const RemoteId& id, std::int64_t nanoseconds) {
        sim.objects().get<R>(id).sampler.setIntervalDuration(nanoseconds);
    });
    sim.command<GetLength>([&sim](const RemoteId& id) { return sim.objects().get<R>(id).sampler.bufferLength(); });
    sim.command<SetLength>([&sim](const RemoteId& id, std::int64_t length) {
        sim.objects().get<R>(id).sampler.setBufferLength(length);
    });
}

}  // namespace Flumen::Sim::ReceiverCommands
