// What an RTCP session received and sent: every report its fetches returned
// (they only accumulate) and the sent-packet count of the latest fetch. Made
// by the session whenever it is asked for its session information; fetches
// when made and on every refresh. Not a refreshable result: it takes no part
// in batched refreshes.
#pragma once

#include <memory>
#include <vector>

#include "flumen/api/FlumenObject.h"

namespace API {

class RTCPInboundResult;
class RTCPOutboundResult;
class RTCPProtocol;

class RTCPSessionInfo : public AbstractObject {
public:
    // Fetches; its failure passes out and nothing remains.
    explicit RTCPSessionInfo(RTCPProtocol& session);
    ~RTCPSessionInfo() override;

    bool Initialize() override;
    bool Finalize() override;
    // Sends "RTCP.GetInboundResults", appends the reports, then sends
    // "RTCP.GetOutboundResult" and replaces the outbound result.
    void RefreshImpl() override;

    // Every report held, oldest first. Sends nothing.
    std::vector<RTCPInboundResult*> InboundResultsGet();
    // The outbound result of the latest fetch; it dies with the next one.
    RTCPOutboundResult* OutboundResultsGet();
    RTCPProtocol& GetRTCPProtocol();
    const RTCPProtocol& GetRTCPProtocol() const;

private:
    void Fetch();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
