/*
 * Wraps one receiver-report block. The record is copied at construction, Initialize registers its
 * eight fields as attributes, and each getter returns one field of the copy as stored, so values
 * never change for the object's life.
 */
#include "flumen/api/RTCPInboundReceiverDetails.h"

#include "flumen/api/RTCPInboundResult.h"

namespace API {

// The report is passed as the parent; the record is copied, so the caller's record may go away
// afterwards.
RTCPInboundReceiverDetails::RTCPInboundReceiverDetails(RTCPInboundResult& report, const Record& record)
    : AbstractObject(report, "ReceiverDetails"), record_(record) {}

RTCPInboundReceiverDetails::~RTCPInboundReceiverDetails() = default;

bool RTCPInboundReceiverDetails::Initialize() {
    // Each attribute name is its getter's name without the Get suffix, and each attribute is read
    // through that getter, so attribute and getter cannot differ.
    RegisterAttribute("SSRC", &RTCPInboundReceiverDetails::SSRCGet);
    RegisterAttribute("RemoteJitter", &RTCPInboundReceiverDetails::RemoteJitterGet);
    RegisterAttribute("RemotePacketLoss", &RTCPInboundReceiverDetails::RemotePacketLossGet);
    RegisterAttribute("RemoteFractionLoss", &RTCPInboundReceiverDetails::RemoteFractionLossGet);
    RegisterAttribute("RemoteExtendedHighestSequence", &RTCPInboundReceiverDetails::RemoteExtendedHighestSequenceGet);
    RegisterAttribute("RemoteLastSenderReport", &RTCPInboundReceiverDetails::RemoteLastSenderReportGet);
    RegisterAttribute("RemoteDelaySinceLastSenderReport",
                      &RTCPInboundReceiverDetails::RemoteDelaySinceLastSenderReportGet);
    RegisterAttribute("RemoteAverageTransmissionDelay", &RTCPInboundReceiverDetails::RemoteAverageTransmissionDelayGet);
    return AbstractObject::Initialize();
}

bool RTCPInboundReceiverDetails::Finalize() { return AbstractObject::Finalize(); }

std::int64_t RTCPInboundReceiverDetails::SSRCGet() const { return record_.ssrc; }
std::int64_t RTCPInboundReceiverDetails::RemoteJitterGet() const { return record_.jitter; }
std::int64_t RTCPInboundReceiverDetails::RemotePacketLossGet() const { return record_.packetLoss; }
// Fraction loss and average transmission delay are the only double figures; the rest are 64-bit
// integers.
double RTCPInboundReceiverDetails::RemoteFractionLossGet() const { return record_.fractionLoss; }
std::int64_t RTCPInboundReceiverDetails::RemoteExtendedHighestSequenceGet() const {
    return record_.extendedHighestSequence;
}
std::int64_t RTCPInboundReceiverDetails::RemoteLastSenderReportGet() const { return record_.lastSenderReport; }
std::int64_t RTCPInboundReceiverDetails::RemoteDelaySinceLastSenderReportGet() const {
    return record_.delaySinceLastSenderReport;
}
double RTCPInboundReceiverDetails::RemoteAverageTransmissionDelayGet() const {
    return record_.averageTransmissionDelay;
}

}  // namespace API
