/*
 * Reports are derived from the server clock rather than stored. A session's report count at any
 * time follows from when it started sending, and Report rebuilds report number `index` from that
 * alone. TakeReports walks every session aimed at the receiver's local port and hands out the
 * reports sent since its last fetch. Each report reads the watched RTP session's counts as of its
 * own send time, so it shows the same figures whenever it is fetched.
 */
#include "SimRtcp.h"

#include <algorithm>

#include "ObjectRegistry.h"

namespace Flumen::Sim {

namespace CC = Corvane::Communication;

namespace {

constexpr std::int64_t kSecond = 1000000000;
// Seconds from 1900 (NTP's epoch) to 1970.
constexpr std::int64_t kNtpEpochOffset = 2208988800;

// The middle 32 bits of the NTP time stamp of `time`.
std::int64_t NtpMiddle(std::int64_t time) {
    const std::int64_t seconds = time / kSecond + kNtpEpochOffset;
    // Below 2^62: no overflow.
    const std::int64_t fraction = (time % kSecond) * (std::int64_t{1} << 32) / kSecond;
    // Keeps the low 16 bits of the NTP seconds and the high 16 bits of the 32-bit fraction. For
    // example, at 1.5 s the fraction is 2^31, which contributes 0x8000.
    return ((seconds & 0xffff) << 16) | (fraction >> 16);
}

}  // namespace

std::int64_t SimRtcpSession::reportsSentBy(std::int64_t time) const {
    if (!sending || reportsDisabled || time < sendingSince) return 0;
    // The report at sendingSince counts as one. With sendingSince 0 and time 12 s, 12/5 + 1 = 3
    // reports have been sent, at 0, 5 and 10 s.
    return (time - sendingSince) / kReportInterval + 1;
}

CC::RTCP::InboundResult Report(const ObjectRegistry& objects, const SimRtcpSession& sender, std::int64_t index) {
    // Report `index` goes out at the same instants reportsSentBy counts.
    const std::int64_t time = sender.sendingSince + index * SimRtcpSession::kReportInterval;
    CC::RTCP::InboundResult report;
    report.ssrc = sender.localSSRC;
    report.packetsReceived = index + 1;
    report.lastSenderReport = NtpMiddle(time);
    report.lastSenderReportTimevalSec = time / kSecond;
    report.lastSenderReportTimevalUsec = time % kSecond / 1000;
    report.arrivalTime = time;
    if (sender.sendCName) report.cname = sender.cname;
    if (sender.sendName) report.name = sender.name;
    if (sender.sendEmail) report.email = sender.email;
    if (sender.sendPhone) report.phone = sender.phone;
    if (sender.sendLocation) report.location = sender.location;
    if (sender.sendTool) report.tool = sender.tool;
    if (sender.sendNote) report.note = sender.note;
    // When the watched RTP session no longer exists, the report carries no sent counts and no
    // receiver blocks.
    if (const auto* rtp = objects.find<SimRtpSession>(sender.watchedRtpSession)) {
        const CC::RTP::OutboundResult sent = OutboundCounts(*rtp, time);
        // OutboundCounts always fills both ids, so these lookups find a value.
        report.remotePacketsSent = *sent.find(CC::RTP::OutboundResultId::NumberOfPacketsSent);
        report.remoteOctetsSent = *sent.find(CC::RTP::OutboundResultId::NumberOfOctetsSent);
        if (!rtp->transmissions.empty())
            report.remoteRtpTimeStampIncrement = static_cast<double>(rtp->transmissions.back().timeStampStep);
        for (const SimRtpSourceCounts& source : InboundCounts(objects, *rtp, time)) {
            CC::RTCP::ReceiverDetails block;
            block.ssrc = source.ssrc;
            block.packetLoss = source.lost;
            const std::int64_t expected = source.received + source.bad + source.lost;
            // For example, 90 received, 0 bad and 10 lost give 10/100 = 0.1; with nothing expected
            // the fraction is 0.
            block.fractionLoss = expected > 0 ? static_cast<double>(source.lost) / static_cast<double>(expected) : 0.0;
            block.extendedHighestSequence = source.lastSequence;
            report.receivers.push_back(block);
        }
    }
    return report;
}

std::vector<CC::RTCP::InboundResult> TakeReports(const ObjectRegistry& objects, SimRtcpSession& receiver,
                                                 std::int64_t time) {
    std::vector<CC::RTCP::InboundResult> reports;
    if (receiver.localPort <= 0) return reports;
    for (const SimRtcpSession* sender : objects.all<SimRtcpSession>()) {
        if (sender == &receiver || sender->remotePort != receiver.localPort) continue;
        const std::int64_t sent = sender->reportsSentBy(time);
        // A sender seen for the first time starts at zero handed out.
        std::int64_t& handed = receiver.handedOut[sender->getRemoteId()];
        // Only the newest kMaxReportsPerFetch are handed out. With 0 handed and 250 sent, reports
        // 150 to 249 go out and 0 to 149 are passed over for good.
        const std::int64_t first = std::max(handed, sent - SimRtcpSession::kMaxReportsPerFetch);
        const bool accepted = !sender->wrongMacBytes && sender->outbound == receiver.inbound;
        if (accepted)
            for (std::int64_t index = first; index < sent; ++index) reports.push_back(Report(objects, *sender, index));
        // Rejected reports are marked handed out too, so settings that match later do not bring
        // them back.
        handed = std::max(handed, sent);
    }
    return reports;
}

}  // namespace Flumen::Sim
