// Two ports of the stand-in server with RTP and RTCP between them, through the
// API over the real wire, on the stand-in's frozen clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/CaptureRawPacket.h"
#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/RTCPInboundReceiverDetails.h"
#include "flumen/api/RTCPInboundResult.h"
#include "flumen/api/RTCPOutboundResult.h"
#include "flumen/api/RTCPProtocol.h"
#include "flumen/api/RTCPSessionInfo.h"
#include "flumen/api/RTPInboundResult.h"
#include "flumen/api/RTPOutboundResult.h"
#include "flumen/api/RTPProtocol.h"
#include "flumen/api/RTPSessionInfo.h"
#include "flumen/rpc/Client.h"
#include "LogCapture.h"
#include "flumen/rpc/Pack.h"
#include "StandIn.h"

namespace {

using Corvane::RPC::Pack;
using Node = Corvane::RPC::RecursiveAttribute;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kMillisecond = 1000000;
constexpr std::int64_t kSecond = 1000 * kMillisecond;

class RtpStandIn : public ::testing::Test {
protected:
    // The control client connects in the initializer list to standIn.port(); this works only
    // because standIn is declared before control and members are built in declaration order.
    RtpStandIn() : control("127.0.0.1", standIn.port(), 5) {
        // Freezing the clock before any server or session exists makes every count below depend
        // only on the Advance calls.
        Control("Sim.FreezeClock");
        API::FlumenServer* server = root->ServerAdd("127.0.0.1", standIn.port(), 5 * kSecond);
        sender = server->InterfaceGetByName("trunk-1-1")->PortCreate();
        receiver = server->InterfaceGetByName("trunk-1-2")->PortCreate();
    }

    Node Control(const std::string& name, Node::Children arguments = {}) {
        return FlumenTest::StandInControl(control, name, std::move(arguments));
    }
    // Moves the frozen clock on by the given nanoseconds; Advance(kSecond) sends Pack(1000000000).
    void Advance(std::int64_t nanoseconds) { Control("Sim.AdvanceClock", {Pack(nanoseconds)}); }

    // An RTP sender on the first port towards local port 5004, 20 ms apart,
    // two payload blocks; a receiver on 5004 of the second port.
    void StartRtp(const Bytes& secret = {}) {
        rtpOut = sender->ProtocolRtpAdd();
        rtpOut->LocalPortSet(5000);
        rtpOut->LocalSSRCSet(0xCAFEBABE);
        rtpOut->OutboundInterPacketGapSet(20 * kMillisecond);
        // The blocks alternate from sequence number 0: even numbers carry the 5 bytes of hello,
        // and odd ones carry the 6 bytes of world! with payload type 8 and marker 1, as the first
        // test's checks read.
        rtpOut->OutboundPayloadBlockSet({{{'h', 'e', 'l', 'l', 'o'}, 0, 0, 0, 0, 0}, {{'w', 'o', 'r', 'l', 'd', '!'}, 8, 1, 0, 0, 0}});
        rtpOut->OutboundSecretSet(secret);
        rtpIn = receiver->ProtocolRtpAdd();
        rtpIn->LocalPortSet(5004);
        rtpIn->InboundSecretSet(secret);
        rtpIn->SessionCreate();
        // The destination is added last, after the receiving session exists; adding it again later
        // restarts transmission, which the loss test relies on.
        rtpOut->SessionAddDestination("192.0.2.2", 5004);
    }

    // First: it outlives every thread that may log, the stand-in's included.
    Corvane::Testing::LogCapture log{Corvane::Logging::TRACE};
    FlumenTest::StandIn standIn;
    Corvane::RPC::Client control;
    // Last: its servers go while the stand-in still runs.
    API::ChildObject<API::Flumen> root{new API::Flumen()};
    API::FlumenPort* sender = nullptr;
    API::FlumenPort* receiver = nullptr;
    // Null until StartRtp runs; the last two tests never call it.
    API::RTPProtocol* rtpOut = nullptr;
    API::RTPProtocol* rtpIn = nullptr;
};

TEST_F(RtpStandIn, PacketsSentOnOnePortAreCountedOnTheOther) {
    StartRtp();
    // A second receiver on the same local port whose secret differs: every packet is bad there.
    API::RTPProtocol* wrongKey = receiver->ProtocolRtpAdd();
    wrongKey->LocalPortSet(5004);
    wrongKey->InboundSecretSet({1, 2, 3});
    wrongKey->SessionCreate();

    // 0 to 1000 ms in 20 ms steps is 1000/20 + 1 = 51 packets, with sequence numbers 0 to 50.
    Advance(kSecond);  // packets at 0, 20, ..., 1000 ms
    const auto sources = rtpIn->SessionInfo()->InboundResultGet();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->SSRCGet(), 0xCAFEBABE);
    EXPECT_EQ(sources[0]->PacketsReceivedGet(), 51);
    // 26 even packets of 5 bytes and 25 odd ones of 6 bytes: 130 + 150 = 280 = 25 * 11 + 5.
    EXPECT_EQ(sources[0]->PayloadBytesReceivedGet(), 25 * 11 + 5);
    EXPECT_EQ(sources[0]->MaxSequenceNumberGet(), 50);
    EXPECT_EQ(sources[0]->BadPacketsReceivedGet(), 0);
    // Zero jitter is expected because packets spaced by the frozen clock arrive exactly 20 ms
    // apart.
    EXPECT_DOUBLE_EQ(sources[0]->InterArrivalJitterGet(), 0.0);

    const auto bad = wrongKey->SessionInfo()->InboundResultGet();
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0]->PacketsReceivedGet(), 0);
    // The wrong key still yields a source entry, but all 51 packets land in the bad count and none
    // in the received count.
    EXPECT_EQ(bad[0]->BadPacketsReceivedGet(), 51);

    API::RTPOutboundResult* out = rtpOut->SessionInfo()->OutboundResultGet();
    EXPECT_EQ(out->NumberOfPacketsSentGet(), 51);
    EXPECT_EQ(out->NumberOfOctetsSentGet(), 25 * 11 + 5);
    EXPECT_EQ(out->NumberOfPacketsLostGet(), 0);

    // Packets come oldest first: the last three are 48, 49 and 50, and 49 is odd, so it carries
    // the second block's payload type and marker.
    const auto packets = rtpIn->InboundGetLastPackets(3);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].sequenceNumber, 48);
    EXPECT_EQ(packets[2].sequenceNumber, 50);
    EXPECT_EQ(packets[1].payloadType, 8);
    EXPECT_EQ(packets[1].marker, 1);
    // Payloads come in the same order: sequence 49 carried world! and 50 carried hello.
    EXPECT_EQ(rtpIn->InboundGetLastPayload(2), (std::vector<Bytes>{{'w', 'o', 'r', 'l', 'd', '!'}, {'h', 'e', 'l', 'l', 'o'}}));

    // Stopped reception counts nothing more; the sender goes on.
    rtpIn->SessionDestroy();
    // Another second adds the packets at 1020 to 2000 ms, 50 more, so the sender reaches 101.
    Advance(kSecond);
    // Refresh is needed because out still holds the figures read before this second.
    rtpOut->SessionInfo()->Refresh();
    EXPECT_EQ(out->NumberOfPacketsSentGet(), 101);
    // The destroyed session's results still read the last 51 packets.
    EXPECT_EQ(rtpIn->SessionInfo()->InboundResultGet()[0]->PacketsReceivedGet(), 51);
}

TEST_F(RtpStandIn, LossRestartsAndHugeCountsFollowTheClockInClosedForm) {
    StartRtp();
    rtpOut->OutboundLossFractionSet(0.1);
    // Adding the same destination again restarts the transmission, now with 10% loss.
    rtpOut->SessionAddDestination("192.0.2.2", 5004);  // restart with the loss
    Advance(kSecond);  // 51 packets of the first transmission; 50 of the second, 5 of them lost
    API::RTPOutboundResult* out = rtpOut->SessionInfo()->OutboundResultGet();
    // By the expected figures, one packet comes from the first transmission and 50 from the
    // restarted one; a tenth of those 50, that is 5, is lost, so the receiver counts 1 + 45.
    EXPECT_EQ(out->NumberOfPacketsSentGet(), 1 + 50);
    EXPECT_EQ(out->NumberOfPacketsLostGet(), 5);
    auto sources = rtpIn->SessionInfo()->InboundResultGet();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->PacketsReceivedGet(), 1 + 45);
    // With 46 packets received and 50 as the highest number, lost packets still took sequence
    // numbers.
    EXPECT_EQ(sources[0]->MaxSequenceNumberGet(), 50);

    // A 1000 ns gap means one packet per microsecond.
    rtpOut->OutboundInterPacketGapSet(1000);
    rtpOut->OutboundLossFractionSet(0.0);
    rtpOut->SessionAddDestination("192.0.2.2", 5004);
    // 10^6 s at one packet per microsecond is 10^12 intervals.
    Advance(1000000 * kSecond);  // 10^12 packets more, 1 us apart
    out->Refresh();
    const std::int64_t total = 51 + 1000000000000 + 1;
    EXPECT_EQ(out->NumberOfPacketsSentGet(), total - 1);  // the restart left one gap
    sources = rtpIn->SessionInfo()->InboundResultGet();
    // Only the low 16 bits show here. total - 2 = 1,000,000,000,050, and 10^12 mod 65536 = 4096,
    // so the expected value is 4146, and the cycles read 999,999,995,904, the remaining bits
    // shifted back into place.
    EXPECT_EQ(sources[0]->MaxSequenceNumberGet(), (total - 2) & 0xffff);
    EXPECT_EQ(sources[0]->NumberOfSequenceCyclesGet(), ((total - 2) >> 16) << 16);
    // The newest packet's header carries the same 16-bit number.
    EXPECT_EQ(rtpIn->InboundGetLastPackets(2).back().sequenceNumber, (total - 2) & 0xffff);
}

TEST_F(RtpStandIn, ReportsReachThePeerOnceWithItsItemsAndItsReceiverBlocks) {
    StartRtp();
    API::RTCPProtocol* rtcpOut = sender->ProtocolRtcpAdd();
    API::RTCPProtocol* rtcpIn = receiver->ProtocolRtcpAdd();
    rtcpOut->LocalPortSet(5001);
    rtcpIn->LocalPortSet(5005);
    rtcpIn->LocalSSRCSet(77);
    rtcpIn->SDESCNameSet("receiver@example");
    rtcpIn->SDESSendCNameSet(true);
    // The tool is set, but no call asks for it to be sent, so the peer's report reads it as empty.
    rtcpIn->SDESToolSet("never sent");
    // Each RTCP session watches the RTP session on its own port, and its reports carry that
    // session's figures.
    rtcpIn->SessionWatchRtpSession(*rtpIn);
    rtcpOut->SessionWatchRtpSession(*rtpOut);
    rtcpIn->SessionAddDestination("192.0.2.1", 5001);
    rtcpOut->SessionAddDestination("192.0.2.2", 5005);

    // Reports at 0, 5 and 10 s give three reports from the receiver.
    Advance(10 * kSecond);  // reports at 0, 5 and 10 s
    API::RTCPSessionInfo* info = rtcpOut->SessionInfo();
    const auto reports = info->InboundResultsGet();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2]->SSRCGet(), 77);
    EXPECT_EQ(reports[2]->RemoteCNameGet(), "receiver@example");
    EXPECT_EQ(reports[2]->RemoteToolGet(), "");
    const auto blocks = reports[2]->ReceiverDetailsGet();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->SSRCGet(), 0xCAFEBABE);
    // At 10 s the receiver has seen sequence numbers up to 10000/20 = 500; the report at 0 s had
    // seen 0.
    EXPECT_EQ(blocks[0]->RemoteExtendedHighestSequenceGet(), 500);
    EXPECT_TRUE(reports[0]->ReceiverDetailsGet()[0]->RemoteExtendedHighestSequenceGet() == 0);
    EXPECT_EQ(info->OutboundResultsGet()->NumberOfPacketsSentGet(), 3);

    // Handed out once: a refresh adds only what came since.
    info->Refresh();
    EXPECT_EQ(info->InboundResultsGet().size(), 3u);
    // 5 s more brings the report sent at 15 s.
    Advance(5 * kSecond);
    info->Refresh();
    EXPECT_EQ(info->InboundResultsGet().size(), 4u);
    EXPECT_EQ(info->OutboundResultsGet()->NumberOfPacketsSentGet(), 4);

    // The peer's sender figures are the watched RTP session's.
    const auto theirs = rtcpIn->SessionInfo()->InboundResultsGet();
    ASSERT_EQ(theirs.size(), 4u);
    // At 15 s the sender has sent 15000/20 + 1 = 751 packets.
    EXPECT_EQ(theirs[3]->RemotePacketsSentGet(), 751);
    // The first port receives no RTP, so its reports carry no receiver blocks.
    EXPECT_TRUE(theirs[3]->ReceiverDetailsGet().empty());
}

TEST_F(RtpStandIn, SecretsReachTheServerButNoLogLineOrDescription) {
    const std::string secret = "s3cr3t-key-0042";
    // Both RTP ends share the key, so all 51 packets count as good.
    StartRtp(Bytes(secret.begin(), secret.end()));
    API::RTCPProtocol* rtcp = sender->ProtocolRtcpAdd();
    rtcp->InboundSecretSet(Bytes(secret.begin(), secret.end()));
    rtcp->OutboundPadSet(Bytes(secret.begin(), secret.end()));
    Advance(kSecond);
    EXPECT_EQ(rtpIn->SessionInfo()->InboundResultGet()[0]->PacketsReceivedGet(), 51);
    const std::string description = root->DescriptionGet();

    std::size_t logged = 0;
    const Node serverLog = Control("Sim.GetLog");
    for (const Node& entry : serverLog.elements<Node>()) {
        const std::string name = entry.child(0).get_by_index<std::string>(0);
        if (name.find("Secret") != std::string::npos || name.find("Pad") != std::string::npos) {
            ++logged;
            EXPECT_EQ(entry.child(1).child(1).get_by_index<std::string>(0), secret) << name;
        }
    }
    // Four such calls: the RTP outbound and inbound secrets, the RTCP inbound secret and the pad.
    EXPECT_EQ(logged, 4u);

    EXPECT_EQ(description.find(secret), std::string::npos);
    std::size_t masked = 0;
    for (const auto& record : log.records()) {
        EXPECT_EQ(record.second.find(secret), std::string::npos) << record.second;
        if (record.second.find("Secret") != std::string::npos && record.second.find("********") != std::string::npos)
            ++masked;
    }
    // One masked Secret line is expected per stored secret: the two RTP secrets and the RTCP
    // inbound one.
    EXPECT_EQ(masked, 3u) << "the stand-in logs each secret it stores, masked";
}

TEST_F(RtpStandIn, ResultsSetThroughControlsAreReadAsTheServerSentThem) {
    API::RTPProtocol* rtp = receiver->ProtocolRtpAdd();
    // Controls address the RTP object by its remote id.
    const Node id = Pack(rtp->getRemoteId());
    // Id 6 twice, 12 and 0 left out.
    Control("Sim.SetRtpInboundResults",
            {id, Node(Node::Children{Node(Node::Children{Node(Node::Int32List{6, 1, 6}),
                                                         Node(Node::Int64List{9, 4294967297, 10})})})});
    // The first list holds ids and the second their values. Id 6's first value, 9, is what
    // PacketsReceivedGet reads and its second is dropped; 4294967297 (2^32 + 1) under id 1 reads
    // as max sequence number 1, its low 32 bits.
    const auto sources = rtp->SessionInfo()->InboundResultGet();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->PacketsReceivedGet(), 9);
    EXPECT_EQ(sources[0]->MaxSequenceNumberGet(), 1);
    // A counter that was not sent reads as unavailable, not as zero.
    EXPECT_THROW(sources[0]->InterArrivalJitterGet(), API::PrivateExceptions::CounterUnavailable);

    Control("Sim.SetRtpInboundResults",
            {id, Node(Node::Children{Node(Node::Children{Node(Node::Int32List{6, 1}), Node(Node::Int64List{9})})})});
    // Two ids with one value: the whole result is refused, and no metadata child is left behind.
    EXPECT_ANY_THROW(rtp->SessionInfo()->InboundResultGet());
    EXPECT_TRUE(rtp->SessionInfo()->GetMetaDataChildren().empty());

    API::RTCPProtocol* rtcp = receiver->ProtocolRtcpAdd();
    // One report whose first value, 5, reads back as its SSRC.
    Control("Sim.AddRtcpReports",
            {Pack(rtcp->getRemoteId()), Node(Node::Children{Node(Node::Children{Pack(std::int64_t{5})})})});
    // The outbound result's first value, 42, reads back as packets sent.
    Control("Sim.SetRtcpOutboundResult", {Pack(rtcp->getRemoteId()), Node(Node::Children{Pack(std::int64_t{42})})});
    API::RTCPSessionInfo* info = rtcp->SessionInfo();
    ASSERT_EQ(info->InboundResultsGet().size(), 1u);
    EXPECT_EQ(info->InboundResultsGet()[0]->SSRCGet(), 5);
    EXPECT_EQ(info->OutboundResultsGet()->NumberOfPacketsSentGet(), 42);
    // Reports set through a control are also handed out once, so a Refresh adds none.
    info->Refresh();
    EXPECT_EQ(info->InboundResultsGet().size(), 1u);
}

TEST_F(RtpStandIn, TheInboundCaptureIdIsThatOfThePortsNewestCapture) {
    API::RTCPProtocol* rtcp = receiver->ProtocolRtcpAdd();
    // No capture exists yet, so the id reads 0.
    EXPECT_EQ(rtcp->InboundCaptureIdGet(), 0);
    API::CaptureRawPacket* capture = rtcp->InboundCaptureGet();
    // After InboundCaptureGet, the id equals the returned capture's remote id.
    EXPECT_EQ(rtcp->InboundCaptureIdGet(), capture->getRemoteId().asInt64());
}

}  // namespace
