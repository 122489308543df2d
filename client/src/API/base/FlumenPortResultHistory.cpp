/*
 * Builds a port's history either under the port or under any owner for a given client and port id,
 * and fetches the history once during construction, so the object starts with the server's
 * samples.
 */
#include "flumen/api/FlumenPortResultHistory.h"

#include <utility>

#include "flumen/api/FlumenPort.h"

namespace API {

FlumenPortResultHistory::FlumenPortResultHistory(FlumenPort& port)
    : FlumenPortResultHistory(port, port.getClient(), port.getRemoteId()) {}

FlumenPortResultHistory::FlumenPortResultHistory(AbstractObject& owner, Corvane::RPC::Client& client,
                                                 Corvane::RPC::RemoteId port)
    : ResultHistoryImpl(owner, "FlumenPortResultHistory", client, std::move(port), "FlumenPort History") {
    RefreshImpl();
}

}  // namespace API
