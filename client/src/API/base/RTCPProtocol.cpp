/*
 * Client side of an RTCP session on a port: the constructor has the port send the create command
 * and binds to the remote id it returns. Settings live in kept settings in the Impl, where each
 * setter hands its value and command type to one and each getter reads it back; secrets, pads and
 * sequence numbers are only sent. SessionInfo and refresh each make a new session-information
 * child in place of the last. Inbound and outbound captures come from the port and are reused only
 * while the port still lists the same object.
 */
#include "flumen/api/RTCPProtocol.h"

#include <optional>

#include "flumen/api/CaptureRawPacket.h"
#include "flumen/api/ChildObject.h"
#include "flumen/communication/RTCPCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/RTCPSessionInfo.h"
#include "flumen/api/RTPProtocol.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;
namespace RTCP = CC::RTCP;

namespace {

// A capture the session made through its port. The object id tells it apart
// from a later capture that happens to take the same address.
struct HeldCapture {
    // Null when nothing is held; Capture also resets it once the port no longer lists the held
    // capture.
    CaptureRawPacket* capture = nullptr;
    std::int32_t objectId = 0;
};

}  // namespace

struct RTCPProtocol::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    // The held capture while the port still holds it; else a new one.
    CaptureRawPacket* Capture(HeldCapture& held) {
        // A held capture is kept only if the port still lists that address with the same object
        // id. A hold of {A, 5} returns A while the port lists A with id 5; if the port now lists a
        // capture at A with id 6, the hold is dropped and a new capture is added.
        if (held.capture) {
            for (CaptureRawPacket* capture : port.RxCaptureBasicGet())
                if (capture == held.capture && capture->ObjectIdGet() == held.objectId) return capture;
            // Cleared before adding, so an add that throws leaves nothing held.
            held = {};
        }
        CaptureRawPacket* capture = port.RxCaptureBasicAdd();
        // The object id is read once, here, and compared on later calls.
        held = {capture, capture->ObjectIdGet()};
        return capture;
    }

    FlumenPort& port;
    // Empty until the first SessionInfo call.
    std::optional<ChildObject<RTCPSessionInfo>> sessionInfo;
    // Numbers start at 0 and flags at false; the strings, the address and the protocols are built
    // without an initial value.
    Detail::KeptSetting<std::int32_t> localPort{0};
    Detail::KeptSetting<std::int32_t> remotePort{0};
    Detail::KeptSetting<std::string> remoteAddress;
    Detail::KeptSetting<std::int64_t> localSSRC{0};
    Detail::KeptSetting<std::int32_t> packetizationPeriod{0};
    Detail::KeptSetting<std::int32_t> sessionBandwidth{0};
    Detail::KeptSetting<std::int32_t> timestampUnit{0};
    Detail::KeptSetting<double> controlTrafficFraction{0.0};
    // One kept string per source description item, each paired with a send flag on the next line.
    Detail::KeptSetting<std::string> cname, name, email, phone, location, note, tool;
    Detail::KeptSetting<bool> sendCName{false}, sendName{false}, sendEmail{false}, sendPhone{false},
        sendLocation{false}, sendNote{false}, sendTool{false};
    Detail::KeptSetting<EncryptionProtocol> inboundEncryption;
    Detail::KeptSetting<EncryptionProtocol> outboundEncryption;
    Detail::KeptSetting<AuthenticationProtocol> inboundAuthentication;
    Detail::KeptSetting<AuthenticationProtocol> outboundAuthentication;
    // Packet-shaping switches, each set through its own command.
    Detail::KeptSetting<std::int32_t> minRtcpPacketSize{0};
    Detail::KeptSetting<bool> wrongRtcpMacBytes{false};
    Detail::KeptSetting<bool> disableReports{false};
    Detail::KeptSetting<bool> disableBye{false};
    Detail::KeptSetting<bool> enableXr{false};
    // The outbound capture id is kept here; the inbound one has no kept value and is asked of the
    // server.
    Detail::KeptSetting<std::int64_t> outboundCaptureId{0};
    // Two separate holds, so the inbound and outbound captures are made and checked independently.
    HeldCapture inboundCapture;
    HeldCapture outboundCapture;
};

// The create command is sent through the port while the bases are initialized, so if it throws,
// neither the client object nor the Impl is made.
RTCPProtocol::RTCPProtocol(FlumenPort& port)
    : AbstractObject(port, "RTCPProtocol"),
      Corvane::RPC::ClientObject<RTCPProtocol>(port.getClient(), port.send<RTCP::Create>()),
      impl_(std::make_unique<Impl>(port)) {}

RTCPProtocol::~RTCPProtocol() = default;

// Each attribute reads through its getter, so InboundCaptureId goes to the server on every read
// while the others answer from kept values.
bool RTCPProtocol::Initialize() {
    RegisterAttribute("LocalPort", &RTCPProtocol::LocalPortGet);
    RegisterAttribute("RemotePort", &RTCPProtocol::RemotePortGet);
    RegisterAttribute("RemoteAddress", &RTCPProtocol::RemoteAddressGet);
    RegisterAttribute("LocalSSRC", &RTCPProtocol::LocalSSRCGet);
    RegisterAttribute("PacketizationPeriod", &RTCPProtocol::PacketizationPeriodGet);
    RegisterAttribute("SessionBandwidth", &RTCPProtocol::SessionBandwidthGet);
    RegisterAttribute("TimestampUnit", &RTCPProtocol::TimestampUnitGet);
    RegisterAttribute("ControlTrafficFrag", &RTCPProtocol::ControlTrafficFragGet);
    // Both names show the CNAME item.
    RegisterAttribute("SDESCCName", &RTCPProtocol::SDESCNameGet);
    RegisterAttribute("SDESCName", &RTCPProtocol::SDESCNameGet);
    RegisterAttribute("SDESName", &RTCPProtocol::SDESNameGet);
    RegisterAttribute("SDESEmail", &RTCPProtocol::SDESEmailGet);
    RegisterAttribute("SDESPhone", &RTCPProtocol::SDESPhoneGet);
    RegisterAttribute("SDESLoc", &RTCPProtocol::SDESLocGet);
    RegisterAttribute("SDESTool", &RTCPProtocol::SDESToolGet);
    RegisterAttribute("SDESNote", &RTCPProtocol::SDESNoteGet);
    RegisterAttribute("SDESSendCName", &RTCPProtocol::SDESSendCNameGet);
    RegisterAttribute("SDESSendName", &RTCPProtocol::SDESSendNameGet);
    RegisterAttribute("SDESSendEmail", &RTCPProtocol::SDESSendEmailGet);
    RegisterAttribute("SDESSendPhone", &RTCPProtocol::SDESSendPhoneGet);
    RegisterAttribute("SDESSendLoc", &RTCPProtocol::SDESSendLocGet);
    RegisterAttribute("SDESSendNote", &RTCPProtocol::SDESSendNoteGet);
    RegisterAttribute("SDESSendTool", &RTCPProtocol::SDESSendToolGet);
    RegisterAttribute("MinRtcpPacketSize", &RTCPProtocol::MinRtcpPacketSizeGet);
    RegisterAttribute("WrongRtcpMacBytes", &RTCPProtocol::WrongRtcpMacBytesGet);
    RegisterAttribute("DisableRtcpReports", &RTCPProtocol::DisableRtcpReportsGet);
    RegisterAttribute("DisableRtcpBye", &RTCPProtocol::DisableRtcpByeGet);
    RegisterAttribute("InboundCaptureId", &RTCPProtocol::InboundCaptureIdGet);
    RegisterAttribute("OutboundCaptureId", &RTCPProtocol::OutboundCaptureIdGet);
    RegisterAttribute("EnableRtcpXr", &RTCPProtocol::EnableRtcpXrGet);
    return AbstractObject::Initialize();
}

bool RTCPProtocol::Finalize() {
    // Releasing the Impl drops the session-information child, the kept settings and the capture
    // holds; every getter, setter and capture call needs it, so none may run after Finalize.
    impl_.reset();
    return AbstractObject::Finalize();
}

// The refresh walk then reaches the new session information among the
// children, which so fetches a second time.
void RTCPProtocol::RefreshImpl() { SessionInfo(); }

RTCPSessionInfo* RTCPProtocol::SessionInfo() {
    // A new object on every call, which the optional then holds in place of the earlier child; a
    // pointer from an earlier call refers to the replaced one.
    ChildObject<RTCPSessionInfo> info(new RTCPSessionInfo(*this));
    impl_->sessionInfo = std::move(info);
    return impl_->sessionInfo->Get();
}

// Every getter and setter pair below follows one pattern: the setter passes the value with the
// command type to its kept setting, and the getter returns that setting's value.
std::int32_t RTCPProtocol::LocalPortGet() const { return impl_->localPort.Get(); }
void RTCPProtocol::LocalPortSet(std::int32_t port) {
    impl_->localPort.Set<RTCP::SetLocalPort>(*this, port);
}
std::int32_t RTCPProtocol::RemotePortGet() const { return impl_->remotePort.Get(); }
void RTCPProtocol::RemotePortSet(std::int32_t port) {
    impl_->remotePort.Set<RTCP::SetRemotePort>(*this, port);
}
// Returned by value, while the SDES items below are returned by reference.
std::string RTCPProtocol::RemoteAddressGet() const { return impl_->remoteAddress.Get(); }
void RTCPProtocol::RemoteAddressSet(const std::string& address) {
    impl_->remoteAddress.Set<RTCP::SetRemoteIP>(*this, address);
}
std::int64_t RTCPProtocol::LocalSSRCGet() const { return impl_->localSSRC.Get(); }
void RTCPProtocol::LocalSSRCSet(std::int64_t ssrc) {
    impl_->localSSRC.Set<RTCP::SetLocalSSRC>(*this, ssrc);
}
std::int32_t RTCPProtocol::PacketizationPeriodGet() const { return impl_->packetizationPeriod.Get(); }
void RTCPProtocol::PacketizationPeriodSet(std::int32_t period) {
    impl_->packetizationPeriod.Set<RTCP::SetPacketizationPeriod>(*this, period);
}
std::int32_t RTCPProtocol::SessionBandwidthGet() const { return impl_->sessionBandwidth.Get(); }
void RTCPProtocol::SessionBandwidthSet(std::int32_t bandwidth) {
    impl_->sessionBandwidth.Set<RTCP::SetSessionBandwidth>(*this, bandwidth);
}
std::int32_t RTCPProtocol::TimestampUnitGet() const { return impl_->timestampUnit.Get(); }
void RTCPProtocol::TimestampUnitSet(std::int32_t unit) {
    impl_->timestampUnit.Set<RTCP::SetTimestampUnit>(*this, unit);
}
double RTCPProtocol::ControlTrafficFragGet() const { return impl_->controlTrafficFraction.Get(); }
void RTCPProtocol::ControlTrafficFragSet(double fraction) {
    impl_->controlTrafficFraction.Set<RTCP::SetControlTrafficFrag>(*this, fraction);
}

// References into the Impl: they follow the kept setting and must not be used after Finalize
// releases it.
const std::string& RTCPProtocol::SDESCNameGet() const { return impl_->cname.Get(); }
void RTCPProtocol::SDESCNameSet(const std::string& item) {
    impl_->cname.Set<RTCP::SetSDESCName>(*this, item);
}
const std::string& RTCPProtocol::SDESNameGet() const { return impl_->name.Get(); }
void RTCPProtocol::SDESNameSet(const std::string& item) {
    impl_->name.Set<RTCP::SetSDESName>(*this, item);
}
const std::string& RTCPProtocol::SDESEmailGet() const { return impl_->email.Get(); }
void RTCPProtocol::SDESEmailSet(const std::string& item) {
    impl_->email.Set<RTCP::SetSDESEmail>(*this, item);
}
const std::string& RTCPProtocol::SDESPhoneGet() const { return impl_->phone.Get(); }
void RTCPProtocol::SDESPhoneSet(const std::string& item) {
    impl_->phone.Set<RTCP::SetSDESPhone>(*this, item);
}
const std::string& RTCPProtocol::SDESLocGet() const { return impl_->location.Get(); }
void RTCPProtocol::SDESLocSet(const std::string& item) {
    impl_->location.Set<RTCP::SetSDESLoc>(*this, item);
}
const std::string& RTCPProtocol::SDESToolGet() const { return impl_->tool.Get(); }
void RTCPProtocol::SDESToolSet(const std::string& item) {
    impl_->tool.Set<RTCP::SetSDESTool>(*this, item);
}
const std::string& RTCPProtocol::SDESNoteGet() const { return impl_->note.Get(); }
void RTCPProtocol::SDESNoteSet(const std::string& item) {
    impl_->note.Set<RTCP::SetSDESNote>(*this, item);
}

bool RTCPProtocol::SDESSendCNameGet() const { return impl_->sendCName.Get(); }
void RTCPProtocol::SDESSendCNameSet(bool send) {
    impl_->sendCName.Set<RTCP::SetSDESSendCName>(*this, send);
}
bool RTCPProtocol::SDESSendNameGet() const { return impl_->sendName.Get(); }
void RTCPProtocol::SDESSendNameSet(bool send) {
    impl_->sendName.Set<RTCP::SetSDESSendName>(*this, send);
}
bool RTCPProtocol::SDESSendEmailGet() const { return impl_->sendEmail.Get(); }
void RTCPProtocol::SDESSendEmailSet(bool send) {
    impl_->sendEmail.Set<RTCP::SetSDESSendEmail>(*this, send);
}
bool RTCPProtocol::SDESSendPhoneGet() const { return impl_->sendPhone.Get(); }
void RTCPProtocol::SDESSendPhoneSet(bool send) {
    impl_->sendPhone.Set<RTCP::SetSDESSendPhone>(*this, send);
}
bool RTCPProtocol::SDESSendLocGet() const { return impl_->sendLocation.Get(); }
void RTCPProtocol::SDESSendLocSet(bool send) {
    impl_->sendLocation.Set<RTCP::SetSDESSendLoc>(*this, send);
}
bool RTCPProtocol::SDESSendNoteGet() const { return impl_->sendNote.Get(); }
void RTCPProtocol::SDESSendNoteSet(bool send) {
    impl_->sendNote.Set<RTCP::SetSDESSendNote>(*this, send);
}
bool RTCPProtocol::SDESSendToolGet() const { return impl_->sendTool.Get(); }
void RTCPProtocol::SDESSendToolSet(bool send) {
    impl_->sendTool.Set<RTCP::SetSDESSendTool>(*this, send);
}

// Secrets and pads are wrapped as secret bytes and sent only; nothing is kept, so they have no
// getters and no attributes.
void RTCPProtocol::InboundSecretSet(const Bytes& secret) {
    Detail::SendOnly<RTCP::SetInboundSecret>(*this, CC::SecretBytes(secret));
}
void RTCPProtocol::InboundPadSet(const Bytes& pad) {
    Detail::SendOnly<RTCP::SetInboundPad>(*this, CC::SecretBytes(pad));
}
void RTCPProtocol::OutboundSecretSet(const Bytes& secret) {
    Detail::SendOnly<RTCP::SetOutboundSecret>(*this, CC::SecretBytes(secret));
}
void RTCPProtocol::OutboundPadSet(const Bytes& pad) {
    Detail::SendOnly<RTCP::SetOutboundPad>(*this, CC::SecretBytes(pad));
}

// The protocols are kept like the other settings but are not registered as attributes in
// Initialize.
RTCPProtocol::EncryptionProtocol RTCPProtocol::InboundEncryptionProtocolGet() const {
    return impl_->inboundEncryption.Get();
}
void RTCPProtocol::InboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    impl_->inboundEncryption.Set<RTCP::SetInboundEncryptionProtocol>(*this, protocol);
}
RTCPProtocol::EncryptionProtocol RTCPProtocol::OutboundEncryptionProtocolGet() const {
    return impl_->outboundEncryption.Get();
}
void RTCPProtocol::OutboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    impl_->outboundEncryption.Set<RTCP::SetOutboundEncryptionProtocol>(*this, protocol);
}
RTCPProtocol::AuthenticationProtocol RTCPProtocol::InboundAuthenticationProtocolGet() const {
    return impl_->inboundAuthentication.Get();
}
void RTCPProtocol::InboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    impl_->inboundAuthentication.Set<RTCP::SetInboundAuthenticationProtocol>(*this, protocol);
}
RTCPProtocol::AuthenticationProtocol RTCPProtocol::OutboundAuthenticationProtocolGet() const {
    return impl_->outboundAuthentication.Get();
}
void RTCPProtocol::OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    impl_->outboundAuthentication.Set<RTCP::SetOutboundAuthenticationProtocol>(*this, protocol);
}

std::int32_t RTCPProtocol::MinRtcpPacketSizeGet() const { return impl_->minRtcpPacketSize.Get(); }
void RTCPProtocol::MinRtcpPacketSizeSet(std::int32_t size) {
    impl_->minRtcpPacketSize.Set<RTCP::SetMinRtcpPacketSize>(*this, size);
}
bool RTCPProtocol::WrongRtcpMacBytesGet() const { return impl_->wrongRtcpMacBytes.Get(); }
void RTCPProtocol::WrongRtcpMacBytesSet(bool wrong) {
    impl_->wrongRtcpMacBytes.Set<RTCP::SetWrongRtcpMacBytes>(*this, wrong);
}
bool RTCPProtocol::DisableRtcpReportsGet() const { return impl_->disableReports.Get(); }
void RTCPProtocol::DisableRtcpReportsSet(bool disable) {
    impl_->disableReports.Set<RTCP::SetDisableRtcpReports>(*this, disable);
}
bool RTCPProtocol::DisableRtcpByeGet() const { return impl_->disableBye.Get(); }
void RTCPProtocol::DisableRtcpByeSet(bool disable) {
    impl_->disableBye.Set<RTCP::SetDisableRtcpBye>(*this, disable);
}
bool RTCPProtocol::EnableRtcpXrGet() const { return impl_->enableXr.Get(); }
void RTCPProtocol::EnableRtcpXrSet(bool enable) {
    impl_->enableXr.Set<RTCP::SetEnableRtcpXr>(*this, enable);
}
// Sent only, like the secrets; there is no getter.
void RTCPProtocol::RtcpSequenceNumbersSet(const std::vector<std::int32_t>& numbers) {
    Detail::SendOnly<RTCP::SetSequenceNumbers>(*this, numbers);
}

// Sends a request on every call instead of reading a kept value.
std::int64_t RTCPProtocol::InboundCaptureIdGet() const { return send<RTCP::GetInboundCaptureId>(); }
std::int64_t RTCPProtocol::OutboundCaptureIdGet() const { return impl_->outboundCaptureId.Get(); }
// Kept and sent like the other settings; nothing here ties this number to the capture that
// OutboundCaptureGet returns.
void RTCPProtocol::OutboundCaptureIdSet(std::int64_t id) {
    impl_->outboundCaptureId.Set<RTCP::SetOutboundCaptureId>(*this, id);
}

void RTCPProtocol::SessionAddDestination(const std::string& address, std::int32_t port) {
    // Address and port go through their setters, so both are kept. StartOutbound is sent only
    // after both setters return, so a throwing setter leaves it unsent.
    RemoteAddressSet(address);
    RemotePortSet(port);
    send<RTCP::StartOutbound>();
}

void RTCPProtocol::SessionWatchRtpSession(RTPProtocol& session) {
    // Only the RTP session's remote id is sent; nothing about the watch is kept here.
    send<RTCP::WatchRTPSession>(session.getRemoteId());
}

void RTCPProtocol::SessionCreate() {}

void RTCPProtocol::SessionDestroy() {}

// Each call returns the held inbound capture if the port still lists it, else adds one to the port
// and holds it.
CaptureRawPacket* RTCPProtocol::InboundCaptureGet() { return impl_->Capture(impl_->inboundCapture); }

// Same as InboundCaptureGet with the outbound hold; each side adds its own capture to the port.
CaptureRawPacket* RTCPProtocol::OutboundCaptureGet() { return impl_->Capture(impl_->outboundCapture); }

void RTCPProtocol::CaptureRemove(CaptureRawPacket& capture) {
    // Matched by address only, and before the port removes the capture; a capture held as inbound
    // is never also cleared as outbound.
    const bool inbound = impl_->inboundCapture.capture == &capture;
    const bool outbound = !inbound && impl_->outboundCapture.capture == &capture;
    // A capture held by neither side is still removed from the port.
    impl_->port.RxCaptureBasicRemove(capture);
    // Holds are cleared only after removal returns, so a throwing removal leaves them in place.
    if (inbound) impl_->inboundCapture = {};
    if (outbound) impl_->outboundCapture = {};
}

}  // namespace API
