// The statistics of one RTP session: one inbound result per remote source
// (fetched anew on every request and refresh) and the outbound result (made
// on first request). Made by the session while it initialises; lives and dies
// with it. Not a refreshable result: it takes no part in batched refreshes.
#pragma once

#include <memory>
#include <vector>

#include "flumen/api/FlumenObject.h"

namespace API {

class RTPInboundResult;
class RTPOutboundResult;
class RTPProtocol;

class RTPSessionInfo : public AbstractObject {
public:
    // Sends nothing.
    explicit RTPSessionInfo(RTPProtocol& session);
    ~RTPSessionInfo() override;

    bool Initialize() override;
    // Releases the inbound results (last first), then the outbound result.
    bool Finalize() override;
    // Fetches the inbound results, as InboundResultGet does.
    void RefreshImpl() override;

    // Releases the inbound results held, then sends "RTP.GetInboundResults"
    // and holds the reply's, one per remote source in the server's order. A
    // failed or malformed reply leaves none. Pointers of an earlier call die
    // with the next call or refresh.
    std::vector<RTPInboundResult*> InboundResultGet();
    // Made, and fetched, on the first call; the same object afterwards. A
    // failed first fetch keeps none, and the next call tries again.
    RTPOutboundResult* OutboundResultGet();
    RTPProtocol& GetRTPProtocol();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
