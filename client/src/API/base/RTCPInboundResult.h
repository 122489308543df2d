// One report an RTCP session received: the sender-report figures, the peer's
// source description items and one child per receiver-report block. Fixed
// when made; every figure is the server's, unconverted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flumen/api/ChildObjects.h"
#include "flumen/communication/RTCPTypes.h"
#include "flumen/api/FlumenObject.h"

namespace API {

class RTCPInboundReceiverDetails;
class RTCPSessionInfo;

class RTCPInboundResult : public AbstractObject {
public:
    using Record = Corvane::Communication::RTCP::InboundResult;

    RTCPInboundResult(RTCPSessionInfo& info, const Record& record);
    ~RTCPInboundResult() override;

    bool Initialize() override;
    bool Finalize() override;

    std::int64_t SSRCGet() const;
    std::int64_t PacketsReceivedGet() const;
    std::int64_t RemotePacketsSentGet() const;
    std::int64_t RemoteOctetsSentGet() const;
    std::int64_t LastSenderReportGet() const;
    std::int64_t LastSenderReportTimevalSecGet() const;
    std::int64_t LastSenderReportTimevalUsecGet() const;
    double RemoteRtpTimeStampIncrementGet() const;
    std::string RemoteCNameGet() const;
    std::string RemoteNameGet() const;
    std::string RemoteEmailGet() const;
    std::string RemotePhoneGet() const;
    std::string RemoteLocationGet() const;
    std::string RemoteToolGet() const;
    std::string RemoteNoteGet() const;
    std::string RemotePrivGet() const;
    // In the order of the report's blocks.
    std::vector<RTCPInboundReceiverDetails*> ReceiverDetailsGet() const;

private:
    RTCPSessionInfo& info_;
    const Record record_;
    ChildObjects<RTCPInboundReceiverDetails> receivers_;
};

}  // namespace API
