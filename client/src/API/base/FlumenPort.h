// A virtual test port on a test interface: the parent of every per-port object
// (layer configuration, streams, receivers, captures, sessions, ...). Created
// only by its test interface, which owns it; destroying it releases its
// children and then the port on the server.
//
// Its calls go through the test interface's connection, with the port's id.
// The maximum frame size (MDL) is the largest Ethernet frame in bytes that the
// port may send, header included, CRC, preamble and gap not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class Capability;
class CaptureRawPacket;
class EthernetConfiguration;
class FlumenInterface;
class FlumenPortResultHistory;
class FlumenPortResultSnapshot;
class FlumenServer;
class IPv4Configuration;
class IPv6Configuration;
class VLANTag;
class PPPoEClient;
class Stream;
class HTTPClient;
class HTTPMultiClient;
class HTTPMultiServer;
class HTTPServer;
class LatencyBasic;
class LatencyDistribution;
class OutOfSequence;
class TriggerBasic;
class TriggerSizeDistribution;
class RTCPProtocol;
class RTPProtocol;
class TCPTunnel;
class TelnetClient;

class FlumenPort : public AbstractObject,
                   public Corvane::RPC::ClientObject<FlumenPort>,
                   public proxy::Proxiable<FlumenPort> {
public:
    // Sends "Port.Create" with the interface's id and "<user>@<host>"; its
    // failure passes out and nothing remains.
    explicit FlumenPort(FlumenInterface& interface);
    ~FlumenPort() override;

    // Registers the description attributes "Name", "MDL" and "Maximum MDL".
    bool Initialize() override;
    // Releases every child (newest kind and newest child first), then sends
    // "Port.Destroy" without waiting; never fails.
    bool Finalize() override;

    // ---- links to the interface and the server ---------------------------

    FlumenInterface& GetFlumenInterface();
    FlumenServer* ServerGet();
    std::string InterfaceNameGet() const;
    std::int64_t InterfaceSpeedGet() const;
    std::int64_t InterfaceSwitchIdGet() const;

    // ---- maximum frame size ------------------------------------------------

    std::uint32_t MDLGet() const;
    std::uint32_t MDLMaximumGet() const;
    // Not checked here: the server refuses a value it does not accept.
    void MDLSet(std::uint32_t mdl);

    // ---- traffic -------------------------------------------------------------

    // Starts (stops) every stream and schedulable object of the port.
    void Start();
    void Stop();

    // ---- results ---------------------------------------------------------------

    // The port's counters and their history, each made (and fetched) on first
    // use and kept; a failed first fetch leaves none, and the next call tries again.
    FlumenPortResultSnapshot* ResultGet();
    FlumenPortResultHistory* ResultHistoryGet();
    // Clears the result objects that exist, then the counters on the server.
    void ResultClear();

    // ---- capabilities ------------------------------------------------------------
    // Built on the first call from the server's report and the entries older
    // servers do not report; never refreshed.

    std::vector<Capability*> CapabilityListGet() const;
    // ConfigError (UnsupportedConfig) when no capability has exactly this name.
    Capability* CapabilityGetByName(const std::string& name) const;
    // False for an unknown name, and whenever the look-up meets an
    // UnsupportedConfig (building the list included); other errors pass.
    bool CapabilityIsSupported(const std::string& name) const;

    // ---- layers ------------------------------------------------------------------
    // One Ethernet layer 2, made once and kept for the port's life; layer 2.5
    // and layer 3 objects need it.

    // Layer2AlreadySet when the port has its layer 2.
    EthernetConfiguration* Layer2EthIISet();
    // Layer2NotSet without a layer 2; Layer2EthIINotSet when it is not Ethernet.
    EthernetConfiguration* Layer2EthIIGet();

    // VLAN tags stack in the order added; each needs the layer 2
    // (Layer2NotSet). Removing a tag releases its proxy only: no command
    // removes a tag from the server's port, so it keeps tagging the port's
    // frames until the port is destroyed. A tag of another port is left alone.
    VLANTag* Layer25VlanAdd();
    std::vector<VLANTag*> Layer25VlanGet();
    void Layer25VlanRemove(VLANTag& tag);

    // PPPoE clients, any number, each with its PPP link; each needs the layer
    // 2 (Layer2NotSet). Removing a client releases its proxy and everything
    // under it, and sends nothing: the server's client and its session stay
    // until the port is destroyed, so terminate the session first
    // (PPPoEClient::Terminate). A client of another port is left alone.
    PPPoEClient* Layer25PPPoEAdd();
    std::vector<PPPoEClient*> Layer25PPPoEGet();
    void Layer25PPPoERemove(PPPoEClient& client);

    // One layer 3 of either family, kept for the port's life: Layer2NotSet
    // without a layer 2, then Layer3AlreadySet when it has one.
    IPv4Configuration* Layer3IPv4Set();
    IPv6Configuration* Layer3IPv6Set();
    // Layer3NotSet without a layer 3; null when it is of the other family.
    IPv4Configuration* Layer3IPv4Get();
    IPv6Configuration* Layer3IPv6Get();

    // ---- per-port objects ------------------------------------------------------
    // One family per kind: Add creates and keeps a child, Get lists them in
    // the order of adding, Remove releases one (a child of another port is
    // left alone).

    Stream* TxStreamAdd();
    std::vector<Stream*> TxStreamGet();
    void TxStreamRemove(Stream& stream);

    // RTP and RTCP sessions: native API only.
    RTPProtocol* ProtocolRtpAdd();
    std::vector<RTPProtocol*> ProtocolRtpGet();
    void ProtocolRtpRemove(RTPProtocol& session);
    RTCPProtocol* ProtocolRtcpAdd();
    std::vector<RTCPProtocol*> ProtocolRtcpGet();
    void ProtocolRtcpRemove(RTCPProtocol& session);

    // Single-request HTTP clients and HTTP servers.
    HTTPClient* ProtocolHttpClientAdd();
    std::vector<HTTPClient*> ProtocolHttpClientGet();
    void ProtocolHttpClientRemove(HTTPClient& client);
    HTTPServer* ProtocolHttpServerAdd();
    std::vector<HTTPServer*> ProtocolHttpServerGet();
    void ProtocolHttpServerRemove(HTTPServer& server);
    // Multi-session HTTP clients and servers.
    HTTPMultiServer* ProtocolHttpMultiServerAdd();
    std::vector<HTTPMultiServer*> ProtocolHttpMultiServerGet();
    void ProtocolHttpMultiServerRemove(HTTPMultiServer& server);
    HTTPMultiClient* ProtocolHttpMultiClientAdd();
    std::vector<HTTPMultiClient*> ProtocolHttpMultiClientGet();
    void ProtocolHttpMultiClientRemove(HTTPMultiClient& client);

    // Receivers: each counts what the port receives from its creation on,
    // of the frames that pass its filter.
    TriggerBasic* RxTriggerBasicAdd();
    std::vector<TriggerBasic*> RxTriggerBasicGet();
    void RxTriggerBasicRemove(TriggerBasic& trigger);
    TriggerSizeDistribution* RxTriggerSizeDistributionAdd();
    std::vector<TriggerSizeDistribution*> RxTriggerSizeDistributionGet();
    void RxTriggerSizeDistributionRemove(TriggerSizeDistribution& trigger);
    OutOfSequence* RxOutOfSequenceBasicAdd();
    std::vector<OutOfSequence*> RxOutOfSequenceBasicGet();
    void RxOutOfSequenceBasicRemove(OutOfSequence& analyser);

    // Latency analysers of the time-stamped frames the port receives.
    LatencyBasic* RxLatencyBasicAdd();
    std::vector<LatencyBasic*> RxLatencyBasicGet();
    void RxLatencyBasicRemove(LatencyBasic& analyser);
    LatencyDistribution* RxLatencyDistributionAdd();
    std::vector<LatencyDistribution*> RxLatencyDistributionGet();
    void RxLatencyDistributionRemove(LatencyDistribution& analyser);

    // Tunnels of local TCP connections through the port (nothing is sent
    // until one is started and a connection arrives). Removing one stops it.
    TCPTunnel* TunnelTcpAdd();
    std::vector<TCPTunnel*> TunnelTcpGet();
    void TunnelTcpRemove(TCPTunnel& tunnel);

    // Telnet clients; each needs the port's layer 3 (Layer3NotSet).
    TelnetClient* ProtocolTelnetClientAdd();
    std::vector<TelnetClient*> ProtocolTelnetClientGet();
    void ProtocolTelnetClientRemove(TelnetClient& client);

    CaptureRawPacket* RxCaptureBasicAdd();
    std::vector<CaptureRawPacket*> RxCaptureBasicGet();
    void RxCaptureBasicRemove(CaptureRawPacket& capture);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
