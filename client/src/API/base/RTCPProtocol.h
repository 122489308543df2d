// An RTCP session that a test server runs on a port: created by the port's
// ProtocolRtcpAdd, which owns it; part of the native API only.
//
// A caching proxy: each setter sends one command and keeps the value once the
// server took it; getters answer from the kept values without asking, except
// InboundCaptureIdGet. Secrets, pads and sequence numbers are sent and not
// kept. No command ends the session: it ends with its port, and
// SessionCreate and SessionDestroy do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/RTCPTypes.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class CaptureRawPacket;
class FlumenPort;
class RTCPSessionInfo;
class RTPProtocol;

class RTCPProtocol : public AbstractObject,
                     public proxy::Proxiable<RTCPProtocol>,
                     public Corvane::RPC::ClientObject<RTCPProtocol> {
public:
    using Bytes = std::vector<std::uint8_t>;
    using EncryptionProtocol = Corvane::Communication::RTCP::EncryptionProtocol;
    using AuthenticationProtocol = Corvane::Communication::RTCP::AuthenticationProtocol;

    // Sends "RTCP.Create" with the port's id; its failure passes out.
    explicit RTCPProtocol(FlumenPort& port);
    ~RTCPProtocol() override;

    // Registers the 30 description attributes; sends nothing.
    bool Initialize() override;
    // Drops every kept value and the session information; sends nothing.
    // The captures stay with the port.
    bool Finalize() override;
    // Replaces the session information, as SessionInfo does.
    void RefreshImpl() override;

    std::int32_t LocalPortGet() const;
    void LocalPortSet(std::int32_t port);
    std::int32_t RemotePortGet() const;
    void RemotePortSet(std::int32_t port);
    std::string RemoteAddressGet() const;
    void RemoteAddressSet(const std::string& address);
    std::int64_t LocalSSRCGet() const;
    void LocalSSRCSet(std::int64_t ssrc);
    std::int32_t PacketizationPeriodGet() const;
    void PacketizationPeriodSet(std::int32_t period);
    std::int32_t SessionBandwidthGet() const;
    void SessionBandwidthSet(std::int32_t bandwidth);
    std::int32_t TimestampUnitGet() const;
    void TimestampUnitSet(std::int32_t unit);
    double ControlTrafficFragGet() const;
    void ControlTrafficFragSet(double fraction);

    const std::string& SDESCNameGet() const;
    void SDESCNameSet(const std::string& item);
    const std::string& SDESNameGet() const;
    void SDESNameSet(const std::string& item);
    const std::string& SDESEmailGet() const;
    void SDESEmailSet(const std::string& item);
    const std::string& SDESPhoneGet() const;
    void SDESPhoneSet(const std::string& item);
    const std::string& SDESLocGet() const;
    void SDESLocSet(const std::string& item);
    const std::string& SDESToolGet() const;
    void SDESToolSet(const std::string& item);
    const std::string& SDESNoteGet() const;
    void SDESNoteSet(const std::string& item);

    bool SDESSendCNameGet() const;
    void SDESSendCNameSet(bool send);
    bool SDESSendNameGet() const;
    void SDESSendNameSet(bool send);
    bool SDESSendEmailGet() const;
    void SDESSendEmailSet(bool send);
    bool SDESSendPhoneGet() const;
    void SDESSendPhoneSet(bool send);
    bool SDESSendLocGet() const;
    void SDESSendLocSet(bool send);
    bool SDESSendNoteGet() const;
    void SDESSendNoteSet(bool send);
    bool SDESSendToolGet() const;
    void SDESSendToolSet(bool send);

    void InboundSecretSet(const Bytes& secret);
    void InboundPadSet(const Bytes& pad);
    void OutboundSecretSet(const Bytes& secret);
    void OutboundPadSet(const Bytes& pad);

    EncryptionProtocol InboundEncryptionProtocolGet() const;
    void InboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol OutboundEncryptionProtocolGet() const;
    void OutboundEncryptionProtocolSet(EncryptionProtocol protocol);
    AuthenticationProtocol InboundAuthenticationProtocolGet() const;
    void InboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol OutboundAuthenticationProtocolGet() const;
    void OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol);

    std::int32_t MinRtcpPacketSizeGet() const;
    void MinRtcpPacketSizeSet(std::int32_t size);
    bool WrongRtcpMacBytesGet() const;
    void WrongRtcpMacBytesSet(bool wrong);
    bool DisableRtcpReportsGet() const;
    void DisableRtcpReportsSet(bool disable);
    bool DisableRtcpByeGet() const;
    void DisableRtcpByeSet(bool disable);
    bool EnableRtcpXrGet() const;
    void EnableRtcpXrSet(bool enable);
    void RtcpSequenceNumbersSet(const std::vector<std::int32_t>& numbers);

    // Asked of the server on every call.
    std::int64_t InboundCaptureIdGet() const;
    std::int64_t OutboundCaptureIdGet() const;
    void OutboundCaptureIdSet(std::int64_t id);

    // Sets the remote address and port, then starts the outbound control
    // traffic; stops at the first command that fails.
    void SessionAddDestination(const std::string& address, std::int32_t port);
    void SessionWatchRtpSession(RTPProtocol& session);
    // No effect: the server has no such commands.
    void SessionCreate();
    void SessionDestroy();

    // The port's capture made for this session on first use and kept; a
    // capture the port no longer holds (removed through the port directly)
    // is replaced by a new one. The port owns them.
    CaptureRawPacket* InboundCaptureGet();
    CaptureRawPacket* OutboundCaptureGet();
    // Removes the capture from the port and forgets it here.
    void CaptureRemove(CaptureRawPacket& capture);

    // A new session information, which fetches at once, in place of the
    // previous one (destroyed now). A failed fetch keeps the previous one.
    RTCPSessionInfo* SessionInfo();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
