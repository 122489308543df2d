// RTP and RTCP between two ports of one test server, through the native API.
//
//   rtp_session [-h] [HOST:PORT | [ADDRESS]:PORT | HOST [PORT]]    (default 127.0.0.1 9002)
//
// Creates a port on each of the server's first two test interfaces, sends an
// RTP stream from the first to the second with an RTCP session beside each
// RTP session, waits a moment and prints what both sides counted and the
// reports the sender received. Exits with 0 on success; a mistake on the
// command line, a server that cannot be reached or is of another kind, and a
// request that fails end it with one line on standard error and status 1.
// Output that cannot be written ends it with status 1 whatever else happened,
// with one line, or quietly when its reader has gone (a closed pipe, as in
// `| head`, or a closed standard output).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
#include "flumen/rpc/MessageClient.h"

namespace {

constexpr const char* kUsage = "usage: rtp_session [-h] [HOST:PORT | [ADDRESS]:PORT | HOST [PORT]]";

// The error that ends the example with its message as the one line on standard error.
class ExampleError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ServerAddress {
    std::string host;
    int port = 0;
    // An IPv6 address in brackets, as it is written with a port.
    std::string text() const {
        const std::string shown = host.find(':') == std::string::npos ? host : "[" + host + "]";
        return shown + ":" + std::to_string(port);
    }
};

int ParsePort(const std::string& text, const std::string& given) {
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    const int port = digits ? std::stoi(text) : 0;
    if (port < 1 || port > 65535)
        throw ExampleError("'" + text + "' in '" + given + "' is not a TCP port number (1 to 65535)");
    return port;
}

// The server named by the command line's words: HOST:PORT, [ADDRESS]:PORT
// (an IPv6 address with a port) or HOST PORT; HOST alone means the usual
// port, and no word at all the usual port of 127.0.0.1.
ServerAddress ParseServer(const std::vector<std::string>& words) {
    // A word that starts with '-' is an option (no host name does, and no port
    // is negative), and -h/--help, handled before, the only one known.
    const auto option = std::ranges::find_if(words, [](const std::string& word) { return word.starts_with('-'); });
    if (option != words.end()) throw ExampleError("unknown option: " + *option);
    if (words.empty()) return {"127.0.0.1", API::Flumen::DefaultServerPort};
    const std::string& word = words[0];
    std::size_t used = 1;
    ServerAddress server;
    if (word.starts_with('[')) {
        const std::size_t close = word.find("]:");
        if (close == std::string::npos) throw ExampleError("'" + word + "' is not [ADDRESS]:PORT");
        server = {word.substr(1, close - 1), ParsePort(word.substr(close + 2), word)};
    } else if (std::count(word.begin(), word.end(), ':') == 1) {
        const std::size_t colon = word.find(':');
        if (colon == 0) throw ExampleError("'" + word + "' is not HOST:PORT");
        server = {word.substr(0, colon), ParsePort(word.substr(colon + 1), word)};
    } else if (words.size() > 1) {  // a host name, an IPv4 address or a bare IPv6 address, then its port
        server = {word, ParsePort(words[1], word + " " + words[1])};
        used = 2;
    } else {
        server = {word, API::Flumen::DefaultServerPort};
    }
    if (words.size() > used) throw ExampleError("unexpected argument: " + words[used]);
    return server;
}

// The test server, added to the root. Every peer of this system takes the
// connection; one that refuses the test server's set-up is a Rallyhub.
API::FlumenServer* Connect(const ServerAddress& server) {
    try {
        return API::Flumen::InstanceGet()->ServerAdd(server.host, server.port, API::Flumen::DefaultTimeout);
    } catch (const API::FlumenServerUnreachable& e) {
        throw ExampleError("cannot connect to " + server.text() + ": " + e.what());
    } catch (const API::FlumenServerIncompatible& e) {
        throw ExampleError("cannot connect to " + server.text() + ": " + e.what());
    } catch (const API::Exception&) {
        throw;
    } catch (const std::exception&) {
        throw ExampleError(server.text() + " is a Rallyhub, not a test server: this example needs a test server");
    }
}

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

void Run(const ServerAddress& address) {
    API::FlumenServer* server = Connect(address);
    const std::vector<std::string> names = server->InterfaceNamesGet();
    if (names.size() < 2) throw ExampleError("the server has fewer than two test interfaces");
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
}

// What ends the program: its exit status and the line, if any, for standard error.
struct Outcome {
    int status = 0;
    std::string message;
};

// Runs the example and says what failed, if anything; a failure to write the
// output passes through to main.
std::string RunAndExplain(const ServerAddress& server) {
    try {
        Run(server);
        return "";
    } catch (const std::ios_base::failure&) {
        throw;
    } catch (const ExampleError& e) {
        return e.what();
    } catch (const API::FlumenServerUnreachable& e) {
        return std::string("lost the connection to the server: ") + e.what();
    } catch (const API::Exception& e) {
        return std::string("cannot run the RTP session: ") + e.what();
    } catch (const Corvane::RPC::MessageProtocol::MessageClient::ConnectionError&) {
        // The RPC layer's error for a connection that broke during a call.
        return "lost the connection to the server";
    } catch (const std::exception& e) {
        // Remote errors that the library does not know.
        return std::string("the server or the connection to it failed: ") + e.what();
    } catch (...) {
        return "the server or the connection to it failed";
    }
}

Outcome RunCommandLine(const std::vector<std::string>& words) {
    if (std::ranges::any_of(words, [](const std::string& word) { return word == "-h" || word == "--help"; })) {
        std::cout << kUsage << "\n\nRTP and RTCP between two ports of a test server (default 127.0.0.1 9002).\n";
        return {};
    }
    ServerAddress server;
    try {
        server = ParseServer(words);
    } catch (const ExampleError& e) {
        return {1, std::string("rtp_session: ") + e.what() + "; " + kUsage};
    }
    std::string failure = RunAndExplain(server);
    return {failure.empty() ? 0 : 1, std::move(failure)};
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard output: descriptor 1 would go to what the program opens
    // next (the server's connection) and take the output. Ends as when the
    // reader has gone.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) return 1;
    // A reader that has gone fails the write (EPIPE) instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    // A failed write throws at once, while errno still says why. Untied, a line
    // that the library writes to standard error no longer flushes the output
    // first, which would throw inside the library.
    std::cout.exceptions(std::ios::badbit);
    std::cerr.tie(nullptr);
    Outcome outcome;
    try {
        outcome = RunCommandLine({argv + 1, argv + argc});
        std::cout.flush();  // what is still buffered, so that a failure to write it is seen here, not lost at exit
    } catch (const std::ios_base::failure&) {
        const int error = errno;
        outcome = {1, error == EPIPE ? "" : std::string("could not write the output: ") + std::strerror(error)};
    }
    API::Flumen::DestroyInstance();
    if (!outcome.message.empty()) std::cerr << outcome.message << "\n";
    return outcome.status;
}
