// The RTP session: its setters and cached getters, reception and destination
// control, contributing sources, payload blocks and the packet queries.
#include "SessionFixture.h"

using namespace SessionTest;
using API::RTPProtocol;
using RtpEnc = RTPProtocol::EncryptionProtocol;
using RtpAuth = RTPProtocol::AuthenticationProtocol;

namespace {

// The explicit length keeps the embedded zero bytes; a plain C-string constructor would stop at
// the first zero.
Node Bytes4() { return String(std::string("\0\x01\0\xff", 4)); }

}  // namespace

class RtpSessions : public SessionTest::SessionTest {
protected:
    RTPProtocol* Add() { return port->ProtocolRtpAdd(); }
};

TEST_F(RtpSessions, EachSetterSendsItsValueAndKeepsItOnlyOnceTheServerTookIt) {
    using S = RTPProtocol;
    // The sent value and the kept value can differ. LocalSSRC is sent as 4294967295 in 64 bits but
    // reads back as -1. The initial timestamp (2^32 + 5) is sent whole but reads back as 5. True
    // is sent as Int32 1. Cases with no getter check only the command and the value sent.
    const std::vector<SetterCase<S>> cases = {
        {"RTP.SetRemoteAddress", [](S& s) { s.RemoteAddressSet("10.0.0.2"); }, String("10.0.0.2"),
         [](const S& s) { return s.RemoteAddressGet(); }, "", "10.0.0.2"},
        {"RTP.SetRemotePort", [](S& s) { s.RemotePortSet(5004); }, Int32(5004),
         [](const S& s) { return Text(s.RemotePortGet()); }, "0", "5004"},
        {"RTP.SetLocalPort", [](S& s) { s.LocalPortSet(6000); }, Int32(6000),
         [](const S& s) { return Text(s.LocalPortGet()); }, "0", "6000"},
        {"RTP.SetLocalSSRC", [](S& s) { s.LocalSSRCSet(4294967295u); }, Int64(4294967295),
         [](const S& s) { return Text(s.LocalSSRCGet()); }, "0", "-1"},
        {"RTP.SetOutboundInterPacketGap", [](S& s) { s.OutboundInterPacketGapSet(20000000); }, Int64(20000000),
         [](const S& s) { return Text(s.OutboundInterPacketGapGet()); }, "0", "20000000"},
        {"RTP.SetOutboundMinimumPacketSize", [](S& s) { s.OutboundMinimumPacketSizeSet(172); }, Int32(172),
         [](const S& s) { return Text(s.OutboundMinimumPacketSizeGet()); }, "0", "172"},
        {"RTP.SetOutboundSecret", [](S& s) { s.OutboundSecretSet({0, 1, 0, 255}); }, Bytes4()},
        {"RTP.SetOutboundSecret", [](S& s) { s.OutboundSecretSet({}); }, String("")},
        {"RTP.SetOutboundPad", [](S& s) { s.OutboundPadSet({0, 1, 0, 255}); }, Bytes4()},
        {"RTP.SetOutboundEncryptionProtocol", [](S& s) { s.OutboundEncryptionProtocolSet(RtpEnc{3}); }, Int32(3),
         [](const S& s) { return Text(s.OutboundEncryptionProtocolGet()); }, "0", "3"},
        {"RTP.SetOutboundAuthenticationProtocol", [](S& s) { s.OutboundAuthenticationProtocolSet(RtpAuth{2}); },
         Int32(2), [](const S& s) { return Text(s.OutboundAuthenticationProtocolGet()); }, "0", "2"},
        {"RTP.SetOutboundLossFraction", [](S& s) { s.OutboundLossFractionSet(0.25); }, Double(0.25),
         [](const S& s) { return Text(s.OutboundLossFractionGet()); }, "0", "0.25"},
        {"RTP.SetOutboundInitialTimeStamp", [](S& s) { s.OutboundInitialTimeStampSet((std::int64_t{1} << 32) + 5); },
         Int64(4294967301), [](const S& s) { return Text(s.OutboundInitialTimeStampGet()); }, "0", "5"},
        {"RTP.SetOutboundForceWrongMac", [](S& s) { s.OutboundForceWrongMacSet(true); }, Int32(1),
         [](const S& s) { return Text(s.OutboundForceWrongMacGet()); }, "0", "1"},
        {"RTP.SetInboundTimeStampUnits", [](S& s) { s.InboundTimeStampUnitsSet(8000.0); }, Double(8000.0),
         [](const S& s) { return Text(s.InboundTimeStampUnitsGet()); }, "0", "8000"},
        {"RTP.SetInboundSecret", [](S& s) { s.InboundSecretSet({0, 1, 0, 255}); }, Bytes4()},
        {"RTP.SetInboundPad", [](S& s) { s.InboundPadSet({}); }, String("")},
        {"RTP.SetInboundEncryptionProtocol", [](S& s) { s.InboundEncryptionProtocolSet(RtpEnc{4}); }, Int32(4),
         [](const S& s) { return Text(s.InboundEncryptionProtocolGet()); }, "0", "4"},
        {"RTP.SetInboundAuthenticationProtocol", [](S& s) { s.InboundAuthenticationProtocolSet(RtpAuth{5}); },
         Int32(5), [](const S& s) { return Text(s.InboundAuthenticationProtocolGet()); }, "0", "5"},
        {"RTP.SetInboundPayloadBufferSize", [](S& s) { s.InboundPayloadBufferSizeSet(64); }, Int32(64)},
    };
    // `Add` gives each case a fresh session, so a value kept by one case cannot change another
    // case's "before" text.
    CheckSetters<S>(server, [this] { return Add(); }, cases);
}

TEST_F(RtpSessions, ANewSessionAnswersDefaultsWithoutAsking) {
    RTPProtocol* session = Add();
    EXPECT_EQ(Requests(server), std::vector<std::string>{"RTP.Create"});
    EXPECT_EQ(FirstId(ArgumentsOf("RTP.Create")[0]), 1000);
    EXPECT_EQ(&session->PortGet(), port);
    EXPECT_EQ(session->ParentGet(), port);
    // Unlike the RTCP session, which makes a new information on each call, this returns the same
    // object on both calls.
    EXPECT_EQ(session->SessionInfo(), session->SessionInfo());
    EXPECT_TRUE(session->OutboundContribSourceGet().empty());
    EXPECT_EQ(session->OutboundInitialTimeStampGet(), 0u);
    EXPECT_EQ(port->ProtocolRtpGet(), std::vector<RTPProtocol*>{session});

    std::vector<std::string> attributes;
    // The expected names are in alphabetical order, and each value is the getter's text.
    for (const auto& [name, getter] : session->GetAttributeGetters()) attributes.push_back(name + "=" + getter());
    EXPECT_EQ(attributes, (std::vector<std::string>{"LocalPort=0", "LocalSSRC=0", "RemoteAddress=", "RemotePort=0"}));
    // Neither reading the defaults nor the attribute getters caused a request beyond the creation.
    EXPECT_EQ(Requests(server), std::vector<std::string>{"RTP.Create"});

    session->LocalSSRCSet(2147483648u);
    // 2147483648 is 2^31, and the attribute text reads it as -2^31.
    EXPECT_EQ(session->GetAttributeGetters().at("LocalSSRC")(), "-2147483648");
}

TEST_F(RtpSessions, ReceptionStartsAndStopsOncePerChangeOfState) {
    struct Case {
        const char* name;
        std::vector<bool> creates;  // true: SessionCreate, false: SessionDestroy
        std::vector<std::string> sent;
    };
    // A command is sent only when the receiving state changes. A repeated create sends nothing,
    // and a destroy sends nothing when reception is not running, whether it was never started or
    // already stopped.
    const Case cases[] = {
        {"twice created", {true, true}, {"RTP.StartInbound"}},
        {"destroyed unstarted", {false}, {}},
        {"created, destroyed, created", {true, false, true}, {"RTP.StartInbound", "RTP.StopInbound", "RTP.StartInbound"}},
        {"destroyed twice", {true, false, false}, {"RTP.StartInbound", "RTP.StopInbound"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RTPProtocol* session = Add();
        server.clearCalls();
        for (bool create : c.creates) create ? session->SessionCreate() : session->SessionDestroy();
        EXPECT_EQ(Requests(server), c.sent);
    }
}

TEST_F(RtpSessions, AFailedStartIsSentAgainByTheNextCall) {
    RTPProtocol* session = Add();
    server.fail("RTP.StartInbound", {"DomainError"}, "busy");
    EXPECT_THROW(session->SessionCreate(), API::DomainError);
    // The failed start left the session not receiving, so this destroy sends no stop, and the next
    // create sends the start again.
    session->SessionDestroy();  // still not receiving: nothing to stop
    server.reply("RTP.StartInbound", Pack());
    session->SessionCreate();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"RTP.Create", "RTP.StartInbound", "RTP.StartInbound"}));
}

TEST_F(RtpSessions, ADestinationIsSetAndStartedEveryTime) {
    RTPProtocol* session = Add();
    server.clearCalls();
    // Each destination sends address, port and outbound start in that order, even when a
    // destination was already set.
    session->SessionAddDestination("10.0.0.2", 5004);
    session->SessionAddDestination("10.0.0.3", 5006);
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"RTP.SetRemoteAddress", "RTP.SetRemotePort",
                                                          "RTP.StartOutbound", "RTP.SetRemoteAddress",
                                                          "RTP.SetRemotePort", "RTP.StartOutbound"}));
    // The getters hold the most recent destination.
    EXPECT_EQ(session->RemoteAddressGet(), "10.0.0.3");
    EXPECT_EQ(session->RemotePortGet(), 5006);
}

TEST_F(RtpSessions, ADestinationFailingMidwayKeepsWhatWasSetBefore) {
    RTPProtocol* session = Add();
    server.fail("RTP.SetRemotePort", {"DomainError", "ConfigError"}, "bad port");
    server.clearCalls();
    // 70000 is beyond the 16-bit port range, and the server refuses it. The address command had
    // already succeeded, so StartOutbound is never sent and only the port keeps its old value.
    EXPECT_THROW(session->SessionAddDestination("10.0.0.2", 70000), API::ConfigError);
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"RTP.SetRemoteAddress", "RTP.SetRemotePort"}));
    EXPECT_EQ(session->RemoteAddressGet(), "10.0.0.2");
    EXPECT_EQ(session->RemotePortGet(), 0);
}

TEST_F(RtpSessions, ContributingSourcesTravelAsTheWholeListAndMinusOneClearsIt) {
    RTPProtocol* session = Add();
    session->OutboundContribSourceAdd(5);
    // A repeated source is added again, not skipped.
    session->OutboundContribSourceAdd(5);
    EXPECT_EQ(session->OutboundContribSourceGet(), (std::vector<std::int64_t>{5, 5}));
    server.fail("RTP.SetOutboundContributingSources", {"DomainError"}, "full");
    EXPECT_THROW(session->OutboundContribSourceAdd(7), API::DomainError);
    EXPECT_EQ(session->OutboundContribSourceGet(), (std::vector<std::int64_t>{5, 5}));
    server.reply("RTP.SetOutboundContributingSources", Pack());
    // Adding -1 clears the list and sends an empty list.
    session->OutboundContribSourceAdd(-1);
    EXPECT_TRUE(session->OutboundContribSourceGet().empty());

    std::vector<Node> sent;
    // Element 0 is the session id, so the source list is element 1.
    for (const Node& arguments : ArgumentsOf("RTP.SetOutboundContributingSources"))
        sent.push_back(arguments.child(1));
    EXPECT_EQ(sent, (std::vector<Node>{Node(Node::Int64List{5}), Node(Node::Int64List{5, 5}),
                                       Node(Node::Int64List{5, 5, 7}), Node(Node::Int64List{})}));
}

TEST_F(RtpSessions, PayloadBlocksTravelAsSixElementListsWithTheirBytes) {
    RTPProtocol* session = Add();
    session->OutboundPayloadBlockSet({});
    // Each block's bytes come first in the struct but travel last. Five Int32 fields are followed
    // by the bytes as one string, for example {{0,7,0},8,1,0,1,48879} becomes
    // [8,1,0,1,48879,"\0\x07\0"].
    session->OutboundPayloadBlockSet({{{0, 7, 0}, 8, 1, 0, 1, 48879}, {{}, 0, 0, 0, 0, 0}});
    const auto sent = ArgumentsOf("RTP.SetOutboundPayloadBlock");
    ASSERT_EQ(sent.size(), 2u);
    // An empty block list is still sent, as an empty list.
    EXPECT_EQ(sent[0].child(1), List());
    EXPECT_EQ(sent[1].child(1),
              List({List({Int32(8), Int32(1), Int32(0), Int32(1), Int32(48879), String(std::string("\0\x07\0", 3))}),
                    List({Int32(0), Int32(0), Int32(0), Int32(0), Int32(0), String("")})}));
}

TEST_F(RtpSessions, PacketRecordsKeepTheirDefaultsWhereTheServerSaysNothing) {
    RTPProtocol* session = Add();
    Node::Children full;
    // Indexes 0 to 7 carry 11 to 18 as Int32: version is index 0 (11) and payload length is index
    // 7 (18).
    for (int i = 1; i <= 8; ++i) full.push_back(Int32(10 + i));
    // Indexes 8 to 11 carry 2^29 to 2^32 as Int64: SSRC is index 8 (2^29) and send time is index
    // 11 (2^32).
    for (int i = 9; i <= 12; ++i) full.push_back(Int64(std::int64_t{1} << (20 + i)));
    full.push_back(String(std::string("a\0b", 3)));
    Node::Children longer = full;
    longer.push_back(String("ignored"));
    // Dropping the last element removes only the payload, which then reads as empty.
    Node::Children twelve(full.begin(), full.end() - 1);
    // An empty list at index 0 leaves version at its default of 2, while index 1 still sets
    // padding to 3.
    Node::Children holes = {Node(Node::Int32List{}), Int32(3)};
    server.reply("RTP.GetLastPackets", List({List(full), List(longer), List(twelve), List(), List(holes)}));

    const auto packets = session->InboundGetLastPackets(5);
    ASSERT_EQ(packets.size(), 5u);
    EXPECT_EQ(packets[0].version, 11);
    EXPECT_EQ(packets[0].payloadLength, 18);
    EXPECT_EQ(packets[0].sendTime, std::int64_t{1} << 32);
    EXPECT_EQ(packets[0].payload, std::string("a\0b", 3));
    // An element beyond index 12 is ignored, so the longer record equals the full one.
    EXPECT_EQ(packets[1], packets[0]);
    EXPECT_EQ(packets[2].ssrc, std::int64_t{1} << 29);
    EXPECT_EQ(packets[2].payload, "");
    // An empty record gives a default PacketInfo, whose version is 2.
    EXPECT_EQ(packets[3], RTPProtocol::PacketInfo{});
    EXPECT_EQ(packets[3].version, 2);
    EXPECT_EQ(packets[4].version, 2);
    EXPECT_EQ(packets[4].padding, 3);

    const auto payloads = session->InboundGetLastPayload(5);
    // The payload query takes each record's payload string as bytes, keeping the zero byte;
    // records without a payload give empty bytes.
    EXPECT_EQ(payloads, (std::vector<Bytes>{{'a', 0, 'b'}, {'a', 0, 'b'}, {}, {}, {}}));
    const auto counts = ArgumentsOf("RTP.GetLastPackets");
    // Both queries sent RTP.GetLastPackets, each passing its count as an Int32 after the session
    // id.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[1].child(1), Int32(5));

    server.reply("RTP.GetLastPackets", List());
    EXPECT_TRUE(session->InboundGetLastPackets(3).empty());
    EXPECT_TRUE(session->InboundGetLastPayload(3).empty());
}

TEST_F(RtpSessions, APacketFieldOfTheWrongKindFailsTheQuery) {
    RTPProtocol* session = Add();
    server.reply("RTP.GetLastPackets", List({List({String("two")})}));
    // A string where an integer is expected throws std::bad_cast.
    EXPECT_THROW(session->InboundGetLastPackets(1), std::bad_cast);
}

TEST_F(RtpSessions, RemovalAndTheFailedCreationSendNoSessionCommand) {
    RTPProtocol* first = Add();
    RTPProtocol* second = Add();
    server.clearCalls();
    // Removing a session sends no command to the server.
    port->ProtocolRtpRemove(*first);
    EXPECT_EQ(port->ProtocolRtpGet(), std::vector<RTPProtocol*>{second});
    EXPECT_TRUE(Requests(server).empty());

    server.fail("RTP.Create", {"DomainError", "ConfigError"}, "no more sessions");
    const auto children = port->GetMetaDataChildren().size();
    EXPECT_THROW(Add(), API::ConfigError);
    EXPECT_EQ(port->ProtocolRtpGet(), std::vector<RTPProtocol*>{second});
    EXPECT_EQ(port->GetMetaDataChildren().size(), children);
}
