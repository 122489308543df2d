// One receiver-report block of a report an RTCP session received. Fixed when
// made; every figure is the server's, unconverted.
#pragma once

#include <cstdint>

#include "flumen/communication/RTCPTypes.h"
#include "flumen/api/FlumenObject.h"

namespace API {

class RTCPInboundResult;

class RTCPInboundReceiverDetails : public AbstractObject {
public:
    using Record = Corvane::Communication::RTCP::ReceiverDetails;

    RTCPInboundReceiverDetails(RTCPInboundResult& report, const Record& record);
    ~RTCPInboundReceiverDetails() override;

    bool Initialize() override;
    bool Finalize() override;

    std::int64_t SSRCGet() const;
    std::int64_t RemoteJitterGet() const;
    std::int64_t RemotePacketLossGet() const;
    double RemoteFractionLossGet() const;
    std::int64_t RemoteExtendedHighestSequenceGet() const;
    std::int64_t RemoteLastSenderReportGet() const;
    std::int64_t RemoteDelaySinceLastSenderReportGet() const;
    double RemoteAverageTransmissionDelayGet() const;

private:
    const Record record_;
};

}  // namespace API
