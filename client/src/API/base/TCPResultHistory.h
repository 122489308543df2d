// The TCP counters of one connection over time: the cumulative and interval
// samples that the server keeps in its buffer, fetched with
// "TCP.SessionInfo.GetCombinedSnapshotHistory" (singly or batched) when made
// and on every refresh, and merged into the samples held here until cleared.
#pragma once

#include "flumen/communication/TCPCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"
#include "flumen/api/TCPResultData.h"

namespace API {

class TCPSessionInfo;

// The sampling settings are asked once and remembered.
using TCPSampling = SamplingCommands<
    Corvane::Communication::TCP::SessionInfo::GetIntervalDuration,
    Corvane::Communication::TCP::SessionInfo::SetIntervalDuration,
    Corvane::Communication::TCP::SessionInfo::GetBufferLength,
    Corvane::Communication::TCP::SessionInfo::SetIntervalBufferLength, true>;

class TCPResultHistory
    : public ResultHistoryImpl<TCPResultHistory, Corvane::Communication::TCP::SessionInfo::GetCombinedSnapshotHistory,
                               TCPResultData, TCPSampling>,
      public proxy::Proxiable<TCPResultHistory> {

public:
    // Below the session information; sends nothing. Only the session information makes it.
    explicit TCPResultHistory(TCPSessionInfo& session);

    // Registers "Refresh timestamp", "Sampling interval duration" and
    // "Sampling buffer length", then fetches once (its errors pass on).
    bool Initialize() override;

    TCPSessionInfo& GetTCPSessionInfo() const { return session_; }

private:
    TCPSessionInfo& session_;
};

}  // namespace API
