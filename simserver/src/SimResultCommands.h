// The result commands that every area serves alike for its objects of one
// kind: a fetch with its "/Batch" form, and the sampling settings of the
// object's history (SimSampler.h, in the member `sampler`).
//
//   Fetch<Stream::GetHistoryCounters, SimStream>(sim, &History);   // answer(sim, object)
//   Sampling<SimStream, GetIntervalDuration, SetIntervalDuration, GetIntervalBufferLength,
//            SetIntervalBufferLength>(sim);
#pragma once

#include <cstdint>
#include <vector>

#include "Commands.h"
#include "RemoteId.h"
#include "SimSampler.h"
#include "SimServer.h"

namespace Flumen::Sim {

using Corvane::RPC::RemoteId;

// The single command and its batch, answering each id alike.
template <class Cmd, class Object, class Answer>
void Fetch(SimServer& sim, Answer answer) {
    sim.command<Cmd>(
        [&sim, answer](const RemoteId& id) { return answer(sim, sim.objects().get<Object>(id)); });
    sim.command(Corvane::Communication::WireName<Cmd>() + "/Batch",
                [&sim, answer](const std::vector<RemoteId>& ids) {
        std::vector<typename Cmd::result_type> records;
        records.reserve(ids.size());
        for (const RemoteId& id : ids) records.push_back(answer(sim, sim.objects().get<Object>(id)));
        return records;
    });
}

template <class Object, class GetDuration, class SetDuration, class GetLength, class SetLength>
void Sampling(SimServer& sim) {
    auto sampler = [&sim](const RemoteId& id) -> SimSampler& { return sim.objects().get<Object>(id).sampler; };
    sim.command<GetDuration>([sampler](const RemoteId& id) { return sampler(id).intervalDuration(); });
    sim.command<SetDuration>([sampler](const RemoteId& id, std::int64_t nanoseconds) {
        sampler(id).setIntervalDuration(nanoseconds);
    });
    sim.command<GetLength>([sampler](const RemoteId& id) { return sampler(id).bufferLength(); });
    sim.command<SetLength>(
        [sampler](const RemoteId& id, std::int64_t length) { sampler(id).setBufferLength(length); });
}

}  // namespace Flumen::Sim
