// The commands that every sampled history of the stand-in serves alike: its
// fetch, answered for one id and as "/Batch" for a list of ids, and the four
// commands of the sampler's settings (SimSampler.h) of an object that keeps
// its sampler as the member `sampler`.
#pragma once

#include <cstdint>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimSampler.h"
#include "SimServer.h"

namespace Flumen::Sim {

// The single command and its batch, answering each id alike with
// `answer(sim, object)`.
template <class Cmd, class Object, class Answer>
void ResultFetch(SimServer& sim, Answer answer) {
    using Corvane::RPC::RemoteId;
    sim.command<Cmd>([&sim, answer](const RemoteId& id) { return answer(sim, sim.objects().get<Object>(id)); });
    sim.command(Corvane::Communication::WireName<Cmd>() + "/Batch", [&sim, answer](const std::vector<RemoteId>& ids) {
        std::vector<typename Cmd::result_type> records;
        records.reserve(ids.size());
        for (const RemoteId& id : ids) records.push_back(answer(sim, sim.objects().get<Object>(id)));
        return records;
    });
}

// The sampler's interval duration and buffer length; the setters refuse what
// the sampler refuses (InvalidConfig).
template <class Object, class GetDuration, class SetDuration, class GetLength, class SetLength>
void SamplingSettings(SimServer& sim) {
    using Corvane::RPC::RemoteId;
    auto sampler = [&sim](const RemoteId& id) -> SimSampler& { return sim.objects().get<Object>(id).sampler; };
    sim.command<GetDuration>([sampler](const RemoteId& id) { return sampler(id).intervalDuration(); });
    sim.command<SetDuration>(
        [sampler](const RemoteId& id, std::int64_t nanoseconds) { sampler(id).setIntervalDuration(nanoseconds); });
    sim.command<GetLength>([sampler](const RemoteId& id) { return sampler(id).bufferLength(); });
    sim.command<SetLength>([sampler](const RemoteId& id, std::int64_t length) { sampler(id).setBufferLength(length); });
}

}  // namespace Flumen::Sim
