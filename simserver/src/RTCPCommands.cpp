// The commands of the RTCP sessions on a port (model: SimRtcp.h):
//
//   "RTCP.Create"                [port id]          -> the session's id
//   "RTCP.StartOutbound"         [id]               -> LIST []  (reports from now on)
//   "RTCP.WatchRTPSession"       [id, RTP id]       -> LIST []
//   "RTCP.Set..."                [id, value]        -> LIST []  (every setting kept)
//   "RTCP.GetInboundCaptureId"   [id]               -> INT64: the id of the port's newest capture, 0 for none
//   "RTCP.GetInboundResults"     [id]               -> LIST of reports, each handed out once
//   "RTCP.GetOutboundResult"     [id]               -> LIST [INT64 reports sent]
//
// and the controls
//
//   "Sim.AddRtcpReports"         [id, LIST of report records] -> LIST []  queued, handed out once, first
//   "Sim.SetRtcpOutboundResult"  [id, record]                 -> LIST []  answered as it is from then on
#include <cstdint>
#include <utility>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/RTCPCommands.h"
#include "flumen/rpc/Pack.h"
#include "SimRtcp.h"
#include "SimServer.h"
#include "SimSetting.h"

namespace {

namespace CC = Corvane::Communication;
namespace RTCP = CC::RTCP;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SettingCommand;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimRtcpSession;
using Flumen::Sim::SimRtpSession;
using Session = SimRtcpSession;

}  // namespace

FLUMEN_SIM_COMMAND_AREA(RTCP) {
    // This looks an RTCP session up by id. Every session-scoped command and control below goes
    // through it, so each takes the session's id first.
    auto session = [&sim](const RemoteId& id) -> Session& { return sim.objects().get<Session>(id); };
    // Every timed answer reads this one server clock, so results from different commands line up.
    auto now = [&sim] { return sim.clock().now(); };

    sim.command<RTCP::Create>([&sim](ClientSession& client, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        // The new session is created with the calling client and its port id, which later serves
        // as the session's owner.
        const RemoteId id = sim.objects().create<Session>(&client, portId).getRemoteId();
        // Recording the id on the port makes Port.Destroy remove the session together with the
        // port.
        port.children.push_back(id);
        return id;
    });

    sim.command<RTCP::StartOutbound>([session, now](const RemoteId& id) {
        Session& s = session(id);
        // A repeated StartOutbound returns early, so sendingSince keeps the instant of the first
        // start instead of moving forward.
        if (s.sending) return;
        s.sending = true;
        s.sendingSince = now();
    });
    sim.command<RTCP::WatchRTPSession>([&sim, session](const RemoteId& id, const RemoteId& rtp) {
        Session& s = session(id);
        // The RTP id is looked up as an RTP session only before it is stored, and the result
        // itself is not used.
        sim.objects().get<SimRtpSession>(rtp);
        s.watchedRtpSession = rtp;
    });

    // Each call binds one Set command to the session member it writes, so adding a setting takes a
    // member and one line here.
    SettingCommand<RTCP::SetRemoteIP>(sim, &Session::remoteAddress);
    SettingCommand<RTCP::SetRemotePort>(sim, &Session::remotePort);
    SettingCommand<RTCP::SetLocalPort>(sim, &Session::localPort);
    SettingCommand<RTCP::SetLocalSSRC>(sim, &Session::localSSRC);
    SettingCommand<RTCP::SetPacketizationPeriod>(sim, &Session::packetizationPeriod);
    SettingCommand<RTCP::SetSessionBandwidth>(sim, &Session::sessionBandwidth);
    SettingCommand<RTCP::SetTimestampUnit>(sim, &Session::timestampUnit);
    SettingCommand<RTCP::SetControlTrafficFrag>(sim, &Session::controlTrafficFraction);
    SettingCommand<RTCP::SetSDESCName>(sim, &Session::cname);
    SettingCommand<RTCP::SetSDESName>(sim, &Session::name);
    SettingCommand<RTCP::SetSDESEmail>(sim, &Session::email);
    SettingCommand<RTCP::SetSDESPhone>(sim, &Session::phone);
    SettingCommand<RTCP::SetSDESLoc>(sim, &Session::location);
    SettingCommand<RTCP::SetSDESTool>(sim, &Session::tool);
    SettingCommand<RTCP::SetSDESNote>(sim, &Session::note);
    SettingCommand<RTCP::SetSDESSendCName>(sim, &Session::sendCName);
    SettingCommand<RTCP::SetSDESSendName>(sim, &Session::sendName);
    SettingCommand<RTCP::SetSDESSendEmail>(sim, &Session::sendEmail);
    SettingCommand<RTCP::SetSDESSendPhone>(sim, &Session::sendPhone);
    SettingCommand<RTCP::SetSDESSendLoc>(sim, &Session::sendLocation);
    SettingCommand<RTCP::SetSDESSendTool>(sim, &Session::sendTool);
    SettingCommand<RTCP::SetSDESSendNote>(sim, &Session::sendNote);
    SettingCommand<RTCP::SetMinRtcpPacketSize>(sim, &Session::minimumPacketSize);
    SettingCommand<RTCP::SetWrongRtcpMacBytes>(sim, &Session::wrongMacBytes);
    SettingCommand<RTCP::SetDisableRtcpReports>(sim, &Session::reportsDisabled);
    SettingCommand<RTCP::SetDisableRtcpBye>(sim, &Session::byeDisabled);
    SettingCommand<RTCP::SetEnableRtcpXr>(sim, &Session::xrEnabled);
    SettingCommand<RTCP::SetSequenceNumbers>(sim, &Session::sequenceNumbers);
    SettingCommand<RTCP::SetOutboundCaptureId>(sim, &Session::outboundCaptureId);
    // A single member pointer cannot name fields nested in the inbound and outbound sub-records,
    // so these calls pass an accessor lambda and name the session type explicitly.
    SettingCommand<RTCP::SetInboundSecret, Session>(sim, [](Session& s) -> auto& { return s.inbound.secret; });
    SettingCommand<RTCP::SetInboundPad, Session>(sim, [](Session& s) -> auto& { return s.inbound.pad; });
    SettingCommand<RTCP::SetOutboundSecret, Session>(sim, [](Session& s) -> auto& { return s.outbound.secret; });
    SettingCommand<RTCP::SetOutboundPad, Session>(sim, [](Session& s) -> auto& { return s.outbound.pad; });
    SettingCommand<RTCP::SetInboundEncryptionProtocol, Session>(
        sim, [](Session& s) -> auto& { return s.inbound.encryption; });
    SettingCommand<RTCP::SetOutboundEncryptionProtocol, Session>(
        sim, [](Session& s) -> auto& { return s.outbound.encryption; });
    SettingCommand<RTCP::SetInboundAuthenticationProtocol, Session>(
        sim, [](Session& s) -> auto& { return s.inbound.authentication; });
    SettingCommand<RTCP::SetOutboundAuthenticationProtocol, Session>(
        sim, [](Session& s) -> auto& { return s.outbound.authentication; });

    sim.command<RTCP::GetInboundCaptureId>([&sim, session](const RemoteId& id) {
        // The owner is the port id given to RTCP.Create, so the captures searched are those of the
        // session's own port.
        const SimPort& port = sim.objects().get<SimPort>(session(id).owner);
        std::int64_t newest = 0;
        // Captures are appended in creation order, so the last capture in the list wins. For
        // children [RTP 7, capture 9, RTCP 12, capture 15] the answer is 15, and it stays 0 when
        // the port has no capture.
        for (const RemoteId& child : port.children)
            if (sim.objects().find<Flumen::Sim::SimCapture>(child)) newest = child.asInt64();
        return newest;
    });

    sim.command(CC::WireName<RTCP::GetInboundResults>(), [&sim, session, now](const RemoteId& id) {
        Session& receiver = session(id);
        // The queue is moved into the answer and then cleared, because a moved-from vector is left
        // valid but unspecified. The clear guarantees each queued report is handed out only once.
        RecursiveAttribute::Children reports = std::move(receiver.queuedReports);
        receiver.queuedReports.clear();
        // Reports from TakeReports are appended after the queued ones, so the queued reports
        // always come first in the list.
        for (const auto& report : Flumen::Sim::TakeReports(sim.objects(), receiver, now()))
            reports.push_back(Corvane::RPC::Pack(report));
        return RecursiveAttribute(std::move(reports));
    });
    sim.command(CC::WireName<RTCP::GetOutboundResult>(), [session, now](const RemoteId& id) {
        const Session& sender = session(id);
        // When an outbound override exists, it is returned exactly as stored and the count
        // computed from the clock is ignored.
        if (sender.outboundOverride) return *sender.outboundOverride;
        return Corvane::RPC::Pack(RTCP::OutboundResult{sender.reportsSentBy(now())});
    });

    sim.controlCommand("Sim.AddRtcpReports", [session](const RemoteId& id, const RecursiveAttribute& reports) {
        Session& receiver = session(id);
        // Each element is appended in order, so repeated calls add to the queue until the next
        // GetInboundResults empties it.
        for (const RecursiveAttribute& report : reports.elements<RecursiveAttribute>())
            receiver.queuedReports.push_back(report);
    });
    sim.controlCommand("Sim.SetRtcpOutboundResult", [session](const RemoteId& id, const RecursiveAttribute& record) {
        // Each call replaces the previous record. Nothing in these commands clears the record
        // again, so it answers every later GetOutboundResult.
        session(id).outboundOverride = record;
    });
}
