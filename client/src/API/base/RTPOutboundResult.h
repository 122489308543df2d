// The outbound counters of an RTP session: fetched when made and on every
// refresh; a failed fetch keeps the previous counters. A counter the server
// left out raises CounterUnavailable.
#pragma once

#include <cstdint>

#include "flumen/communication/RTPTypes.h"
#include "flumen/api/FlumenObject.h"

namespace API {

class RTPSessionInfo;

class RTPOutboundResult : public AbstractObject {
public:
    using CounterMap = Corvane::Communication::RTP::OutboundResult;

    // Sends "RTP.GetOutboundResult"; its failure passes out.
    explicit RTPOutboundResult(RTPSessionInfo& info);
    ~RTPOutboundResult() override;

    bool Initialize() override;
    bool Finalize() override;
    void RefreshImpl() override;

    std::int64_t TimestampWrapAroundsGet() const;
    std::int64_t SequenceNumberWrapAroundsGet() const;
    std::int64_t NumberOfPacketsSentGet() const;
    std::int64_t NumberOfOctetsSentGet() const;
    std::int64_t NumberOfPacketsLostGet() const;

private:
    RTPSessionInfo& info_;
    CounterMap counters_;
};

}  // namespace API
