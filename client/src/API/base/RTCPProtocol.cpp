#include "RTCPProtocol.h"

#include <optional>

#include "CaptureRawPacket.h"
#include "ChildObject.h"
#include "Corvane/Communication/RTCPCommands.h"
#include "FlumenPort.h"
#include "RTCPSessionInfo.h"
#include "RTPProtocol.h"
#include "RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;
namespace RTCP = CC::RTCP;

namespace {

// A capture the session made through its port. The object id tells it apart
// from a later capture that happens to take the same address.
struct HeldCapture {
    CaptureRawPacket* capture = nullptr;
    std::int32_t objectId = 0;
};

}  // namespace

struct RTCPProtocol::Impl {
    explicit Impl(FlumenPort& port) : port(port) {}

    // The held capture while the port still holds it; else a new one.
    CaptureRawPacket* Capture(HeldCapture& held) {
        if (held.capture) {
            for (CaptureRawPacket* capture : port.RxCaptureBasicGet())
                if (capture == held.capture && capture->ObjectIdGet() == held.objectId) return capture;
            held = {};
        }
        CaptureRawPacket* capture = port.RxCaptureBasicAdd();
        held = {capture, capture->ObjectIdGet()};
        return capture;
    }

    FlumenPort& port;
    std::optional<ChildObject<RTCPSessionInfo>> sessionInfo;
    std::int32_t localPort = 0;
    std::int32_t remotePort = 0;
    std::string remoteAddress;
    std::int64_t localSSRC = 0;
    std::int32_t packetizationPeriod = 0;
    std::int32_t sessionBandwidth = 0;
    std::int32_t timestampUnit = 0;
    double controlTrafficFraction = 0.0;
    std::string cname, name, email, phone, location, note, tool;
    bool sendCName = false, sendName = false, sendEmail = false, sendPhone = false, sendLocation = false,
         sendNote = false, sendTool = false;
    EncryptionProtocol inboundEncryption{};
    EncryptionProtocol outboundEncryption{};
    AuthenticationProtocol inboundAuthentication{};
    AuthenticationProtocol outboundAuthentication{};
    std::int32_t minRtcpPacketSize = 0;
    bool wrongRtcpMacBytes = false;
    bool disableReports = false;
    bool disableBye = false;
    bool enableXr = false;
    std::int64_t outboundCaptureId = 0;
    HeldCapture inboundCapture;
    HeldCapture outboundCapture;
};

RTCPProtocol::RTCPProtocol(FlumenPort& port)
    : AbstractObject(port, "RTCPProtocol"),
      Corvane::RPC::ClientObject<RTCPProtocol>(port.getClient(), port.send<RTCP::Create>()),
      impl_(std::make_unique<Impl>(port)) {}

RTCPProtocol::~RTCPProtocol() = default;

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
    impl_.reset();
    return AbstractObject::Finalize();
}

// The refresh walk then reaches the new session information among the
// children, which so fetches a second time.
void RTCPProtocol::RefreshImpl() { SessionInfo(); }

RTCPSessionInfo* RTCPProtocol::SessionInfo() {
    ChildObject<RTCPSessionInfo> info(new RTCPSessionInfo(*this));
    impl_->sessionInfo = std::move(info);
    return impl_->sessionInfo->Get();
}

std::int32_t RTCPProtocol::LocalPortGet() const { return impl_->localPort; }
void RTCPProtocol::LocalPortSet(std::int32_t port) {
    Detail::SendThenCache<RTCP::SetLocalPort>(*this, impl_->localPort, port);
}
std::int32_t RTCPProtocol::RemotePortGet() const { return impl_->remotePort; }
void RTCPProtocol::RemotePortSet(std::int32_t port) {
    Detail::SendThenCache<RTCP::SetRemotePort>(*this, impl_->remotePort, port);
}
std::string RTCPProtocol::RemoteAddressGet() const { return impl_->remoteAddress; }
void RTCPProtocol::RemoteAddressSet(const std::string& address) {
    Detail::SendThenCache<RTCP::SetRemoteIP>(*this, impl_->remoteAddress, address);
}
std::int64_t RTCPProtocol::LocalSSRCGet() const { return impl_->localSSRC; }
void RTCPProtocol::LocalSSRCSet(std::int64_t ssrc) {
    Detail::SendThenCache<RTCP::SetLocalSSRC>(*this, impl_->localSSRC, ssrc);
}
std::int32_t RTCPProtocol::PacketizationPeriodGet() const { return impl_->packetizationPeriod; }
void RTCPProtocol::PacketizationPeriodSet(std::int32_t period) {
    Detail::SendThenCache<RTCP::SetPacketizationPeriod>(*this, impl_->packetizationPeriod, period);
}
std::int32_t RTCPProtocol::SessionBandwidthGet() const { return impl_->sessionBandwidth; }
void RTCPProtocol::SessionBandwidthSet(std::int32_t bandwidth) {
    Detail::SendThenCache<RTCP::SetSessionBandwidth>(*this, impl_->sessionBandwidth, bandwidth);
}
std::int32_t RTCPProtocol::TimestampUnitGet() const { return impl_->timestampUnit; }
void RTCPProtocol::TimestampUnitSet(std::int32_t unit) {
    Detail::SendThenCache<RTCP::SetTimestampUnit>(*this, impl_->timestampUnit, unit);
}
double RTCPProtocol::ControlTrafficFragGet() const { return impl_->controlTrafficFraction; }
void RTCPProtocol::ControlTrafficFragSet(double fraction) {
    Detail::SendThenCache<RTCP::SetControlTrafficFrag>(*this, impl_->controlTrafficFraction, fraction);
}

const std::string& RTCPProtocol::SDESCNameGet() const { return impl_->cname; }
void RTCPProtocol::SDESCNameSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESCName>(*this, impl_->cname, item);
}
const std::string& RTCPProtocol::SDESNameGet() const { return impl_->name; }
void RTCPProtocol::SDESNameSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESName>(*this, impl_->name, item);
}
const std::string& RTCPProtocol::SDESEmailGet() const { return impl_->email; }
void RTCPProtocol::SDESEmailSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESEmail>(*this, impl_->email, item);
}
const std::string& RTCPProtocol::SDESPhoneGet() const { return impl_->phone; }
void RTCPProtocol::SDESPhoneSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESPhone>(*this, impl_->phone, item);
}
const std::string& RTCPProtocol::SDESLocGet() const { return impl_->location; }
void RTCPProtocol::SDESLocSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESLoc>(*this, impl_->location, item);
}
const std::string& RTCPProtocol::SDESToolGet() const { return impl_->tool; }
void RTCPProtocol::SDESToolSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESTool>(*this, impl_->tool, item);
}
const std::string& RTCPProtocol::SDESNoteGet() const { return impl_->note; }
void RTCPProtocol::SDESNoteSet(const std::string& item) {
    Detail::SendThenCache<RTCP::SetSDESNote>(*this, impl_->note, item);
}

bool RTCPProtocol::SDESSendCNameGet() const { return impl_->sendCName; }
void RTCPProtocol::SDESSendCNameSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendCName>(*this, impl_->sendCName, send);
}
bool RTCPProtocol::SDESSendNameGet() const { return impl_->sendName; }
void RTCPProtocol::SDESSendNameSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendName>(*this, impl_->sendName, send);
}
bool RTCPProtocol::SDESSendEmailGet() const { return impl_->sendEmail; }
void RTCPProtocol::SDESSendEmailSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendEmail>(*this, impl_->sendEmail, send);
}
bool RTCPProtocol::SDESSendPhoneGet() const { return impl_->sendPhone; }
void RTCPProtocol::SDESSendPhoneSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendPhone>(*this, impl_->sendPhone, send);
}
bool RTCPProtocol::SDESSendLocGet() const { return impl_->sendLocation; }
void RTCPProtocol::SDESSendLocSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendLoc>(*this, impl_->sendLocation, send);
}
bool RTCPProtocol::SDESSendNoteGet() const { return impl_->sendNote; }
void RTCPProtocol::SDESSendNoteSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendNote>(*this, impl_->sendNote, send);
}
bool RTCPProtocol::SDESSendToolGet() const { return impl_->sendTool; }
void RTCPProtocol::SDESSendToolSet(bool send) {
    Detail::SendThenCache<RTCP::SetSDESSendTool>(*this, impl_->sendTool, send);
}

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

RTCPProtocol::EncryptionProtocol RTCPProtocol::InboundEncryptionProtocolGet() const {
    return impl_->inboundEncryption;
}
void RTCPProtocol::InboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    Detail::SendThenCache<RTCP::SetInboundEncryptionProtocol>(*this, impl_->inboundEncryption, protocol);
}
RTCPProtocol::EncryptionProtocol RTCPProtocol::OutboundEncryptionProtocolGet() const {
    return impl_->outboundEncryption;
}
void RTCPProtocol::OutboundEncryptionProtocolSet(EncryptionProtocol protocol) {
    Detail::SendThenCache<RTCP::SetOutboundEncryptionProtocol>(*this, impl_->outboundEncryption, protocol);
}
RTCPProtocol::AuthenticationProtocol RTCPProtocol::InboundAuthenticationProtocolGet() const {
    return impl_->inboundAuthentication;
}
void RTCPProtocol::InboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    Detail::SendThenCache<RTCP::SetInboundAuthenticationProtocol>(*this, impl_->inboundAuthentication, protocol);
}
RTCPProtocol::AuthenticationProtocol RTCPProtocol::OutboundAuthenticationProtocolGet() const {
    return impl_->outboundAuthentication;
}
void RTCPProtocol::OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol) {
    Detail::SendThenCache<RTCP::SetOutboundAuthenticationProtocol>(*this, impl_->outboundAuthentication, protocol);
}

std::int32_t RTCPProtocol::MinRtcpPacketSizeGet() const { return impl_->minRtcpPacketSize; }
void RTCPProtocol::MinRtcpPacketSizeSet(std::int32_t size) {
    Detail::SendThenCache<RTCP::SetMinRtcpPacketSize>(*this, impl_->minRtcpPacketSize, size);
}
bool RTCPProtocol::WrongRtcpMacBytesGet() const { return impl_->wrongRtcpMacBytes; }
void RTCPProtocol::WrongRtcpMacBytesSet(bool wrong) {
    Detail::SendThenCache<RTCP::SetWrongRtcpMacBytes>(*this, impl_->wrongRtcpMacBytes, wrong);
}
bool RTCPProtocol::DisableRtcpReportsGet() const { return impl_->disableReports; }
void RTCPProtocol::DisableRtcpReportsSet(bool disable) {
    Detail::SendThenCache<RTCP::SetDisableRtcpReports>(*this, impl_->disableReports, disable);
}
bool RTCPProtocol::DisableRtcpByeGet() const { return impl_->disableBye; }
void RTCPProtocol::DisableRtcpByeSet(bool disable) {
    Detail::SendThenCache<RTCP::SetDisableRtcpBye>(*this, impl_->disableBye, disable);
}
bool RTCPProtocol::EnableRtcpXrGet() const { return impl_->enableXr; }
void RTCPProtocol::EnableRtcpXrSet(bool enable) {
    Detail::SendThenCache<RTCP::SetEnableRtcpXr>(*this, impl_->enableXr, enable);
}
void RTCPProtocol::RtcpSequenceNumbersSet(const std::vector<std::int32_t>& numbers) {
    Detail::SendOnly<RTCP::SetSequenceNumbers>(*this, numbers);
}

std::int64_t RTCPProtocol::InboundCaptureIdGet() const { return send<RTCP::GetInboundCaptureId>(); }
std::int64_t RTCPProtocol::OutboundCaptureIdGet() const { return impl_->outboundCaptureId; }
void RTCPProtocol::OutboundCaptureIdSet(std::int64_t id) {
    Detail::SendThenCache<RTCP::SetOutboundCaptureId>(*this, impl_->outboundCaptureId, id);
}

void RTCPProtocol::SessionAddDestination(const std::string& address, std::int32_t port) {
    RemoteAddressSet(address);
    RemotePortSet(port);
    send<RTCP::StartOutbound>();
}

void RTCPProtocol::SessionWatchRtpSession(RTPProtocol& session) {
    send<RTCP::WatchRTPSession>(session.getRemoteId());
}

void RTCPProtocol::SessionCreate() {}

void RTCPProtocol::SessionDestroy() {}

CaptureRawPacket* RTCPProtocol::InboundCaptureGet() { return impl_->Capture(impl_->inboundCapture); }

CaptureRawPacket* RTCPProtocol::OutboundCaptureGet() { return impl_->Capture(impl_->outboundCapture); }

void RTCPProtocol::CaptureRemove(CaptureRawPacket& capture) {
    const bool inbound = impl_->inboundCapture.capture == &capture;
    const bool outbound = !inbound && impl_->outboundCapture.capture == &capture;
    impl_->port.RxCaptureBasicRemove(capture);
    if (inbound) impl_->inboundCapture = {};
    if (outbound) impl_->outboundCapture = {};
}

}  // namespace API
