// The stand-in's multicast membership (IGMP and MLD): a host per IPv4 or
// IPv6 stack, a session per group, and what each session did. An action, at
// once or by a fired schedule, counts the message it sends: a join or a
// listen a membership report, a leave a leave message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flumen/rpc/RecursiveAttribute.h"
#include "SimPort.h"
#include "SimSchedule.h"

namespace Flumen::Sim {

// Owned by a stack.
struct SimMulticastHost : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
};

// Owned by a host; destroys its schedules with it.
struct SimMulticastSession : SimOwnedObject {
    SimMulticastSession(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId host,
                        std::int32_t version, std::string group)
        : SimOwnedObject(server, std::move(id), std::move(host)), version(version), group(std::move(group)) {}

    const std::int32_t version;
    const std::string group;
    bool member = false;
    std::int32_t filterMode = 1;
    std::vector<std::string> sources;
    std::int64_t reports = 0;
    std::int64_t leaves = 0;
    // Queries that reached the session.
    std::int64_t queries = 0;
    std::vector<Corvane::RPC::RemoteId> schedules;

    void join() {
        member = true;
        ++reports;
    }
    void leave() {
        member = false;
        ++leaves;
    }
    void listen(std::int32_t mode, std::vector<std::string> list) {
        filterMode = mode;
        sources = std::move(list);
        // An exclude filter with no sources, or an include filter with some, is a membership.
        member = mode == 0 || !sources.empty();
        ++reports;
    }
};

// A counters object of a host (protocol-wide) or of a session. Its map is
// computed from the owner's state when asked, unless a control set one.
struct SimMulticastCounters : SimOwnedObject {
    SimMulticastCounters(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId owner,
                         bool protocolWide)
        : SimOwnedObject(server, std::move(id), std::move(owner)), protocolWide(protocolWide) {}
    const bool protocolWide;
    std::optional<Corvane::RPC::RecursiveAttribute> override;
};

// A listen schedule keeps the filter and sources it will report.
struct SimListenSchedule : SimSchedule {
    using SimSchedule::SimSchedule;
    std::int32_t filterMode = 0;
    std::vector<std::string> sources;
};

}  // namespace Flumen::Sim
