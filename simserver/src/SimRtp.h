// The stand-in's RTP sessions and their traffic, counted in closed form on the
// server clock.
//
// Each StartOutbound begins a transmission from the session's settings at
// that moment (a running one ends there, and the new one starts a gap later,
// its sequence numbers going on): packet k leaves at start + k * gap
// and carries payload block k mod (number of blocks), zero-padded to the
// minimum packet size. A fraction of the packets is lost: packet k is lost
// when floor((k + 1) * loss) > floor(k * loss). A transmission reaches every
// other RTP session of the server whose local port is its destination port,
// while that session receives; packets whose encryption, authentication or
// secret differ from the receiver's inbound settings (or that carry a forced
// wrong MAC) count as bad packets. Nothing is counted per packet: every
// figure is computed from the transmissions and the time asked.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flumen/communication/RTPTypes.h"
#include "flumen/communication/SecretBytes.h"
#include "flumen/rpc/RecursiveAttribute.h"
#include "SimPort.h"

namespace Flumen::Sim {

class ObjectRegistry;

// The protection of one direction of an RTP session.
struct SimRtpSecurity {
    std::int32_t encryption = 0;
    std::int32_t authentication = 0;
    Corvane::Communication::SecretBytes secret;
    Corvane::Communication::SecretBytes pad;
    friend bool operator==(const SimRtpSecurity&, const SimRtpSecurity&) = default;
};

struct SimRtpTransmission {
    static constexpr std::int64_t kOpen = std::numeric_limits<std::int64_t>::max();

    std::int64_t start = 0;
    std::int64_t end = kOpen;
    std::int64_t gap = 0;
    std::int32_t destinationPort = 0;
    std::string destinationAddress;
    std::int64_t ssrc = 0;
    // The sequence number of packet 0: what the session sent before.
    std::int64_t firstSequence = 0;
    std::int64_t initialTimeStamp = 0;
    std::int64_t timeStampStep = 0;
    double loss = 0.0;
    std::int32_t minimumSize = 0;
    std::int32_t csrcCount = 0;
    std::vector<Corvane::Communication::RTP::PayloadBlock> blocks;
    SimRtpSecurity security;
    bool forceWrongMac = false;

    // Packets sent by `time`.
    std::int64_t sentBy(std::int64_t time) const;
    // The first packet sent at or after `time`.
    std::int64_t firstFrom(std::int64_t time) const;
    std::int64_t lostBefore(std::int64_t count) const;
    bool lost(std::int64_t k) const { return lostBefore(k + 1) > lostBefore(k); }
    std::int64_t payloadSize(std::int64_t k) const;
    // Payload bytes of packets 0 .. count - 1.
    std::int64_t bytesBefore(std::int64_t count) const;
    std::int64_t timeStamp(std::int64_t k) const { return initialTimeStamp + k * timeStampStep; }
};

class SimRtpSession : public SimOwnedObject {
public:
    // A transmission every 20 ms when no gap is set.
    static constexpr std::int64_t kDefaultGap = 20000000;
    // Restarts of transmission a session keeps.
    static constexpr std::size_t kMaxTransmissions = 256;
    static constexpr std::int32_t kDefaultPayloadBufferSize = 100;
    // The most packets one "RTP.GetLastPackets" answers.
    static constexpr std::int32_t kMaxLastPackets = 1000;

    using SimOwnedObject::SimOwnedObject;

    std::int32_t localPort = 0;
    std::int32_t remotePort = 0;
    std::string remoteAddress;
    std::int64_t localSSRC = 0;
    std::int64_t interPacketGap = 0;
    std::int32_t minimumPacketSize = 0;
    double lossFraction = 0.0;
    std::vector<std::int64_t> contributingSources;
    std::int64_t initialTimeStamp = 0;
    std::vector<Corvane::Communication::RTP::PayloadBlock> blocks;
    bool forceWrongMac = false;
    SimRtpSecurity outbound;
    SimRtpSecurity inbound;
    double inboundTimeStampUnits = 0.0;
    std::int32_t payloadBufferSize = kDefaultPayloadBufferSize;

    // Reception: from `receivingSince` until `receivingUntil`.
    bool receiving = false;
    std::int64_t receivingSince = SimRtpTransmission::kOpen;
    std::int64_t receivingUntil = SimRtpTransmission::kOpen;

    std::vector<SimRtpTransmission> transmissions;

    // Set by "Sim." controls: answered instead of the computed figures.
    std::optional<Corvane::RPC::RecursiveAttribute> inboundOverride;
    std::optional<Corvane::RPC::RecursiveAttribute> outboundOverride;

    void startInbound(std::int64_t now);
    void stopInbound(std::int64_t now);
    // Ends the running transmission and begins a new one.
    void startOutbound(std::int64_t now);
};

// What one receiver counted from one source (one SSRC) by a given time.
struct SimRtpSourceCounts {
    std::int64_t ssrc = 0;
    std::int64_t received = 0;
    std::int64_t bad = 0;
    std::int64_t lost = 0;
    std::int64_t payloadBytes = 0;
    // Extended sequence numbers of the first and last packet that arrived.
    std::int64_t firstSequence = 0;
    std::int64_t lastSequence = 0;
    std::int64_t lastTimeStamp = 0;
    double timeStampStep = 0.0;

    Corvane::Communication::RTP::InboundResult counters() const;
};

// The counts of `receiver` by `time`, one entry per source, by SSRC.
std::vector<SimRtpSourceCounts> InboundCounts(const ObjectRegistry& objects, const SimRtpSession& receiver,
                                              std::int64_t time);
Corvane::Communication::RTP::OutboundResult OutboundCounts(const SimRtpSession& sender, std::int64_t time);
// The last `count` packets `receiver` took in by `time`, oldest first.
std::vector<Corvane::Communication::RTP::PacketInfo> LastPackets(const ObjectRegistry& objects,
                                                                 const SimRtpSession& receiver, std::int64_t time,
                                                                 std::int32_t count);

}  // namespace Flumen::Sim
