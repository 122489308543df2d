// RTP and RTCP between two ports of one test server, through the native API.
//
//   rtp_session [HOST [PORT]]      (default 127.0.0.1 9002)
//
// Creates a port on each of the server's first two test interfaces, sends an
// RTP stream from the first to the second with an RTCP session beside each
// RTP session, waits a moment and prints what both sides counted and the
// reports the sender received. Exits with 0 on success, 1 on any error.
#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "API/base/Exception.h"
#include "API/base/Flumen.h"
#include "API/base/FlumenInterface.h"
#include "API/base/FlumenPort.h"
#include "API/base/FlumenServer.h"
#include "API/base/RTCPInboundReceiverDetails.h"
#include "API/base/RTCPInboundResult.h"
#include "API/base/RTCPOutboundResult.h"
#include "API/base/RTCPProtocol.h"
#include "API/base/RTCPSessionInfo.h"
#include "API/base/RTPInboundResult.h"
#include "API/base/RTPOutboundResult.h"
#include "API/base/RTPProtocol.h"
#include "API/base/RTPSessionInfo.h"

namespace {

constexpr std::int32_t kRtpPort = 5004;
constexpr std::int32_t kRtcpPort = 5005;
// 20 ms between packets: 50 packets a second.
constexpr std::int64_t kGap = 20000000;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// An RTP session on each port, the first sending to the second.
struct RtpPair {
    API::RTPProtocol* sender;
    API::RTPProtocol* receiver;
};

RtpPair StartRtp(API::FlumenPort& from, API::FlumenPort& to) {
    RtpPair pair{from.ProtocolRtpAdd(), to.ProtocolRtpAdd()};
    pair.receiver->LocalPortSet(kRtpPort);
    pair.receiver->SessionCreate();
    pair.sender->LocalPortSet(kRtpPort);
    pair.sender->LocalSSRCSet(0x1234abcd);
    pair.sender->OutboundInterPacketGapSet(kGap);
    pair.sender->OutboundPayloadBlockSet({{Bytes("voice frame 1"), 0, 1, 0, 0, 0}, {Bytes("voice frame 2"), 0, 0, 0, 0, 0}});
    pair.sender->SessionAddDestination("192.0.2.2", kRtpPort);
    return pair;
}

// An RTCP session beside each RTP session; each reports to the other.
API::RTCPProtocol* StartRtcp(API::FlumenPort& port, API::RTPProtocol& rtp, const std::string& name,
                             std::int64_t ssrc, const std::string& peerAddress) {
    API::RTCPProtocol* rtcp = port.ProtocolRtcpAdd();
    rtcp->LocalPortSet(kRtcpPort);
    rtcp->LocalSSRCSet(ssrc);
    rtcp->SDESCNameSet(name);
    rtcp->SDESSendCNameSet(true);
    rtcp->SessionWatchRtpSession(rtp);
    rtcp->SessionAddDestination(peerAddress, kRtcpPort);
    return rtcp;
}

void PrintResults(const RtpPair& rtp, API::RTCPProtocol& senderRtcp) {
    API::RTPOutboundResult* sent = rtp.sender->SessionInfo()->OutboundResultGet();
    std::cout << "RTP sender:   " << sent->NumberOfPacketsSentGet() << " packets, " << sent->NumberOfOctetsSentGet()
              << " payload octets, " << sent->NumberOfPacketsLostGet() << " lost\n";
    for (API::RTPInboundResult* source : rtp.receiver->SessionInfo()->InboundResultGet())
        std::cout << "RTP receiver: SSRC " << std::hex << source->SSRCGet() << std::dec << ": "
                  << source->PacketsReceivedGet() << " packets, " << source->PayloadBytesReceivedGet()
                  << " payload bytes, highest sequence number " << source->MaxSequenceNumberGet() << "\n";
    for (const auto& packet : rtp.receiver->InboundGetLastPackets(2))
        std::cout << "  last packet: sequence " << packet.sequenceNumber << ", " << packet.payloadLength
                  << " bytes: \"" << packet.payload << "\"\n";

    API::RTCPSessionInfo* info = senderRtcp.SessionInfo();
    std::cout << "RTCP sender sent " << info->OutboundResultsGet()->NumberOfPacketsSentGet() << " report(s) and received "
              << info->InboundResultsGet().size() << ":\n";
    for (API::RTCPInboundResult* report : info->InboundResultsGet()) {
        std::cout << "  from " << report->RemoteCNameGet() << " (SSRC " << report->SSRCGet() << ")";
        for (API::RTCPInboundReceiverDetails* block : report->ReceiverDetailsGet())
            std::cout << "; heard SSRC " << std::hex << block->SSRCGet() << std::dec << " up to sequence "
                      << block->RemoteExtendedHighestSequenceGet() << ", " << block->RemotePacketLossGet() << " lost";
        std::cout << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string host = argc > 1 ? argv[1] : "127.0.0.1";
    const int port = argc > 2 ? std::stoi(argv[2]) : API::Flumen::DefaultServerPort;
    int status = 0;
    try {
        API::FlumenServer* server = API::Flumen::InstanceGet()->ServerAdd(host, port, API::Flumen::DefaultTimeout);
        const std::vector<std::string> names = server->InterfaceNamesGet();
        if (names.size() < 2) throw std::runtime_error("the server has fewer than two test interfaces");
        API::FlumenPort* first = server->InterfaceGetByName(names[0])->PortCreate();
        API::FlumenPort* second = server->InterfaceGetByName(names[1])->PortCreate();
        std::cout << "Ports on " << names[0] << " and " << names[1] << "\n";

        const RtpPair rtp = StartRtp(*first, *second);
        // The receiver reports to the sender first, so the sender's first
        // report already finds its peer listening.
        API::RTCPProtocol* senderRtcp = StartRtcp(*first, *rtp.sender, "sender@example", 1, "192.0.2.2");
        StartRtcp(*second, *rtp.receiver, "receiver@example", 2, "192.0.2.1");

        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        PrintResults(rtp, *senderRtcp);
    } catch (const API::Exception& e) {
        std::cerr << "rtp_session: " << e.what() << "\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cerr << "rtp_session: " << e.what() << "\n";
        status = 1;
    }
    API::Flumen::DestroyInstance();
    return status;
}
