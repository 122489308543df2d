// The commands of the RTP sessions on a port (model: SimRtp.h):
//
//   "RTP.Create"                 [port id]          -> the session's id
//   "RTP.StartInbound", "RTP.StopInbound", "RTP.StartOutbound" [id] -> LIST []
//   "RTP.Set..."                 [id, value]        -> LIST []  (every setting kept)
//   "RTP.GetLastPackets"         [id, INT32 count]  -> LIST of packet records, oldest first
//   "RTP.GetInboundResults"      [id]               -> LIST of counter maps, one per source
//   "RTP.GetOutboundResult"      [id]               -> counter map
//
// and the controls, whose trees are answered as they are (ids left out or
// repeated included) from then on:
//
//   "Sim.SetRtpInboundResults"   [id, LIST of counter maps] -> LIST []
//   "Sim.SetRtpOutboundResult"   [id, counter map]          -> LIST []
#include <cstdint>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/RTPCommands.h"
#include "flumen/rpc/Pack.h"
#include "SimRtp.h"
#include "SimServer.h"
#include "SimSetting.h"

namespace {

namespace CC = Corvane::Communication;
namespace RTP = CC::RTP;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SettingCommand;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimRtpSession;

}  // namespace

FLUMEN_SIM_COMMAND_AREA(RTP) {
    // This looks an RTP session up by id. Like the RTCP one, every command after Create uses it.
    auto session = [&sim](const RemoteId& id) -> SimRtpSession& { return sim.objects().get<SimRtpSession>(id); };
    auto now = [&sim] { return sim.clock().now(); };

    // Create makes a session owned by the calling client on the given port.
    sim.command<RTP::Create>([&sim](ClientSession& client, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const RemoteId id = sim.objects().create<SimRtpSession>(&client, portId).getRemoteId();
        // Recording the id on the port makes the session a child that Port.Destroy removes and
        // RTCP.WatchRTPSession can point at.
        port.children.push_back(id);
        return id;
    });

    // Each transition passes the current clock instant into the session, so counters and packet
    // times follow the server clock.
    sim.command<RTP::StartInbound>([session, now](const RemoteId& id) { session(id).startInbound(now()); });
    sim.command<RTP::StopInbound>([session, now](const RemoteId& id) { session(id).stopInbound(now()); });
    sim.command<RTP::StartOutbound>([session, now](const RemoteId& id) { session(id).startOutbound(now()); });

    // Each call binds one Set command to the session member it stores the value in.
    SettingCommand<RTP::SetRemoteAddress>(sim, &SimRtpSession::remoteAddress);
    SettingCommand<RTP::SetRemotePort>(sim, &SimRtpSession::remotePort);
    SettingCommand<RTP::SetLocalPort>(sim, &SimRtpSession::localPort);
    SettingCommand<RTP::SetLocalSSRC>(sim, &SimRtpSession::localSSRC);
    SettingCommand<RTP::SetOutboundInterPacketGap>(sim, &SimRtpSession::interPacketGap);
    SettingCommand<RTP::SetOutboundMinimumPacketSize>(sim, &SimRtpSession::minimumPacketSize);
    SettingCommand<RTP::SetOutboundLossFraction>(sim, &SimRtpSession::lossFraction);
    SettingCommand<RTP::SetOutboundContributingSources>(sim, &SimRtpSession::contributingSources);
    SettingCommand<RTP::SetOutboundInitialTimeStamp>(sim, &SimRtpSession::initialTimeStamp);
    SettingCommand<RTP::SetOutboundPayloadBlock>(sim, &SimRtpSession::blocks);
    SettingCommand<RTP::SetOutboundForceWrongMac>(sim, &SimRtpSession::forceWrongMac);
    SettingCommand<RTP::SetInboundTimeStampUnits>(sim, &SimRtpSession::inboundTimeStampUnits);
    SettingCommand<RTP::SetInboundPayloadBufferSize>(sim, &SimRtpSession::payloadBufferSize);
    // Fields inside the inbound and outbound sub-records need an accessor lambda, because a member
    // pointer reaches only the session's own fields.
    SettingCommand<RTP::SetOutboundSecret, SimRtpSession>(sim, [](SimRtpSession& s) -> auto& { return s.outbound.secret; });
    SettingCommand<RTP::SetOutboundPad, SimRtpSession>(sim, [](SimRtpSession& s) -> auto& { return s.outbound.pad; });
    SettingCommand<RTP::SetOutboundEncryptionProtocol, SimRtpSession>(
        sim, [](SimRtpSession& s) -> auto& { return s.outbound.encryption; });
    SettingCommand<RTP::SetOutboundAuthenticationProtocol, SimRtpSession>(
        sim, [](SimRtpSession& s) -> auto& { return s.outbound.authentication; });
    SettingCommand<RTP::SetInboundSecret, SimRtpSession>(sim, [](SimRtpSession& s) -> auto& { return s.inbound.secret; });
    SettingCommand<RTP::SetInboundPad, SimRtpSession>(sim, [](SimRtpSession& s) -> auto& { return s.inbound.pad; });
    SettingCommand<RTP::SetInboundEncryptionProtocol, SimRtpSession>(
        sim, [](SimRtpSession& s) -> auto& { return s.inbound.encryption; });
    SettingCommand<RTP::SetInboundAuthenticationProtocol, SimRtpSession>(
        sim, [](SimRtpSession& s) -> auto& { return s.inbound.authentication; });

    sim.command<RTP::GetLastPackets>([&sim, session, now](const RemoteId& id, std::int32_t count) {
        // The count is passed through unchanged, together with the current clock instant, to
        // LastPackets.
        return Flumen::Sim::LastPackets(sim.objects(), session(id), now(), count);
    });
    sim.command(CC::WireName<RTP::GetInboundResults>(), [&sim, session, now](const RemoteId& id) {
        const SimRtpSession& receiver = session(id);
        // The override tree answers in place of the computed counts, with its ids and contents as
        // the control stored them.
        if (receiver.inboundOverride) return *receiver.inboundOverride;
        std::vector<RTP::InboundResult> maps;
        // One counter map is built per source, in the order InboundCounts yields them.
        for (const auto& source : Flumen::Sim::InboundCounts(sim.objects(), receiver, now()))
            maps.push_back(source.counters());
        // Both return paths yield a packed tree: either the stored override, or the computed maps
        // packed here.
        return Corvane::RPC::Pack(maps);
    });
    sim.command(CC::WireName<RTP::GetOutboundResult>(), [session, now](const RemoteId& id) {
        const SimRtpSession& sender = session(id);
        if (sender.outboundOverride) return *sender.outboundOverride;
        // Without an override, the outbound counters are computed for the current instant on every
        // call.
        return Corvane::RPC::Pack(Flumen::Sim::OutboundCounts(sender, now()));
    });

    sim.controlCommand("Sim.SetRtpInboundResults", [session](const RemoteId& id, const RecursiveAttribute& maps) {
        // Each control call replaces the previous override for this session.
        session(id).inboundOverride = maps;
    });
    sim.controlCommand("Sim.SetRtpOutboundResult", [session](const RemoteId& id, const RecursiveAttribute& map) {
        // The outbound override is kept separately from the inbound one, so each direction can be
        // set alone.
        session(id).outboundOverride = map;
    });
}
