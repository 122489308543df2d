/*
 * Proxies one RTP session on a test server: the constructor creates the server object through its
 * port, and each setter sends one command and keeps the value so its getter answers locally. Kept
 * values live in Impl as KeptSetting members given the command type to send; secrets, pads,
 * payload blocks and the inbound buffer size go through SendOnly, and Impl holds no copy of them.
 * The start and stop of inbound traffic are tracked in inboundStarted, so repeats send nothing.
 * Initialize must run before SessionInfo, and Finalize drops Impl.
 */
#include "flumen/api/RTPProtocol.h"

#include <optional>
#include <stdexcept>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/RTPCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/RTPSessionInfo.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;

// Holds the port reference, the session information child and one kept value per setting; the
// remote address, outbound and inbound encryption, and authentication start default-constructed.
struct RTPProtocol::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    FlumenPort& port;
    std::optional<ChildObject<RTPSessionInfo>> sessionInfo;
    // Unknown after an interrupted start or stop: the next of either is sent.
    Detail::KeptSetting<bool> inboundStarted{false};
    Detail::KeptSetting<std::uint32_t> localSSRC{0};
    Detail::KeptSetting<std::int32_t> localPort{0};
    Detail::KeptSetting<std::int32_t> remotePort{0};
    Detail::KeptSetting<std::string> remoteAddress;
    Detail::KeptSetting<std::int64_t> outboundInterPacketGap{0};
    Detail::KeptSetting<std::int32_t> outboundMinimumPacketSize{0};
    Detail::KeptSetting<EncryptionProtocol> outboundEncryption;
    Detail::KeptSetting<AuthenticationProtocol> outboundAuthentication;
    Detail::KeptSetting<double> outboundLossFraction{0.0};
    Detail::KeptSetting<std::vector<std::int64_t>> contributingSources;
    Detail::KeptSetting<std::int64_t> outboundInitialTimeStamp{0};
    Detail::KeptSetting<bool> outboundForceWrongMac{false};
    Detail::KeptSetting<double> inboundTimeStampUnits{0.0};
    Detail::KeptSetting<EncryptionProtocol> inboundEncryption;
    Detail::KeptSetting<AuthenticationProtocol> inboundAuthentication;
};

// The port sends RTP::Create before Impl exists, and its result together with the port's client
// sets up the RPC client object; if that send throws, nothing is built.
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
    // The new child replaces any earlier one held in the optional.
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
    // Until Initialize has made the child, this throws std::runtime_error with the child type's
    // name followed by ": value not set.".
    if (!impl_->sessionInfo) throw std::runtime_error(ChildObject<RTPSessionInfo>::TypeName() + ": value not set.");
    return impl_->sessionInfo->Get();
}

void RTPProtocol::SessionCreate() {
    // StartInbound is sent only when inboundStarted is not already known to be true; Keep runs
    // only after the send returned, so a throw skips it and leaves the kept state as SendChanging
    // left it.
    if (impl_->inboundStarted.Is(true)) return;
    Detail::SendChanging([&] { send<CC::RTP::StartInbound>(); }, impl_->inboundStarted);
    impl_->inboundStarted.Keep(true);
}

void RTPProtocol::SessionDestroy() {
    // Mirror of SessionCreate with StopInbound: a second call after a completed stop sends
    // nothing.
    if (impl_->inboundStarted.Is(false)) return;
    Detail::SendChanging([&] { send<CC::RTP::StopInbound>(); }, impl_->inboundStarted);
    impl_->inboundStarted.Keep(false);
}

void RTPProtocol::SessionAddDestination(const std::string& address, std::int32_t port) {
    // Each step can throw and stops the rest, so a rejected address sends neither the port nor
    // StartOutbound.
    RemoteAddressSet(address);
    RemotePortSet(port);
    send<CC::RTP::StartOutbound>();
}

// Like every kept setter below, this hands the value and the command type to the KeptSetting; the
// getter reads the kept value and sends nothing.
void RTPProtocol::RemoteAddressSet(const std::string& address) {
    impl_->remoteAddress.Set<CC::RTP::SetRemoteAddress>(*this, address);
}
std::string RTPProtocol::RemoteAddressGet() const { return impl_->remoteAddress.Get(); }

void RTPProtocol::RemotePortSet(std::int32_t port) {
    impl_->remotePort.Set<CC::RTP::SetRemotePort>(*this, port);
}
std::int32_t RTPProtocol::RemotePortGet() const { return impl_->remotePort.Get(); }

void RTPProtocol::LocalPortSet(std::int32_t port) {
    impl_->localPort.Set<CC::RTP::SetLocalPort>(*this, port);
}
std::int32_t RTPProtocol::LocalPortGet() const { return impl_->localPort.Get(); }

void RTPProtocol::LocalSSRCSet(std::uint32_t ssrc) {
    impl_->localSSRC.Set<CC::RTP::SetLocalSSRC>(*this, ssrc);
}
std::int32_t RTPProtocol::LocalSSRCGet() const { return static_cast<std::int32_t>(impl_->localSSRC.Get()); }

void RTPProtocol::OutboundInterPacketGapSet(std::int64_t gap) {
    impl_->outboundInterPacketGap.Set<CC::RTP::SetOutboundInterPacketGap>(*this, gap);
}
std::int64_t RTPProtocol::OutboundInterPacketGapGet() const { return impl_->outboundInterPacketGap.Get(); }

void RTPProtocol::OutboundMinimumPacketSizeSet(std::int32_t size) {
    impl_->outboundMinimumPacketSize.Set<CC::RTP::SetOutboundMinimumPacketSize>(*this, size);
}
std::int32_t RTPProtocol::OutboundMinimumPacketSizeGet() const { return impl_->outboundMinimumPacketSize.Get(); }

void RTPProtocol::OutboundSecretSet(const Bytes& secret) {
    // Wrapped in SecretBytes and sent through SendOnly; Impl holds no copy, and there is no
    // getter.
    Detail::SendOnly<CC::RTP::SetOutboundSecret>(*this, CC::SecretBytes(secret));
}

void RTPProtocol::OutboundPadSet(const Bytes& pad) {
    Detail::SendOnly<CC::RTP::SetOutboundPad>(*this, CC::SecretBytes(pad));
}

void RTPProtocol::OutboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    impl_->outboundEncryption.Set<CC::RTP::SetOutboundEncryptionProtocol>(*this, protocol);
}
RTPProtocol::EncryptionProtocol RTPProtocol::OutboundEncryptionProtocolGet() const {
    return impl_->outboundEncryption.Get();
}

void RTPProtocol::OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    impl_->outboundAuthentication.Set<CC::RTP::SetOutboundAuthenticationProtocol>(*this, protocol);
}
RTPProtocol::AuthenticationProtocol RTPProtocol::OutboundAuthenticationProtocolGet() const {
    return impl_->outboundAuthentication.Get();
}

void RTPProtocol::OutboundLossFractionSet(double fraction) {
    impl_->outboundLossFraction.Set<CC::RTP::SetOutboundLossFraction>(*this, fraction);
}
double RTPProtocol::OutboundLossFractionGet() const { return impl_->outboundLossFraction.Get(); }

void RTPProtocol::OutboundContribSourceAdd(std::int64_t source) {
    // -1 clears the list, also one left unknown by an interrupted change.
    std::vector<std::int64_t> sources;
    if (source != -1) {
        // Any other value is appended to the kept list and the whole list is sent: with {5} kept,
        // adding 7 sends {5, 7}, while adding -1 sends an empty list.
        sources = impl_->contributingSources.Get();
        sources.push_back(source);
    }
    impl_->contributingSources.Set<CC::RTP::SetOutboundContributingSources>(*this, sources);
}
std::vector<std::int64_t> RTPProtocol::OutboundContribSourceGet() const { return impl_->contributingSources.Get(); }

void RTPProtocol::OutboundInitialTimeStampSet(std::int64_t timeStamp) {
    impl_->outboundInitialTimeStamp.Set<CC::RTP::SetOutboundInitialTimeStamp>(*this, timeStamp);
}
std::uint32_t RTPProtocol::OutboundInitialTimeStampGet() const {
    return static_cast<std::uint32_t>(impl_->outboundInitialTimeStamp.Get());
}

void RTPProtocol::OutboundPayloadBlockSet(const std::vector<RTPPayloadBlock>& blocks) {
    // Each block becomes a wire block with the header fields in the order payload type, marker,
    // padding, extension, extension profile, then the payload bytes copied into a std::string of
    // the same length, so a 3-byte payload gives a 3-character string; the list is sent as it is
    // and not kept.
    std::vector<CC::RTP::PayloadBlock> wire;
    wire.reserve(blocks.size());
    for (const RTPPayloadBlock& block : blocks)
        wire.push_back({block.payloadType, block.marker, block.padding, block.extension, block.extensionProfile,
                        std::string(block.payload.begin(), block.payload.end())});
    Detail::SendOnly<CC::RTP::SetOutboundPayloadBlock>(*this, wire);
}

void RTPProtocol::OutboundForceWrongMacSet(bool force) {
    impl_->outboundForceWrongMac.Set<CC::RTP::SetOutboundForceWrongMac>(*this, force);
}
bool RTPProtocol::OutboundForceWrongMacGet() const { return impl_->outboundForceWrongMac.Get(); }

void RTPProtocol::InboundTimeStampUnitsSet(double units) {
    impl_->inboundTimeStampUnits.Set<CC::RTP::SetInboundTimeStampUnits>(*this, units);
}
double RTPProtocol::InboundTimeStampUnitsGet() const { return impl_->inboundTimeStampUnits.Get(); }

void RTPProtocol::InboundSecretSet(const Bytes& secret) {
    Detail::SendOnly<CC::RTP::SetInboundSecret>(*this, CC::SecretBytes(secret));
}

void RTPProtocol::InboundPadSet(const Bytes& pad) {
    Detail::SendOnly<CC::RTP::SetInboundPad>(*this, CC::SecretBytes(pad));
}

void RTPProtocol::InboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    impl_->inboundEncryption.Set<CC::RTP::SetInboundEncryptionProtocol>(*this, protocol);
}
RTPProtocol::EncryptionProtocol RTPProtocol::InboundEncryptionProtocolGet() const { return impl_->inboundEncryption.Get(); }

void RTPProtocol::InboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    impl_->inboundAuthentication.Set<CC::RTP::SetInboundAuthenticationProtocol>(*this, protocol);
}
RTPProtocol::AuthenticationProtocol RTPProtocol::InboundAuthenticationProtocolGet() const {
    return impl_->inboundAuthentication.Get();
}

void RTPProtocol::InboundPayloadBufferSizeSet(std::int32_t size) {
    // Sent and not kept, so there is no matching getter.
    Detail::SendOnly<CC::RTP::SetInboundPayloadBufferSize>(*this, size);
}

std::vector<RTPProtocol::PacketInfo> RTPProtocol::InboundGetLastPackets(std::int32_t count) {
    // Asks the server on every call; count is passed through unchanged.
    return send<CC::RTP::GetLastPackets>(count);
}

std::vector<RTPProtocol::Bytes> RTPProtocol::InboundGetLastPayload(std::int32_t count) {
    // Copies each packet's payload into a byte vector in the packets' order; one packet list is
    // fetched per call, so all payloads come from one server answer.
    std::vector<Bytes> payloads;
    for (const PacketInfo& packet : InboundGetLastPackets(count))
        payloads.emplace_back(packet.payload.begin(), packet.payload.end());
    return payloads;
}

}  // namespace API
