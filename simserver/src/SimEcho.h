// The stand-in's echo (ping) sessions, counted in closed form on the server
// clock. A loop started at t sends request k (k = 0, 1, ...) at
// t + k * interval, up to its count, until it is stopped; single requests add
// one each. A request to an address that a stack of another port of this
// server holds is answered at once; any other goes unanswered.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "SimPort.h"

namespace Flumen::Sim {

struct SimEchoSession : SimOwnedObject {
    SimEchoSession(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId port,
                   bool ipv6, std::int32_t identifier)
        : SimOwnedObject(server, std::move(id), std::move(port)), ipv6(ipv6), identifier(identifier) {}

    static constexpr std::int64_t kOpen = std::numeric_limits<std::int64_t>::max();

    const bool ipv6;
    const std::int32_t identifier;
    std::string destination;
    std::int32_t dataSize = 56;
    std::int64_t interval = 1000000000;
    std::int64_t count = kOpen;
    std::int32_t hopLimit = 0;
    std::int32_t trafficClass = 0;

    // Requests of single sends and of loops that ended.
    std::int64_t settled = 0;
    // The running (or last) loop: its start, end, interval and count.
    bool looping = false;
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = kOpen;
    std::int64_t loopInterval = 1;
    std::int64_t loopCount = 0;
    // What ClearStats took away.
    std::int64_t cleared = 0;

    std::int64_t loopRequests(std::int64_t now) const {
        if (!looping || now < loopStart || loopCount <= 0) return 0;
        const std::int64_t last = std::min(now, loopEnd);
        if (last < loopStart) return 0;
        const std::int64_t sent = (last - loopStart) / loopInterval;
        return sent >= loopCount - 1 ? loopCount : sent + 1;
    }
    std::int64_t requests(std::int64_t now) const { return settled + loopRequests(now) - cleared; }

    void start(std::int64_t now) {
        stop(now);
        looping = true;
        loopStart = now;
        loopEnd = kOpen;
        loopInterval = interval;
        loopCount = count;
    }
    void stop(std::int64_t now) {
        if (!looping) return;
        settled += loopRequests(now);
        looping = false;
    }
    void clear(std::int64_t now) { cleared = settled + loopRequests(now); }
};

}  // namespace Flumen::Sim
