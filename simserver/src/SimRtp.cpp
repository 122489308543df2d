/*
 * RTP traffic is modelled as closed-form functions of the server clock. Each start of sending
 * appends a transmission with a fixed start, packet gap, loss fraction and payload blocks, and
 * packet k leaves at start + k*gap with sequence firstSequence + k. Sent, lost and byte counts and
 * time stamps are computed from packet indexes instead of being recorded. InboundCounts and
 * LastPackets find what reached a receiver by scanning every other session's transmissions through
 * ForEachArrival, while OutboundCounts sums a sender's own transmissions.
 */
#include "SimRtp.h"

#include <algorithm>
#include <cmath>

#include "flumen/communication/ServerErrors.h"
#include "ObjectRegistry.h"

namespace Flumen::Sim {

namespace CC = Corvane::Communication;
using InboundId = CC::RTP::InboundResultId;
using OutboundId = CC::RTP::OutboundResultId;

namespace {

// The largest payload padding the stand-in makes.
constexpr std::int32_t kMaxPacketSize = 65535;

// A negative minimum becomes 0; anything above 65535 is capped.
std::int32_t PaddedSize(std::int32_t minimumSize) { return std::clamp(minimumSize, 0, kMaxPacketSize); }

bool Accepts(const SimRtpSession& receiver, const SimRtpTransmission& transmission) {
    // Packets with a forced wrong MAC, or with protection other than the receiver's inbound
    // settings, arrive but count as bad.
    return !transmission.forceWrongMac && transmission.security == receiver.inbound;
}

// Calls `visit(sender, transmission, first packet, end packet)` for every
// transmission that reaches `receiver` with packets sent in its reception
// window up to `time`.
template <class Visit>
void ForEachArrival(const ObjectRegistry& objects, const SimRtpSession& receiver, std::int64_t time, Visit visit) {
    // A session that never started receiving, or has no local port, gets nothing.
    if (receiver.receivingSince == SimRtpTransmission::kOpen || receiver.localPort <= 0) return;
    // After stopInbound, the window ends at receivingUntil.
    const std::int64_t until = std::min(time, receiver.receivingUntil);
    for (const SimRtpSession* sender : objects.all<SimRtpSession>()) {
        if (sender == &receiver) continue;
        for (const SimRtpTransmission& transmission : sender->transmissions) {
            if (transmission.destinationPort != receiver.localPort) continue;
            // Worked case: start 0, gap 20 ms, receiving from 50 ms and until 100 ms. firstFrom
            // gives ceil(50/20) = 3 and sentBy gives 100/20 + 1 = 6, so packets 3, 4 and 5 arrive.
            const std::int64_t first = transmission.firstFrom(std::max(transmission.start, receiver.receivingSince));
            const std::int64_t end = transmission.sentBy(until);
            if (end > first) visit(*sender, transmission, first, end);
        }
    }
}

}  // namespace

std::int64_t SimRtpTransmission::sentBy(std::int64_t time) const {
    // `end` is exclusive. With start 0, gap 10 and end 31, the last instant is 30, giving 4
    // packets (at 0, 10, 20 and 30).
    const std::int64_t last = end == kOpen ? time : std::min(time, end - 1);
    if (last < start) return 0;
    return (last - start) / gap + 1;
}

std::int64_t SimRtpTransmission::firstFrom(std::int64_t time) const {
    if (time <= start) return 0;
    // Ceiling division: the index of the first packet leaving at or after `time`.
    return (time - start + gap - 1) / gap;
}

std::int64_t SimRtpTransmission::lostBefore(std::int64_t count) const {
    if (loss <= 0.0) return 0;
    if (loss >= 1.0) return count;
    // Counts losses cumulatively, so the difference of two calls gives the losses in a range. With
    // loss 0.25, the first 10 packets lose floor(2.5) = 2.
    return static_cast<std::int64_t>(std::floor(static_cast<long double>(count) * loss));
}

std::int64_t SimRtpTransmission::payloadSize(std::int64_t k) const {
    const std::int64_t minimum = PaddedSize(minimumSize);
    if (blocks.empty()) return minimum;
    // Payloads cycle through the blocks by packet index, and each one is at least the padded
    // minimum.
    const auto& block = blocks[static_cast<std::size_t>(k % static_cast<std::int64_t>(blocks.size()))];
    return std::max<std::int64_t>(static_cast<std::int64_t>(block.payload.size()), minimum);
}

std::int64_t SimRtpTransmission::bytesBefore(std::int64_t count) const {
    if (blocks.empty()) return count * PaddedSize(minimumSize);
    const auto cycle = static_cast<std::int64_t>(blocks.size());
    std::int64_t cycleBytes = 0;
    std::int64_t partial = 0;
    for (std::int64_t i = 0; i < cycle; ++i) {
        cycleBytes += payloadSize(i);
        if (i < count % cycle) partial += payloadSize(i);
    }
    // With block payloads of 100 and 50 and a minimum of 80, the sizes are 100 and 80. For 5
    // packets that is 2 cycles of 180 plus the 100 of the first block, which gives 460.
    return count / cycle * cycleBytes + partial;
}

void SimRtpSession::startInbound(std::int64_t now) {
    receiving = true;
    // Each start opens a new window; earlier arrivals fall outside it.
    receivingSince = now;
    receivingUntil = SimRtpTransmission::kOpen;
}

void SimRtpSession::stopInbound(std::int64_t now) {
    receiving = false;
    // receivingSince stays set, so what arrived inside the closed window is still counted.
    receivingUntil = now;
}

void SimRtpSession::startOutbound(std::int64_t now) {
    // Every start appends a transmission, and kMaxTransmissions bounds the list.
    if (transmissions.size() >= kMaxTransmissions)
        throw CC::InvalidConfig("RTP session restarted its transmission too often");
    const std::int64_t gap = interPacketGap > 0 ? interPacketGap : kDefaultGap;
    std::int64_t sent = 0;
    bool running = false;
    for (SimRtpTransmission& earlier : transmissions) {
        // What has left by now stays sent.
        if (earlier.end == SimRtpTransmission::kOpen) {
            // Closing at now + 1 keeps a packet leaving exactly at `now` counted as sent, since
            // `end` is exclusive.
            earlier.end = now + 1;
            running = true;
        }
        sent += earlier.sentBy(now);
    }
    SimRtpTransmission next;
    // A restart sends its first packet one gap after the last one could leave.
    next.start = running ? now + gap : now;
    next.gap = gap;
    next.destinationPort = remotePort;
    next.destinationAddress = remoteAddress;
    next.ssrc = localSSRC;
    // Sequence numbers continue across restarts from the total already sent.
    next.firstSequence = sent;
    next.initialTimeStamp = initialTimeStamp;
    // An 8 kHz media clock.
    next.timeStampStep = std::max<std::int64_t>(1, next.gap / 125000);
    next.loss = std::clamp(lossFraction, 0.0, 1.0);
    next.minimumSize = minimumPacketSize;
    // The RTP header holds at most 15 CSRCs.
    next.csrcCount = static_cast<std::int32_t>(std::min<std::size_t>(contributingSources.size(), 15));
    next.blocks = blocks;
    next.security = outbound;
    next.forceWrongMac = forceWrongMac;
    transmissions.push_back(std::move(next));
}

CC::RTP::InboundResult SimRtpSourceCounts::counters() const {
    CC::RTP::InboundResult map;
    map[InboundId::SSRC] = ssrc;
    map[InboundId::MaxSeq] = lastSequence & 0xffff;
    // A lastSequence of 70000 gives a MaxSeq of 4464 and SeqCycles of 65536.
    map[InboundId::SeqCycles] = (lastSequence >> 16) << 16;
    map[InboundId::BaseSeq] = firstSequence & 0xffff;
    map[InboundId::BadSeq] = 0;
    map[InboundId::Probation] = 0;
    map[InboundId::Received] = received;
    map[InboundId::PayloadBytesReceived] = payloadBytes;
    map[InboundId::BadPacketsReceived] = bad;
    map[InboundId::Misordered] = 0;
    map[InboundId::ExpectedPrior] = 0;
    map[InboundId::ReceivedPrior] = 0;
    map[InboundId::InterArrivalJitter] = 0;
    map[InboundId::Transit] = 0;
    // The 64-bit time stamp is split into its wrap count and its low 32 bits.
    map[InboundId::TimestampWraparounds] = lastTimeStamp >> 32;
    map[InboundId::TimestampPrior] = lastTimeStamp & 0xffffffff;
    return map;
}

std::vector<SimRtpSourceCounts> InboundCounts(const ObjectRegistry& objects, const SimRtpSession& receiver,
                                              std::int64_t time) {
    std::vector<SimRtpSourceCounts> sources;
    ForEachArrival(objects, receiver, time,
                   [&](const SimRtpSession&, const SimRtpTransmission& t, std::int64_t first, std::int64_t end) {
                       // Sources are keyed by SSRC, so transmissions with the same SSRC merge into
                       // one entry; the first visited sets firstSequence.
                       auto it = std::find_if(sources.begin(), sources.end(),
                                              [&](const SimRtpSourceCounts& s) { return s.ssrc == t.ssrc; });
                       if (it == sources.end()) {
                           sources.push_back({});
                           it = sources.end() - 1;
                           it->ssrc = t.ssrc;
                           it->firstSequence = t.firstSequence + first;
                       }
                       const std::int64_t sent = end - first;
                       const std::int64_t lost = t.lostBefore(end) - t.lostBefore(first);
                       const std::int64_t arrived = sent - lost;
                       it->lost += lost;
                       if (Accepts(receiver, t)) {
                           it->received += arrived;
                           // Lost packets take their share of the bytes.
                           const long double bytes = t.bytesBefore(end) - t.bytesBefore(first);
                           // With 10 sent, 2 lost and 1000 bytes, the entry gets 800 bytes. `sent`
                           // is positive because ForEachArrival only visits when end > first.
                           it->payloadBytes += static_cast<std::int64_t>(bytes * arrived / sent);
                       } else {
                           // Rejected arrivals count as bad; their losses were still added above.
                           it->bad += arrived;
                       }
                       // Overwritten for each visited transmission, so the last one visited sets
                       // these.
                       it->lastSequence = t.firstSequence + end - 1;
                       it->lastTimeStamp = t.timeStamp(end - 1);
                       it->timeStampStep = static_cast<double>(t.timeStampStep);
                   });
    return sources;
}

CC::RTP::OutboundResult OutboundCounts(const SimRtpSession& sender, std::int64_t time) {
    std::int64_t sent = 0, octets = 0, lost = 0, lastTimeStamp = 0;
    for (const SimRtpTransmission& t : sender.transmissions) {
        const std::int64_t count = t.sentBy(time);
        if (count == 0) continue;
        sent += count;
        octets += t.bytesBefore(count);
        lost += t.lostBefore(count);
        // The time stamp comes from the last transmission in the list that has sent anything.
        lastTimeStamp = t.timeStamp(count - 1);
    }
    CC::RTP::OutboundResult map;
    map[OutboundId::TimestampWrapArounds] = lastTimeStamp >> 32;
    // Packets are numbered 0 to sent-1, so 65537 packets sent give 1 wrap.
    map[OutboundId::SequenceNumberWrapArounds] = sent > 0 ? (sent - 1) >> 16 : 0;
    map[OutboundId::NumberOfPacketsSent] = sent;
    map[OutboundId::NumberOfOctetsSent] = octets;
    map[OutboundId::NumberOfPacketsLost] = lost;
    return map;
}

std::vector<CC::RTP::PacketInfo> LastPackets(const ObjectRegistry& objects, const SimRtpSession& receiver,
                                             std::int64_t time, std::int32_t count) {
    const std::int32_t wanted =
        std::min({count, receiver.payloadBufferSize, SimRtpSession::kMaxLastPackets});
    std::vector<CC::RTP::PacketInfo> packets;
    if (wanted <= 0) return packets;
    ForEachArrival(objects, receiver, time,
                   [&](const SimRtpSession&, const SimRtpTransmission& t, std::int64_t first, std::int64_t end) {
                       // Rejected transmissions, and fully lost ones, contribute no packets.
                       if (!Accepts(receiver, t) || t.loss >= 1.0) return;
                       // Lost packets are skipped; the walk stays bounded whatever the loss.
                       std::int32_t taken = 0;
                       std::int64_t steps = 0;
                       // Walks from the newest packet backwards, taking up to `wanted` packets
                       // from each transmission.
                       for (std::int64_t k = end - 1; k >= first && taken < wanted && steps < wanted * 1000LL;
                            --k, ++steps) {
                           if (t.lost(k)) continue;
                           CC::RTP::PacketInfo packet;
                           const CC::RTP::PayloadBlock* block =
                               t.blocks.empty()
                                   ? nullptr
                                   : &t.blocks[static_cast<std::size_t>(k % static_cast<std::int64_t>(t.blocks.size()))];
                           if (block) {
                               packet.padding = block->padding;
                               packet.extension = block->extension;
                               packet.marker = block->marker;
                               packet.payloadType = block->payloadType;
                               packet.payload = block->payload;
                           }
                           // payloadSize is never below the block's payload size, so this only
                           // pads with zero bytes.
                           packet.payload.resize(static_cast<std::size_t>(t.payloadSize(k)), '\0');
                           packet.csrcCount = t.csrcCount;
                           packet.sequenceNumber = static_cast<std::int32_t>((t.firstSequence + k) & 0xffff);
                           packet.payloadLength = static_cast<std::int32_t>(packet.payload.size());
                           packet.ssrc = t.ssrc;
                           packet.timestamp = t.timeStamp(k) & 0xffffffff;
                           packet.sendTime = t.start + k * t.gap;
                           // No transit delay is modelled.
                           packet.arrivalTime = packet.sendTime;
                           packets.push_back(std::move(packet));
                           ++taken;
                       }
                   });
    // Merges the transmissions' packets in arrival order; stable sorting keeps the visiting order
    // on ties.
    std::stable_sort(packets.begin(), packets.end(), [](const CC::RTP::PacketInfo& a, const CC::RTP::PacketInfo& b) {
        return a.arrivalTime < b.arrivalTime;
    });
    if (packets.size() > static_cast<std::size_t>(wanted))
        packets.erase(packets.begin(), packets.end() - wanted);
    return packets;
}

}  // namespace Flumen::Sim
