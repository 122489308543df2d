// How one HTTP session developed over time: the cumulative and interval
// samples that the server keeps in the session's buffer, fetched with
// "HTTP.SessionInfo.GetCombinedSnapshotHistory" (singly or batched) and merged
// into the samples held here, which are kept until cleared or until the
// sampling interval changes. The sampling settings are asked once and
// remembered.
#pragma once

#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/HTTPResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class HTTPSessionInfo;

using HTTPSessionSampling = SamplingCommands<Corvane::Communication::HTTP::SessionInfo::GetIntervalDuration,
                                             Corvane::Communication::HTTP::SessionInfo::SetIntervalDuration,
                                             Corvane::Communication::HTTP::SessionInfo::GetBufferLength,
                                             Corvane::Communication::HTTP::SessionInfo::SetIntervalBufferLength, true>;

class HTTPResultHistory
    : public ResultHistoryImpl<HTTPResultHistory, Corvane::Communication::HTTP::SessionInfo::GetCombinedSnapshotHistory,
                               HTTPResultData, HTTPSessionSampling>,
      public proxy::Proxiable<HTTPResultHistory> {
public:
    // Below the session information; sends nothing. Only the session
    // information makes it.
    explicit HTTPResultHistory(HTTPSessionInfo& session);

    // Registers the attributes, then fetches the history (its errors pass on,
    // and the owner's handle destroys the history again).
    bool Initialize() override;

    // Merges one answer of the history command, all or nothing.
    void AcceptResult(const Record& record) { CommitAccept(PrepareAccept(record)); }

    HTTPSessionInfo* GetHTTPSessionInfo() const { return &session_; }

private:
    HTTPSessionInfo& session_;
};

}  // namespace API
