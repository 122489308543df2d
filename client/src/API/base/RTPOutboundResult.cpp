/*
 * Keeps the outbound counters of an RTP session as one map, replaced whole on each refresh. The
 * constructor runs the first refresh, and each getter looks up one counter id in the current map.
 * The session is reached through the session information passed in, not held directly.
 */
#include "flumen/api/RTPOutboundResult.h"

#include "flumen/communication/RTPCommands.h"
#include "flumen/api/RTPProtocol.h"
#include "flumen/api/RTPSessionInfo.h"
#include "flumen/api/ResultCounters.h"

namespace API {

namespace CC = Corvane::Communication;
using Id = CC::RTP::OutboundResultId;

RTPOutboundResult::RTPOutboundResult(RTPSessionInfo& info) : AbstractObject(info, "Outbound"), info_(info) {
    RefreshImpl();
}

RTPOutboundResult::~RTPOutboundResult() = default;

// Registers the five counters under short names; registration sends nothing, and the values come
// from the map the constructor fetched.
bool RTPOutboundResult::Initialize() {
    RegisterAttribute("SequenceNumberWrapArounds", &RTPOutboundResult::SequenceNumberWrapAroundsGet);
    RegisterAttribute("TimestampWrapArounds", &RTPOutboundResult::TimestampWrapAroundsGet);
    RegisterAttribute("PacketsSent", &RTPOutboundResult::NumberOfPacketsSentGet);
    RegisterAttribute("OctetsSent", &RTPOutboundResult::NumberOfOctetsSentGet);
    RegisterAttribute("PacketsLost", &RTPOutboundResult::NumberOfPacketsLostGet);
    return AbstractObject::Initialize();
}

bool RTPOutboundResult::Finalize() { return AbstractObject::Finalize(); }

// The send result is assigned only after the send returns, so a throw leaves counters_ as it was;
// in the constructor that throw ends construction.
void RTPOutboundResult::RefreshImpl() { counters_ = info_.GetRTPProtocol().send<CC::RTP::GetOutboundResult>(); }

std::int64_t RTPOutboundResult::TimestampWrapAroundsGet() const {
    return Detail::CounterValue(counters_, Id::TimestampWrapArounds);
}
std::int64_t RTPOutboundResult::SequenceNumberWrapAroundsGet() const {
    return Detail::CounterValue(counters_, Id::SequenceNumberWrapArounds);
}
std::int64_t RTPOutboundResult::NumberOfPacketsSentGet() const {
    return Detail::CounterValue(counters_, Id::NumberOfPacketsSent);
}
std::int64_t RTPOutboundResult::NumberOfOctetsSentGet() const {
    return Detail::CounterValue(counters_, Id::NumberOfOctetsSent);
}
std::int64_t RTPOutboundResult::NumberOfPacketsLostGet() const {
    return Detail::CounterValue(counters_, Id::NumberOfPacketsLost);
}

}  // namespace API
