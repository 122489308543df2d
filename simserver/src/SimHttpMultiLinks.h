// How the flows of multi-session HTTP clients (SimHttpMultiFlow.h) share the
// links of their ports. Each way, a port's link carries its speed in TCP
// segments of 1460 payload bytes and 40 header bytes. A flow's payload leaves
// through the link of one port and arrives through that of the other (a GET
// from the server's port to the client's, a PUT the other way). Every running
// request gets the same rate as far as its own rate limit and the links allow,
// and what a link has left goes to the requests that can still use it. The
// rates are divided anew whenever a flow begins, ends, is stopped or goes.
//
// Settled lazily and in time order: whatever reads the flows first settles
// them up to the time it reads. Used on the server's I/O thread only.
#pragma once

#include <cstdint>

namespace Flumen::Sim {

class SimServer;

// Divides the links among the flows at every change up to `at`.
void SettleHttpMultiFlows(SimServer& sim, std::int64_t at);

}  // namespace Flumen::Sim
