// An RTP session that a test server runs on a port: created by the port's
// ProtocolRtpAdd, which owns it; part of the native API only.
//
// A caching proxy: each setter sends one command and keeps the value once the
// server took it; getters answer from the kept values and send nothing.
// Secrets, pads, payload blocks and the payload buffer size are sent and not
// kept. Only the two packet queries ask the server on every call.
// No command ends the session: it ends with its port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/RTPTypes.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/RTPPayloadBlock.h"

namespace API {

class FlumenPort;
class RTPSessionInfo;

class RTPProtocol : public AbstractObject,
                    public proxy::Proxiable<RTPProtocol>,
                    public Corvane::RPC::ClientObject<RTPProtocol> {
public:
    using Bytes = std::vector<std::uint8_t>;
    using EncryptionProtocol = Corvane::Communication::RTP::EncryptionProtocol;
    using AuthenticationProtocol = Corvane::Communication::RTP::AuthenticationProtocol;
    using PacketInfo = Corvane::Communication::RTP::PacketInfo;

    // Sends "RTP.Create" with the port's id; its failure passes out.
    explicit RTPProtocol(FlumenPort& port);
    ~RTPProtocol() override;

    // Registers "LocalPort", "RemoteAddress", "RemotePort" and "LocalSSRC"
    // and makes the session information; sends nothing.
    bool Initialize() override;
    // Sends nothing: reception is not stopped.
    bool Finalize() override;
    void RefreshImpl() override;

    FlumenPort& PortGet();
    // The same object on every call.
    RTPSessionInfo* SessionInfo();

    // Starts (stops) reception; a second start or a stop of a session that
    // does not receive sends nothing.
    void SessionCreate();
    void SessionDestroy();
    // Sets the remote address and port, then starts transmission; stops at
    // the first command that fails, keeping what was set before it.
    void SessionAddDestination(const std::string& address, std::int32_t port);

    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(std::int32_t port);
    std::int32_t RemotePortGet() const;
    void LocalPortSet(std::int32_t port);
    std::int32_t LocalPortGet() const;
    // The SSRC is 32 bits; the getter reads them as a signed number.
    void LocalSSRCSet(std::uint32_t ssrc);
    std::int32_t LocalSSRCGet() const;

    void OutboundInterPacketGapSet(std::int64_t gap);
    std::int64_t OutboundInterPacketGapGet() const;
    void OutboundMinimumPacketSizeSet(std::int32_t size);
    std::int32_t OutboundMinimumPacketSizeGet() const;
    void OutboundSecretSet(const Bytes& secret);
    void OutboundPadSet(const Bytes& pad);
    void OutboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol OutboundEncryptionProtocolGet() const;
    void OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol OutboundAuthenticationProtocolGet() const;
    void OutboundLossFractionSet(double fraction);
    double OutboundLossFractionGet() const;
    // Appends a contributing source; -1 empties the list. Sends the whole list.
    void OutboundContribSourceAdd(std::int64_t source);
    std::vector<std::int64_t> OutboundContribSourceGet() const;
    // Sends all 64 bits; the getter returns the low 32.
    void OutboundInitialTimeStampSet(std::int64_t timeStamp);
    std::uint32_t OutboundInitialTimeStampGet() const;
    void OutboundPayloadBlockSet(const std::vector<RTPPayloadBlock>& blocks);
    void OutboundForceWrongMacSet(bool force);
    bool OutboundForceWrongMacGet() const;

    void InboundTimeStampUnitsSet(double units);
    double InboundTimeStampUnitsGet() const;
    void InboundSecretSet(const Bytes& secret);
    void InboundPadSet(const Bytes& pad);
    void InboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol InboundEncryptionProtocolGet() const;
    void InboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol InboundAuthenticationProtocolGet() const;
    void InboundPayloadBufferSizeSet(std::int32_t size);

    // The last packets received, asked of the server on every call.
    std::vector<PacketInfo> InboundGetLastPackets(std::int32_t count);
    std::vector<Bytes> InboundGetLastPayload(std::int32_t count);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
