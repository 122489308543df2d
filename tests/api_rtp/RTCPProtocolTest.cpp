// The RTCP session: its setters and cached getters, the destination, the RTP
// session it watches, its description and the port's captures it hands out.
#include "SessionFixture.h"

using namespace SessionTest;
using API::CaptureRawPacket;
using API::RTCPProtocol;
using RtcpEnc = RTCPProtocol::EncryptionProtocol;
using RtcpAuth = RTCPProtocol::AuthenticationProtocol;

class RtcpSessions : public SessionTest::SessionTest {
protected:
    // Each call adds one more RTCP session to the fixture's port.
    RTCPProtocol* Add() { return port->ProtocolRtcpAdd(); }
};

TEST_F(RtcpSessions, EachSetterSendsItsValueAndKeepsItOnlyOnceTheServerTookIt) {
    using S = RTCPProtocol;
    // Wraps a member getter so its value is compared as text, for example LocalPortGet giving
    // "5005".
    auto text = [](auto getter) {
        return std::function<std::string(const S&)>([getter](const S& s) { return Text((s.*getter)()); });
    };
    // The explicit length keeps both NUL bytes; a bare literal would stop at the first. This is
    // how the secret {0, 0, 127} is expected on the wire.
    const Node zeros = String(std::string("\0\0\x7f", 3));
    // Each case gives the command, the setter call and the expected argument node, then optionally
    // a getter with its text before and after. Cases without a getter only check the value sent.
    // LocalSSRC 4294967295 travels as Int64 because it exceeds Int32. 1 << 40 reads back as
    // 1099511627776.
    const std::vector<SetterCase<S>> cases = {
        {"RTCP.SetLocalPort", [](S& s) { s.LocalPortSet(5005); }, Int32(5005), text(&S::LocalPortGet), "0", "5005"},
        {"RTCP.SetRemotePort", [](S& s) { s.RemotePortSet(5007); }, Int32(5007), text(&S::RemotePortGet), "0", "5007"},
        {"RTCP.SetRemoteIP", [](S& s) { s.RemoteAddressSet("10.0.0.9"); }, String("10.0.0.9"),
         text(&S::RemoteAddressGet), "", "10.0.0.9"},
        {"RTCP.SetLocalSSRC", [](S& s) { s.LocalSSRCSet(4294967295); }, Int64(4294967295), text(&S::LocalSSRCGet), "0",
         "4294967295"},
        {"RTCP.SetPacketizationPeriod", [](S& s) { s.PacketizationPeriodSet(20); }, Int32(20),
         text(&S::PacketizationPeriodGet), "0", "20"},
        {"RTCP.SetSessionBandwidth", [](S& s) { s.SessionBandwidthSet(64000); }, Int32(64000),
         text(&S::SessionBandwidthGet), "0", "64000"},
        {"RTCP.SetTimestampUnit", [](S& s) { s.TimestampUnitSet(8000); }, Int32(8000), text(&S::TimestampUnitGet), "0",
         "8000"},
        {"RTCP.SetControlTrafficFrag", [](S& s) { s.ControlTrafficFragSet(0.05); }, Double(0.05),
         text(&S::ControlTrafficFragGet), "0", "0.05"},
        {"RTCP.SetSDESCName", [](S& s) { s.SDESCNameSet("a@b"); }, String("a@b"), text(&S::SDESCNameGet), "", "a@b"},
        {"RTCP.SetSDESName", [](S& s) { s.SDESNameSet("n"); }, String("n"), text(&S::SDESNameGet), "", "n"},
        {"RTCP.SetSDESEmail", [](S& s) { s.SDESEmailSet("e"); }, String("e"), text(&S::SDESEmailGet), "", "e"},
        {"RTCP.SetSDESPhone", [](S& s) { s.SDESPhoneSet("p"); }, String("p"), text(&S::SDESPhoneGet), "", "p"},
        {"RTCP.SetSDESLoc", [](S& s) { s.SDESLocSet("l"); }, String("l"), text(&S::SDESLocGet), "", "l"},
        {"RTCP.SetSDESTool", [](S& s) { s.SDESToolSet("t"); }, String("t"), text(&S::SDESToolGet), "", "t"},
        {"RTCP.SetSDESNote", [](S& s) { s.SDESNoteSet("o"); }, String("o"), text(&S::SDESNoteGet), "", "o"},
        {"RTCP.SetSDESSendCName", [](S& s) { s.SDESSendCNameSet(true); }, Int32(1), text(&S::SDESSendCNameGet), "0", "1"},
        {"RTCP.SetSDESSendName", [](S& s) { s.SDESSendNameSet(true); }, Int32(1), text(&S::SDESSendNameGet), "0", "1"},
        {"RTCP.SetSDESSendEmail", [](S& s) { s.SDESSendEmailSet(true); }, Int32(1), text(&S::SDESSendEmailGet), "0", "1"},
        {"RTCP.SetSDESSendPhone", [](S& s) { s.SDESSendPhoneSet(true); }, Int32(1), text(&S::SDESSendPhoneGet), "0", "1"},
        {"RTCP.SetSDESSendLoc", [](S& s) { s.SDESSendLocSet(true); }, Int32(1), text(&S::SDESSendLocGet), "0", "1"},
        {"RTCP.SetSDESSendNote", [](S& s) { s.SDESSendNoteSet(true); }, Int32(1), text(&S::SDESSendNoteGet), "0", "1"},
        {"RTCP.SetSDESSendTool", [](S& s) { s.SDESSendToolSet(true); }, Int32(1), text(&S::SDESSendToolGet), "0", "1"},
        {"RTCP.SetInboundSecret", [](S& s) { s.InboundSecretSet({0, 0, 127}); }, zeros},
        {"RTCP.SetInboundPad", [](S& s) { s.InboundPadSet({}); }, String("")},
        {"RTCP.SetOutboundSecret", [](S& s) { s.OutboundSecretSet({}); }, String("")},
        {"RTCP.SetOutboundPad", [](S& s) { s.OutboundPadSet({0, 0, 127}); }, zeros},
        {"RTCP.SetInboundEncryptionProtocol", [](S& s) { s.InboundEncryptionProtocolSet(RtcpEnc{1}); }, Int32(1),
         text(&S::InboundEncryptionProtocolGet), "0", "1"},
        {"RTCP.SetOutboundEncryptionProtocol", [](S& s) { s.OutboundEncryptionProtocolSet(RtcpEnc{2}); }, Int32(2),
         text(&S::OutboundEncryptionProtocolGet), "0", "2"},
        {"RTCP.SetInboundAuthenticationProtocol", [](S& s) { s.InboundAuthenticationProtocolSet(RtcpAuth{3}); }, Int32(3),
         text(&S::InboundAuthenticationProtocolGet), "0", "3"},
        {"RTCP.SetOutboundAuthenticationProtocol", [](S& s) { s.OutboundAuthenticationProtocolSet(RtcpAuth{4}); },
         Int32(4), text(&S::OutboundAuthenticationProtocolGet), "0", "4"},
        {"RTCP.SetMinRtcpPacketSize", [](S& s) { s.MinRtcpPacketSizeSet(128); }, Int32(128),
         text(&S::MinRtcpPacketSizeGet), "0", "128"},
        {"RTCP.SetWrongRtcpMacBytes", [](S& s) { s.WrongRtcpMacBytesSet(true); }, Int32(1),
         text(&S::WrongRtcpMacBytesGet), "0", "1"},
        {"RTCP.SetDisableRtcpReports", [](S& s) { s.DisableRtcpReportsSet(true); }, Int32(1),
         text(&S::DisableRtcpReportsGet), "0", "1"},
        {"RTCP.SetDisableRtcpBye", [](S& s) { s.DisableRtcpByeSet(true); }, Int32(1), text(&S::DisableRtcpByeGet), "0",
         "1"},
        {"RTCP.SetEnableRtcpXr", [](S& s) { s.EnableRtcpXrSet(true); }, Int32(1), text(&S::EnableRtcpXrGet), "0", "1"},
        {"RTCP.SetSequenceNumbers", [](S& s) { s.RtcpSequenceNumbersSet({7, -1, 7}); },
         Node(Node::Int32List{7, -1, 7})},
        {"RTCP.SetOutboundCaptureId", [](S& s) { s.OutboundCaptureIdSet(1LL << 40); }, Int64(1LL << 40),
         text(&S::OutboundCaptureIdGet), "0", "1099511627776"},
    };
    CheckSetters<S>(server, [this] { return Add(); }, cases);
}

TEST_F(RtcpSessions, TheWrongMacFlagStaysOnAServerWithoutItsCommand) {
    // ServeSessions is given the wrong-MAC command by name, and setting that flag is then refused
    // as unsupported.
    ScriptedServer older;
    ServeInterfacesAndPorts(older, DefaultRecords());
    ServeSessions(older, {"RTCP.SetWrongRtcpMacBytes"});
    RTCPProtocol* session = Connect(older)->InterfaceGetByName("trunk-1-2")->PortCreate()->ProtocolRtcpAdd();
    EXPECT_THROW(session->WrongRtcpMacBytesSet(true), API::UnsupportedFeature);
    // The refused value is not kept, so the getter still reads false.
    EXPECT_FALSE(session->WrongRtcpMacBytesGet());
}

TEST_F(RtcpSessions, ADestinationIsSetThenStartedAndStopsAtTheFirstFailure) {
    RTCPProtocol* session = Add();
    server.clearCalls();
    session->SessionAddDestination("10.0.0.2", 5005);
    // The address, then the port, then the start, in exactly this order.
    EXPECT_EQ(Requests(server),
              (std::vector<std::string>{"RTCP.SetRemoteIP", "RTCP.SetRemotePort", "RTCP.StartOutbound"}));
    EXPECT_EQ(session->RemoteAddressGet(), "10.0.0.2");
    EXPECT_EQ(session->RemotePortGet(), 5005);

    server.fail("RTCP.SetRemoteIP", {"DomainError", "ConfigError"}, "bad address");
    server.clearCalls();
    // The failing address stops the sequence, so neither the port nor the start is sent.
    EXPECT_THROW(session->SessionAddDestination("nowhere", 1), API::ConfigError);
    EXPECT_EQ(Requests(server), std::vector<std::string>{"RTCP.SetRemoteIP"});
    EXPECT_EQ(session->RemoteAddressGet(), "10.0.0.2");
    EXPECT_EQ(session->RemotePortGet(), 5005);
}

TEST_F(RtcpSessions, WatchingSendsBothIdsAndCreateAndDestroySendNothing) {
    RTCPProtocol* rtcp = Add();
    API::RTPProtocol* rtp = port->ProtocolRtpAdd();
    server.clearCalls();
    rtcp->SessionCreate();
    rtcp->SessionDestroy();
    rtcp->SessionWatchRtpSession(*rtp);
    // SessionCreate and SessionDestroy send no request; only the watch does.
    EXPECT_EQ(Requests(server), std::vector<std::string>{"RTCP.WatchRTPSession"});
    // One argument: a list holding the RTCP session's id first and the watched RTP session's id
    // second.
    EXPECT_EQ(ArgumentsOf("RTCP.WatchRTPSession")[0], List({Pack(rtcp->getRemoteId()), Pack(rtp->getRemoteId())}));
}

TEST_F(RtcpSessions, TheDescriptionAsksForTheInboundCaptureIdEachTime) {
    RTCPProtocol* session = Add();
    session->SDESCNameSet("me@host");
    session->EnableRtcpXrSet(true);
    server.reply("RTCP.GetInboundCaptureId", Pack(std::int64_t{77}));
    server.clearCalls();

    std::vector<std::string> attributes;
    // Every getter is called once to build the name=value pairs.
    for (const auto& [name, getter] : session->GetAttributeGetters()) attributes.push_back(name + "=" + getter());
    EXPECT_EQ(attributes.size(), 30u);
    // CName appears under both SDESCCName and SDESCName. The InboundCaptureId of 77 comes from the
    // server's reply, not from a cached value.
    for (const char* expected : {"SDESCCName=me@host", "SDESCName=me@host", "EnableRtcpXr=1", "DisableRtcpBye=0",
                                 "InboundCaptureId=77", "OutboundCaptureId=0", "ControlTrafficFrag=0"})
        EXPECT_NE(std::find(attributes.begin(), attributes.end(), expected), attributes.end()) << expected;
    EXPECT_EQ(Requests(server), std::vector<std::string>{"RTCP.GetInboundCaptureId"});
    EXPECT_EQ(session->InboundCaptureIdGet(), 77);
    // The inbound capture id is never cached: the direct getter sends a second request.
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"RTCP.GetInboundCaptureId", "RTCP.GetInboundCaptureId"}));
}

TEST_F(RtcpSessions, CapturesAreThePortsAndAreMadeAgainWhenThePortNoLongerHoldsThem) {
    RTCPProtocol* session = Add();
    // Captures are made on first request and then handed out again, so the port lists them in
    // creation order.
    CaptureRawPacket* inbound = session->InboundCaptureGet();
    EXPECT_EQ(session->InboundCaptureGet(), inbound);
    CaptureRawPacket* outbound = session->OutboundCaptureGet();
    EXPECT_NE(outbound, inbound);
    EXPECT_EQ(port->RxCaptureBasicGet(), (std::vector<CaptureRawPacket*>{inbound, outbound}));

    // Through the session: gone from the port and forgotten here only for that direction.
    session->CaptureRemove(*inbound);
    EXPECT_EQ(port->RxCaptureBasicGet(), std::vector<CaptureRawPacket*>{outbound});
    EXPECT_EQ(session->OutboundCaptureGet(), outbound);
    // Only the removed inbound capture is made anew; the outbound one is kept.
    CaptureRawPacket* second = session->InboundCaptureGet();
    EXPECT_EQ(port->RxCaptureBasicGet(), (std::vector<CaptureRawPacket*>{outbound, second}));

    // Through the port directly: the session makes a new one instead of handing out the dead one.
    port->RxCaptureBasicRemove(*outbound);
    // The session notices the port no longer holds its outbound capture and makes a third one.
    CaptureRawPacket* third = session->OutboundCaptureGet();
    EXPECT_EQ(port->RxCaptureBasicGet(), (std::vector<CaptureRawPacket*>{second, third}));
    EXPECT_EQ(session->OutboundCaptureGet(), third);

    // Another capture of the port: removed, and both of the session's stay.
    CaptureRawPacket* other = port->RxCaptureBasicAdd();
    // A capture the session does not own is still removed from the port, and neither of the
    // session's references changes.
    session->CaptureRemove(*other);
    EXPECT_EQ(port->RxCaptureBasicGet(), (std::vector<CaptureRawPacket*>{second, third}));
    EXPECT_EQ(session->InboundCaptureGet(), second);
    EXPECT_EQ(session->OutboundCaptureGet(), third);
}

TEST_F(RtcpSessions, AFailedCaptureCreationKeepsNoReference) {
    RTCPProtocol* session = Add();
    server.fail("Capture.Add", {"DomainError"}, "no capture");
    // Creation fails, and neither the port nor the session keeps a capture.
    EXPECT_THROW(session->InboundCaptureGet(), API::DomainError);
    EXPECT_TRUE(port->RxCaptureBasicGet().empty());
    server.on("Capture.Add", [](const Node&) { return Pack(RemoteId(9)); });
    // The next call tries creation again and hands out the capture with id 9.
    EXPECT_EQ(session->InboundCaptureGet()->getRemoteId(), RemoteId(9));
}

TEST_F(RtcpSessions, FinalizingAndRemovingSendNothing) {
    RTCPProtocol* first = Add();
    RTCPProtocol* second = Add();
    // This makes a capture and asks for session info before the removal, so the checks show the
    // removal sends no request.
    first->InboundCaptureGet();
    first->SessionInfo();
    server.clearCalls();
    port->ProtocolRtcpRemove(*first);
    EXPECT_EQ(port->ProtocolRtcpGet(), std::vector<RTCPProtocol*>{second});
    // The removed session's inbound capture stays on the port.
    EXPECT_EQ(port->RxCaptureBasicGet().size(), 1u);
    EXPECT_TRUE(Requests(server).empty());
}
