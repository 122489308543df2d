// The TCP view of one HTTP request session: the state, congestion-avoidance
// algorithm, maximum segment size and Prague flag of the connection that
// carries the request, and its TCP counters as a snapshot and a history.
// Only the HTTP session information makes it (one, on first request), on its
// server and below it. The state is asked at every call; the other three
// settings once, then remembered.
#pragma once

#include <cstdint>
#include <memory>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TCPEnumerations.h"

namespace API {

class HTTPSessionInfo;
class TCPResultHistory;
class TCPResultSnapshot;

class TCPSessionInfo : public AbstractObject,
                       public Corvane::RPC::ClientObject<TCPSessionInfo>,
                       public proxy::Proxiable<TCPSessionInfo> {
public:
    // Sends "TCP.SessionInfo.Create" with the HTTP session information's id.
    explicit TCPSessionInfo(HTTPSessionInfo& session);
    ~TCPSessionInfo() override;

    // Registers the attributes and makes the snapshot (which fetches once).
    bool Initialize() override;
    // Releases the history, then the snapshot; sends nothing (the remote
    // object goes with the HTTP session information).
    bool Finalize() override;
    // Nothing of its own: a refresh reaches the snapshot and the history.
    void RefreshImpl() override {}

    // A number outside 1..11 from the server is logged and read as CLOSED.
    TCPConnectionState ConnectionStateGet() const;
    // InvalidCongestionAvoider for a text that names no algorithm (nothing remembered).
    TCPCongestionAvoidanceAlgorithm CongestionAvoidanceAlgorithmGet() const;
    std::int32_t MaximumSegmentSizeGet() const;
    bool PragueIsEnabled() const;

    // Made on the first call and kept; the same object on every call.
    TCPResultSnapshot* ResultGet();
    TCPResultHistory* ResultHistoryGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
