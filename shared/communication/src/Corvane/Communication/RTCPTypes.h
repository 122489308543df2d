// The vocabulary of an RTCP session: its protocol choices and the records of
// the reports it received and of what it sent.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane::Communication::RTCP {

// Chosen by the server; passed on as numbers.
enum class EncryptionProtocol : std::int32_t {};
enum class AuthenticationProtocol : std::int32_t {};

// One receiver-report block of a received report.
struct ReceiverDetails {
    std::int64_t ssrc = 0;
    std::int64_t jitter = 0;
    std::int64_t packetLoss = 0;
    double fractionLoss = 0.0;
    std::int64_t extendedHighestSequence = 0;
    std::int64_t lastSenderReport = 0;
    std::int64_t delaySinceLastSenderReport = 0;
    double averageTransmissionDelay = 0.0;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.ssrc, s.jitter, s.packetLoss, s.fractionLoss, s.extendedHighestSequence, s.lastSenderReport,
                        s.delaySinceLastSenderReport, s.averageTransmissionDelay);
    }
    friend bool operator==(const ReceiverDetails&, const ReceiverDetails&) = default;
};

// One received report: the sender-report figures, the peer's source
// description items (RFC 3550 item types 1 to 8) and its receiver blocks.
struct InboundResult {
    std::int64_t ssrc = 0;
    std::int64_t packetsReceived = 0;
    std::int64_t remotePacketsSent = 0;
    std::int64_t remoteOctetsSent = 0;
    std::int64_t lastSenderReport = 0;
    std::int64_t lastSenderReportTimevalSec = 0;
    std::int64_t lastSenderReportTimevalUsec = 0;
    // The server's arrival time of the report, in nanoseconds.
    std::int64_t arrivalTime = 0;
    double remoteRtpTimeStampIncrement = 0.0;
    std::string cname;
    std::string name;
    std::string email;
    std::string phone;
    std::string location;
    std::string tool;
    std::string note;
    std::string priv;
    std::vector<ReceiverDetails> receivers;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.ssrc, s.packetsReceived, s.remotePacketsSent, s.remoteOctetsSent, s.lastSenderReport,
                        s.lastSenderReportTimevalSec, s.lastSenderReportTimevalUsec, s.arrivalTime,
                        s.remoteRtpTimeStampIncrement, s.cname, s.name, s.email, s.phone, s.location, s.tool, s.note,
                        s.priv, s.receivers);
    }
    friend bool operator==(const InboundResult&, const InboundResult&) = default;
};

// The number of RTCP packets the session sent.
struct OutboundResult {
    std::int64_t packetsSent = 0;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.packetsSent);
    }
    friend bool operator==(const OutboundResult&, const OutboundResult&) = default;
};

}  // namespace Corvane::Communication::RTCP
