#include "RTPProtocol.h"

#include <optional>
#include <stdexcept>

#include "ChildObject.h"
#include "Corvane/Communication/RTPCommands.h"
#include "FlumenPort.h"
#include "RTPSessionInfo.h"
#include "RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

struct RTPProtocol::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    std::optional<ChildObject<RTPSessionInfo>> sessionInfo;
    bool inboundStarted = false;
    std::uint32_t localSSRC = 0;
    std::int32_t localPort = 0;
    std::int32_t remotePort = 0;
    std::string remoteAddress;
    std::int64_t outboundInterPacketGap = 0;
    std::int32_t outboundMinimumPacketSize = 0;
    EncryptionProtocol outboundEncryption{};
    AuthenticationProtocol outboundAuthentication{};
    double outboundLossFraction = 0.0;
    std::vector<std::int64_t> contributingSources;
    std::int64_t outboundInitialTimeStamp = 0;
    bool outboundForceWrongMac = false;
    double inboundTimeStampUnits = 0.0;
    EncryptionProtocol inboundEncryption{};
    AuthenticationProtocol inboundAuthentication{};
};

RTPProtocol::RTPProtocol(FlumenPort& port)
    : AbstractObject(port, "RTPProtocol"),
      Corvane::RPC::ClientObject<RTPProtocol>(port.getClient(), port.send<CC::RTP::Create>()),
      impl_(std::make_unique<Impl>(port)) {}

RTPProtocol::~RTPProtocol() = default;

bool RTPProtocol::Initialize() {
    RegisterAttribute("LocalPort", &RTPProtocol::LocalPortGet);
    RegisterAttribute("RemoteAddress", &RTPProtocol::RemoteAddressGet);
    RegisterAttribute("RemotePort", &RTPProtocol::RemotePortGet);
    RegisterAttribute("LocalSSRC", &RTPProtocol::LocalSSRCGet);
    ChildObject<RTPSessionInfo> info(new RTPSessionInfo(*this));
    impl_->sessionInfo = std::move(info);
    return AbstractObject::Initialize();
}

bool RTPProtocol::Finalize() {
    impl_.reset();
    return AbstractObject::Finalize();
}

void RTPProtocol::RefreshImpl() {}

FlumenPort& RTPProtocol::PortGet() { return impl_->port; }

RTPSessionInfo* RTPProtocol::SessionInfo() {
    if (!impl_->sessionInfo) throw std::runtime_error(ChildObject<RTPSessionInfo>::TypeName() + ": value not set.");
    return impl_->sessionInfo->Get();
}

void RTPProtocol::SessionCreate() {
    if (impl_->inboundStarted) return;
    send<CC::RTP::StartInbound>();
    impl_->inboundStarted = true;
}

void RTPProtocol::SessionDestroy() {
    if (!impl_->inboundStarted) return;
    send<CC::RTP::StopInbound>();
    impl_->inboundStarted = false;
}

void RTPProtocol::SessionAddDestination(const std::string& address, std::int32_t port) {
    RemoteAddressSet(address);
    RemotePortSet(port);
    send<CC::RTP::StartOutbound>();
}

void RTPProtocol::RemoteAddressSet(const std::string& address) {
    Detail::SendThenCache<CC::RTP::SetRemoteAddress>(*this, impl_->remoteAddress, address);
}
std::string RTPProtocol::RemoteAddressGet() const { return impl_->remoteAddress; }

void RTPProtocol::RemotePortSet(std::int32_t port) {
    Detail::SendThenCache<CC::RTP::SetRemotePort>(*this, impl_->remotePort, port);
}
std::int32_t RTPProtocol::RemotePortGet() const { return impl_->remotePort; }

void RTPProtocol::LocalPortSet(std::int32_t port) {
    Detail::SendThenCache<CC::RTP::SetLocalPort>(*this, impl_->localPort, port);
}
std::int32_t RTPProtocol::LocalPortGet() const { return impl_->localPort; }

void RTPProtocol::LocalSSRCSet(std::uint32_t ssrc) {
    Detail::SendThenCache<CC::RTP::SetLocalSSRC>(*this, impl_->localSSRC, ssrc);
}
std::int32_t RTPProtocol::LocalSSRCGet() const { return static_cast<std::int32_t>(impl_->localSSRC); }

void RTPProtocol::OutboundInterPacketGapSet(std::int64_t gap) {
    Detail::SendThenCache<CC::RTP::SetOutboundInterPacketGap>(*this, impl_->outboundInterPacketGap, gap);
}
std::int64_t RTPProtocol::OutboundInterPacketGapGet() const { return impl_->outboundInterPacketGap; }

void RTPProtocol::OutboundMinimumPacketSizeSet(std::int32_t size) {
    Detail::SendThenCache<CC::RTP::SetOutboundMinimumPacketSize>(*this, impl_->outboundMinimumPacketSize, size);
}
std::int32_t RTPProtocol::OutboundMinimumPacketSizeGet() const { return impl_->outboundMinimumPacketSize; }

void RTPProtocol::OutboundSecretSet(const Bytes& secret) {
    Detail::SendOnly<CC::RTP::SetOutboundSecret>(*this, CC::SecretBytes(secret));
}

void RTPProtocol::OutboundPadSet(const Bytes& pad) {
    Detail::SendOnly<CC::RTP::SetOutboundPad>(*this, CC::SecretBytes(pad));
}

void RTPProtocol::OutboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    Detail::SendThenCache<CC::RTP::SetOutboundEncryptionProtocol>(*this, impl_->outboundEncryption, protocol);
}
RTPProtocol::EncryptionProtocol RTPProtocol::OutboundEncryptionProtocolGet() const {
    return impl_->outboundEncryption;
}

void RTPProtocol::OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    Detail::SendThenCache<CC::RTP::SetOutboundAuthenticationProtocol>(*this, impl_->outboundAuthentication, protocol);
}
RTPProtocol::AuthenticationProtocol RTPProtocol::OutboundAuthenticationProtocolGet() const {
    return impl_->outboundAuthentication;
}

void RTPProtocol::OutboundLossFractionSet(double fraction) {
    Detail::SendThenCache<CC::RTP::SetOutboundLossFraction>(*this, impl_->outboundLossFraction, fraction);
}
double RTPProtocol::OutboundLossFractionGet() const { return impl_->outboundLossFraction; }

void RTPProtocol::OutboundContribSourceAdd(std::int64_t source) {
    std::vector<std::int64_t> sources = impl_->contributingSources;
    if (source == -1) {
        sources.clear();
    } else {
        sources.push_back(source);
    }
    Detail::SendThenCache<CC::RTP::SetOutboundContributingSources>(*this, impl_->contributingSources, sources);
}
std::vector<std::int64_t> RTPProtocol::OutboundContribSourceGet() const { return impl_->contributingSources; }

void RTPProtocol::OutboundInitialTimeStampSet(std::int64_t timeStamp) {
    Detail::SendThenCache<CC::RTP::SetOutboundInitialTimeStamp>(*this, impl_->outboundInitialTimeStamp, timeStamp);
}
std::uint32_t RTPProtocol::OutboundInitialTimeStampGet() const {
    return static_cast<std::uint32_t>(impl_->outboundInitialTimeStamp);
}

void RTPProtocol::OutboundPayloadBlockSet(const std::vector<RTPPayloadBlock>& blocks) {
    std::vector<CC::RTP::PayloadBlock> wire;
    wire.reserve(blocks.size());
    for (const RTPPayloadBlock& block : blocks)
        wire.push_back({block.payloadType, block.marker, block.padding, block.extension, block.extensionProfile,
                        std::string(block.payload.begin(), block.payload.end())});
    Detail::SendOnly<CC::RTP::SetOutboundPayloadBlock>(*this, wire);
}

void RTPProtocol::OutboundForceWrongMacSet(bool force) {
    Detail::SendThenCache<CC::RTP::SetOutboundForceWrongMac>(*this, impl_->outboundForceWrongMac, force);
}
bool RTPProtocol::OutboundForceWrongMacGet() const { return impl_->outboundForceWrongMac; }

void RTPProtocol::InboundTimeStampUnitsSet(double units) {
    Detail::SendThenCache<CC::RTP::SetInboundTimeStampUnits>(*this, impl_->inboundTimeStampUnits, units);
}
double RTPProtocol::InboundTimeStampUnitsGet() const { return impl_->inboundTimeStampUnits; }

void RTPProtocol::InboundSecretSet(const Bytes& secret) {
    Detail::SendOnly<CC::RTP::SetInboundSecret>(*this, CC::SecretBytes(secret));
}

void RTPProtocol::InboundPadSet(const Bytes& pad) {
    Detail::SendOnly<CC::RTP::SetInboundPad>(*this, CC::SecretBytes(pad));
}

void RTPProtocol::InboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    Detail::SendThenCache<CC::RTP::SetInboundEncryptionProtocol>(*this, impl_->inboundEncryption, protocol);
}
RTPProtocol::EncryptionProtocol RTPProtocol::InboundEncryptionProtocolGet() const { return impl_->inboundEncryption; }

void RTPProtocol::InboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    Detail::SendThenCache<CC::RTP::SetInboundAuthenticationProtocol>(*this, impl_->inboundAuthentication, protocol);
}
RTPProtocol::AuthenticationProtocol RTPProtocol::InboundAuthenticationProtocolGet() const {
    return impl_->inboundAuthentication;
}

void RTPProtocol::InboundPayloadBufferSizeSet(std::int32_t size) {
    Detail::SendOnly<CC::RTP::SetInboundPayloadBufferSize>(*this, size);
}

std::vector<RTPProtocol::PacketInfo> RTPProtocol::InboundGetLastPackets(std::int32_t count) {
    return send<CC::RTP::GetLastPackets>(count);
}

std::vector<RTPProtocol::Bytes> RTPProtocol::InboundGetLastPayload(std::int32_t count) {
    std::vector<Bytes> payloads;
    for (const PacketInfo& packet : InboundGetLastPackets(count))
        payloads.emplace_back(packet.payload.begin(), packet.payload.end());
    return payloads;
}

}  // namespace API
