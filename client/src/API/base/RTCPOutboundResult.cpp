/*
 * Keeps only the sent-packet count from the record, copied at construction so it never changes;
 * Initialize exposes it as the PacketsSent attribute, a name unlike its getter's.
 */
#include "flumen/api/RTCPOutboundResult.h"

#include "flumen/api/RTCPSessionInfo.h"

namespace API {

RTCPOutboundResult::RTCPOutboundResult(RTCPSessionInfo& info, const Record& record)
    : AbstractObject(info, "Outbound"), packetsSent_(record.packetsSent) {}

RTCPOutboundResult::~RTCPOutboundResult() = default;

bool RTCPOutboundResult::Initialize() {
    RegisterAttribute("PacketsSent", &RTCPOutboundResult::NumberOfPacketsSentGet);
    return AbstractObject::Initialize();
}

bool RTCPOutboundResult::Finalize() { return AbstractObject::Finalize(); }

std::int64_t RTCPOutboundResult::NumberOfPacketsSentGet() const { return packetsSent_; }

}  // namespace API
