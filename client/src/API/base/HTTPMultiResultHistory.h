// The counter samples that a test server collects for one multi-session HTTP
// client or server, at the sampling settings of that owner: the cumulative
// and the interval samples, oldest first. Made by its owner's first
// ResultHistoryGet, which fetches once; every refresh (singly, or batched:
// one command per owner kind and test server) merges the server's whole
// buffer: a sample of a held time updates it, an older one is dropped, a
// newer one is appended, and an answer is taken whole or not at all.
#pragma once

#include <string>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/HTTPMultiResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistory.h"

namespace API {

class HTTPMultiClient;
class HTTPMultiServer;

class HTTPMultiResultHistory : public AbstractRefreshableResult,
                               public ResultSampleHistory<HTTPMultiResultData>,
                               public proxy::Proxiable<HTTPMultiResultHistory> {
public:
    // A new history below the owner, with the samples of its first fetch (the
    // fetch's errors pass on and nothing is made); the caller owns it.
    static HTTPMultiResultHistory* Create(HTTPMultiClient& client);
    static HTTPMultiResultHistory* Create(HTTPMultiServer& server);
    ~HTTPMultiResultHistory() override = 0;

    // IntervalLatestGet is the newest interval sample.

    // Finalises and deletes every sample held (samples handed out before
    // can no longer be used); sends nothing; the refresh time stamp stays.
    virtual void Clear() noexcept = 0;

protected:
    HTTPMultiResultHistory(AbstractObject& owner, const std::string& metaDataName);
};

}  // namespace API
