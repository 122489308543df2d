/*
 * Wraps one inbound counter map of an RTP session as an object whose getters each look up one
 * counter id in the copy taken at construction. Initialize registers the getters as named
 * attributes before the base initialization. Refresh does nothing, so the values stay those of the
 * map passed in.
 */
#include "flumen/api/RTPInboundResult.h"

#include "flumen/api/RTPSessionInfo.h"
#include "flumen/api/ResultCounters.h"

namespace API {

using Id = Corvane::Communication::RTP::InboundResultId;

// The map is copied into counters_, so later changes to the caller's map do not reach this object;
// info_ is a reference, so the session information passed in must outlive this result.
RTPInboundResult::RTPInboundResult(RTPSessionInfo& info, const CounterMap& counters)
    : AbstractObject(info, "Inbound"), info_(info), counters_(counters) {}

RTPInboundResult::~RTPInboundResult() = default;

// Attribute names are short forms, not the getter names: Received for PacketsReceivedGet,
// ExpectedPrior for PriorExpectedGet, Misordered for MisorderedPacketsReceivedGet.
bool RTPInboundResult::Initialize() {
    RegisterAttribute("SSRC", &RTPInboundResult::SSRCGet);
    RegisterAttribute("MaxSeq", &RTPInboundResult::MaxSequenceNumberGet);
    RegisterAttribute("SeqCycleCount", &RTPInboundResult::NumberOfSequenceCyclesGet);
    RegisterAttribute("BaseSeq", &RTPInboundResult::BaseSequenceNumberGet);
    RegisterAttribute("BadSeq", &RTPInboundResult::LastBadSequenceNumberGet);
    RegisterAttribute("Probation", &RTPInboundResult::ProbationGet);
    RegisterAttribute("Received", &RTPInboundResult::PacketsReceivedGet);
    RegisterAttribute("BadReceived", &RTPInboundResult::BadPacketsReceivedGet);
    RegisterAttribute("Misordered", &RTPInboundResult::MisorderedPacketsReceivedGet);
    RegisterAttribute("ExpectedPrior", &RTPInboundResult::PriorExpectedGet);
    RegisterAttribute("ReceivedPrior", &RTPInboundResult::PriorRecievedGet);
    RegisterAttribute("InterArrivalJitter", &RTPInboundResult::InterArrivalJitterGet);
    RegisterAttribute("Transit", &RTPInboundResult::TransitGet);
    RegisterAttribute("TimestampWraparounds", &RTPInboundResult::TimestampWrapAroundsGet);
    RegisterAttribute("TimestampPrior", &RTPInboundResult::TimestampPriorGet);
    return AbstractObject::Initialize();
}

bool RTPInboundResult::Finalize() { return AbstractObject::Finalize(); }

// A snapshot: nothing to fetch.
void RTPInboundResult::RefreshImpl() {}

std::int64_t RTPInboundResult::SSRCGet() const { return Detail::CounterValue(counters_, Id::SSRC); }
// Getters returning std::int32_t read through CounterValue32 and the others through CounterValue;
// which one a getter uses follows its return type.
std::int32_t RTPInboundResult::MaxSequenceNumberGet() const { return Detail::CounterValue32(counters_, Id::MaxSeq); }
std::int64_t RTPInboundResult::NumberOfSequenceCyclesGet() const {
    return Detail::CounterValue(counters_, Id::SeqCycles);
}
std::int32_t RTPInboundResult::BaseSequenceNumberGet() const { return Detail::CounterValue32(counters_, Id::BaseSeq); }
std::int32_t RTPInboundResult::LastBadSequenceNumberGet() const {
    return Detail::CounterValue32(counters_, Id::BadSeq);
}
std::int32_t RTPInboundResult::ProbationGet() const { return Detail::CounterValue32(counters_, Id::Probation); }
std::int32_t RTPInboundResult::PacketsReceivedGet() const { return Detail::CounterValue32(counters_, Id::Received); }
std::int64_t RTPInboundResult::PayloadBytesReceivedGet() const {
    return Detail::CounterValue(counters_, Id::PayloadBytesReceived);
}
std::int64_t RTPInboundResult::BadPacketsReceivedGet() const {
    return Detail::CounterValue(counters_, Id::BadPacketsReceived);
}
std::int64_t RTPInboundResult::MisorderedPacketsReceivedGet() const {
    return Detail::CounterValue(counters_, Id::Misordered);
}
std::int32_t RTPInboundResult::PriorExpectedGet() const {
    return Detail::CounterValue32(counters_, Id::ExpectedPrior);
}
std::int32_t RTPInboundResult::PriorRecievedGet() const {
    return Detail::CounterValue32(counters_, Id::ReceivedPrior);
}
double RTPInboundResult::InterArrivalJitterGet() const {
    // The raw counter is taken as nanoseconds and divided by 1e9, so 2500000 on the wire reads as
    // 0.0025 seconds; the cast to double comes before the division, so fractions of a second are
    // not cut off.
    return static_cast<double>(Detail::CounterValue(counters_, Id::InterArrivalJitter)) / 1e9;
}
std::int64_t RTPInboundResult::TransitGet() const { return Detail::CounterValue(counters_, Id::Transit); }
std::int64_t RTPInboundResult::TimestampWrapAroundsGet() const {
    return Detail::CounterValue(counters_, Id::TimestampWraparounds);
}
std::int64_t RTPInboundResult::TimestampPriorGet() const {
    return Detail::CounterValue(counters_, Id::TimestampPrior);
}

}  // namespace API
