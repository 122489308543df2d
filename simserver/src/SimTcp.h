// The stand-in's TCP view of one side of an HTTP request: the counters of its
// connection, derived in closed form from the request's progress on the
// server's clock (segments of the client's maximum segment size, a fixed
// round trip, the handshake 1 ms before the request connects), sampled by the
// one sampler. A test may set or drop single counters ("Sim.TCP.*").
// Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "flumen/communication/TCPSessionInfoTypes.h"
#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"
#include "SimSampler.h"

namespace Flumen::Sim {

class SimHttpClient;

class SimTcpSessionInfo : public SimObject {
public:
    SimTcpSessionInfo(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId client,
                      bool serverSide)
        : SimObject(server, std::move(id)), client(std::move(client)), serverSide(serverSide) {}

    // The HTTP client whose request this is, and the side seen.
    const Corvane::RPC::RemoteId client;
    const bool serverSide;
    SimSampler sampler;
    // Set by a test: replace (or add) a counter, or leave it out.
    std::map<std::int32_t, std::int64_t> overrides;
    std::set<std::int32_t> dropped;

    // The cumulative counters at `now`, stamped `stamp`; an empty map when the
    // request's client is gone.
    Corvane::Communication::TCP::SessionInfo::CounterMap counters(const ObjectRegistry& objects, std::int64_t now,
                                                                  std::int64_t stamp) const;
    // The connection's state at `now` (1..11, or what a test set as counter 410).
    std::int32_t state(const ObjectRegistry& objects, std::int64_t now) const;
    Corvane::Communication::TCP::SessionInfo::History history(const ObjectRegistry& objects, std::int64_t now);
};

}  // namespace Flumen::Sim
