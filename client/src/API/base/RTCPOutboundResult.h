// The number of RTCP packets a session sent, as of the fetch that made it.
#pragma once

#include <cstdint>

#include "flumen/communication/RTCPTypes.h"
#include "flumen/api/FlumenObject.h"

namespace API {

class RTCPSessionInfo;

class RTCPOutboundResult : public AbstractObject {
public:
    using Record = Corvane::Communication::RTCP::OutboundResult;

    RTCPOutboundResult(RTCPSessionInfo& info, const Record& record);
    ~RTCPOutboundResult() override;

    bool Initialize() override;
    bool Finalize() override;

    std::int64_t NumberOfPacketsSentGet() const;

private:
    const std::int64_t packetsSent_;
};

}  // namespace API
