// The vocabulary of an RTP session: its protocol choices, the records of an
// outbound payload block and of a received packet, and the counter ids of its
// inbound (per remote source) and outbound results.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <tuple>

#include "flumen/communication/FastMap.h"

// (enumerator, wire value, printed name); the printed names of the inbound
// counters are the per-source state variables of RFC 3550, appendix A.1.
#define FLUMEN_RTP_INBOUND_COUNTERS(X)                   \
    X(SSRC, 0, "ssrc")                                   \
    X(MaxSeq, 1, "max_seq")                              \
    X(SeqCycles, 2, "seq_cycles")                        \
    X(BaseSeq, 3, "base_seq")                            \
    X(BadSeq, 4, "bad_seq")                              \
    X(Probation, 5, "probation")                         \
    X(Received, 6, "received")                           \
    X(PayloadBytesReceived, 7, "payload_bytes_received") \
    X(BadPacketsReceived, 8, "bad_packets_received")     \
    X(Misordered, 9, "misordered")                       \
    X(ExpectedPrior, 10, "expected_prior")               \
    X(ReceivedPrior, 11, "received_prior")               \
    X(InterArrivalJitter, 12, "inter_arrival_jitter")    \
    X(Transit, 13, "transit")                            \
    X(TimestampWraparounds, 14, "timestamp_wraparounds") \
    X(TimestampPrior, 15, "timestamp_prior")

#define FLUMEN_RTP_OUTBOUND_COUNTERS(X)                                \
    X(TimestampWrapArounds, 100, "TimestampWrapArounds")               \
    X(SequenceNumberWrapArounds, 110, "SequenceNumberWrapArounds")     \
    X(NumberOfPacketsSent, 120, "NumberOfPacketsSent")                 \
    X(NumberOfOctetsSent, 130, "NumberOfOctetsSent")                   \
    X(NumberOfPacketsLost, 140, "NumberOfPacketsLost")

#define FLUMEN_RTP_COUNTER_ENUMERATOR(Name, Value, Text) Name = Value,

namespace Corvane::Communication::RTP {

// Chosen by the server; passed on as numbers.
enum class EncryptionProtocol : std::int32_t {};
enum class AuthenticationProtocol : std::int32_t {};

enum class InboundResultId : std::int32_t { FLUMEN_RTP_INBOUND_COUNTERS(FLUMEN_RTP_COUNTER_ENUMERATOR) };
enum class OutboundResultId : std::int32_t { FLUMEN_RTP_OUTBOUND_COUNTERS(FLUMEN_RTP_COUNTER_ENUMERATOR) };

// The printed name; "InboundResultId(<n>)" / "OutboundResultId(<n>)" for any other value.
std::ostream& operator<<(std::ostream& os, InboundResultId id);
std::ostream& operator<<(std::ostream& os, OutboundResultId id);

using InboundResult = FastMap<InboundResultId, std::int64_t>;
using OutboundResult = FastMap<OutboundResultId, std::int64_t>;

// One outbound payload block: five header choices, then the payload bytes.
struct PayloadBlock {
    std::int32_t payloadType = 0;
    std::int32_t marker = 0;
    std::int32_t padding = 0;
    std::int32_t extension = 0;
    std::int32_t extensionProfile = 0;
    std::string payload;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.payloadType, s.marker, s.padding, s.extension, s.extensionProfile, s.payload);
    }
    friend bool operator==(const PayloadBlock&, const PayloadBlock&) = default;
};

// One received packet: its header, its times and its payload. A field the
// server leaves out keeps its default here.
struct PacketInfo {
    std::int32_t version = 2;
    std::int32_t padding = 0;
    std::int32_t extension = 0;
    std::int32_t csrcCount = 0;
    std::int32_t marker = 0;
    std::int32_t payloadType = 0;
    std::int32_t sequenceNumber = 0;
    std::int32_t payloadLength = 0;
    std::int64_t ssrc = 0;
    std::int64_t timestamp = 0;
    std::int64_t arrivalTime = 0;
    std::int64_t sendTime = 0;
    std::string payload;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.version, s.padding, s.extension, s.csrcCount, s.marker, s.payloadType, s.sequenceNumber,
                        s.payloadLength, s.ssrc, s.timestamp, s.arrivalTime, s.sendTime, s.payload);
    }
    friend bool operator==(const PacketInfo&, const PacketInfo&) = default;
};

}  // namespace Corvane::Communication::RTP
