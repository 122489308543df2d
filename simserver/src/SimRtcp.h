// The stand-in's RTCP sessions and their reports, on the server clock.
//
// After StartOutbound a session sends a report at once and then every
// kReportInterval (none while its reports are disabled) to the RTCP session of
// the server whose local port is its destination port. A report carries the
// sender's SSRC, the source description items whose send flag is set, the
// sent counts of the RTP session it watches and one receiver block per
// source that RTP session receives, all as of the report's time. The peer
// hands each report out once, with its next "RTCP.GetInboundResults"; a
// report whose protection differs from the peer's inbound settings is dropped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flumen/communication/RTCPTypes.h"
#include "flumen/communication/SecretBytes.h"
#include "flumen/rpc/RecursiveAttribute.h"
#include "flumen/rpc/RemoteId.h"
#include "SimPort.h"
#include "SimRtp.h"

namespace Flumen::Sim {

class ObjectRegistry;

class SimRtcpSession : public SimOwnedObject {
public:
    static constexpr std::int64_t kReportInterval = 5000000000;
    // The most reports of one peer that one fetch hands out (the newest).
    static constexpr std::int64_t kMaxReportsPerFetch = 100;

    using SimOwnedObject::SimOwnedObject;

    std::int32_t localPort = 0;
    std::int32_t remotePort = 0;
    std::string remoteAddress;
    std::int64_t localSSRC = 0;
    std::int32_t packetizationPeriod = 0;
    std::int32_t sessionBandwidth = 0;
    std::int32_t timestampUnit = 0;
    double controlTrafficFraction = 0.0;
    std::string cname, name, email, phone, location, tool, note;
    bool sendCName = false, sendName = false, sendEmail = false, sendPhone = false, sendLocation = false,
         sendTool = false, sendNote = false;
    SimRtpSecurity inbound;
    SimRtpSecurity outbound;
    std::int32_t minimumPacketSize = 0;
    bool wrongMacBytes = false;
    bool reportsDisabled = false;
    bool byeDisabled = false;
    bool xrEnabled = false;
    std::vector<std::int32_t> sequenceNumbers;
    std::int64_t outboundCaptureId = 0;
    Corvane::RPC::RemoteId watchedRtpSession;

    bool sending = false;
    std::int64_t sendingSince = 0;

    // Reports handed out so far, per sending session.
    std::map<Corvane::RPC::RemoteId, std::int64_t> handedOut;
    // Reports a "Sim." control queued, handed out first.
    std::vector<Corvane::RPC::RecursiveAttribute> queuedReports;
    std::optional<Corvane::RPC::RecursiveAttribute> outboundOverride;

    // Reports sent by `time`.
    std::int64_t reportsSentBy(std::int64_t time) const;
};

// The report `sender` sends as its report number `index` (from 0).
Corvane::Communication::RTCP::InboundResult Report(const ObjectRegistry& objects, const SimRtcpSession& sender,
                                                   std::int64_t index);
// The reports that reached `receiver` since its last fetch, oldest first;
// marks them handed out.
std::vector<Corvane::Communication::RTCP::InboundResult> TakeReports(const ObjectRegistry& objects,
                                                                     SimRtcpSession& receiver, std::int64_t time);

}  // namespace Flumen::Sim
