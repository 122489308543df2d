// The counters of one remote source of an RTP session, as the server reported
// them when the object was made; nothing changes afterwards. Values are the
// server's, unconverted, except the jitter (nanoseconds on the wire, seconds
// here). A counter the server left out raises CounterUnavailable.
#pragma once

#include <cstdint>

#include "flumen/communication/RTPTypes.h"
#include "flumen/api/FlumenObject.h"

namespace API {

class RTPSessionInfo;

class RTPInboundResult : public AbstractObject {
public:
    using CounterMap = Corvane::Communication::RTP::InboundResult;

    RTPInboundResult(RTPSessionInfo& info, const CounterMap& counters);
    ~RTPInboundResult() override;

    // Registers one attribute per counter but the payload byte count.
    bool Initialize() override;
    bool Finalize() override;
    void RefreshImpl() override;

    std::int64_t SSRCGet() const;
    std::int32_t MaxSequenceNumberGet() const;
    std::int64_t NumberOfSequenceCyclesGet() const;
    std::int32_t BaseSequenceNumberGet() const;
    std::int32_t LastBadSequenceNumberGet() const;
    std::int32_t ProbationGet() const;
    std::int32_t PacketsReceivedGet() const;
    std::int64_t PayloadBytesReceivedGet() const;
    std::int64_t BadPacketsReceivedGet() const;
    std::int64_t MisorderedPacketsReceivedGet() const;
    std::int32_t PriorExpectedGet() const;
    std::int32_t PriorRecievedGet() const;
    // In seconds.
    double InterArrivalJitterGet() const;
    std::int64_t TransitGet() const;
    std::int64_t TimestampWrapAroundsGet() const;
    std::int64_t TimestampPriorGet() const;

private:
    RTPSessionInfo& info_;
    const CounterMap counters_;
};

}  // namespace API
